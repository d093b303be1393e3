#include "lesson/lesson_texts.h"

#include <array>
#include <charconv>

namespace kelo {
namespace {

constexpr std::string_view kNewWordHeader = "Новое слово: ";
constexpr std::string_view kRightAnswersQuestion = " (правильных ответов ";
constexpr std::string_view kShowingsQuestion = " (показа слова ";
constexpr std::string_view kRightAnswer = "Правильный ответ: ";
constexpr std::string_view kYourAnswer = "Ваш ответ: ";
constexpr std::string_view kEmptyAnswer = "(пусто)";
constexpr std::string_view kStatusMistakes = "Совершено ошибок ";
constexpr std::string_view kStatusToLearn = ". Осталось выучить слов ";
constexpr std::string_view kStatusToCheck = ". Осталось проверить слов ";
constexpr std::string_view kStatusToReview = ". Осталось повторить слов ";

// The decimal digits of a number, as a piece to join.
class Decimal {
public:
    explicit Decimal(std::int32_t value)
        : m_end(std::to_chars(m_digits.data(), m_digits.data() + m_digits.size(), value).ptr) {}
    operator std::string_view() const {
        return {m_digits.data(), static_cast<std::size_t>(m_end - m_digits.data())};
    }

private:
    std::array<char, 12> m_digits{};
    char* m_end;
};

std::string_view statusTail(StatusCount count) {
    switch (count) {
    case StatusCount::ToLearn:
        return kStatusToLearn;
    case StatusCount::ToCheck:
        return kStatusToCheck;
    case StatusCount::ToReview:
        return kStatusToReview;
    }
    return kStatusToLearn;
}

} // namespace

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
    return joinText({kNewWordHeader, item.question, "   "});
}

std::string newWordMeaning(const ItemColumns& item) {
    return joinText({item.answer, " ", item.note1, " ", item.note2, "  "});
}

std::string questionText(std::string_view question, QuestionCount count, std::int32_t number) {
    const std::string_view counted =
        count == QuestionCount::Showings ? kShowingsQuestion : kRightAnswersQuestion;
    return joinText({question, counted, Decimal(number), ")"});
}

std::string entryLine(const ItemColumns& item, std::string_view shownAnswer) {
    return joinText({item.question, " - ", shownAnswer, " ", item.note1, " ", item.note2});
}

std::string statusText(std::int32_t mistakes, StatusCount count, std::int32_t remaining) {
    return joinText({kStatusMistakes, Decimal(mistakes), statusTail(count), Decimal(remaining)});
}

Correction correctionOf(std::string_view entryLine, std::string_view typed, std::string_view answerColumn,
                        const AnswerRules& rules) {
    return {.rightAnswer = joinText({kRightAnswer, entryLine}),
            .typed = std::string(typed),
            .differing = differingCharacters(typed, answerColumn, rules)};
}

std::string yourAnswerPrefix() {
    return std::string(kYourAnswer);
}

std::string emptyAnswerText() {
    return std::string(kEmptyAnswer);
}

std::string plainText(const Correction& correction) {
    const std::string_view typed =
        correction.typed.empty() ? kEmptyAnswer : std::string_view(correction.typed);
    return joinText({correction.rightAnswer, "\n", kYourAnswer, typed});
}

} // namespace kelo
