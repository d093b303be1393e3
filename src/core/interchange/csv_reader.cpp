/*
 * Reads a delimited text table, with or without Anki's "#key:value" header lines, into rows,
 * column names and a default mapping. readCsv converts the bytes to UTF-8, takes the header off,
 * settles the delimiter and then pulls records from a RecordScanner until it stops. The same
 * scanner serves the delimiter guess, so quoted delimiters and line breaks count alike in both.
 * Scanners and header parsing work on views into the converted text, which has to outlive them,
 * while the fields they give are copies.
 */
#include "interchange/csv_reader.h"

#include "text/text_1251.h"
#include "text/encoding_detect.h"
#include "text/utf8.h"

#include <QCoreApplication>
#include <QString>

#include <algorithm>
#include <array>

namespace kelo {
namespace {

// The guess splits the text anew for each delimiter, so these two bound its cost: it stops after
// 20 records that are not blank or after 65536 bytes, whichever comes first.
constexpr std::size_t kGuessRecords = 20;
constexpr std::size_t kGuessBytes = 64 * 1024;
constexpr char kQuote = '"';

// The table's bytes as UTF-8 without a byte order mark; a malformed UTF-8 byte becomes U+FFFD.
std::string tableText(std::string_view bytes) {
    // Conversion comes before any parsing, so the offsets used later count bytes of the converted
    // text and not of the file.
    if (detectListEncoding(bytes) == ListEncoding::Windows1251) {
        return utf8From1251(bytes);
    }
    bytes = withoutByteOrderMark(bytes);
    return isValidUtf8(bytes) ? std::string(bytes) : repairedUtf8(bytes);
}

// Splits a table's text into records by RFC 4180, one after the other.
class RecordScanner {
public:
    RecordScanner(std::string_view text, char delimiter) : m_text(text), m_delimiter(delimiter) {}

    // The next record's fields, or nothing at the end of the text or at a quote left open.
    std::optional<std::vector<std::string>> next() {
        // An open quote ends the scan for good. Callers see the same empty result as at the end of
        // the text and tell the two apart by unclosedAt().
        if (m_at >= m_text.size() || m_unclosedAt) {
            return std::nullopt;
        }
        std::vector<std::string> fields;
        while (true) {
            std::optional<std::string> field = readField();
            // The fields already read of this record are dropped with it.
            if (!field) {
                return std::nullopt;
            }
            fields.push_back(std::move(*field));
            // readField stops at a delimiter, a line end or the end of the text. After a delimiter
            // one more field always follows, so "a," gives "a" and an empty field.
            if (m_at < m_text.size() && m_text[m_at] == m_delimiter) {
                ++m_at;
                continue;
            }
            skipLineEnd();
            return fields;
        }
    }

    // Where a quote was opened and never closed, counted in bytes from the start of the text.
    std::optional<std::size_t> unclosedAt() const { return m_unclosedAt; }

private:
    // Needs m_at inside the text; readField checks that first.
    bool atFieldEnd() const {
        const char c = m_text[m_at];
        return c == m_delimiter || c == '\n' || c == '\r';
    }

    std::optional<std::string> readField() {
        std::string field;
        // A quote counts only as the first character of a field. In a"b it is plain text, and a
        // space before it makes the field unquoted, so a delimiter inside then splits.
        if (m_at < m_text.size() && m_text[m_at] == kQuote) {
            if (!readQuoted(field)) {
                return std::nullopt;
            }
        }
        // Unquoted text, and whatever follows a closing quote before the delimiter, is taken as it is.
        const std::size_t start = m_at;
        while (m_at < m_text.size() && !atFieldEnd()) {
            ++m_at;
        }
        field.append(m_text.substr(start, m_at - start));
        return field;
    }

    bool readQuoted(std::string& field) {
        // Kept so that a missing end can be reported at the opening quote instead of at the end of
        // the text.
        const std::size_t opening = m_at++;
        while (true) {
            const std::size_t quote = m_text.find(kQuote, m_at);
            if (quote == std::string_view::npos) {
                m_unclosedAt = opening;
                return false;
            }
            field.append(m_text.substr(m_at, quote - m_at));
            m_at = quote + 1;
            // Two quotes in a row stand for one and the field goes on: "b ""c""" is read as b "c".
            // A single one closes the field.
            if (m_at < m_text.size() && m_text[m_at] == kQuote) {
                field += kQuote;
                ++m_at;
                continue;
            }
            return true;
        }
    }

