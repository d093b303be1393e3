#pragma once

#include "lesson/answer_check.h"
#include "lesson/lesson_view.h"
#include "review/review_day.h"
#include "review/review_store.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelo {

// Why no review lesson starts.
enum class ReviewRefusal {
    NoStore,     // the review file could not be opened at start
    NothingDue,  // nothing is due today
    StoreFailed, // the review file failed as the due entries were read; its report is told as a file fault
};
// What the message box says of NoStore and NothingDue, in the user's language.
QString refusalText(ReviewRefusal refusal);

// The review lesson's score: the share of entries answered right at the first try, in whole percent,
// rounded down.
std::int32_t firstTryPercent(std::int32_t reviewed, std::int32_t rightFirstTime);

// A lesson over the items due today, each in its own direction. Each is asked once; a wrong answer shows the
// right one and brings the entry back a few questions later, until it is answered right. Every answer goes to
// the recorder, which keeps the first of the day as the entry's review. Texts are UTF-8.
class ReviewLesson {
public:
    ReviewLesson(ReviewRecorder& recorder, LessonView& view, ReviewClock& clock, bool showLastEntry = false);

    // Answers are compared by these rules from the next answer on.
    void useAnswerRules(const AnswerRules& rules);
    // Starts on the due entries, asked in the given order (most overdue first); there is at least one.
    void start(std::vector<ReviewEntry> entries);
    // Ends a running lesson without its end box, as opening a list ends any lesson.
    void stop() { m_active = false; }
    void showLastEntries(bool show) { m_showLastEntry = show; }
    // Judges the input box's text. A failed write throws ReviewStoreError before the lesson changes, so
    // the question stands and may be answered again. Ignored while no lesson runs.
    void checkAnswer(std::string_view answer);
    // Whether the text spells the answer (or one of its alternatives) of an item still in the lesson (the
    // input turns bold).
    bool isActiveTranslation(std::string_view text) const;
    std::string statusText() const;

    bool lessonActive() const { return m_active; }
    const ReviewEntry* currentEntry() const;
    std::int32_t entryCount() const { return static_cast<std::int32_t>(m_entries.size()); }
    std::int32_t rightFirstTime() const { return m_rightFirstTime; }
    std::int32_t mistakes() const { return m_mistakes; }
    std::int32_t remaining() const { return static_cast<std::int32_t>(m_queue.size()); }

private:
    // Lesson state of one entry, beside the entry itself.
    struct Asked {
        AnswerKeys answerKeys;
        bool missed = false;
    };

    void askNext();
    void requeueCurrent();
    void finish();

    ReviewRecorder& m_recorder;
    LessonView& m_view;
    ReviewClock& m_clock;
    bool m_showLastEntry;
    AnswerRules m_answerRules;

    std::vector<ReviewEntry> m_entries;
    std::vector<Asked> m_asked;
    std::deque<std::size_t> m_queue; // indexes into m_entries; the front is being asked
    std::int32_t m_rightFirstTime = 0;
    std::int32_t m_mistakes = 0;
    bool m_active = false;
};

// How many questions pass before an entry answered wrong comes back.
inline constexpr std::size_t kComeBackAfter = 3;

// «question - answer in small letters note1 note2», as a lesson shows an item that has been answered.
std::string answeredEntryLine(const ReviewEntry& entry);

} // namespace kelo
