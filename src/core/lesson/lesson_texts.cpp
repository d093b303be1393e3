/*
 * Builds the lines a lesson shows: new-word preview, question, entry, status and correction. The
 * translated wording is fetched together on first use and shared; each builder joins it with an
 * item's columns and numbers through joinText. Text stays in UTF-8 strings, and only plainText
 * turns it into a QString.
 */
#include "lesson/lesson_texts.h"

#include "text/text_cut.h"

#include <QCoreApplication>

#include <array>
#include <charconv>

namespace kelo {
namespace {

constexpr char kContext[] = "kelo::LessonTexts";

// The pieces the texts of every answer are joined from, translated once: the language is chosen before
// the first lesson and stays for the run.
struct LessonPieces {
    std::string newWordHeader =
        translatedText(kContext, QT_TRANSLATE_NOOP("kelo::LessonTexts", "Новое слово: "));
    // Opens a bracket that questionText closes after the number, so a translation has to leave it
    // open.
    std::string rightAnswersQuestion =
        translatedText(kContext, QT_TRANSLATE_NOOP("kelo::LessonTexts", " (правильных ответов "));
    std::string showingsQuestion =
        translatedText(kContext, QT_TRANSLATE_NOOP("kelo::LessonTexts", " (показа слова "));
    std::string byEar = translatedText(kContext, QT_TRANSLATE_NOOP("kelo::LessonTexts", "На слух"));
    std::string rightAnswer =
        translatedText(kContext, QT_TRANSLATE_NOOP("kelo::LessonTexts", "Правильный ответ: "));
    std::string yourAnswer = translatedText(kContext, QT_TRANSLATE_NOOP("kelo::LessonTexts", "Ваш ответ: "));
    std::string emptyAnswer = translatedText(kContext, QT_TRANSLATE_NOOP("kelo::LessonTexts", "(пусто)"));
    std::string statusMistakes =
        translatedText(kContext, QT_TRANSLATE_NOOP("kelo::LessonTexts", "Совершено ошибок "));
    std::string statusToLearn =
        translatedText(kContext, QT_TRANSLATE_NOOP("kelo::LessonTexts", ". Осталось выучить слов "));
    std::string statusToCheck =
        translatedText(kContext, QT_TRANSLATE_NOOP("kelo::LessonTexts", ". Осталось проверить слов "));
    std::string statusToReview =
        translatedText(kContext, QT_TRANSLATE_NOOP("kelo::LessonTexts", ". Осталось повторить слов "));
};

// Built on the first call rather than at program start, so a translator has to be installed before
// then. Views of the pieces stay valid because the object is never rebuilt.
const LessonPieces& pieces() {
    static const LessonPieces translated;
    return translated;
}

// The decimal digits of a number, as a piece to join.
class Decimal {
public:
    explicit Decimal(std::int32_t value)
        : m_end(std::to_chars(m_digits.data(), m_digits.data() + m_digits.size(), value).ptr) {}
    // The view points into this object, so it must not outlive it. A temporary in joinText's
    // argument list lasts until the call has copied its digits.
    operator std::string_view() const {
        return {m_digits.data(), static_cast<std::size_t>(m_end - m_digits.data())};
    }

private:
    // The longest value, -2147483648, takes 11 characters, so to_chars always has room. Declared
    // before m_end because members are initialized in this order: the zeroing has to come before
    // the digits are written.
    std::array<char, 12> m_digits{};
    char* m_end;
};

std::string_view statusTail(StatusCount count) {
    switch (count) {
    case StatusCount::ToLearn:
        return pieces().statusToLearn;
    case StatusCount::ToCheck:
        return pieces().statusToCheck;
    case StatusCount::ToReview:
        return pieces().statusToReview;
    }
    return pieces().statusToLearn;
}

} // namespace

// Qt returns the source text when it finds no translation, so the Russian wording is the fallback.
std::string translatedText(const char* context, const char* source) {
    return QCoreApplication::translate(context, source).toStdString();
}

// The first pass adds up the sizes so that one reservation covers all the appends; an empty piece
// adds nothing.
std::string joinText(std::initializer_list<std::string_view> pieces) {
    std::size_t size = 0;
    for (std::string_view piece : pieces) {
        size += piece.size();
    }
    std::string text;
    text.reserve(size);
    for (std::string_view piece : pieces) {
        text.append(piece);
    }
    return text;
}

std::string newWordHeader(const ItemColumns& item) {
    return joinText({pieces().newWordHeader, item.question, "   "});
}

std::string newWordMeaning(const ItemColumns& item) {
    // Empty notes still leave their separators: "cat" without notes becomes "cat" and four spaces.
    return joinText({item.answer, " ", item.note1, " ", item.note2, "  "});
}

std::string questionText(std::string_view question, QuestionCount count, std::int32_t number) {
    const std::string_view counted =
        count == QuestionCount::Showings ? pieces().showingsQuestion : pieces().rightAnswersQuestion;
    return joinText({question, counted, Decimal(number), ")"});
}

std::string questionText(const ItemColumns& item, Direction direction, QuestionCount count,
                         std::int32_t number) {
    return questionText(direction == Direction::Dictation ? std::string_view(pieces().byEar) : item.question,
                        count, number);
}

// A dictation item has the translation as its question and the phrase as its answer. Swapping them
// lets the preview's header show the phrase and its meaning line the translation.
ItemColumns previewColumns(const ItemColumns& item, Direction direction) {
    if (direction == Direction::Dictation) {
        return {item.answer, item.question, item.note1, item.note2};
    }
    return item;
}

std::string entryLine(const ItemColumns& item, std::string_view shownAnswer) {
    return joinText({item.question, " - ", shownAnswer, " ", item.note1, " ", item.note2});
}

std::string statusText(std::int32_t mistakes, StatusCount count, std::int32_t remaining) {
    return joinText({pieces().statusMistakes, Decimal(mistakes), statusTail(count), Decimal(remaining)});
}

// The right answer is stored with its prefix already joined, the typed one bare, so whoever shows
// the correction adds yourAnswerPrefix and handles an empty answer.
Correction correctionOf(std::string_view entryLine, std::string_view typed, std::string_view answerColumn,
                        const AnswerRules& rules) {
    return {.rightAnswer = joinText({pieces().rightAnswer, entryLine}),
            .typed = std::string(typed),
            .answerColumn = answerColumn,
            .rules = rules};
}

std::string yourAnswerPrefix() {
    return pieces().yourAnswer;
}

std::string emptyAnswerText() {
    return pieces().emptyAnswer;
}

// The limit applies to each line separately. It counts the right answer's prefix but not the one
// before the typed text, which is added after the cut.
QString plainText(const Correction& correction, std::size_t mostCharacters) {
    const QString typed = correction.typed.empty() ? QString::fromStdString(pieces().emptyAnswer)
                                                   : cutText(correction.typed, mostCharacters).line();
    return cutText(correction.rightAnswer, mostCharacters).line() + QLatin1Char('\n') +
           QString::fromStdString(pieces().yourAnswer) + typed;
}

} // namespace kelo
