// Feeds arbitrary bytes to the kvtml reader: it never crashes or hangs, a fault is a message, and the rows a
// list can hold come back unchanged through the kvtml export.
#include "interchange/kvtml_reader.h"
#include "interchange/kvtml_writer.h"

#include "fuzz_support.h"

namespace {

using kelo::fuzz::require;

using Cells = std::array<std::string, kelo::kColumnCount>;

std::vector<Cells> listRows(const kelo::ImportSource& source, const kelo::ColumnMapping& mapping) {
    std::vector<Cells> rows;
    for (const kelo::MappedRow& row : kelo::applyMapping(source, mapping)) {
        if (!row.fault) {
            rows.push_back(row.cells);
        }
    }
    return rows;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const kelo::ImportOutcome outcome = kelo::readKvtml({reinterpret_cast<const char*>(data), size});
    if (!outcome) {
        require(!outcome.fault().reason.isEmpty());
        return 0;
    }
    const kelo::ImportSource& source = *outcome;
    const std::vector<Cells> rows = listRows(source, source.defaultMapping);
    const std::string kvtml =
        kelo::writeKvtml(std::vector<kelo::ExportRow>(rows.begin(), rows.end()), {"A", "B"});
    const kelo::ImportOutcome again = kelo::readKvtml(kvtml);
    require(again.hasValue());
    require(listRows(*again, again->defaultMapping) == rows);
    return 0;
}
