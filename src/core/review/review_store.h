#pragma once

#include "lesson/direction.h"
#include "review/fsrs.h"
#include "review/review_day.h"
#include "support/io_error.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelo {

// The review database's file name, in the folder of the progress file.
inline constexpr char kReviewFileName[] = "kelo_review.sqlite";
// The schema this program writes (PRAGMA user_version); a file of a later version is refused.
inline constexpr std::int64_t kReviewSchemaVersion = 4;
inline constexpr std::int32_t kDefaultDailyReviewLimit = 200;
// The desired retention a learner may choose: below 70 % the intervals outrun what is worth keeping, above
// 97 % the reviews multiply for little gain.
inline constexpr double kLowestDesiredRetention = 0.70;
inline constexpr double kHighestDesiredRetention = 0.97;
// An item whose interval (or time since its last review) is this many days or more is mature, else young.
inline constexpr std::int64_t kMatureIntervalDays = 21;

// One item as the review knows it: the list's file name without its folder, the entry's columns, all
// UTF-8, and the way it is asked. The list name, the phrase and the direction identify it, so editing a
// list keeps the memory of what stays, and each direction of an entry has a memory of its own.
struct ReviewEntry {
    std::string listName;
    std::string phrase;
    std::string translation;
    std::string note1;
    std::string note2;
    Direction direction = Direction::PhraseToTranslation;

    ItemColumns columns() const { return itemColumns(phrase, translation, note1, note2, direction); }
};

// An entry with its memory and schedule.
struct ReviewCard {
    ReviewEntry entry;
    MemoryState memory;
    Day due = 0;
    Day lastReview = 0;
    std::int32_t reps = 0;
    std::int32_t lapses = 0;
};

// One row of the review log: an entry's first judged answer on a day. The rating is as stored (1 Again,
// 3 Good from this program); readers of the log decide what to do with any other value.
struct ReviewLogRow {
    std::int64_t entryId = 0;
    Day day = 0;
    std::int64_t rating = 0;
    std::int64_t wallMs = 0; // milliseconds since 1970-01-01 UTC
};

// The languages of a list's two columns as the review memory keeps them, BCP 47 tags: the learner's choice
// of each (nothing: none made; empty: «не задан» chosen), and the languages last found when the list was
// opened (empty: none), which a review lesson speaks in.
struct ListLanguageRecord {
    std::optional<std::string> phraseChoice;
    std::optional<std::string> translationChoice;
    std::string phraseFound;
    std::string translationFound;
    friend bool operator==(const ListLanguageRecord&, const ListLanguageRecord&) = default;
};

// What the learner chooses of the model, kept in the review memory so that it travels with the file.
struct ReviewModel {
    FsrsWeights weights = FsrsParameters{}.weights;
    double desiredRetention = FsrsParameters{}.desiredRetention;

    FsrsParameters parameters() const {
        FsrsParameters parameters;
        parameters.weights = weights;
        parameters.desiredRetention = desiredRetention;
        return parameters;
    }
    bool operator==(const ReviewModel&) const = default;
};

// Why a review model was refused: a weight outside the model's bounds (or no number), or a desired
// retention outside the learner's range.
enum class ReviewModelFault { WeightOutOfBounds, RetentionOutOfRange };

// Why the review store could not be opened or written, in Russian, as the error box says it.
enum class ReviewFault {
    FolderNotWritable, // the folder or the file refuses writes: lessons go on without review
    NotAFile,          // a folder, pipe or device stands at the file's place
    Damaged,           // not a review database, or a damaged one: left exactly as it is
    NewerVersion,      // written by a newer Kelomira: left exactly as it is
    Locked,            // another running trainer held the file for longer than the busy timeout
};

class ReviewStoreError : public IoError {
public:
    ReviewStoreError(const QString& path, ReviewFault fault, const QString& reason);
    ReviewFault fault() const { return m_fault; }

private:
    ReviewFault m_fault;
};

class SqliteError;

// Turns SQLite's failure on the store's file into the store's fault, worded as the error box says it;
// `otherwise` names what a failure without a telling code means at that step.
ReviewStoreError reviewStoreError(const QString& path, const SqliteError& error, ReviewFault otherwise);

// What a lesson needs of the store: record a judged answer. Tests may record elsewhere.
class ReviewRecorder {
public:
    virtual ~ReviewRecorder() = default;
    // The first judged answer of an entry on a day is its review of that day (right: Good, wrong: Again)
    // and gives true; later answers that day change nothing and give false. When this returns, the
    // review is in the file. Throws ReviewStoreError.
    virtual bool recordAnswer(const ReviewEntry& entry, bool right, const ReviewTime& time) = 0;
};

// Whether each commit waits for the disk (Full) or only for the operating system (Normal). Both survive the
// program being killed at any moment; Full also survives a power cut.
enum class ReviewDurability { Full, Normal };

struct ReviewStoreSettings {
    ReviewDurability durability = ReviewDurability::Full;
    std::int32_t busyTimeoutMs = 5000;
    // The weights and desired retention seed a file that keeps none yet (a new one, or one of an earlier
    // version, whose memory they computed); a file's own win. The maximum interval always holds.
    FsrsParameters parameters;
};

// The memory of every entry ever judged, and a log of every review, in one SQLite file.
class ReviewStore : public ReviewRecorder {
public:
    // Opens the store in `folder`, making the folder and a new file when they are missing. An existing
    // file is never replaced or truncated. Throws ReviewStoreError.
    explicit ReviewStore(const QString& folder, const ReviewStoreSettings& settings = {});
    ~ReviewStore() override;
    ReviewStore(const ReviewStore&) = delete;
    ReviewStore& operator=(const ReviewStore&) = delete;

    static QString pathIn(const QString& folder);
    const QString& path() const { return m_path; }

    bool recordAnswer(const ReviewEntry& entry, bool right, const ReviewTime& time) override;

    std::int64_t dueCount(Day today) const;
    // The entries due today, most overdue first (earliest due day, then the order they were first
    // reviewed in), at most `limit` of them.
    std::vector<ReviewCard> dueEntries(Day today, std::int32_t limit = kDefaultDailyReviewLimit) const;
    std::int64_t entryCount() const;
    // The whole log, by entry and then in the order the reviews were recorded.
    std::vector<ReviewLogRow> reviewLog() const;
    std::optional<ReviewCard> card(std::string_view listName, std::string_view phrase,
                                   Direction direction = Direction::PhraseToTranslation) const;

    // The weights and desired retention the file keeps, which every review uses.
    ReviewModel model() const;
    // Keeps `model` in the file and works every item's memory out again from its log, as the reviews would
    // have made it under `model`, with its due day from the new retention; all in one transaction, so that
    // a failure or a kill leaves the old memory whole. Gives the fault and changes nothing for a model
    // outside the bounds. Throws ReviewStoreError.
    std::optional<ReviewModelFault> useModel(const ReviewModel& model);

    // The languages kept for a list; nothing when none are. Throws ReviewStoreError.
    std::optional<ListLanguageRecord> listLanguages(std::string_view listName) const;
    void keepListLanguages(std::string_view listName, const ListLanguageRecord& record);

private:
    struct Connection;

    bool recordInTransaction(const ReviewEntry& entry, bool right, const ReviewTime& time);
    ReviewModel keptModel() const;
    void followKeptModel();
    void replayLog(const Fsrs& fsrs);

    QString m_path;
    FsrsParameters m_parameters;
    Fsrs m_fsrs;
    std::unique_ptr<Connection> m_connection;
};

} // namespace kelo
