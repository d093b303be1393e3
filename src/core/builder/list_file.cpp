/*
 * Turns the bytes of a list file into an editable table and the table back into bytes. On reading,
 * readListLines drives TableFiller, which adds one row per line and notes the faulty ones. On
 * saving, decideSaveEncoding settles the encoding, and encodingInUse may write the whole list in
 * memory to find it. saveList takes an encoding as given, checks the cells under it and only then
 * replaces the file.
 */
#include "builder/list_file.h"

#include "format/list_format.h"
#include "format/list_source.h"
#include "support/regular_file.h"
#include "text/text_1251.h"
#include "text/utf8.h"

#include <algorithm>

namespace kelo {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

// Counts the last line, which may have no line end: "a\r\nb" gives 2. A text that ends in a line
// break gives one too many, which does no harm, since the number only reserves space.
std::size_t lineCount(std::string_view bytes) {
    return static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1;
}

// A faulty line keeps its text for repair: its columns are what lies between its TABs, as far as the
// fourth, which is where the trainer stops keeping them too.
ListRow faultyLineRow(std::string_view text) {
    ListRow row;
    std::size_t start = 0;
    // For "a", TAB, "b" the first pass takes "a" and moves start to 2; the second finds no TAB,
    // takes "b" and stops, leaving the other cells empty. Anything after a fourth TAB is dropped.
    for (Cell& cell : row.cells) {
        const std::size_t tab = text.find(kColumnSeparator, start);
        const std::size_t end = tab == std::string_view::npos ? text.size() : tab;
        cell.text.assign(text.substr(start, end - start));
        if (tab == std::string_view::npos) {
            break;
        }
        start = tab + 1;
    }
    return row;
}

ListRow entryLineRow(const ListLine& line) {
    return entryRow(std::string(line.columns[0]), std::string(line.columns[1]), std::string(line.columns[2]),
                    std::string(line.columns[3]));
}

// Every line becomes a row, a faulty one too.
class TableFiller {
public:
    TableFiller(OpenedList& opened, std::size_t lines) : m_opened(opened), m_lines(lines) {}

    void start(ListEncoding encoding) {
        // Clears whatever was collected before, so the encoding and the reserved space must be set
        // after it, and start has to come before the first take.
        m_opened = OpenedList();
        m_opened.document.setEncoding(encoding);
        m_opened.document.reserve(m_lines);
    }
    bool take(const ListLine& line, const ListReader& reader) {
        ListDocument& document = m_opened.document;
        switch (line.kind) {
        case LineKind::Entry:
            document.appendRow(entryLineRow(line));
            break;
        case LineKind::Comment:
            document.appendRow(commentRow(reader.lineText()));
            break;
        case LineKind::Faulty:
            // The row count before the append is the index the faulty row is about to get, so the
            // report must be pushed first.
            m_opened.faultyLines.push_back({line.number, line.fault, document.rowCount()});
            document.appendRow(faultyLineRow(reader.lineText()));
            break;
        }
        return true;
    }
    void finish(ListReader&) {}

private:
    OpenedList& m_opened;
    std::size_t m_lines;
};

// Characters outside the code page become its unassigned byte; only U+FFFD of a comment, which came
// from that byte, can reach there, since the table was checked before.
void appendCell(std::string& out, const Cell& cell, ListEncoding encoding) {
    if (encoding == ListEncoding::Utf8) {
        out += cell.text;
    } else {
        appendUtf8As1251(out, cell.text);
    }
}

void appendEntry(std::string& out, const ListRow& row, ListEncoding encoding) {
    std::size_t columns = kColumnCount;
    // Empty notes at the end are left out, but phrase and translation are written even when empty.
    // "a", "b" and two empty notes give two columns; if only the second note is filled, all four
    // are written, so that it stays in its place.
    while (columns > 2 && row.cells[columns - 1].text.empty()) {
        --columns;
    }
    for (std::size_t c = 0; c < columns; ++c) {
        if (c > 0) {
            out += kColumnSeparator;
        }
        appendCell(out, row.cells[c], encoding);
    }
}

} // namespace

OpenedList readList(std::string_view bytes) {
    OpenedList opened;
    TableFiller filler(opened, lineCount(bytes));
    readListLines(bytes, filler);
    return opened;
}

