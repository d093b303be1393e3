/*
 * Holds the list builder's table in memory, with helpers that make, filter and check its cells.
 * Changes to the rows go through ListDocument, which uses tally to keep the entry count and a
 * count per phrase in step, so repeated phrases are found without a scan of the rows. Row indexes
 * and ranges are not checked here; callers must pass ones that exist.
 */
#include "builder/list_document.h"

#include "format/list_format.h"
#include "text/text_1251.h"
#include "text/utf8.h"

#include <QList>

#include <algorithm>
#include <iterator>

namespace kelo {
ListRow entryRow(std::string phrase, std::string translation, std::string note1, std::string note2) {
    ListRow row;
    row.cell(Column::Phrase).text = std::move(phrase);
    row.cell(Column::Translation).text = std::move(translation);
    row.cell(Column::Note1).text = std::move(note1);
    row.cell(Column::Note2).text = std::move(note2);
    return row;
}

ListRow commentRow(std::string text) {
    ListRow row;
    row.kind = RowKind::Comment;
    row.cell(Column::Phrase).text = std::move(text);
    return row;
}

Cell cellFromUnicode(const QString& text) {
    // An "e" followed by a combining acute accent becomes the single "é", so both ways of typing
    // it give the same bytes and count as the same phrase.
    return Cell{text.normalized(QString::NormalizationForm_C).toStdString()};
}

QString cellToUnicode(const Cell& cell) {
    return QString::fromStdString(cell.text);
}

TypedText keepCellChars(const QString& typed, RowKind kind, ListEncoding rules) {
    TypedText result;
    // Going by UCS-4 keeps a character outside the basic plane whole; as UTF-16 it would be tested
    // as two surrogates.
    for (const char32_t code : typed.toUcs4()) {
        if (isCellChar(code, kind, rules)) {
            result.kept.append(QString::fromUcs4(&code, 1));
        } else if (!result.refused) {
            result.refused = code;
            // Stays false when the code page has the character but a cell of this kind may not
            // hold it.
            result.refusedOutsideCodePage = rules == ListEncoding::Windows1251 && !encodeChar1251(code);
        }
    }
    return result;
}

std::vector<std::size_t> markedChars(const ListRow& row, Column column, ListEncoding rules) {
    std::vector<std::size_t> marked;
    const bool phrase = row.kind == RowKind::Entry && column == Column::Phrase;
    const std::u32string codes = codePoints(row.cell(column).text);
    for (std::size_t index = 0; index < codes.size(); ++index) {
        // An entry whose phrase began with the comment mark would read back as a comment line, so
        // the mark counts as a fault there, but only at index 0.
        const bool startsComment =
            phrase && index == 0 && codes[index] == static_cast<char32_t>(kCommentMark);
        if (startsComment || !isCellChar(codes[index], row.kind, rules)) {
            marked.push_back(index);
        }
    }
    return marked;
}

// Must run once with +1 for each row that enters the table and once with -1 for each that leaves.
// Comment rows are ignored, and a phrase whose count reaches zero is erased, so the map holds only
// phrases in use.
void ListDocument::tally(const ListRow& row, int delta) {
    if (row.kind != RowKind::Entry) {
        return;
    }
    // For -1 the cast gives the largest size_t, and the unsigned addition wraps round to one less.
    m_entryCount += static_cast<std::size_t>(delta);
    const std::string& phrase = row.cell(Column::Phrase).text;
    if (delta > 0) {
        ++m_phraseCounts[phrase];
    } else if (const auto found = m_phraseCounts.find(phrase);
               found != m_phraseCounts.end() && --found->second == 0) {
        m_phraseCounts.erase(found);
    }
}

void ListDocument::appendRow(ListRow row) {
    tally(row, +1);
    m_rows.push_back(std::move(row));
}

void ListDocument::insertRows(std::size_t at, std::vector<ListRow> rows) {
    // Counted before the insertion, which moves the texts out of these rows. The index may equal
    // rowCount(), which appends.
    for (const ListRow& row : rows) {
        tally(row, +1);
    }
    m_rows.insert(m_rows.begin() + static_cast<std::ptrdiff_t>(at), std::make_move_iterator(rows.begin()),
                  std::make_move_iterator(rows.end()));
}

std::vector<ListRow> ListDocument::takeRows(std::size_t at, std::size_t number) {
    const auto first = m_rows.begin() + static_cast<std::ptrdiff_t>(at);
    const auto last = first + static_cast<std::ptrdiff_t>(number);
    std::vector<ListRow> taken(std::make_move_iterator(first), std::make_move_iterator(last));
    m_rows.erase(first, last);
    // The texts now live in the taken rows; those left in the table's old places were moved from
    // and erased.
    for (const ListRow& row : taken) {
        tally(row, -1);
    }
    return taken;
}

void ListDocument::setCell(std::size_t row, Column column, Cell cell) {
    ListRow& target = m_rows[row];
    const bool phrase = column == Column::Phrase;
    // The old phrase has to leave the counts before it is overwritten. If "a" stands twice and one
    // becomes "b", "a" falls from 2 to 1 and "b" gets 1. Other columns are not counted.
    if (phrase) {
        tally(target, -1);
    }
    target.cell(column) = std::move(cell);
    if (phrase) {
        tally(target, +1);
    }
}

std::size_t ListDocument::phraseCount(std::string_view phrase) const {
    const auto found = m_phraseCounts.find(std::string(phrase));
    return found == m_phraseCounts.end() ? 0 : found->second;
}

bool ListDocument::isRepeatedPhrase(std::size_t row) const {
    const ListRow& target = m_rows[row];
    return target.kind == RowKind::Entry && phraseCount(target.cell(Column::Phrase).text) > 1;
}

std::vector<FaultPlace> ListDocument::faults(std::size_t limit, ListEncoding rules) const {
    std::vector<FaultPlace> found;
    // Both loops test the limit, so the search stops as soon as enough faults are found, and a
    // limit of 0 finds none.
    for (std::size_t r = 0; r < m_rows.size() && found.size() < limit; ++r) {
        for (std::size_t c = 0; c < kColumnCount && found.size() < limit; ++c) {
            const auto column = static_cast<Column>(c);
            if (const std::optional<CellFault> fault = cellFault(m_rows[r], column, rules)) {
                found.push_back({r, column, *fault});
            }
        }
    }
    return found;
}

} // namespace kelo