    // Takes "\r\n", "\n" or "\r" as one line end. At the end of the text it does nothing.
    void skipLineEnd() {
        if (m_at < m_text.size() && m_text[m_at] == '\r') {
            ++m_at;
        }
        if (m_at < m_text.size() && m_text[m_at] == '\n') {
            ++m_at;
        }
    }

    std::string_view m_text;
    char m_delimiter;
    std::size_t m_at = 0;
    std::optional<std::size_t> m_unclosedAt;
};

// Also true for a line of delimiters alone, such as ";;" split at ";", since all of its fields are
// empty.
bool isBlank(const std::vector<std::string>& fields) {
    return std::all_of(fields.begin(), fields.end(), [](const std::string& field) {
        return field.find_first_not_of(" \t") == std::string::npos;
    });
}

// The field counts of the first records of the text, blank lines left out.
std::vector<std::size_t> firstFieldCounts(std::string_view text, char delimiter) {
    RecordScanner scanner(text.substr(0, std::min(text.size(), kGuessBytes)), delimiter);
    std::vector<std::size_t> counts;
    while (counts.size() < kGuessRecords) {
        const std::optional<std::vector<std::string>> record = scanner.next();
        if (!record) {
            break;
        }
        if (!isBlank(*record)) {
            counts.push_back(record->size());
        }
    }
    return counts;
}

// The field count shared by every record, when it is at least two.
std::optional<std::size_t> consistentCount(const std::vector<std::size_t>& counts) {
    // A delimiter that does not occur gives one field per record, which is just as even, so a
    // count of one proves nothing.
    if (counts.empty() || counts.front() < 2) {
        return std::nullopt;
    }
    const bool same = std::all_of(counts.begin(), counts.end(),
                                  [&counts](std::size_t count) { return count == counts.front(); });
    return same ? std::optional<std::size_t>(counts.front()) : std::nullopt;
}

std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    const std::size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

std::string lowerAscii(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return lower;
}

// Anki's names of its separators, or a character of its own.
std::optional<char> separatorFromName(std::string_view value) {
    static constexpr std::array<std::pair<std::string_view, char>, 6> kNames = {
        {{"tab", '\t'}, {"comma", ','}, {"semicolon", ';'}, {"pipe", '|'}, {"space", ' '}, {"colon", ':'}}};
    // The names match in any case, so "Tab" works too. TAB and space have to come by name, because
    // the caller trims the value and a raw one would be cut away.
    const std::string lower = lowerAscii(value);
    for (const auto& [name, separator] : kNames) {
        if (lower == name) {
            return separator;
        }
    }
    if (value.size() == 1) {
        return value.front();
    }
    return std::nullopt;
}

// The key of an Anki header line ("#tags column:3" has "tags column"), or nothing for another line.
std::optional<std::string> headerKey(std::string_view line) {
    if (!line.starts_with('#')) {
        return std::nullopt;
    }
    const std::size_t colon = line.find(':');
    // The colon needs at least one character between it and the "#", so "#:" is no header line.
    if (colon == std::string_view::npos || colon < 2) {
        return std::nullopt;
    }
    const std::string_view key = line.substr(1, colon - 1);
    // Only lower-case letters and spaces make a key, which keeps most table rows that begin with
    // "#" from passing as header lines.
    const bool plain =
        std::all_of(key.begin(), key.end(), [](char c) { return (c >= 'a' && c <= 'z') || c == ' '; });
    return plain ? std::optional<std::string>(key) : std::nullopt;
}

bool isKnownAnkiKey(std::string_view key) {
    static constexpr std::array<std::string_view, 12> kKeys = {
        "separator",   "html",        "columns", "tags",     "tags column", "notetype column",
        "deck column", "guid column", "deck",    "notetype", "if matches",  "guid"};
    return std::find(kKeys.begin(), kKeys.end(), key) != kKeys.end();
}

std::optional<std::size_t> columnNumber(std::string_view value) {
    std::size_t number = 0;
    // Six digits are at most 999999, so the sum cannot overflow.
    if (value.empty() || value.size() > 6) {
        return std::nullopt;
    }
    for (char c : value) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        number = number * 10 + static_cast<std::size_t>(c - '0');
    }
    // The file counts columns from 1 and the code from 0: "3" becomes 2, and "0" names no column.
    return number >= 1 ? std::optional<std::size_t>(number - 1) : std::nullopt;
}

// Keys without a branch here, such as "deck", change nothing, but their lines still count as part
// of the header.
void applyHeaderLine(AnkiTextHeader& header, std::string_view key, std::string_view value) {
    // The macro only marks the texts for translation; they are translated when a column is added
    // below, in the language set at that time.
    static constexpr std::array<std::pair<std::string_view, const char*>, 4> kMetadata = {
        {{"tags column", QT_TRANSLATE_NOOP("kelo::CsvReader", "Метки")},
         {"notetype column", QT_TRANSLATE_NOOP("kelo::CsvReader", "Тип записи")},
         {"deck column", QT_TRANSLATE_NOOP("kelo::CsvReader", "Колода")},
         {"guid column", QT_TRANSLATE_NOOP("kelo::CsvReader", "GUID")}}};
    if (key == "separator") {
        // An unknown name leaves the separator empty, and readCsv then guesses it.
        header.separator = separatorFromName(value);
    } else if (key == "html") {
        header.html = lowerAscii(value) == "true";
    }
    for (const auto& [metadataKey, name] : kMetadata) {
        const std::optional<std::size_t> column = columnNumber(value);
        if (key == metadataKey && column) {
            header.metadataColumns.emplace_back(
                *column, QCoreApplication::translate("kelo::CsvReader", name).toStdString());
        }
    }
}

std::string columnName(std::size_t column) {
    return (QCoreApplication::translate("kelo::CsvReader", "Столбец %1").arg(column + 1)).toStdString();
}

// The names of the columns: from the file or the caller where it gives them, numbered otherwise.
std::vector<std::string> columnNames(std::vector<std::string> given, std::size_t count,
                                     const AnkiTextHeader& header) {
    // Never shortens: names beyond the widest row stay, and a table wider than its names gets
    // empty ones to be filled below.
    given.resize(std::max(given.size(), count));
    // A header may point past the table's last column; such entries are skipped.
    for (const auto& [column, name] : header.metadataColumns) {
        if (column < given.size() && given[column].empty()) {
            given[column] = name;
        }
    }
    for (std::size_t column = 0; column < given.size(); ++column) {
        if (trimmed(given[column]).empty()) {
            given[column] = columnName(column);
        }
    }
    return given;
}

// The first two columns that hold fields rather than a note's tags, type, deck or GUID.
ColumnMapping defaultMapping(std::size_t columnCount, const AnkiTextHeader& header) {
    // With "#tags column:1" and three columns, column 0 is passed over and the result is 1 and 2.
    // In a table with too few columns the indexes can lie past its end.
    std::vector<std::size_t> fields;
    // Columns past the table's end are no metadata, so the search ends.
    for (std::size_t column = 0; fields.size() < 2; ++column) {
        const bool metadata = column < columnCount &&
                              std::any_of(header.metadataColumns.begin(), header.metadataColumns.end(),
                                          [column](const auto& entry) { return entry.first == column; });
        if (!metadata) {
            fields.push_back(column);
        }
    }
    return {fields[0], fields[1], std::nullopt, std::nullopt};
}

QString unclosedQuoteReason(std::string_view text, std::size_t at, std::size_t headerLines) {
    // `at` counts from the start of the table, behind the header. With two header lines and one
    // line break before the quote, the line is 1 + 2 + 1 = 4.
    const auto line = static_cast<std::size_t>(
        std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
    return QCoreApplication::translate("kelo::CsvReader",
                                       "кавычка, открытая в строке %1, не закрыта до конца файла")
        .arg(line + headerLines + 1);
}

} // namespace

bool isConsistentDelimiter(std::string_view text, char delimiter) {
    return consistentCount(firstFieldCounts(text, delimiter)).has_value();
}

char guessDelimiter(std::string_view text) {
    // A consistent delimiter beats any other; among the rest, more fields beyond the first of a record.
    std::pair<bool, std::size_t> best{false, 0};
    // Stays the choice when no delimiter splits anything, as in a table of one column.
    char chosen = ',';
    for (char delimiter : kCsvDelimiters) {
        const std::vector<std::size_t> counts = firstFieldCounts(text, delimiter);
        const std::optional<std::size_t> consistent = consistentCount(counts);
        std::size_t extra = 0;
        for (std::size_t count : counts) {
            // Cannot wrap below zero, as every record has at least one field.
            extra += count - 1;
        }
        // Pairs compare by their first member, then by the second. For "a;b,c" and "d;e" the
        // semicolon scores {true, 2} and the comma {false, 1}, so the semicolon wins. On a tie the
        // earlier entry of kCsvDelimiters stays.
        const std::pair<bool, std::size_t> score{consistent.has_value(), consistent.value_or(extra)};
        if (score > best) {
            best = score;
            chosen = delimiter;
        }
    }
    return chosen;
}

bool startsWithAnkiHeader(std::string_view text) {
    // The mark is cut first, as it would hide the "#" that headerKey expects at the very start.
    text = withoutByteOrderMark(text);
    const std::optional<std::string> key = headerKey(text.substr(0, text.find('\n')));
    // The first line must have a known key, so that a table whose first cell merely looks like
    // "#word:" is not taken for a header.
    return key && isKnownAnkiKey(*key);
}

// Expects text without a byte order mark, as tableText gives it. Once the first line has passed,
// every following line of the form "#key:value" belongs to the header, known key or not, and the
// first other line starts the table.
AnkiTextHeader readAnkiTextHeader(std::string_view text) {
    AnkiTextHeader header;
    if (!startsWithAnkiHeader(text)) {
        return header;
    }
    std::string_view columnsValue;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view line = text.substr(at, end - at);
        const std::optional<std::string> key = headerKey(line);
        if (!key) {
            break;
        }
        // The 2 stands for "#" and ":": in "#tags column:3" the key has 11 characters and the
        // value starts at 13. Trimming also drops the '\r' of a Windows line end.
        const std::string_view value = trimmed(line.substr(key->size() + 2));
        if (*key == "columns") {
            // Split only after the loop, because the separator line may come after this one.
            columnsValue = value;
        } else {
            applyHeaderLine(header, *key, value);
        }
        ++header.lineCount;
        // The last line may lack its line break; the limit keeps byteCount inside the text.
        at = std::min(end + 1, text.size());
    }
    header.byteCount = at;
    if (!columnsValue.empty()) {
        const char separator = header.separator.value_or(guessDelimiter(columnsValue));
        RecordScanner scanner(columnsValue, separator);
        // Only one record is read; an open quote in it leaves the names empty, and the columns are
        // numbered instead.
        header.columns = scanner.next().value_or(std::vector<std::string>{});
    }
    return header;
}

