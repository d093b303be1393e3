/*
 * Builds the whole CSV text in one string: the byte order mark, then the header names, then the
 * rows in their order. The header and the rows go through the same record and field steps, so a
 * column name is quoted by the same rules as a cell.
 */
#include "interchange/csv_writer.h"

#include "text/utf8.h"

#include <string_view>

namespace kelo {
namespace {

constexpr std::string_view kCsvLineEnd = "\r\n";

bool needsQuotes(std::string_view field) {
    return field.find_first_of(",\"\r\n\t") != std::string_view::npos || field.starts_with(' ') ||
           field.ends_with(' ') || field.starts_with('#');
}

void appendField(std::string& out, std::string_view field) {
    if (!needsQuotes(field)) {
        out.append(field);
        return;
    }
    out += '"';
    for (char c : field) {
        // A quote inside a quoted field is doubled, so that it does not end the field: a"b goes
        // out as "a""b".
        if (c == '"') {
            out += '"';
        }
        out += c;
    }
    out += '"';
}

void appendRecord(std::string& out, const std::array<std::string, kColumnCount>& fields) {
    for (std::size_t column = 0; column < fields.size(); ++column) {
        if (column > 0) {
            out += ',';
        }
        appendField(out, fields[column]);
    }
    out.append(kCsvLineEnd);
}

} // namespace

std::string writeCsv(const std::vector<ExportRow>& rows,
                     const std::array<std::string, kColumnCount>& headerNames) {
    std::string out(kUtf8ByteOrderMark);
    appendRecord(out, headerNames);
    for (const ExportRow& row : rows) {
        appendRecord(out, row);
    }
    return out;
}

} // namespace kelo
