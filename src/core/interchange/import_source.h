#pragma once

#include "format/list_columns.h"
#include "support/result.h"

#include <QString>

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelo {

enum class ImportFormat { Kvtml, Csv, Anki, WordList, Unknown };

// One row of a source, a UTF-8 cell for each of its columns; a row may be shorter than the column list.
using SourceRow = std::vector<std::string>;

// Which source column becomes which column of the list, by index from 0. The notes may stay unmapped.
struct ColumnMapping {
    std::size_t phrase = 0;
    std::size_t translation = 1;
    std::optional<std::size_t> note1;
    std::optional<std::size_t> note2;

    bool operator==(const ColumnMapping&) const = default;
};

// A file's table as it came in, before the user maps its columns: the column names the mapping dialog
// shows (fields, languages), the rows with their cells as the file holds them (HTML when `html` is set)
// and the mapping offered first.
struct ImportSource {
    ImportFormat format = ImportFormat::Unknown;
    std::vector<std::string> columnNames;
    // The language of each column as the file names it (a kvtml locale, an Anki field's speech), beside
    // columnNames; empty where the file names none, and it may be shorter than columnNames.
    std::vector<std::string> columnLanguages;
    std::vector<SourceRow> rows;
    ColumnMapping defaultMapping;
    // The cells hold HTML (Anki), whose tags are removed and entities decoded when they are mapped.
    bool html = false;
    // What the table is of where a file holds several: an Anki group's note type names.
    std::string title;
    // Rows that the file holds apart from these: an Anki package's notes of other note types, which the
    // window reports and offers to import on their own.
    std::size_t otherRows = 0;
    // Every table of a file that holds several (an Anki package's groups of note types, largest first), and
    // which of them this is; empty for a file of one table.
    struct Table {
        std::string title;
        std::size_t rows = 0;
        bool operator==(const Table&) const = default;
    };
    std::vector<Table> tables;
    std::size_t table = 0;
};

// What keeps a mapped row out of a list: the first cell fault found, with its column. An empty phrase or
// translation is found before any character.
struct RowFault {
    Column column;
    CellFault fault;

    bool operator==(const RowFault&) const = default;
};

// A row of the list as the mapping makes it: four cleaned UTF-8 cells and, where a list cannot hold it,
// its fault.
struct MappedRow {
    std::array<std::string, kColumnCount> cells;
    std::optional<RowFault> fault;

    const std::string& cell(Column column) const { return cells[static_cast<std::size_t>(column)]; }
};

// The rows of the source in their order, each with its four cleaned cells and its fault. A cell of a
// column past a row's end is empty. A second note without a first one moves up into the first.
std::vector<MappedRow> applyMapping(const ImportSource& source, const ColumnMapping& mapping);

// The fault of four cleaned cells, by the list format's own cell check; none for a row a list can hold.
std::optional<RowFault> rowFault(const std::array<std::string, kColumnCount>& cells);

// Why a file's content cannot be imported, as the user is told: the file's name and what is wrong with it.
struct ImportFault {
    QString reason; // Russian, e.g. «незакрытая кавычка в строке 3»
    QString path;   // filled in by the file-level steps

    // «Не удалось импортировать «words.csv»: незакрытая кавычка в строке 3».
    QString text() const;
};

// The source read from a file, or the fault that keeps it out.
using ImportOutcome = Result<ImportSource, ImportFault>;

} // namespace kelo
