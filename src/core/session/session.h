#pragma once

#include "lesson/drill.h"
#include "lesson/lesson_view.h"
#include "lesson/random_source.h"
#include "lesson/word_list.h"
#include "progress/progress_store.h"
#include "review/fsrs_fit.h"
#include "review/review_day.h"
#include "review/review_lesson.h"
#include "review/review_location.h"
#include "review/review_store.h"
#include "session/options.h"
#include "settings/user_settings.h"
#include "speech/list_languages.h"
#include "speech/speech_plan.h"
#include "speech/speech_support.h"
#include "statistics/statistics_reader.h"
#include "support/io_error.h"
#include "support/result.h"

#include <QString>

#include <cstdint>
#include <map>
#include <memory>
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

// What changing the review memory's model came to.
enum class ModelChange {
    Changed,
    NoStore,     // no review store is open
    Refused,     // a weight or the retention outside its bounds; nothing changed
    StoreFailed, // the store failed, nothing changed, and it is closed: takeReviewFailure tells why
};

// What opening a list came to, and what the user is to be told of it.
struct OpenOutcome {
    OpenResult result = OpenResult::Cancelled;
    // FaultyLine: where and why the list was refused.
    std::optional<ListFault> fault;
    // FaultyLine and Refused: the message box text.
    QString message;
    // FileError: the report of the failed file step, with the system's own text.
    QString errorText;
};

// One run of the trainer as a window drives it: the options, the progress records, the open list and the
// lesson on it, the review store and the review lesson, and the lesson clock. Everything a lesson shows
// goes through the view.
class Session : private AnswerListener {
public:
    // The review store falls back to `userDataFolder` when the progress file's folder refuses it.
    Session(LessonView& view, RandomSource& random, QString progressPath, ReviewClock& clock,
            QString userDataFolder);
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // The command line's options as parseOptions gives them (a learn count of at least 1); they are taken
    // before the first list is opened.
    void useOptions(const Options& options);
    const Options& options() const { return m_options; }

    // The user's settings. The answer rules hold from the next answer on; another direction starts the open
    // list's lesson again in it, as opening the list again does, and gives what that came to.
    std::optional<OpenOutcome> useSettings(const UserSettings& settings);
    const UserSettings& settings() const { return m_settings; }

    // Reads the progress file. Returns the failed file step.
    std::optional<IoError> loadProgress();
    // Writes the progress file, merged with what other trainers saved in it. Returns the failed file
    // step. A lesson's end saves too; what that save came to is taken by takeQuietSaveFailure.
    std::optional<IoError> saveProgress();
    // The save at a lesson's end, when it failed: it is told on no box, and the lesson's
    // score waits in memory for the next save.
    std::optional<IoError> takeQuietSaveFailure();

    // Ends the lesson that runs, releases its list, and opens the list at `path` (empty when the user
    // cancelled the dialog): on success its progress record becomes current and its lesson starts. A list
    // that is faulty or refused leaves the progress records as they were.
    OpenOutcome openList(const QString& path);

    // Opens the review store beside the progress file, or in the user's data folder (openReviewStoreAt).
    // Returns the failure; lessons then run without review.
    std::optional<IoError> openReviewStore();
    bool reviewAvailable() const { return m_reviews != nullptr; }
    // Closes the review store; lessons go on without review.
    void closeReviewStore() { m_reviews.reset(); }
    // The weights and desired retention the review memory keeps; nothing without a store.
    std::optional<ReviewModel> reviewModel() const;
    // Keeps `model` in the review memory and works every item's memory and due day out again under it.
    // It may take a second or two on a large memory and touches nothing but the store, so a window may run
    // it on a worker thread, as long as nothing else calls the session meanwhile.
    ModelChange changeReviewModel(const ReviewModel& model);
    // Fits the review memory's weights to its log as of today against the weights in use
    // (review/fsrs_fit.h); nothing without a store or when cancelled, the failed step when the log cannot be
    // read. It only reads, so a window may run it on a worker thread, as long as nothing else calls the
    // session meanwhile.
    Result<std::optional<FsrsFitReport>, IoError> fitReviewWeights(const FsrsFitControl& control) const;
    // Entries due today; 0 without a store.
    std::int64_t dueCount() const;
    // Today's figures of the statistics window for one list of the review memory or all of them, read
    // without holding up a lesson. Without a store they are those of an empty memory, unless the store
    // failed today: then that fault again, as the user was told it.
    Result<StatisticsReading, IoError> statistics(const ListChoice& list) const;
    // Writes the whole review log to `path` as FSRS tools read it (review/review_log_csv.h); without a
    // store, the header alone. Returns the failed step.
    std::optional<IoError> exportReviewLog(const QString& path) const;
    ReviewTime now() const { return m_clock.now(); }
    // Ends the lesson that runs and starts one over the entries due today (at most the daily limit), or
    // says why none starts.
    std::optional<ReviewRefusal> startReview();
    bool reviewing() const { return m_review.lessonActive(); }
    const ReviewLesson& review() const { return m_review; }
    // A review write that failed since the last call; the store is closed then, and
    // lessons go on without review.
    std::optional<IoError> takeReviewFailure();

