// Feeds arbitrary bytes to the CSV reader with each delimiter choice: it never crashes or hangs, a fault is a
// message, and the rows a list can hold come back unchanged through the CSV export.
#include "interchange/csv_reader.h"
#include "interchange/format_detect.h"
#include "interchange/csv_writer.h"

#include "fuzz_support.h"

namespace {

using kelo::fuzz::require;

std::vector<kelo::ExportRow> listRows(const kelo::ImportSource& source) {
    std::vector<kelo::ExportRow> rows;
    for (const kelo::MappedRow& row : kelo::applyMapping(source, {0, 1, 2, 3})) {
        if (!row.fault) {
            rows.push_back(row.cells);
        }
    }
    return rows;
}

void checkRoundTrip(const kelo::ImportSource& source) {
    const std::vector<kelo::ExportRow> rows = listRows(source);
    const std::string csv = kelo::writeCsv(rows, {"a", "b", "c", "d"});
    const kelo::ImportOutcome again = kelo::readCsv(csv, ',', kelo::FirstRow::Names);
    require(again.hasValue() && again->rows.size() == rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        require(again->rows[i] == kelo::SourceRow(rows[i].begin(), rows[i].end()));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    kelo::detectImportFormat(QStringLiteral("input.txt"), bytes);
    for (const std::optional<char> delimiter :
         {std::optional<char>(), std::optional<char>(';'), std::optional<char>('\t')}) {
        const kelo::ImportOutcome outcome = kelo::readCsv(bytes, delimiter);
        if (!outcome) {
            require(!outcome.fault().reason.isEmpty());
            continue;
        }
        checkRoundTrip(*outcome);
    }
    return 0;
}
