/*
 * Runs a review lesson as a queue of indexes into the entries, with the front one being asked.
 * start() fills the queue and asks the first question; each checkAnswer() records the answer, then
 * drops the front index or moves it back, and asks again or finishes. m_entries and m_asked run in
 * parallel, so one index serves both, and neither is reordered during a lesson. The view is told
 * of each change as it happens.
 */
#include "review/review_lesson.h"

#include <QCoreApplication>

#include "lesson/lesson_texts.h"
#include "text/unicode_text.h"

#include <QtGlobal>

#include <algorithm>
#include <cassert>

namespace kelo {
namespace {

constexpr char kContext[] = "kelo::ReviewLesson";

} // namespace

QString refusalText(ReviewRefusal refusal) {
    switch (refusal) {
    case ReviewRefusal::NoStore:
        return QCoreApplication::translate("kelo::Session",
                                           "Повторение недоступно: не удалось открыть файл повторений.");
    case ReviewRefusal::NothingDue:
        return QCoreApplication::translate("kelo::ReviewLesson", "Сегодня повторять нечего.");
    case ReviewRefusal::StoreFailed:
        break;
    }
    return {};
}

// The product is taken in 64 bits so that large counts cannot overflow: 2 right of 3 gives 200 / 3
// = 66. No reviews give 0 instead of a division by zero.
std::int32_t firstTryPercent(std::int32_t reviewed, std::int32_t rightFirstTime) {
    return reviewed == 0 ? 0 : static_cast<std::int32_t>(std::int64_t{rightFirstTime} * 100 / reviewed);
}

std::string answeredEntryLine(const ReviewEntry& entry) {
    const ItemColumns columns = entry.columns();
    return entryLine(columns, lowerCaseText(columns.answer));
}

ReviewLesson::ReviewLesson(ReviewRecorder& recorder, LessonView& view, ReviewClock& clock, bool showLastEntry)
    : m_recorder(recorder), m_view(view), m_clock(clock), m_showLastEntry(showLastEntry) {}

// Keys are rebuilt for all entries, answered ones included, to keep the two vectors in step. The
// queue, the score and the missed marks stay as they are.
void ReviewLesson::useAnswerRules(const AnswerRules& rules) {
    m_answerRules = rules;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        m_asked[i].answerKeys = AnswerKeys(m_entries[i].columns().answer, rules);
    }
}

// The list must not be empty, because askNext() reads the front of the queue without a check.
void ReviewLesson::start(std::vector<ReviewEntry> entries) {
    assert(!entries.empty());
    m_entries = std::move(entries);
    m_asked.clear();
    m_queue.clear();
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        const std::string_view answer = m_entries[i].columns().answer;
        m_asked.push_back({.answerKeys = AnswerKeys(answer, m_answerRules)});
        m_queue.push_back(i);
        m_view.addSuggestion(answer);
    }
    m_rightFirstTime = 0;
    m_mistakes = 0;
    m_active = true;
    m_view.clearNewWord();
    m_view.showStatus(statusText());
    askNext();
}

// The pointer leads into m_entries, so it holds only until the next start().
const ReviewEntry* ReviewLesson::currentEntry() const {
    return m_active && !m_queue.empty() ? &m_entries[m_queue.front()] : nullptr;
}

void ReviewLesson::askNext() {
    // Every item still asked has had no right answer in this lesson.
    const ReviewEntry& entry = m_entries[m_queue.front()];
    m_view.showQuestion(questionText(entry.columns(), entry.direction, QuestionCount::RightAnswers, 0));
    m_view.resetInput();
}

void ReviewLesson::checkAnswer(std::string_view answer) {
    if (!m_active) {
        return;
    }
    const std::size_t current = m_queue.front();
    // This reference outlives the queue changes below, which move indexes and leave m_entries
    // alone.
    const ReviewEntry& entry = m_entries[current];
    // The typed text is reduced under the same rules as the stored keys; otherwise the two could
    // not be compared.
    const bool right = m_asked[current].answerKeys.matches(answerKey(answer, m_answerRules));
    // The result is not used: a repeated answer that the recorder does not count still moves the
    // lesson on.
    m_recorder.recordAnswer(entry, right, m_clock.now());

    if (right) {
        // An entry missed earlier in the lesson adds nothing here, though its right answer now
        // takes it off the queue.
        m_rightFirstTime += m_asked[current].missed ? 0 : 1;
        m_queue.pop_front();
        m_view.removeSuggestion(entry.columns().answer);
    } else {
        m_view.showCorrection(
            correctionOf(answeredEntryLine(entry), answer, entry.columns().answer, m_answerRules));
        ++m_mistakes;
        m_asked[current].missed = true;
        requeueCurrent();
    }
    m_view.showStatus(statusText());
    if (m_showLastEntry) {
        m_view.showLastEntry(answeredEntryLine(entry));
    }
    if (m_queue.empty()) {
        finish();
    } else {
        askNext();
    }
}

void ReviewLesson::requeueCurrent() {
    const std::size_t current = m_queue.front();
    m_queue.pop_front();
    // With b, c, d, e left, the entry goes in at 3, between d and e. With just b left it goes
    // after b, and with none left it is asked again at once.
    const std::size_t at = std::min(kComeBackAfter, m_queue.size());
    m_queue.insert(m_queue.begin() + static_cast<std::ptrdiff_t>(at), current);
}

void ReviewLesson::finish() {
    // Cleared before the view is called, so that an answer arriving during those calls is ignored.
    m_active = false;
    m_view.endLesson();
    const auto reviewed = static_cast<std::int32_t>(m_entries.size());
    m_view.showMessage(
        translatedText(kContext,
                       QT_TRANSLATE_NOOP("kelo::ReviewLesson", "Повторение закончено.\r\nПовторено слов: ")) +
        std::to_string(reviewed) +
        translatedText(kContext, QT_TRANSLATE_NOOP("kelo::ReviewLesson", ". С первого раза: ")) +
        std::to_string(firstTryPercent(reviewed, m_rightFirstTime)) + "%");
}

bool ReviewLesson::isActiveTranslation(std::string_view text) const {
    const std::string key = answerKey(text, m_answerRules);
    // Searches the whole queue, not just the current question, so an answer to a later entry
    // matches too.
    return std::any_of(m_queue.begin(), m_queue.end(),
                       [this, &key](std::size_t index) { return m_asked[index].answerKeys.matches(key); });
}

std::string ReviewLesson::statusText() const {
    // The qualifier is needed because the member function of the same name hides the free one.
    return kelo::statusText(m_mistakes, StatusCount::ToReview, static_cast<std::int32_t>(m_queue.size()));
}

} // namespace kelo
