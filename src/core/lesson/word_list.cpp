#include "lesson/word_list.h"

#include "lesson/word_chars.h"
#include "support/io_error.h"
#include "support/regular_file.h"
#include "support/text_1251.h"

#include <QFile>

#include <algorithm>
#include <cstring>
#include <limits>

namespace kelo {
namespace {

constexpr char kTab = '\t';
constexpr int kColumnsKept = 4;
// Column lengths are kept in 32 bits.
constexpr qint64 kMaxFileSize = std::numeric_limits<std::uint32_t>::max();
constexpr qint64 kReadChunk = 1 << 20;

bool refuse(LineFault& fault, std::size_t index, const std::string& message) {
    fault.position = static_cast<std::int64_t>(index) + 1;
    fault.message = message;
    return false;
}

[[noreturn]] void throwTooLarge(const QString& path) {
    throw IoError(path, QStringLiteral("файл слишком велик"));
}

// Reads the whole file, in one go unless it grows while it is read.
std::size_t readAll(QFile& file, const QString& path, std::unique_ptr<char[]>& text) {
    const qint64 expected = file.size();
    if (expected > kMaxFileSize) {
        throwTooLarge(path);
    }
    qint64 capacity = std::max<qint64>(expected + 1, kReadChunk);
    text = std::make_unique_for_overwrite<char[]>(static_cast<std::size_t>(capacity));
    qint64 size = 0;
    for (;;) {
        if (size == capacity) {
            if (capacity > kMaxFileSize) {
                throwTooLarge(path);
            }
            auto larger = std::make_unique_for_overwrite<char[]>(static_cast<std::size_t>(capacity * 2));
            std::memcpy(larger.get(), text.get(), static_cast<std::size_t>(size));
            text = std::move(larger);
            capacity *= 2;
        }
        const qint64 got = file.read(text.get() + size, capacity - size);
        if (got < 0) {
            throw IoError(path, file.errorString());
        }
        if (got == 0) {
            return static_cast<std::size_t>(size);
        }
        size += got;
    }
}

// memchr is vectorised where a counting loop over bytes is not.
std::size_t countLineEnds(const char* at, const char* end) {
    std::size_t count = 0;
    while ((at = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at))))) {
        ++count;
        ++at;
    }
    return count;
}

// Removes the CRs of a line in place; returns the new length.
std::size_t dropCarriageReturns(char* line, std::size_t length) {
    return static_cast<std::size_t>(std::remove(line, line + length, '\r') - line);
}

// A CR is never a word character, so a line that parses has none; only a faulty line can hold a lone CR
// that must be dropped before it is judged.
bool parseRawLine(char* line, std::size_t length, WordEntry& node, LineFault& fault) {
    if (parseLine(line, length, node, fault)) {
        return true;
    }
    if (std::memchr(line, '\r', length) == nullptr) {
        return false;
    }
    return parseLine(line, dropCarriageReturns(line, length), node, fault);
}

// A lone CR is dropped before a line is judged, so CRs ahead of the ";" do not hide a comment. Lines
// seldom start with a CR: the common case costs one comparison.
bool isCommentLine(const char* line, std::size_t length) {
    if (length == 0) {
        return false;
    }
    if (line[0] != '\r') {
        return line[0] == kCommentMark;
    }
    const char* const end = line + length;
    const char* const first = std::find_if(line, end, [](char c) { return c != '\r'; });
    return first != end && *first == kCommentMark;
}

} // namespace

void WordEntry::lowerTranslation() {
    lowerInPlace1251(m_start + m_lengths[0] + 1, m_lengths[1]);
}

std::string_view WordEntry::column(int index) const {
    if (m_lengths[static_cast<std::size_t>(index)] == 0) {
        return {};
    }
    std::size_t offset = 0;
    for (int i = 0; i < index; ++i) {
        offset += m_lengths[static_cast<std::size_t>(i)] + 1;
    }
    return {m_start + offset, m_lengths[static_cast<std::size_t>(index)]};
}

bool parseLine(char* line, std::size_t length, WordEntry& node, LineFault& fault) {
    node.m_start = line;
    node.m_lengths = {};
    std::size_t p = 0;
    int column = 0;
    while (p < length) {
        if (!isWordByte(line[p])) {
            return refuse(fault, p, emptyWordMessage());
        }
        const std::size_t runStart = p;
        while (p < length && isWordByte(line[p])) {
            ++p;
        }
        if (column < kColumnsKept) {
            node.m_lengths[static_cast<std::size_t>(column)] = static_cast<std::uint32_t>(p - runStart);
        }
        ++column;
        if (p < length) {
            if (line[p] != kTab) {
                return refuse(fault, p, badCharMessage());
            }
            ++p;
        }
    }
    if (column < 2) {
        return refuse(fault, length, missingTranslationMessage());
    }
    return true;
}

std::string lineFaultReport(std::int64_t lineNumber, const LineFault& fault) {
    return utf8To1251("Ошибка в ") + std::to_string(lineNumber) + utf8To1251(" строке ") +
           std::to_string(fault.position) + utf8To1251(" позиции: ") + fault.message;
}

// Fills a list from the text of its file; a friend of WordList, which keeps its parts private.
class WordListReader {
public:
    static LoadedList read(std::unique_ptr<char[]> text, std::size_t size);
};

LoadedList WordListReader::read(std::unique_ptr<char[]> text, std::size_t size) {
    if (const void* eof = std::memchr(text.get(), kEndOfFileMark, size)) {
        size = static_cast<std::size_t>(static_cast<const char*>(eof) - text.get());
    }
    char* const begin = text.get();
    char* const end = begin + size;
    WordList list;
    list.m_nodes.reserve(countLineEnds(begin, end) + 1);
    list.m_text = std::move(text);

    std::int64_t lineNumber = 1;
    for (char* line = begin; line < end; ++lineNumber) {
        char* lineEnd = static_cast<char*>(std::memchr(line, '\n', static_cast<std::size_t>(end - line)));
        if (lineEnd == nullptr) {
            lineEnd = end;
        }
        std::size_t length = static_cast<std::size_t>(lineEnd - line);
        if (length > 0 && lineEnd != end && line[length - 1] == '\r') {
            --length;
        }
        if (!isCommentLine(line, length)) {
            LineFault fault;
            if (!parseRawLine(line, length, list.m_nodes.emplace_back(), fault)) {
                return ListFault{lineNumber, std::move(fault)};
            }
        }
        if (lineEnd == end) {
            break;
        }
        line = lineEnd + 1;
    }
    return list;
}

LoadedList loadWordList(const QString& fileName) {
    QFile file;
    openRegularFile(file, fileName);
    std::unique_ptr<char[]> text;
    const std::size_t size = readAll(file, fileName, text);
    file.close();
    return WordListReader::read(std::move(text), size);
}

} // namespace kelo
