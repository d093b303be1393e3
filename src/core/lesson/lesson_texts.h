#pragma once

#include "lesson/answer_check.h"
#include "lesson/direction.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace kelo {

// The texts that list lessons and the review lesson show alike, in one place. UTF-8.

// A text of the program in the user's language, UTF-8; `source` is marked with QT_TRANSLATE_NOOP under
// `context`.
std::string translatedText(const char* context, const char* source);

// One allocation for a text built on every answer.
std::string joinText(std::initializer_list<std::string_view> pieces);

// The preview of an item shown for the first time: «Новое слово: ‹question›   » and
// «‹answer› ‹note1› ‹note2›  ».
std::string newWordHeader(const ItemColumns& item);
std::string newWordMeaning(const ItemColumns& item);

// How the question line counts: right answers in training and review, showings in exam.
enum class QuestionCount { RightAnswers, Showings };
// «‹question› (правильных ответов N)» or «‹question› (показа слова N)».
std::string questionText(std::string_view question, QuestionCount count, std::int32_t number);

// The question line of an item: a dictation item's phrase is heard, never shown, so the line reads «На
// слух (правильных ответов N)».
std::string questionText(const ItemColumns& item, Direction direction, QuestionCount count,
                         std::int32_t number);

// The columns a new item's preview shows: in dictation the phrase heard, then its translation.
ItemColumns previewColumns(const ItemColumns& item, Direction direction);

// The item once answered, as the correct-answer box and the last-entry line show it: «‹question› -
// ‹answer in small letters› ‹note1› ‹note2›»; `shownAnswer` is the answer column in small letters.
std::string entryLine(const ItemColumns& item, std::string_view shownAnswer);

// What the status bar counts as left.
enum class StatusCount { ToLearn, ToCheck, ToReview };
// «Совершено ошибок N. Осталось выучить слов M» and its exam and review forms.
std::string statusText(std::int32_t mistakes, StatusCount count, std::int32_t remaining);

// The box after a wrong answer: the right answer, and the answer as typed with the characters that differ
// from the nearest alternative.
struct Correction {
    // «Правильный ответ: ‹entry line›».
    std::string rightAnswer;
    std::string typed;
    // The column the answer was compared with, under these rules; a view into the list, which outlives the
    // box.
    std::string_view answerColumn;
    AnswerRules rules;

    // Byte ranges of `typed` that differ from the nearest alternative. Worked out when asked: only a box that
    // shows the answer needs them, and a lesson goes on without waiting for that.
    std::vector<TextRange> differing() const { return differingCharacters(typed, answerColumn, rules); }
};

Correction correctionOf(std::string_view entryLine, std::string_view typed, std::string_view answerColumn,
                        const AnswerRules& rules);
// «Ваш ответ: ‹typed›», or «Ваш ответ: » and the word for an empty answer; `typed` is the answer as shown.
std::string yourAnswerPrefix();
std::string emptyAnswerText();
// The box as plain text: its two lines, one LF between them, each cut to at most `mostCharacters`.
QString plainText(const Correction& correction, std::size_t mostCharacters = SIZE_MAX);

} // namespace kelo
