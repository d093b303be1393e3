#include "lesson/drill.h"

#include "lesson/lesson_texts.h"
#include "text/unicode_text.h"

#include <QCoreApplication>
#include <QtGlobal>

#include <algorithm>
#include <cassert>
#include <numeric>

namespace kelo {

namespace {

constexpr char kContext[] = "kelo::Drill";

std::string percentText(std::int32_t score) {
    return std::to_string(score) + "%";
}

} // namespace

// Nothing could be asked: an empty list has no entry to bring in.
std::optional<LessonRefusal> lessonRefusal(const WordList& list) {
    if (list.empty()) {
        return LessonRefusal::EmptyList;
    }
    return std::nullopt;
}

QString refusalText(LessonRefusal refusal) {
    switch (refusal) {
    case LessonRefusal::EmptyList:
        return QCoreApplication::translate("kelo::Drill",
                                           "В этом списке нет ни одного слова, урок не начат.");
    }
    return {};
}

std::int32_t lessonScore(const LessonTally& tally) {
    const std::int32_t base = tally.exam ? tally.shown / tally.learnCount : tally.entries;
    const std::int32_t known = std::max(base - tally.mistakes, 0);
    // Widened so that lists of more than 21 million entries do not overflow the product.
    return static_cast<std::int32_t>(std::int64_t{known} * 100 / base);
}

Drill::Drill(const WordList& list, ProgressStore& progress, const LessonRules& rules, LessonView& view,
             RandomSource& random)
    : m_list(list), m_progress(progress), m_rules(rules), m_view(view), m_random(random) {}

void Drill::startLesson() {
    release();
    // With a learn count below 1 every entry would count as learned from the start, and no draw could
    // ever accept one.
    assert(!lessonRefusal(m_list) && m_rules.learnCount >= 1);
    m_directions = m_rules.directions;
    m_fillPhase = true;
    m_remaining = itemCount();
    resetLesson();
    m_view.showStatus(statusText());
    nextQuestion();
    m_lessonActive = true;
}

void Drill::release() {
    m_phraseKeys.reset();
    m_lessonActive = false;
    m_current = nullptr;
    m_asked = nullptr;
    m_askedQuestion = {};
    m_slots.fill(InPlay{});
    m_pending.clear();
}

void Drill::answerRulesChanged() {
    m_phraseKeys.reset();
    for (InPlay& played : m_slots) {
        if (played.entry != nullptr) {
            played.answerKeys = AnswerKeys(played.columns().answer, m_rules.answers);
        }
    }
}

void Drill::resetLesson() {
    m_mistakes = 0;
    m_shown = 0;
    m_slots.fill(InPlay{});
    m_pending.resize(static_cast<std::size_t>(itemCount()));
    std::iota(m_pending.begin(), m_pending.end(), 0);
}

std::optional<std::size_t> Drill::freeSlot() const {
    const auto free =
        std::find_if(m_slots.begin(), m_slots.end(), [](const InPlay& p) { return p.entry == nullptr; });
    const auto slot = static_cast<std::size_t>(free - m_slots.begin());
    if (free == m_slots.end() || slot >= static_cast<std::size_t>(itemCount())) {
        return std::nullopt;
    }
    return slot;
}

void Drill::nextQuestion() {
    std::optional<std::size_t> slot;
    // Without a pending item there is nothing to bring in; that only happens with learnCount 1, where an
    // item can be learned while the set still fills.
    m_askedNew = false;
    if ((m_remaining >= kSlotCount || m_fillPhase) && (slot = freeSlot()) && !m_pending.empty()) {
        bringIn(*slot);
    } else {
        m_fillPhase = false;
        m_current = drawRepeat();
        m_view.clearNewWord();
    }
    m_asked = m_current->entry;
    m_askedDirection = m_current->direction;
    m_askedQuestion = m_current->columns().question;
    ++m_shown;
    m_view.showQuestion(questionText(*m_current));
    m_view.resetInput();
}

void Drill::bringIn(std::size_t slot) {
    const auto pick = m_random.below(static_cast<std::uint32_t>(m_pending.size()));
    const std::int32_t item = m_pending[pick];
    m_pending[pick] = m_pending.back();
    m_pending.pop_back();

    InPlay& played = m_slots[slot];
    played = InPlay{};
    switch (m_directions) {
    case DirectionMode::PhraseToTranslation:
        played.entry = &m_list.entry(item);
        break;
    case DirectionMode::TranslationToPhrase:
        played.entry = &m_list.entry(item);
        played.direction = Direction::TranslationToPhrase;
        break;
    case DirectionMode::BothWays:
        played.entry = &m_list.entry(item / 2);
        played.direction = static_cast<Direction>(item % 2);
        break;
    case DirectionMode::Dictation:
        played.entry = &m_list.entry(item);
        played.direction = Direction::Dictation;
        break;
    }
    const WordEntry& entry = *played.entry;
    played.cells =
        itemColumns(entry.phrase(), entry.translation(), entry.note1(), entry.note2(), played.direction);
    const ItemColumns& columns = played.columns();
    played.answerKeys = AnswerKeys(columns.answer, m_rules.answers);
    m_current = &played;
    m_view.addSuggestion(columns.answer);
    if (!m_progress.examMode()) {
        const ItemColumns preview = previewColumns(columns, played.direction);
        m_view.showNewWord(newWordHeader(preview), newWordMeaning(preview));
        m_askedNew = true;
    }
}

// A random item of the set, neither of the entry nor with the question just asked unless it is the last
// one left. When only such items are left (a list may repeat a phrase), any of them will do.
Drill::InPlay* Drill::drawRepeat() {
    assert(std::any_of(m_slots.begin(), m_slots.end(), [](const InPlay& p) { return p.entry != nullptr; }));
    const bool anyWillDo = m_remaining == 1 || !setHoldsOther();
    for (;;) {
        InPlay& played = m_slots[m_random.below(static_cast<std::uint32_t>(kSlotCount))];
        if (played.entry != nullptr && (anyWillDo || !followsLastAsked(played))) {
            return &played;
        }
    }
}

// Asked one way, an item of the same entry always has the same question; both ways, the other direction
// of the entry just asked would show the answer just given.
bool Drill::followsLastAsked(const InPlay& played) const {
    return played.entry == m_asked || played.columns().question == m_askedQuestion;
}

bool Drill::setHoldsOther() const {
    if (m_asked == nullptr) {
        return false;
    }
    return std::any_of(m_slots.begin(), m_slots.end(), [this](const InPlay& played) {
        return played.entry != nullptr && !followsLastAsked(played);
    });
}

void Drill::checkAnswer(std::string_view answer) {
    if (!m_lessonActive) {
        return;
    }
    InPlay& played = *m_current;
    if (played.shownAnswer.empty()) {
        played.shownAnswer = lowerCaseText(played.columns().answer);
    }
    const bool right = isRight(played, answer);
    if (m_listener != nullptr) {
        m_listener->judged(*played.entry, played.direction, right);
    }
    bool learned = false;
    if (right || m_progress.examMode()) {
        if (!right) {
            correct(played, answer);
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
        correct(played, answer);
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

bool Drill::isRight(const InPlay& played, std::string_view answer) const {
    const std::string key = answerKey(answer, m_rules.answers);
    if (played.answerKeys.matches(key)) {
        return true;
    }
    return played.direction == Direction::Dictation && m_pronouncer != nullptr &&
           spellsHomophone(key, *played.entry, m_list, m_rules.answers, *m_pronouncer);
}

void Drill::correct(const InPlay& played, std::string_view answer) {
    m_view.showCorrection(correctionOf(entryText(played), answer, played.columns().answer, m_rules.answers));
    ++m_mistakes;
}

void Drill::learn(InPlay& played) {
    --m_remaining;
    m_view.removeSuggestion(played.shownAnswer);
}

void Drill::finishLesson() {
    m_view.endLesson();
    const bool exam = m_progress.examMode();
    const std::int32_t score = lessonScore({.exam = exam,
                                            .entries = itemCount(),
                                            .shown = m_shown,
                                            .mistakes = m_mistakes,
                                            .learnCount = m_rules.learnCount});
    m_progress.appendScore(score);
    if (m_listener != nullptr) {
        m_listener->scoreRecorded();
    }
    const std::string ending =
        exam ? translatedText(kContext,
                              QT_TRANSLATE_NOOP("kelo::Drill", "Экзамен закончен.\r\nПравельных ответов: "))
             : translatedText(
                   kContext,
                   QT_TRANSLATE_NOOP("kelo::Drill", "Тренировка закончена.\r\nУровень знания новых слов: "));
    m_view.showMessage(joinText({ending, percentText(score)}));
    m_lessonActive = false;
}

bool Drill::isActiveTranslation(std::string_view text) const {
    const std::string key = answerKey(text, m_rules.answers);
    const bool inPlay = std::any_of(m_slots.begin(), m_slots.end(), [&key](const InPlay& played) {
        return played.entry != nullptr && played.answerKeys.matches(key);
    });
    return inPlay || (m_directions == DirectionMode::Dictation && m_pronouncer != nullptr && spellsPhrase(key));
}

// A dictation answer may be another entry that sounds the same, so any phrase of the list is a word worth
// judging rather than a typo. The keys are gathered the first time they are needed, under the rules in use.
bool Drill::spellsPhrase(const std::string& key) const {
    if (!m_phraseKeys) {
        m_phraseKeys.emplace();
        for (std::int32_t i = 0; i < m_list.count(); ++i) {
            const std::string_view phrase = m_list.entry(i).phrase();
            m_phraseKeys->insert(answerKey(phrase, m_rules.answers));
            for (const std::string_view alternative : answerAlternatives(phrase)) {
                m_phraseKeys->insert(answerKey(alternative, m_rules.answers));
            }
        }
    }
    return m_phraseKeys->contains(key);
}

std::string Drill::statusText() const {
    return kelo::statusText(m_mistakes, m_progress.examMode() ? StatusCount::ToCheck : StatusCount::ToLearn,
                            m_remaining);
}

std::string Drill::questionText(const InPlay& played) const {
    return kelo::questionText(played.columns(), played.direction,
                              m_progress.examMode() ? QuestionCount::Showings : QuestionCount::RightAnswers,
                              played.hits);
}

// The item as the correct-answer box and the last-entry label show it.
std::string Drill::entryText(const InPlay& played) const {
    return entryLine(played.columns(), played.shownAnswer);
}

} // namespace kelo