OpenedList openList(const QString& path) {
    const ListBytes bytes = readListFile(path);
    return readList(bytes.text());
}

std::vector<CharPlace> placesOutside1251(const ListDocument& document, std::size_t limit) {
    std::vector<CharPlace> places;
    for (std::size_t r = 0; r < document.rowCount() && places.size() < limit; ++r) {
        const ListRow& row = document.row(r);
        for (std::size_t c = 0; c < kColumnCount && places.size() < limit; ++c) {
            const auto column = static_cast<Column>(c);
            const std::u32string text = codePoints(row.cell(column).text);
            // The limit is tested at all three levels, so one long cell cannot overrun it. The
            // index counts from 0, while the reported position counts from 1.
            for (std::size_t i = 0; i < text.size() && places.size() < limit; ++i) {
                if (!isCellChar(text[i], row.kind, ListEncoding::Windows1251)) {
                    places.push_back({r, column, i + 1, text[i]});
                }
            }
        }
    }
    return places;
}

ListEncoding encodingInUse(const ListDocument& document) {
    const std::optional<ListEncoding> source = document.encoding();
    // A table from a UTF-8 file stays UTF-8 without a look at its cells. For a new table a single
    // misfit decides, hence the limit of 1. A table from a Windows-1251 file goes on to the trial
    // below whatever its cells hold now.
    if (source == ListEncoding::Utf8 || (!source && !placesOutside1251(document, 1).empty())) {
        return ListEncoding::Utf8;
    }
    // A few Cyrillic pairs, such as «Сё», are valid UTF-8 as code page bytes; a list made only of such
    // text would read back as other letters, so it goes out as UTF-8, which keeps them.
    const std::string bytes = writeList(document, ListEncoding::Windows1251);
    // The detector judges the very bytes a save would write, so Windows-1251 is picked only when
    // the file would be recognized as such on reading.
    return detectListEncoding(bytes) == ListEncoding::Windows1251 ? ListEncoding::Windows1251
                                                                  : ListEncoding::Utf8;
}

Result<ListEncoding, OutsideCodePage>
decideSaveEncoding(const ListDocument& document, std::optional<ListEncoding> chosen, std::size_t limit) {
    const ListEncoding encoding = chosen.value_or(encodingInUse(document));
    if (encoding == ListEncoding::Windows1251) {
        // The limit must be at least 1: with 0 no place is collected, and a table that does not
        // fit would pass as fitting.
        std::vector<CharPlace> outside = placesOutside1251(document, limit);
        if (!outside.empty()) {
            return OutsideCodePage{std::move(outside)};
        }
    }
    return encoding;
}

std::string writeList(const ListDocument& document, ListEncoding encoding) {
    std::size_t size = 0;
    for (std::size_t r = 0; r < document.rowCount(); ++r) {
        for (const Cell& cell : document.row(r).cells) {
            // The extra byte per cell leaves room for a TAB. The sum is an upper bound: the entry
            // "a", "b" reserves 2 + 4 + 2 = 8 bytes and needs 5. Windows-1251 needs no more than
            // UTF-8, as each character shrinks to one byte or stays at one.
            size += cell.text.size() + 1;
        }
        size += kLineEnd.size();
    }
    std::string out;
    out.reserve(size);
    for (std::size_t r = 0; r < document.rowCount(); ++r) {
        const ListRow& row = document.row(r);
        if (row.kind == RowKind::Comment) {
            appendCell(out, row.cell(Column::Phrase), encoding);
        } else {
            appendEntry(out, row, encoding);
        }
        out += kLineEnd;
    }
    return out;
}

std::optional<FaultPlace> saveList(const QString& path, const ListDocument& document, ListEncoding encoding) {
    // Checked under the target encoding and not the document's own rules, since a table opened as
    // UTF-8 may be saved as Windows-1251. One fault is enough to refuse. The document is const
    // here, so recording the new encoding with setEncoding is left to the caller.
    const std::vector<FaultPlace> faults = document.faults(1, encoding);
    if (!faults.empty()) {
        return faults.front();
    }
    replaceFile(path, writeList(document, encoding));
    return std::nullopt;
}

} // namespace kelo
