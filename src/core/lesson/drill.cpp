#include "lesson/drill.h"

#include "support/text_1251.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <initializer_list>
#include <numeric>

namespace kelo {

Drill::Texts Drill::makeTexts() {
    return {
        .newWordHeader = utf8To1251("Новое слово: "),
        .trainingQuestion = utf8To1251(" (правильных ответов "),
        .examQuestion = utf8To1251(" (показа слова "),
        .correctAnswer = utf8To1251("Правильный ответ: "),
        .statusMistakes = utf8To1251("Совершено ошибок "),
        .statusTraining = utf8To1251(". Осталось выучить слов "),
        .statusExam = utf8To1251(". Осталось проверить слов "),
        .trainingEnd = utf8To1251("Тренировка закончена.\r\nУровень знания новых слов: "),
        .examEnd = utf8To1251("Экзамен закончен.\r\nПравельных ответов: "),
    };
}

// Nothing could be asked: an empty list has no entry to bring in, and with learnCount below 1 every entry
// counts as learned from the start, so no draw could ever accept one.
std::optional<std::string> lessonRefusal(const WordList& list, const Options& options) {
    if (list.empty()) {
        return utf8To1251("В этом списке нет ни одного слова, урок не начат.");
    }
    if (options.learnCount < 1) {
        return utf8To1251(
            "Число ответов для заучивания слова (ключ -C) должно быть не меньше 1, урок не начат.");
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

// Both sides lowered, byte for byte: the answer check and the marking of the input.
bool equalIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return lowerChar1251(x) == lowerChar1251(y); });
}

} // namespace

Drill::Drill(WordList& list, ProgressStore& progress, const Options& options, LessonView& view,
             RandomSource& random)
    : m_list(list), m_progress(progress), m_options(options), m_view(view), m_random(random),
      m_texts(makeTexts()) {}

void Drill::startLesson() {
    release();
    assert(!lessonRefusal(m_list, m_options));
    m_fillPhase = true;
    m_remaining = m_list.count();
    resetLesson();
    m_view.showStatus(statusText());
    nextQuestion();
    m_lessonActive = true;
}

void Drill::release() {
    m_lessonActive = false;
    m_currentWord = nullptr;
    m_slots.fill(nullptr);
    m_pending.clear();
}

// Also makes every entry new again, so that a lesson always starts from the state a fresh load gives.
void Drill::resetLesson() {
    m_mistakes = 0;
    m_shown = 0;
    m_slots.fill(nullptr);
    const std::int32_t count = m_list.count();
    for (std::int32_t i = 0; i < count; ++i) {
        m_list.entry(i).hits = 0;
        m_list.entry(i).active = false;
    }
    m_pending.resize(static_cast<std::size_t>(count));
    std::iota(m_pending.begin(), m_pending.end(), 0);
}

bool Drill::findFreeSlot(std::int32_t& slot) const {
    const auto free = std::find(m_slots.begin(), m_slots.end(), nullptr);
    slot = free == m_slots.end() ? 0 : static_cast<std::int32_t>(free - m_slots.begin()) + 1;
    return slot != 0 && slot <= m_list.count();
}

void Drill::nextQuestion() {
    std::int32_t slot = 0;
    // Without a pending entry there is nothing to bring in; that only happens with learnCount 1, where an
    // entry can be learned while the set still fills.
    if ((m_remaining >= kSlotCount || m_fillPhase) && findFreeSlot(slot) && !m_pending.empty()) {
        bringIn(slot);
    } else {
        m_fillPhase = false;
        m_currentWord = drawRepeat();
        m_view.clearNewWord();
    }
    ++m_shown;
    m_view.showQuestion(questionText(*m_currentWord));
    m_view.resetInput();
}

void Drill::bringIn(std::int32_t slot) {
    const auto pick = m_random.below(static_cast<std::uint32_t>(m_pending.size()));
    WordEntry& entry = m_list.entry(m_pending[pick]);
    m_pending[pick] = m_pending.back();
    m_pending.pop_back();

    m_currentWord = &entry;
    m_slots[static_cast<std::size_t>(slot - 1)] = &entry;
    entry.active = true;
    m_view.addSuggestion(entry.translation());
    if (!m_progress.examMode()) {
        m_view.showNewWord(join({m_texts.newWordHeader, entry.phrase(), "   "}),
                           join({entry.translation(), " ", entry.note1(), " ", entry.note2(), "  "}));
    }
}

