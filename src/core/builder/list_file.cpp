#include "builder/list_file.h"

#include "format/list_reader.h"
#include "format/word_chars.h"
#include "support/io_error.h"
#include "support/regular_file.h"
#include "support/text_1251.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <stdexcept>

namespace kelo {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr char32_t kReplacement = 0xFFFD;
constexpr char kTab = '\t';
constexpr std::string_view kLineEnd = "\r\n";

// Decodes strict UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF), giving U+FFFD for each
// byte that starts no valid sequence, or stopping there when `sink` returns false for U+FFFD. Returns
// whether every sequence was valid.
template <typename Sink> bool decodeUtf8(std::string_view bytes, Sink&& sink) {
    bool valid = true;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        std::size_t length = 0;
        char32_t code = 0;
        char32_t least = 0;
        if (lead < 0x80) {
            length = 1;
            code = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            code = lead & 0x1F;
            least = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            code = lead & 0x0F;
            least = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            code = lead & 0x07;
            least = 0x10000;
        }
        bool good = length > 0 && i + length <= bytes.size();
        for (std::size_t k = 1; good && k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            good = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        good = good && code >= least && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
        if (good) {
            sink(code);
            i += length;
        } else {
            valid = false;
            if (!sink(kReplacement)) {
                return false;
            }
            ++i;
        }
    }
    return valid;
}

// Calls `line` for every line of a list with its text (CR LF and lone CRs dropped) and its number, by the
// trainer's rules: LF or CR LF ends a line, a line end at the very end opens no further line, and code 26
// ends the file.
template <typename Line> void forEachLine(std::string_view bytes, Line&& line) {
    bytes = bytes.substr(0, std::min(bytes.size(), bytes.find(kEndOfFileMark)));
    std::string withoutCr;
    std::int64_t number = 1;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        const bool last = end == std::string_view::npos;
        if (last) {
            end = bytes.size();
        }
        std::string_view text = bytes.substr(start, end - start);
        if (!last && text.ends_with('\r')) {
            text.remove_suffix(1);
        }
        // A lone CR is dropped from the line; it is rare, so only such a line is copied.
        if (text.find('\r') != std::string_view::npos) {
            withoutCr.assign(text);
            withoutCr.erase(std::remove(withoutCr.begin(), withoutCr.end(), '\r'), withoutCr.end());
            text = withoutCr;
        }
        line(text, number++);
        if (last) {
            break;
        }
        start = end + 1;
    }
}

bool isCommentLine(std::string_view text) {
    return !text.empty() && text.front() == kCommentMark;
}

// The columns of an entry line, split at every TAB; columns past the fourth are dropped, as the trainer
// drops them.
template <typename Convert> ListRow splitEntry(std::string_view text, Convert&& convert) {
    ListRow row;
    std::size_t start = 0;
    for (int column = 0; column < kColumnCount; ++column) {
        const std::size_t tab = text.find(kTab, start);
        const std::size_t end = tab == std::string_view::npos ? text.size() : tab;
        row.cells[static_cast<std::size_t>(column)] = convert(text.substr(start, end - start));
        if (tab == std::string_view::npos) {
            break;
        }
        start = tab + 1;
    }
    return row;
}

Cell cellFrom1251(std::string_view text) {
    return Cell{std::string(text), {}};
}

Cell cellFromUtf8(std::string_view text) {
    Cell cell;
    cell.text.reserve(text.size());
    decodeUtf8(text, [&cell](char32_t code) {
        char byte = kUnmappableByte;
        if (!encodeChar1251(code, byte)) {
            cell.unheld.push_back(code);
        }
        cell.text.push_back(byte);
        return true;
    });
    return cell;
}

std::size_t lineCount(std::string_view bytes) {
    return static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1;
}

void appendEntry(std::string& out, const ListRow& row) {
    std::size_t columns = kColumnCount;
    while (columns > 2 && row.cells[columns - 1].text.empty()) {
        --columns;
    }
    for (std::size_t c = 0; c < columns; ++c) {
        if (c > 0) {
            out += kTab;
        }
        out += row.cells[c].text;
    }
}

} // namespace

bool looksLikeUtf8(std::string_view bytes) {
    const bool beyondAscii =
        std::any_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    return beyondAscii && decodeUtf8(bytes, [](char32_t code) { return code != kReplacement; });
}

bool isUtf8File(const QString& path) {
    QFile file;
    try {
        openRegularFile(file, path);
    } catch (const IoError&) {
        return false;
    }
    const QByteArray bytes = file.readAll();
    return file.error() == QFileDevice::NoError &&
           looksLikeUtf8(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

OpenedList read1251List(std::string_view bytes) {
    OpenedList opened;
    opened.document.reserve(lineCount(bytes));
    ListReader reader(bytes);
    ListLine line;
    while (reader.next(line)) {
        const std::string text = utf8To1251Bytes(reader.lineText());
        if (line.kind == LineKind::Comment) {
            opened.document.appendRow(commentRow(text));
            continue;
        }
        if (line.kind == LineKind::Faulty) {
            opened.faultyLines.push_back({line.number, line.fault, opened.document.rowCount()});
        }
        opened.document.appendRow(splitEntry(text, cellFrom1251));
    }
    return opened;
}

ListDocument readUtf8List(std::string_view bytes) {
    if (bytes.starts_with(kByteOrderMark)) {
        bytes.remove_prefix(kByteOrderMark.size());
    }
    ListDocument document;
    document.reserve(lineCount(bytes));
    forEachLine(bytes, [&document](std::string_view text, std::int64_t) {
        if (isCommentLine(text)) {
            ListRow row = commentRow({});
            row.cell(Column::Phrase) = cellFromUtf8(text);
            document.appendRow(std::move(row));
        } else {
            document.appendRow(splitEntry(text, cellFromUtf8));
        }
    });
    return document;
}

OpenedList readList(std::string_view bytes) {
    if (!looksLikeUtf8(bytes)) {
        return read1251List(bytes);
    }
    OpenedList opened;
    opened.document = readUtf8List(bytes);
    opened.encoding = ListEncoding::Utf8;
    return opened;
}

OpenedList openList(const QString& path) {
    QFile file;
    openRegularFile(file, path);
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        throw IoError(path, file.errorString());
    }
    return readList(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

std::string writeList(const ListDocument& document) {
    std::size_t size = 0;
    for (std::size_t r = 0; r < document.rowCount(); ++r) {
        for (const Cell& cell : document.row(r).cells) {
            size += cell.text.size() + 1;
        }
        size += kLineEnd.size();
    }
    std::string out;
    out.reserve(size);
    for (std::size_t r = 0; r < document.rowCount(); ++r) {
        const ListRow& row = document.row(r);
        if (row.kind == RowKind::Comment) {
            out += row.cell(Column::Phrase).text;
        } else {
            appendEntry(out, row);
        }
        out += kLineEnd;
    }
    return out;
}

void saveList(const QString& path, const ListDocument& document) {
    if (!document.faults(1).empty()) {
        throw std::invalid_argument("a list with faults cannot be saved");
    }
    const std::string bytes = writeList(document);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        throw IoError(path, file.errorString());
    }
    writeAll(file, bytes.data(), static_cast<qint64>(bytes.size()));
    if (!file.commit()) {
        throw IoError(path, file.errorString());
    }
}

} // namespace kelo
