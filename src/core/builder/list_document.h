#pragma once

#include "format/list_columns.h"
#include "text/encoding_detect.h"

#include <QString>

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kelo {

// One cell of the list builder's table, as UTF-8 text. Text typed in a window is kept in NFC, as the
// trainer reads it.
struct Cell {
    std::string text;

    bool operator==(const Cell&) const = default;
};

// A line of the list: an entry with its four columns, or a comment line, whose whole text (the ";"
// included) is its first cell.
struct ListRow {
    RowKind kind = RowKind::Entry;
    std::array<Cell, kColumnCount> cells;

    const Cell& cell(Column column) const { return cells[static_cast<std::size_t>(column)]; }
    Cell& cell(Column column) { return cells[static_cast<std::size_t>(column)]; }
    bool operator==(const ListRow&) const = default;
    RowTexts texts() const { return {cells[0].text, cells[1].text, cells[2].text, cells[3].text}; }
};

ListRow entryRow(std::string phrase, std::string translation, std::string note1 = {}, std::string note2 = {});
ListRow commentRow(std::string text);

// The cell for text typed in a window, and the text a window shows for a cell.
Cell cellFromUnicode(const QString& text);
QString cellToUnicode(const Cell& cell);

// Typed text split into what a cell of this kind of row may hold under a format's rules, and the first
// character refused.
struct TypedText {
    QString kept;
    std::optional<char32_t> refused;
    // The refused character is one that Windows-1251 has no code for.
    bool refusedOutsideCodePage = false;
};
TypedText keepCellChars(const QString& typed, RowKind kind, ListEncoding rules);

// The format's one cell check (format/list_columns.h) on a row of the table.
inline std::optional<CellFault> cellFault(const ListRow& row, Column column, ListEncoding rules) {
    return cellFault(row.texts(), row.kind, column, rules);
}
// Indexes (from 0, in code points) of every character of the cell that a list cannot hold there.
std::vector<std::size_t> markedChars(const ListRow& row, Column column, ListEncoding rules);

struct FaultPlace {
    std::size_t row; // from 0
    Column column;
    CellFault fault;
};

// The table of the list builder: rows in file order, comment lines among them, and the format of the file
// it came from.
class ListDocument {
public:
    std::size_t rowCount() const { return m_rows.size(); }
    const ListRow& row(std::size_t index) const { return m_rows[index]; }
    std::size_t entryCount() const { return m_entryCount; }

    // The encoding of the file the table was opened from or last saved to; none for a new table.
    std::optional<ListEncoding> encoding() const { return m_encoding; }
    void setEncoding(std::optional<ListEncoding> encoding) { m_encoding = encoding; }
    // The rules cells are checked and typed by. A new table takes Unicode's, since its format is chosen
    // only when it is saved.
    ListEncoding charRules() const { return m_encoding.value_or(ListEncoding::Utf8); }

    void appendRow(ListRow row);
    void insertRows(std::size_t at, std::vector<ListRow> rows);
    std::vector<ListRow> takeRows(std::size_t at, std::size_t number);
    void setCell(std::size_t row, Column column, Cell cell);
    void reserve(std::size_t rows) {
        m_rows.reserve(rows);
        m_phraseCounts.reserve(rows);
    }

    // How many entry rows have this phrase.
    std::size_t phraseCount(std::string_view phrase) const;
    bool isRepeatedPhrase(std::size_t row) const;

    // The first `limit` cells, in reading order, that keep the table from being saved under `rules`.
    std::vector<FaultPlace> faults(std::size_t limit, ListEncoding rules) const;
    std::vector<FaultPlace> faults(std::size_t limit) const { return faults(limit, charRules()); }

private:
    void tally(const ListRow& row, int delta);

    std::vector<ListRow> m_rows;
    std::size_t m_entryCount = 0;
    std::unordered_map<std::string, std::size_t> m_phraseCounts;
    std::optional<ListEncoding> m_encoding;
};

} // namespace kelo
