#pragma once

#include "lesson/drill.h"
#include "lesson/lesson_view.h"
#include "lesson/random_source.h"
#include "lesson/word_list.h"
#include "progress/progress_store.h"
#include "session/options.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kelo {

enum class OpenResult {
    Opened,
    Cancelled,
    FaultyLine,
    FileError,
    Refused,
};

// What opening a list came to, and what the user is to be told of it.
struct OpenOutcome {
    OpenResult result = OpenResult::Cancelled;
    // FaultyLine: where and why the list was refused.
    std::optional<ListFault> fault;
    // FaultyLine and Refused: the message box text.
    std::string message;
    // FileError: the report of the failed file step, with the system's own text.
    QString errorText;
};

// One run of the trainer as a window drives it: the options, the progress records, the open list and the
// lesson on it, and the lesson clock. Everything the lesson shows goes through the view.
class Session {
public:
    Session(LessonView& view, RandomSource& random, QString progressPath);
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // The command line's options; they are taken before the first list is opened.
    void useOptions(const Options& options);
    const Options& options() const { return m_options; }

    // Reads the progress file. Returns the report of a failed file step.
    std::optional<QString> loadProgress();
    // Writes the progress file. Returns the report of a failed file step.
    std::optional<QString> saveProgress() const;

    // Ends the lesson that runs, releases its list, and opens the list at `path` (empty when the user
    // cancelled the dialog): on success its progress record becomes current and its lesson starts. A list
    // that is faulty or refused leaves the progress records as they were.
    OpenOutcome openList(const QString& path);

    // The answer is the input's text.
    void answer(std::string_view answer) { m_drill.checkAnswer(answer); }
    // Whether the input spells the translation of an entry in play.
    bool spellsActiveTranslation(std::string_view text) const;

    // One second of the lesson clock; returns the clock's new text.
    std::string tickClock();
    // Pauses the running lesson or resumes the paused one; returns whether it is paused now.
    bool togglePause();
    bool paused() const { return m_paused; }

    std::string statusText() const { return m_drill.statusText(); }
    const Drill& lesson() const { return m_drill; }
    const ProgressStore& progress() const { return m_progress; }
    const ProgressRecord* currentRecord() const { return m_progress.currentProgress(); }

private:
    OpenOutcome loadAndStart(const QString& path);
    void releaseList();

    LessonView& m_view;
    const QString m_progressPath;
    Options m_options;
    LessonRules m_rules;
    WordList m_list;
    ProgressStore m_progress;
    Drill m_drill;
    std::int32_t m_elapsedSeconds = 0;
    bool m_paused = false;
};

} // namespace kelo
