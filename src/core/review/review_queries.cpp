/*
 * Reads due cards, counts, the log and each list's languages out of the review database, and
 * writes those languages back. Each store method runs its SQL inside store::guarded, naming the
 * fault a failure stands for: Damaged for the reads, FolderNotWritable for the one write. Four
 * reads share statements kept by the connection, so they take a ResetAfter before binding or
 * stepping; the others prepare a statement of their own for the call.
 */
#include "review/review_store.h"

#include "review/review_connection.h"
#include "review/review_store_faults.h"

#include <string>

namespace kelo {

namespace {

// A direction this program does not know (a later version's) is asked as the first one.
Direction directionOf(std::int64_t stored) {
    switch (stored) {
    case static_cast<std::int64_t>(Direction::TranslationToPhrase):
        return Direction::TranslationToPhrase;
    case static_cast<std::int64_t>(Direction::Dictation):
        return Direction::Dictation;
    default:
        return Direction::PhraseToTranslation;
    }
}

// Reads columns by position, so the statements behind both dueEntries and card must select the
// same twelve in this order. The direction comes last, at 11, although it belongs to the entry.
ReviewCard cardFrom(const SqliteStatement& row) {
    return {.entry = {.listName = row.text(0),
                      .phrase = row.text(1),
                      .translation = row.text(2),
                      .note1 = row.text(3),
                      .note2 = row.text(4),
                      .direction = directionOf(row.int64(11))},
            .memory = {.stability = row.real(5), .difficulty = row.real(6)},
            .due = row.int64(7),
            .lastReview = row.int64(8),
            .reps = static_cast<std::int32_t>(row.int64(9)),
            .lapses = static_cast<std::int32_t>(row.int64(10))};
}

} // namespace

std::int64_t ReviewStore::dueCount(Day today) const {
    return store::guarded(m_path, ReviewFault::Damaged, [&] {
        // The statement outlives this call, so the reset is tied to the scope and also happens
        // when step() throws.
        store::ResetAfter reset(*m_connection->dueCount);
        m_connection->dueCount->bind(1, today);
        return m_connection->dueCount->step() ? m_connection->dueCount->int64(0) : 0;
    });
}

std::vector<ReviewCard> ReviewStore::dueEntries(Day today, std::int32_t limit) const {
    return store::guarded(m_path, ReviewFault::Damaged, [&] {
        SqliteStatement& query = *m_connection->dueEntries;
        store::ResetAfter reset(query);
        query.bind(1, today).bind(2, std::int64_t{limit});
        std::vector<ReviewCard> cards;
        while (query.step()) {
            cards.push_back(cardFrom(query));
        }
        return cards;
    });
}

std::int64_t ReviewStore::entryCount() const {
    return store::guarded(m_path, ReviewFault::Damaged, [&] {
        store::ResetAfter reset(*m_connection->entryCount);
        return m_connection->entryCount->step() ? m_connection->entryCount->int64(0) : 0;
    });
}

std::vector<ReviewLogRow> ReviewStore::reviewLog() const {
    return store::guarded(m_path, ReviewFault::Damaged, [&] {
        // Within an entry the order is by id, not by day: a clock set back can give a later review
        // an earlier day.
        SqliteStatement query =
            m_connection->database.prepare("SELECT entry_id, day, rating, wall_time_ms FROM review_log "
                                           "ORDER BY entry_id, id");
        std::vector<ReviewLogRow> rows;
        while (query.step()) {
            rows.push_back({.entryId = query.int64(0),
                            .day = query.int64(1),
                            .rating = query.int64(2),
                            .wallMs = query.int64(3)});
        }
        return rows;
    });
}

std::optional<ReviewCard> ReviewStore::card(std::string_view listName, std::string_view phrase,
                                            Direction direction) const {
    return store::guarded(m_path, ReviewFault::Damaged, [&]() -> std::optional<ReviewCard> {
        SqliteStatement& query = *m_connection->card;
        store::ResetAfter reset(query);
        // These three values are the entry table's unique key, so one step finds the only possible
        // row.
        query.bind(1, listName).bind(2, phrase).bind(3, store::directionColumn(direction));
        if (query.step()) {
            return cardFrom(query);
        }
        return std::nullopt;
    });
}

std::optional<ListLanguageRecord> ReviewStore::listLanguages(std::string_view listName) const {
    return store::guarded(m_path, ReviewFault::Damaged, [&]() -> std::optional<ListLanguageRecord> {
        SqliteStatement query = m_connection->database.prepare(
            "SELECT phrase_chosen, phrase_choice, translation_chosen, translation_choice, phrase_found, "
            "translation_found FROM list_language WHERE list_name = ?1");
        query.bind(1, listName);
        // No row means nothing was ever kept for this list, which differs from a record whose two
        // choices are both unset.
        if (!query.step()) {
            return std::nullopt;
        }
        // Each choice is a flag column followed by its text, so choice(2) reads flag 2 and text 3.
        // The flag is needed because an empty text is itself a choice: flag 1 with empty text
        // gives an empty string, flag 0 gives nothing.
        const auto choice = [&query](int chosen) -> std::optional<std::string> {
            if (query.int64(chosen) == 0) {
                return std::nullopt;
            }
            return query.text(chosen + 1);
        };
        return ListLanguageRecord{.phraseChoice = choice(0),
                                  .translationChoice = choice(2),
                                  .phraseFound = query.text(4),
                                  .translationFound = query.text(5)};
    });
}

// Replaces the list's whole row, so a caller changing only the found languages must pass the
// existing choices along or they are lost.
void ReviewStore::keepListLanguages(std::string_view listName, const ListLanguageRecord& record) {
    store::guarded(m_path, ReviewFault::FolderNotWritable, [&] {
        SqliteStatement write = m_connection->database.prepare(
            "INSERT OR REPLACE INTO list_language (list_name, phrase_chosen, phrase_choice, "
            "translation_chosen, "
            "translation_choice, phrase_found, translation_found) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
        // An unset choice is stored as flag 0 with an empty text, since the text columns are NOT
        // NULL.
        write.bind(1, listName)
            .bind(2, std::int64_t{record.phraseChoice.has_value()})
            .bind(3, record.phraseChoice.value_or(std::string()))
            .bind(4, std::int64_t{record.translationChoice.has_value()})
            .bind(5, record.translationChoice.value_or(std::string()))
            .bind(6, record.phraseFound)
            .bind(7, record.translationFound);
        write.step();
    });
}

} // namespace kelo
