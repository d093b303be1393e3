#include "review/review_store.h"

#include "review/review_connection.h"
#include "review/review_store_faults.h"

#include <optional>

namespace kelo {

bool ReviewStore::recordAnswer(const ReviewEntry& entry, bool right, const ReviewTime& time) {
    return store::guarded(m_path, ReviewFault::FolderNotWritable, [&] {
        SqliteTransaction transaction(m_connection->database);
        const bool counted = recordInTransaction(entry, right, time);
        // An answer that is not the day's review writes nothing, and the transaction is dropped.
        if (counted) {
            transaction.commit();
        }
        return counted;
    });
}

// The day rule. After the last review day an answer is a review, with the days between. On that day it is
// not. On a day before it (the clock was set back) it is, once a day, with no days elapsed, and the schedule
// still counts from the last review day, so that nothing moves into the past.
bool ReviewStore::recordInTransaction(const ReviewEntry& entry, bool right, const ReviewTime& time) {
    followKeptModel();
    Connection& c = *m_connection;
    const Rating rating = right ? Rating::Good : Rating::Again;
    std::optional<std::int64_t> id;
    MemoryState memory;
    Day lastReview = 0;
    {
        store::ResetAfter reset(*c.findEntry);
        c.findEntry->bind(1, entry.listName)
            .bind(2, entry.phrase)
            .bind(3, store::directionColumn(entry.direction));
        if (c.findEntry->step()) {
            id = c.findEntry->int64(0);
            memory = {.stability = c.findEntry->real(1), .difficulty = c.findEntry->real(2)};
            lastReview = c.findEntry->int64(3);
        }
    }
    ScheduledReview review;
    std::int64_t elapsed = 0;
    Day anchor = time.day;
    if (!id) {
        review = m_fsrs.firstReview(rating);
        store::ResetAfter reset(*c.insertEntry);
        c.insertEntry->bind(1, entry.listName).bind(2, entry.phrase).bind(3, entry.translation);
        c.insertEntry->bind(4, entry.note1).bind(5, entry.note2).bind(6, review.memory.stability);
        c.insertEntry->bind(7, review.memory.difficulty)
            .bind(8, time.day + review.interval)
            .bind(9, time.day)
            .bind(10, store::directionColumn(entry.direction));
        c.insertEntry->step();
        id = c.database.lastInsertId();
    } else {
        if (time.day == lastReview) {
            return false;
        }
        if (time.day < lastReview) {
            store::ResetAfter reset(*c.reviewedOnDay);
            c.reviewedOnDay->bind(1, *id).bind(2, time.day);
            if (c.reviewedOnDay->step() && c.reviewedOnDay->int64(0) != 0) {
                return false;
            }
            anchor = lastReview;
        } else {
            elapsed = time.day - lastReview;
        }
        review = m_fsrs.review(memory, elapsed, rating);
        store::ResetAfter reset(*c.updateEntry);
        c.updateEntry->bind(1, *id).bind(2, entry.translation).bind(3, entry.note1).bind(4, entry.note2);
        c.updateEntry->bind(5, review.memory.stability).bind(6, review.memory.difficulty);
        c.updateEntry->bind(7, anchor + review.interval).bind(8, anchor);
        c.updateEntry->bind(9, std::int64_t{rating == Rating::Again ? 1 : 0});
        c.updateEntry->step();
    }
    store::ResetAfter reset(*c.insertLog);
    c.insertLog->bind(1, *id).bind(2, time.day).bind(3, std::int64_t{static_cast<int>(rating)});
    c.insertLog->bind(4, elapsed).bind(5, std::int64_t{review.interval}).bind(6, review.memory.stability);
    c.insertLog->bind(7, review.memory.difficulty).bind(8, time.wallMs);
    c.insertLog->step();
    return true;
}

} // namespace kelo
