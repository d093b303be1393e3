#include "lesson/drill.h"

#include "text/unicode_text.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <initializer_list>
#include <numeric>

namespace kelo {

namespace {

constexpr std::string_view kNewWordHeader = "Новое слово: ";
constexpr std::string_view kTrainingQuestion = " (правильных ответов ";
constexpr std::string_view kExamQuestion = " (показа слова ";
constexpr std::string_view kCorrectAnswer = "Правильный ответ: ";
constexpr std::string_view kStatusMistakes = "Совершено ошибок ";
constexpr std::string_view kStatusTraining = ". Осталось выучить слов ";
constexpr std::string_view kStatusExam = ". Осталось проверить слов ";
constexpr std::string_view kTrainingEnd = "Тренировка закончена.\r\nУровень знания новых слов: ";
constexpr std::string_view kExamEnd = "Экзамен закончен.\r\nПравельных ответов: ";

} // namespace

// Nothing could be asked: an empty list has no entry to bring in, and with learnCount below 1 every entry
// counts as learned from the start, so no draw could ever accept one.
std::optional<std::string> lessonRefusal(const WordList& list, std::int32_t learnCount) {
    if (list.empty()) {
        return "В этом списке нет ни одного слова, урок не начат.";
    }
    if (learnCount < 1) {
        return "Число ответов для заучивания слова (ключ -C) должно быть не меньше 1, урок не начат.";
    }
    return std::nullopt;
}

std::int32_t lessonScore(const LessonTally& tally) {
    const std::int32_t base = tally.exam ? tally.shown / tally.learnCount : tally.entries;
    const std::int32_t known = std::max(base - tally.mistakes, 0);
    // Widened so that lists of more than 21 million entries do not overflow the product.
    return static_cast<std::int32_t>(std::int64_t{known} * 100 / base);
}

namespace {

// The decimal digits of a number, as a piece for Join.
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

// One allocation for a text built on every answer.
std::string join(std::initializer_list<std::string_view> pieces) {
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

} // namespace

Drill::Drill(const WordList& list, ProgressStore& progress, const LessonRules& rules, LessonView& view,
             RandomSource& random)
    : m_list(list), m_progress(progress), m_rules(rules), m_view(view), m_random(random) {}

void Drill::startLesson() {
    release();
    assert(!lessonRefusal(m_list, m_rules.learnCount));
    m_fillPhase = true;
    m_remaining = m_list.count();
    resetLesson();
    m_view.showStatus(statusText());
    nextQuestion();
    m_lessonActive = true;
}

void Drill::release() {
    m_lessonActive = false;
    m_current = nullptr;
    m_asked = nullptr;
    m_slots.fill(InPlay{});
    m_pending.clear();
}

void Drill::resetLesson() {
    m_mistakes = 0;
    m_shown = 0;
    m_slots.fill(InPlay{});
    m_pending.resize(static_cast<std::size_t>(m_list.count()));
    std::iota(m_pending.begin(), m_pending.end(), 0);
}

std::optional<std::size_t> Drill::freeSlot() const {
    const auto free =
        std::find_if(m_slots.begin(), m_slots.end(), [](const InPlay& p) { return p.entry == nullptr; });
    const auto slot = static_cast<std::size_t>(free - m_slots.begin());
    if (free == m_slots.end() || slot >= static_cast<std::size_t>(m_list.count())) {
        return std::nullopt;
    }
    return slot;
}

void Drill::nextQuestion() {
    std::optional<std::size_t> slot;
    // Without a pending entry there is nothing to bring in; that only happens with learnCount 1, where an
    // entry can be learned while the set still fills.
    if ((m_remaining >= kSlotCount || m_fillPhase) && (slot = freeSlot()) && !m_pending.empty()) {
        bringIn(*slot);
    } else {
        m_fillPhase = false;
        m_current = drawRepeat();
        m_asked = m_current->entry;
        m_view.clearNewWord();
    }
    ++m_shown;
    m_view.showQuestion(questionText(*m_current));
    m_view.resetInput();
}

void Drill::bringIn(std::size_t slot) {
    const auto pick = m_random.below(static_cast<std::uint32_t>(m_pending.size()));
    const WordEntry& entry = m_list.entry(m_pending[pick]);
    m_pending[pick] = m_pending.back();
    m_pending.pop_back();

    InPlay& played = m_slots[slot];
    played = InPlay{
        .entry = &entry, .hits = 0, .answerKey = answerKey(entry.translation()), .shownTranslation = {}};
    m_current = &played;
    m_asked = &entry;
    m_view.addSuggestion(entry.translation());
    if (!m_progress.examMode()) {
        m_view.showNewWord(join({kNewWordHeader, entry.phrase(), "   "}),
                           join({entry.translation(), " ", entry.note1(), " ", entry.note2(), "  "}));
    }
}

// A random entry of the set, not with the phrase just asked unless it is the last one left. When only
// entries with that phrase are left (a list may repeat a phrase), any of them will do.
Drill::InPlay* Drill::drawRepeat() {
    assert(std::any_of(m_slots.begin(), m_slots.end(), [](const InPlay& p) { return p.entry != nullptr; }));
    const bool anyWillDo = m_remaining == 1 || !setHoldsOtherPhrase();
    for (;;) {
        InPlay& played = m_slots[m_random.below(static_cast<std::uint32_t>(kSlotCount))];
        if (played.entry != nullptr && (anyWillDo || played.entry->phrase() != m_asked->phrase())) {
            return &played;
        }
    }
}

bool Drill::setHoldsOtherPhrase() const {
    if (m_asked == nullptr) {
        return false;
    }
    return std::any_of(m_slots.begin(), m_slots.end(), [this](const InPlay& played) {
        return played.entry != nullptr && played.entry->phrase() != m_asked->phrase();
    });
}

void Drill::checkAnswer(std::string_view answer) {
    if (!m_lessonActive) {
        return;
    }
    InPlay& played = *m_current;
    if (played.shownTranslation.empty()) {
        played.shownTranslation = lowerCaseText(played.entry->translation());
    }
    const bool right = answerKey(answer) == played.answerKey;
    if (m_listener != nullptr) {
        m_listener->judged(*played.entry, right);
    }
    bool learned = false;
    if (right || m_progress.examMode()) {
        if (!right) {
            correct(played);
        }
        if (played.hits == m_rules.learnCount - 1) {
            learn(played);
            learned = true;
        }
        ++played.hits;
        if (m_remaining == 0) {
            finishLesson();
        }
    } else {
        correct(played);
        played.hits = std::max(played.hits - 1, 0);
    }
    m_view.showStatus(statusText());
    if (m_rules.showLastEntry) {
        m_view.showLastEntry(entryText(played));
    }
    if (learned) {
        played = InPlay{};
        m_current = nullptr;
    }
    if (m_remaining != 0) {
        nextQuestion();
    }
}

void Drill::correct(const InPlay& played) {
    m_view.showMessage(join({kCorrectAnswer, entryText(played)}));
    ++m_mistakes;
}

void Drill::learn(InPlay& played) {
    --m_remaining;
    m_view.removeSuggestion(played.shownTranslation);
}

void Drill::finishLesson() {
    m_view.endLesson();
    const bool exam = m_progress.examMode();
    const std::int32_t score = lessonScore({.exam = exam,
                                            .entries = m_list.count(),
                                            .shown = m_shown,
                                            .mistakes = m_mistakes,
                                            .learnCount = m_rules.learnCount});
    m_progress.appendScore(score);
    m_view.showMessage(join({exam ? kExamEnd : kTrainingEnd, Decimal(score), "%"}));
    m_lessonActive = false;
}

bool Drill::isActiveTranslation(std::string_view text) const {
    const std::string key = answerKey(text);
    return std::any_of(m_slots.begin(), m_slots.end(), [&key](const InPlay& played) {
        return played.entry != nullptr && played.answerKey == key;
    });
}

std::string Drill::statusText() const {
    const std::string_view remaining = m_progress.examMode() ? kStatusExam : kStatusTraining;
    return join({kStatusMistakes, Decimal(m_mistakes), remaining, Decimal(m_remaining)});
}

std::string Drill::questionText(const InPlay& played) const {
    const std::string_view count = m_progress.examMode() ? kExamQuestion : kTrainingQuestion;
    return join({played.entry->phrase(), count, Decimal(played.hits), ")"});
}

// The entry as the correct-answer box and the last-entry label show it.
std::string Drill::entryText(const InPlay& played) const {
    const WordEntry& entry = *played.entry;
    return join({entry.phrase(), " - ", played.shownTranslation, " ", entry.note1(), " ", entry.note2()});
}

} // namespace kelo
