/*
 * Runs one lesson at a time, either a drill on a word list or a review of due entries, and ties
 * both to the progress file and the review store. Opening a list stops the review, and starting a
 * review releases the list. Answers go to whichever lesson is running, and the session listens to
 * the drill in order to save scores and record judged answers. File errors are caught here and
 * handed out as values; those met in the middle of a lesson wait in a member until the caller
 * takes them.
 */
#include "session/session.h"

#include "lesson/clock_text.h"
#include "lesson/lesson_texts.h"
#include "review/review_log_csv.h"
#include "speech/extra_letters.h"
#include "support/regular_file.h"
#include "support/io_error.h"

#include <QFileInfo>

#include <utility>
#include <vector>
#include <variant>

namespace kelo {
namespace {

OpenOutcome outcomeOf(OpenResult result, QString message = {}) {
    OpenOutcome outcome;
    outcome.result = result;
    outcome.message = std::move(message);
    return outcome;
}

} // namespace

Session::Session(LessonView& view, RandomSource& random, QString progressPath, ReviewClock& clock,
                 QString userDataFolder)
    : m_view(view), m_progressPath(std::move(progressPath)), m_userDataFolder(std::move(userDataFolder)),
      m_drill(m_list, m_progress, m_rules, view, random), m_clock(clock), m_review(m_recorder, view, clock) {
    m_drill.listenToAnswers(this);
    m_drill.pronounceWith(&m_phraseSounds);
}

void Session::useOptions(const Options& options) {
    m_options = options;
    m_rules.learnCount = options.learnCount;
    m_rules.showLastEntry = options.showLastWord;
    m_review.showLastEntries(options.showLastWord);
}

std::optional<OpenOutcome> Session::useSettings(const UserSettings& settings) {
    // Compared before m_settings is overwritten, or the change of directions would be lost.
    const bool turned = settings.directions != m_settings.directions;
    m_settings = settings;
    m_rules.directions = settings.directions;
    m_rules.answers = settings.answers;
    m_drill.answerRulesChanged();
    m_review.useAnswerRules(settings.answers);
    // New answer rules take effect in the running lesson. New directions need the list opened
    // again, because the extra letters and the progress record are chosen by them. An empty result
    // means that nothing was reopened.
    if (!turned || m_listPath.isEmpty()) {
        return std::nullopt;
    }
    // Passes a copy, because openList() takes a reference and releaseList() clears m_listPath
    // before the path is used.
    return openList(QString(m_listPath));
}

// The drill lets go of the entries before the list that holds them goes.
void Session::releaseList() {
    m_drill.release();
    m_list = WordList();
    m_listPath.clear();
    m_languages = {};
    m_extraLetters.clear();
}

std::optional<IoError> Session::loadProgress() {
    try {
        m_progress.loadProgress(m_progressPath);
    } catch (const IoError& error) {
        return error;
    }
    // Reached after a successful load; a failed one returns above and leaves the current progress
    // as it is.
    m_progress.clearCurrentProgress();
    return std::nullopt;
}

std::optional<IoError> Session::saveProgress() {
    try {
        m_progress.saveProgress(m_progressPath);
    } catch (const IoError& error) {
        return error;
    }
    return std::nullopt;
}

// The score is on disk before its box shows, so that a program killed meanwhile keeps it.
void Session::scoreRecorded() {
    // Each save replaces the last result, so a later success wipes an earlier failure that nobody
    // has taken.
    m_quietSaveFailure = saveProgress();
}

std::optional<IoError> Session::takeQuietSaveFailure() {
    // Hands the failure over and clears it, so that it is reported once.
    return std::exchange(m_quietSaveFailure, std::nullopt);
}

OpenOutcome Session::openList(const QString& path) {
    m_review.stop();
    // The running lesson goes before the path is looked at, so a cancelled or failed opening
    // leaves no lesson behind.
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
    if (!loaded) {
        // A fault in the list's text comes back as a value, with the fault itself beside its
        // message. Errors of the file system are thrown and caught in openList().
        OpenOutcome outcome = outcomeOf(OpenResult::FaultyLine, loaded.fault().report());
        outcome.fault = loaded.fault();
        return outcome;
    }
    m_list = std::move(loaded).value();
    if (const std::optional<LessonRefusal> refusal = lessonRefusal(m_list)) {
        releaseList();
        return outcomeOf(OpenResult::Refused, refusalText(*refusal));
    }
    // The name without its folder: "/home/words.txt" becomes "words.txt". judged() files answers
    // under this name.
    m_listName = QFileInfo(path).fileName().toStdString();
    findListLanguages();
    if (const std::optional<QString> refusal = dictationRefusal()) {
        releaseList();
        return outcomeOf(OpenResult::Refused, *refusal);
    }
    m_extraLetters = kelo::extraLetters(m_list, m_rules.directions);
    // Lessons that another trainer finished on the list count towards its mode too.
    m_progress.refreshProgress(m_progressPath);
    m_progress.selectProgress(path, m_options.examAfter, recordNameSuffix(m_rules.directions));
    // Set once the list has passed its checks, so useSettings() does not try to reopen a refused
    // one.
    m_listPath = path;
    m_elapsedSeconds = 0;
    m_paused = false;
    // A lesson starts on an empty preview; in exam nothing else would clear the last list's.
    m_view.clearNewWord();
    // Comes last because the first question is shown during this call, so the list, progress
    // record and clock must be ready.
    m_drill.startLesson();
    return outcomeOf(OpenResult::Opened);
}

bool Session::spellsActiveTranslation(std::string_view text) const {
    if (reviewing()) {
        return m_review.isActiveTranslation(text);
    }
    // Between lessons there is no current word, and the drill is not asked about a translation
    // then.
    return m_drill.currentWord() != nullptr && m_drill.isActiveTranslation(text);
}

std::optional<Direction> Session::askedDirection() const {
    if (reviewing()) {
        return m_review.currentEntry()->direction;
    }
    // The first question is shown while the lesson starts.
    if (m_drill.currentWord() != nullptr) {
        return m_drill.currentDirection();
    }
    return std::nullopt;
}

std::optional<IoError> Session::openReviewStore() {
    try {
        m_reviews = openReviewStoreAt(
            {.progressFolder = QFileInfo(m_progressPath).absolutePath(), .userDataFolder = m_userDataFolder});
    } catch (const IoError& error) {
        // Kept as well as returned, so that statistics() can later give the reason why there is no
        // store.
        m_storeFault = error;
        return error;
    }
    m_storeFault.reset();
    return std::nullopt;
}

std::int64_t Session::dueCount() const {
    try {
        return m_reviews == nullptr ? 0 : m_reviews->dueCount(m_clock.now().day);
    } catch (const IoError&) {
        // A count that cannot be read shows as nothing due; the next write reports the store's fault.
        return 0;
    }
}

std::optional<ReviewModel> Session::reviewModel() const {
    try {
        return m_reviews == nullptr ? std::nullopt : std::optional(m_reviews->model());
    } catch (const IoError&) {
        // As with the due count: the next write reports the store's fault.
        return std::nullopt;
    }
}

Result<std::optional<FsrsFitReport>, IoError> Session::fitReviewWeights(const FsrsFitControl& control) const {
    if (m_reviews == nullptr) {
        // Having no store is not an error here: the result is an empty optional. A fit is merely
        // returned; putting new weights to use is the work of changeReviewModel().
        return std::optional<FsrsFitReport>();
    }
    try {
        const std::vector<ReviewLogRow> log = m_reviews->reviewLog();
        // fsrs-rs's own seed: the same log gives the same weights.
        std::mt19937_64 batchOrder(2023);
        return fitFsrsWeights(log, m_clock.now().day, m_reviews->model().weights, batchOrder, control);
    } catch (const IoError& error) {
        // The user asked for the fit and waits for its box: the reason goes there.
        return error;
    }
}

ModelChange Session::changeReviewModel(const ReviewModel& model) {
    if (m_reviews == nullptr) {
        return ModelChange::NoStore;
    }
    try {
        // useModel() gives something that tests true when it refuses the model, hence the order of
        // the two results.
        return m_reviews->useModel(model) ? ModelChange::Refused : ModelChange::Changed;
    } catch (const IoError& error) {
        dropReviews(error);
        return ModelChange::StoreFailed;
    }
}

Result<StatisticsReading, IoError> Session::statistics(const ListChoice& list) const {
    const Day today = m_clock.now().day;
    if (m_reviews == nullptr) {
        // Tells a store that failed, whose error is returned, from one that was not opened, which
        // gives empty statistics.
        if (m_storeFault) {
            return *m_storeFault;
        }
        return StatisticsReading{.listNames = {}, .statistics = ReviewStatistics({}, today)};
    }
    try {
        // Reads by the store's path. A failure is returned to the caller, and the store stays in
        // use.
        return readStatistics(m_reviews->path(), list, today, m_reviews->model().parameters());
    } catch (const IoError& error) {
        return error;
    }
}

std::optional<IoError> Session::exportReviewLog(const QString& path) const {
    try {
        // Without a store the export still writes a file, made from a log with no rows.
        replaceFile(
            path, reviewLogCsv(m_reviews == nullptr ? std::vector<ReviewLogRow>{} : m_reviews->reviewLog()));
        return std::nullopt;
    } catch (const IoError& error) {
        return error;
    }
}

std::optional<ReviewRefusal> Session::startReview() {
    if (m_reviews == nullptr) {
        return ReviewRefusal::NoStore;
    }
    std::vector<ReviewCard> due;
    try {
        // The due entries are read before the list is released, so a refusal leaves the running
        // list lesson untouched.
        due = m_reviews->dueEntries(m_clock.now().day);
    } catch (const IoError& error) {
        dropReviews(error);
        return ReviewRefusal::StoreFailed;
    }
    if (due.empty()) {
        return ReviewRefusal::NothingDue;
    }
    releaseList();
    std::vector<ReviewEntry> entries;
    entries.reserve(due.size());
    for (ReviewCard& card : due) {
        // The review lesson takes the entries alone; the rest of each card is discarded with
        // `due`.
        entries.push_back(std::move(card.entry));
    }
    m_elapsedSeconds = 0;
    m_paused = false;
    m_view.clearNewWord();
    m_review.start(std::move(entries));
    return std::nullopt;
}

std::optional<IoError> Session::takeReviewFailure() {
    return std::exchange(m_reviewFailure, std::nullopt);
}

void Session::answer(std::string_view answer) {
    try {
        if (reviewing()) {
            m_review.checkAnswer(answer);
        } else {
            m_drill.checkAnswer(answer);
        }
    } catch (const IoError& error) {
        // Only a review write throws here, before the review lesson moved on: the question stands.
        dropReviews(error);
    }
}

// A list lesson's judged answers feed the memory of its entries.
void Session::judged(const WordEntry& entry, Direction direction, bool right) {
    if (m_reviews == nullptr) {
        return;
    }
    // The record owns copies of the entry's texts, so it does not depend on the list staying
    // loaded.
    const ReviewEntry reviewed{.listName = m_listName,
                               .phrase = std::string(entry.phrase()),
                               .translation = std::string(entry.translation()),
                               .note1 = std::string(entry.note1()),
                               .note2 = std::string(entry.note2()),
                               .direction = direction};
    try {
        m_reviews->recordAnswer(reviewed, right, m_clock.now());
    } catch (const IoError& error) {
        // The error goes no further, so the drill carries on. Later answers return at the null
        // check above and go unrecorded.
        dropReviews(error);
    }
}

void Session::dropReviews(const IoError& error) {
    // From here on the session acts as one without a store until openReviewStore() succeeds. The
    // error is kept twice: m_reviewFailure is taken once for a report, while m_storeFault stays
    // for statistics().
    m_reviews.reset();
    m_reviewFailure = error;
    m_storeFault = error;
}

std::string Session::tickClock() {
    // Counts calls rather than real time and does not look at m_paused, so whoever drives the
    // clock has to hold the ticks back during a pause.
    ++m_elapsedSeconds;
    return clockText(m_elapsedSeconds);
}

bool Session::togglePause() {
    m_paused = !m_paused;
    return m_paused;
}

} // namespace kelo