    // The answer is the input's text.
    void answer(std::string_view answer);
    // A list lesson or a review lesson runs.
    bool lessonRunning() const { return m_drill.lessonActive() || m_review.lessonActive(); }
    // Whether the input spells the answer of an item in play.
    bool spellsActiveTranslation(std::string_view text) const;
    // The way the question on show is asked; nothing while none is.
    std::optional<Direction> askedDirection() const;

    // One second of the lesson clock; returns the clock's new text.
    std::string tickClock();
    // Pauses the running lesson or resumes the paused one; returns whether it is paused now.
    bool togglePause();
    bool paused() const { return m_paused; }

    std::string statusText() const { return reviewing() ? m_review.statusText() : m_drill.statusText(); }
    const Drill& lesson() const { return m_drill; }
    const ProgressStore& progress() const { return m_progress; }
    const ProgressRecord* currentRecord() const { return m_progress.currentProgress(); }

    // Speech. What the program speaks with, found on first need; nothing: no speech, no detection.
    void useSpeech(SpeechSupport* support) { m_speech = support; }
    // The open list's languages, as found when it was opened (or chosen since).
    const ListLanguages& listLanguages() const { return m_languages; }
    bool listOpen() const { return !m_listPath.isEmpty(); }
    // The voice for a column of the open list, or why it has none.
    Voicing listVoicing(ListColumn column) const;
    // Keeps the learner's choice of the open list's languages in the review memory (nothing: no choice for
    // that column; an empty tag: «не задан») and uses it at once. Returns the failed step; the choice
    // holds for this run all the same.
    std::optional<IoError> chooseListLanguages(const std::optional<std::string>& phrase,
                                               const std::optional<std::string>& translation);
    // A text to speak and the voice for it, or why there is none.
    struct SpokenText {
        Utterance utterance;
        Voicing voicing;
    };
    // What F5 says: the question on show in its column's language; nothing while none is.
    std::optional<SpokenText> questionSpeech() const;
    // What is spoken by itself as the question on show comes up, and after a wrong answer to it.
    std::vector<SpokenText> speechOnQuestion() const;
    std::vector<SpokenText> speechOnWrongAnswer() const;
    // The questions that may come next, to be made ready while the learner types.
    std::vector<SpokenText> upcomingSpeech() const;
    // The letters the open list's answers use that a keyboard lacks (speech/extra_letters.h).
    const std::vector<char32_t>& extraLetters() const { return m_extraLetters; }

private:
    // The synthesizer's voices, none without speech support.
    const std::optional<std::vector<Voice>>& synthesizerVoices() const;
    std::optional<AskedItem> askedItem() const;
    std::optional<QString> dictationRefusal() const;
    void findListLanguages();
    SpokenText voiced(Utterance utterance, const std::string& listName) const;
    std::vector<SpokenText> voicedAll(std::vector<Utterance> utterances) const;
    ListLanguages languagesOfList(const std::string& listName) const;

    OpenOutcome loadAndStart(const QString& path);
    void releaseList();
    void judged(const WordEntry& entry, Direction direction, bool right) override;
    void scoreRecorded() override;
    void dropReviews(const IoError& error);

    LessonView& m_view;
    const QString m_progressPath;
    const QString m_userDataFolder;
    Options m_options;
    UserSettings m_settings;
    LessonRules m_rules;
    WordList m_list;
    ProgressStore m_progress;
    Drill m_drill;
    ReviewClock& m_clock;
    // Nothing until opened, and again after a write failed: lessons then go on without review.
    std::unique_ptr<ReviewStore> m_reviews;
    // The open list's file name, as the review store knows its entries, and its path as it was opened.
    std::string m_listName;
    QString m_listPath;
    // The review lesson writes through this, so that it goes on, unrecorded, once the store is gone.
    class StoreRecorder : public ReviewRecorder {
    public:
        explicit StoreRecorder(const std::unique_ptr<ReviewStore>& store) : m_store(store) {}
        bool recordAnswer(const ReviewEntry& entry, bool right, const ReviewTime& time) override {
            return m_store != nullptr && m_store->recordAnswer(entry, right, time);
        }

    private:
        const std::unique_ptr<ReviewStore>& m_store;
    };
    StoreRecorder m_recorder{m_reviews};
    ReviewLesson m_review;
    std::optional<IoError> m_reviewFailure;
    // Why the store is closed, when it failed.
    std::optional<IoError> m_storeFault;
    std::optional<IoError> m_quietSaveFailure;
    std::int32_t m_elapsedSeconds = 0;
    bool m_paused = false;

    SpeechSupport* m_speech = nullptr;
    ListLanguages m_languages;
    std::vector<char32_t> m_extraLetters;
    // The review lesson speaks each item in its own list's languages, read from the memory once a list.
    mutable std::map<std::string, ListLanguages, std::less<>> m_reviewLanguages;
    // How the open list's phrases sound, for the dictation's homophones.
    class PhraseSounds : public Pronouncer {
    public:
        explicit PhraseSounds(const Session& session) : m_session(session) {}
        std::optional<std::string> phonemes(std::string_view text) override;

    private:
        const Session& m_session;
    };
    PhraseSounds m_phraseSounds{*this};
};

} // namespace kelo