ImportOutcome readCsv(std::string_view bytes, std::optional<char> delimiter, FirstRow firstRow) {
    const std::string text = tableText(bytes);
    const AnkiTextHeader header = readAnkiTextHeader(text);
    const std::string_view table = std::string_view(text).substr(header.byteCount);
    // The caller's choice goes before the header's, and the guess is used when neither is given.
    const char chosen = delimiter.value_or(header.separator.value_or(guessDelimiter(table)));

    ImportSource source;
    source.format = ImportFormat::Csv;
    source.html = header.html.value_or(false);
    RecordScanner scanner(table, chosen);
    // Names from the header stand unless the caller says that the first row holds them; then the
    // first row that is not blank replaces them and is not kept as data.
    std::vector<std::string> names = header.columns;
    bool namesPending = firstRow == FirstRow::Names;
    std::size_t columnCount = 0;
    while (std::optional<std::vector<std::string>> record = scanner.next()) {
        if (isBlank(*record)) {
            continue;
        }
        if (namesPending) {
            names = std::move(*record);
            namesPending = false;
            continue;
        }
        columnCount = std::max(columnCount, record->size());
        source.rows.push_back(std::move(*record));
    }
    // The scan ends alike at an open quote and at the end of the text, so this check has to come
    // before the rows are used. The whole import fails rather than return a table cut short.
    if (const std::optional<std::size_t> at = scanner.unclosedAt()) {
        return ImportFault{unclosedQuoteReason(table, *at, header.lineCount), {}};
    }
    source.columnNames = columnNames(std::move(names), columnCount, header);
    // Needs the finished names, as their number is the column count that decides which metadata
    // columns exist.
    source.defaultMapping = defaultMapping(source.columnNames.size(), header);
    return source;
}

} // namespace kelo
