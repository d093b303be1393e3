#include "session/session.h"

#include "lesson/clock_text.h"
#include "support/io_error.h"

#include <utility>
#include <variant>

namespace kelo {
namespace {

OpenOutcome outcomeOf(OpenResult result, std::string message = {}) {
    OpenOutcome outcome;
    outcome.result = result;
    outcome.message = std::move(message);
    return outcome;
}

} // namespace

Session::Session(LessonView& view, RandomSource& random, QString progressPath)
    : m_view(view), m_progressPath(std::move(progressPath)),
      m_drill(m_list, m_progress, m_rules, view, random) {}

void Session::useOptions(const Options& options) {
    m_options = options;
    m_rules = {.learnCount = options.learnCount, .showLastEntry = options.showLastWord};
}

// The drill lets go of the entries before the list that holds them goes.
void Session::releaseList() {
    m_drill.release();
    m_list = WordList();
}

std::optional<QString> Session::loadProgress() {
    try {
        m_progress.loadProgress(m_progressPath);
    } catch (const IoError& error) {
        return error.text();
    }
    m_progress.clearCurrentProgress();
    return std::nullopt;
}

std::optional<QString> Session::saveProgress() const {
    try {
        m_progress.saveProgress(m_progressPath);
    } catch (const IoError& error) {
        return error.text();
    }
    return std::nullopt;
}

OpenOutcome Session::openList(const QString& path) {
    releaseList();
    if (path.isEmpty()) {
        return outcomeOf(OpenResult::Cancelled);
    }
    try {
        return loadAndStart(path);
    } catch (const IoError& error) {
        OpenOutcome outcome = outcomeOf(OpenResult::FileError);
        outcome.errorText = error.text();
        return outcome;
    }
}

OpenOutcome Session::loadAndStart(const QString& path) {
    LoadedList loaded = loadWordList(path);
    if (const auto* fault = std::get_if<ListFault>(&loaded)) {
        OpenOutcome outcome = outcomeOf(OpenResult::FaultyLine, fault->report());
        outcome.fault = *fault;
        return outcome;
    }
    m_list = std::get<WordList>(std::move(loaded));
    if (std::optional<std::string> refusal = lessonRefusal(m_list, m_rules.learnCount)) {
        releaseList();
        return outcomeOf(OpenResult::Refused, std::move(*refusal));
    }
    m_progress.selectProgress(path, m_options.examAfter);
    m_elapsedSeconds = 0;
    m_paused = false;
    // A lesson starts on an empty preview; in exam nothing else would clear the last list's.
    m_view.clearNewWord();
    m_drill.startLesson();
    return outcomeOf(OpenResult::Opened);
}

bool Session::spellsActiveTranslation(std::string_view text) const {
    return m_drill.currentWord() != nullptr && m_drill.isActiveTranslation(text);
}

std::string Session::tickClock() {
    ++m_elapsedSeconds;
    return clockText(m_elapsedSeconds);
}

bool Session::togglePause() {
    m_paused = !m_paused;
    return m_paused;
}

} // namespace kelo
