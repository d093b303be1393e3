#include "review/review_store.h"

#include "review/review_connection.h"
#include "review/review_model_row.h"
#include "review/review_store_faults.h"

#include <QCoreApplication>

#include <algorithm>
#include <unordered_map>

namespace kelo {

namespace {

// The ratings this program writes are 1 and 3; anything else is held within the model's four.
Rating ratingOf(std::int64_t stored) {
    return static_cast<Rating>(
        std::clamp<std::int64_t>(stored, static_cast<int>(Rating::Again), static_cast<int>(Rating::Easy)));
}

// One item's memory as its log replays. Only the last review's interval counts, so the memory before it
// and how it went are kept until the log is read.
struct ReplayedItem {
    MemoryState memory;
    MemoryState beforeLast;
    Day anchor = 0;
    std::int64_t lastElapsed = 0;
    Rating lastRating = Rating::Good;
    std::int32_t reviews = 0;
};

} // namespace

ReviewModel ReviewStore::keptModel() const {
    SqliteStatement& query = *m_connection->readModel;
    store::ResetAfter reset(query);
    if (!query.step()) {
        store::fail(m_path, ReviewFault::Damaged,
                    QCoreApplication::translate("kelo::ReviewStore", "нет параметров модели памяти"));
    }
    ReviewModel model{.desiredRetention = query.real(0)};
    for (std::size_t i = 0; i < kFsrsWeightCount; ++i) {
        model.weights[i] = query.real(static_cast<int>(i) + 1);
    }
    if (store::modelFault(model)) {
        store::fail(m_path, ReviewFault::Damaged,
                    QCoreApplication::translate("kelo::ReviewStore",
                                                "параметры модели памяти вне допустимых пределов"));
    }
    return model;
}

// Another trainer sharing the file may have changed the model since; a review always uses the file's.
void ReviewStore::followKeptModel() {
    const ReviewModel kept = keptModel();
    if (kept != store::modelOf(m_parameters)) {
        m_parameters = store::withModel(m_parameters, kept);
        m_fsrs = Fsrs(m_parameters);
    }
}

ReviewModel ReviewStore::model() const {
    return store::guarded(m_path, ReviewFault::Damaged, [&] { return keptModel(); });
}

std::optional<ReviewModelFault> ReviewStore::useModel(const ReviewModel& model) {
    if (const std::optional<ReviewModelFault> fault = store::modelFault(model)) {
        return fault;
    }
    const FsrsParameters parameters = store::withModel(m_parameters, model);
    const Fsrs fsrs(parameters);
    store::guarded(m_path, ReviewFault::FolderNotWritable, [&] {
        SqliteTransaction transaction(m_connection->database);
        replayLog(fsrs);
        SqliteStatement& write = *m_connection->writeModel;
        store::ResetAfter reset(write);
        store::bindModel(write, model);
        write.step();
        transaction.commit();
    });
    m_parameters = parameters;
    m_fsrs = fsrs;
    return std::nullopt;
}

// The day rule of recordInTransaction, review by review in the order they were recorded: the first review,
// then each later one with the days since the anchor (none for a day before it, the clock having been set
// back, which keeps the anchor). The log holds only reviews that counted.
void ReviewStore::replayLog(const Fsrs& fsrs) {
    SqliteDatabase& database = m_connection->database;
    std::unordered_map<std::int64_t, ReplayedItem> items;
    items.reserve(static_cast<std::size_t>(database.queryInt64("SELECT count(*) FROM entry")));
    SqliteStatement log = database.prepare("SELECT entry_id, day, rating FROM review_log ORDER BY id");
    while (log.step()) {
        ReplayedItem& item = items[log.int64(0)];
        const Day day = log.int64(1);
        item.lastRating = ratingOf(log.int64(2));
        item.beforeLast = item.memory;
        if (item.reviews == 0) {
            item.memory = fsrs.firstReview(item.lastRating).memory;
            item.anchor = day;
        } else {
            item.lastElapsed = std::max<Day>(day - item.anchor, 0);
            item.memory = fsrs.nextMemory(item.memory, item.lastElapsed, item.lastRating);
            item.anchor = std::max(item.anchor, day);
        }
        ++item.reviews;
    }
    SqliteStatement update =
        database.prepare("UPDATE entry SET stability = ?2, difficulty = ?3, due_day = ?4 WHERE id = ?1");
    for (const auto& [id, item] : items) {
        const std::int32_t interval =
            item.reviews == 1 ? fsrs.firstReview(item.lastRating).interval
                              : fsrs.review(item.beforeLast, item.lastElapsed, item.lastRating).interval;
        update.reset();
        update.bind(1, id).bind(2, item.memory.stability).bind(3, item.memory.difficulty);
        update.bind(4, item.anchor + interval);
        update.step();
    }
}

} // namespace kelo