// A random entry of the set, not with the phrase just asked unless it is the last one left. When only
// entries with that phrase are left (a list may repeat a phrase), any of them will do.
WordEntry* Drill::drawRepeat() const {
    assert(std::any_of(m_slots.begin(), m_slots.end(), [](const WordEntry* e) { return e != nullptr; }));
    const bool anyWillDo = m_remaining == 1 || !setHoldsOtherPhrase();
    for (;;) {
        WordEntry* entry = m_slots[m_random.below(static_cast<std::uint32_t>(kSlotCount))];
        if (entry != nullptr && (anyWillDo || entry->phrase() != m_currentWord->phrase())) {
            return entry;
        }
    }
}

bool Drill::setHoldsOtherPhrase() const {
    if (m_currentWord == nullptr) {
        return false;
    }
    return std::any_of(m_slots.begin(), m_slots.end(), [this](const WordEntry* entry) {
        return entry != nullptr && entry->phrase() != m_currentWord->phrase();
    });
}

void Drill::checkAnswer(std::string_view answer1251) {
    if (!m_lessonActive) {
        return;
    }
    WordEntry& entry = *m_currentWord;
    entry.lowerTranslation();
    const bool right = equalIgnoringCase(answer1251, entry.translation());
    if (right || m_progress.examMode()) {
        if (!right) {
            correct(entry);
        }
        if (entry.hits == m_options.learnCount - 1) {
            learn(entry);
        }
        ++entry.hits;
        if (m_remaining == 0) {
            finishLesson();
        }
    } else {
        correct(entry);
        entry.hits = std::max(entry.hits - 1, 0);
    }
    m_view.showStatus(statusText());
    if (m_options.showLastWord) {
        m_view.showLastEntry(entryText(entry));
    }
    if (m_remaining != 0) {
        nextQuestion();
    }
}

void Drill::correct(const WordEntry& entry) {
    m_view.showMessage(m_texts.correctAnswer + entryText(entry));
    ++m_mistakes;
}

void Drill::learn(WordEntry& entry) {
    --m_remaining;
    m_view.removeSuggestion(entry.translation());
    const auto slot = std::find(m_slots.begin(), m_slots.end(), &entry);
    if (slot != m_slots.end()) {
        entry.active = false;
        *slot = nullptr;
    }
}

void Drill::finishLesson() {
    m_view.endLesson();
    const bool exam = m_progress.examMode();
    const std::int32_t score = lessonScore({.exam = exam,
                                            .entries = m_list.count(),
                                            .shown = m_shown,
                                            .mistakes = m_mistakes,
                                            .learnCount = m_options.learnCount});
    m_progress.appendScore(score);
    m_view.showMessage(join({exam ? m_texts.examEnd : m_texts.trainingEnd, Decimal(score), "%"}));
    m_lessonActive = false;
}

bool Drill::isActiveTranslation(std::string_view text1251) const {
    return std::any_of(m_slots.begin(), m_slots.end(), [text1251](const WordEntry* entry) {
        return entry != nullptr && equalIgnoringCase(text1251, entry->translation());
    });
}

std::string Drill::statusText() const {
    const std::string& remaining = m_progress.examMode() ? m_texts.statusExam : m_texts.statusTraining;
    return join({m_texts.statusMistakes, Decimal(m_mistakes), remaining, Decimal(m_remaining)});
}

std::string Drill::questionText(const WordEntry& entry) const {
    const std::string& count = m_progress.examMode() ? m_texts.examQuestion : m_texts.trainingQuestion;
    return join({entry.phrase(), count, Decimal(entry.hits), ")"});
}

// The entry as the correct-answer box and the last-entry label show it.
std::string Drill::entryText(const WordEntry& entry) const {
    return join({entry.phrase(), " - ", entry.translation(), " ", entry.note1(), " ", entry.note2()});
}

} // namespace kelo
