#pragma once

// What the interchange tests share: the text fixtures and a read source's rows as the mapping makes them.
#include "interchange/export_row.h"
#include "interchange/import_source.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace kelo::test {

inline const QString kImportData = QStringLiteral(KELO_TEST_DATA "/import/");

inline std::string fixture(const char* name) {
    return readFile(kImportData + QString::fromUtf8(name)).toStdString();
}

inline const ImportSource& sourceOf(const ImportOutcome& outcome) {
    if (!outcome) {
        ADD_FAILURE() << "fault: " << outcome.fault().text().toStdString();
        static const ImportSource empty;
        return empty;
    }
    return outcome.value();
}

inline QString faultOf(const ImportOutcome& outcome) {
    return outcome ? QString() : outcome.fault().reason;
}

using Cells = std::array<std::string, kColumnCount>;

inline std::vector<Cells> mappedCells(const ImportSource& source) {
    std::vector<Cells> cells;
    for (const MappedRow& row : applyMapping(source, source.defaultMapping)) {
        cells.push_back(row.cells);
    }
    return cells;
}

// Rows that an export must quote or escape.
inline const std::vector<ExportRow> kExportRows = {
    {"cat", "кошка", "a pet", "домашнее животное"},
    {"say \"hi\", please", "скажи «привет»; ну", "", ""},
    {"#tag", "ёж", "note", ""},
    {"space ", " lead", "", ""},
};

} // namespace kelo::test
