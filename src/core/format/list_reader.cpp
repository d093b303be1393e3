#include "format/list_reader.h"

#include "format/list_format.h"
#include "text/text_1251.h"
#include "text/unicode_text.h"
#include "text/utf8.h"
#include "text/word_chars.h"

#include <QCoreApplication>
#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kelo {
namespace {

constexpr std::size_t kStoreBlock = std::size_t{1} << 20;

// A lone CR is dropped before a line is judged, so CRs ahead of the ";" do not hide a comment. Lines
// seldom start with a CR: the common case costs one comparison.
bool isCommentLine(std::string_view line) {
    if (line.empty()) {
        return false;
    }
    if (line.front() != '\r') {
        return line.front() == kCommentMark;
    }
    const auto first = std::find_if(line.begin(), line.end(), [](char c) { return c != '\r'; });
    return first != line.end() && *first == kCommentMark;
}

std::string_view beforeEndOfFileMark(std::string_view bytes) {
    const void* eof = std::memchr(bytes.data(), kEndOfFileMark, bytes.size());
    return eof == nullptr
               ? bytes
               : bytes.substr(0, static_cast<std::size_t>(static_cast<const char*>(eof) - bytes.data()));
}

// Where the list's text ends (its first code 26, or the end of the bytes) and where its first byte beyond
// ASCII is (`end` when it has none), in one pass: for an ASCII list, the pass its end takes anyway.
struct TextBounds {
    std::size_t end;
    std::size_t firstHigh;
};

TextBounds textBounds(std::string_view bytes) {
    const char* const data = bytes.data();
    const std::size_t size = bytes.size();
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i mark = _mm_set1_epi8(kEndOfFileMark);
    for (; i + 32 <= size; i += 32) {
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i + 16));
        // A byte beyond ASCII has its top bit set, and so has the comparison's answer for code 26.
        const __m128i either = _mm_or_si128(_mm_or_si128(low, _mm_cmpeq_epi8(low, mark)),
                                            _mm_or_si128(high, _mm_cmpeq_epi8(high, mark)));
        if (_mm_movemask_epi8(either) != 0) {
            break;
        }
    }
#endif
    for (; i < size; ++i) {
        const auto byte = static_cast<unsigned char>(data[i]);
        if (byte == kEndOfFileMark) {
            return {i, i};
        }
        if (byte >= 0x80) {
            const std::size_t end = i + beforeEndOfFileMark(bytes.substr(i)).size();
            return {end, i};
        }
    }
    return {size, size};
}

} // namespace

char* TextStore::reserve(std::size_t size) {
    if (size > m_left) {
        const std::size_t block = std::max(size, kStoreBlock);
        m_blocks.push_back(std::make_unique_for_overwrite<char[]>(block));
        m_free = m_blocks.back().get();
        m_left = block;
    }
    char* const room = m_free;
    m_free += size;
    m_left -= size;
    return room;
}

QString LineFault::reason() const {
    switch (kind) {
    case LineFaultKind::EmptyWord:
        return QCoreApplication::translate("kelo::ListReader", "Слово не может быть пустым");
    case LineFaultKind::BadCharacter:
        return QCoreApplication::translate("kelo::ListReader", "Недопустимый символ");
    case LineFaultKind::MissingTranslation:
        return QCoreApplication::translate("kelo::ListReader", "Должен быть написан перевод слова");
    }
    return {};
}

QString lineFaultReport(std::int64_t lineNumber, const LineFault& fault) {
    return QCoreApplication::translate("kelo::ListReader", "Ошибка в %1 строке %2 позиции: %3")
        .arg(lineNumber)
        .arg(fault.position)
        .arg(fault.reason());
}

bool ListReader::refuse(std::int64_t position, LineFaultKind kind) {
    m_current.kind = LineKind::Faulty;
    m_current.fault = {.position = position, .kind = kind};
    return false;
}

// What follows code 26 is no part of the list, so it has no say in the encoding either.
ListReader::ListReader(std::string_view bytes)
    : ListReader(bytes, detectListEncoding(beforeEndOfFileMark(bytes))) {}

ListReader::ListReader(std::string_view bytes, ListEncoding encoding)
    : m_bytes(beforeEndOfFileMark(bytes)), m_encoding(encoding),
      m_traits(m_encoding == ListEncoding::Utf8 ? basicPlaneTraits() : nullptr) {
    if (m_encoding == ListEncoding::Utf8) {
        m_bytes = withoutByteOrderMark(m_bytes);
    }
}

ListReader::ListReader(std::string_view bytes, DecideOnTheWay)
    : m_encoding(ListEncoding::Utf8), m_traits(nullptr) {
    const TextBounds bounds = textBounds(bytes);
    m_bytes = bytes.substr(0, bounds.end);
    m_nextHigh = bounds.firstHigh;
    const std::optional<ListEncoding> known = encodingAtFirstSight(m_bytes, m_nextHigh);
    m_tryingUtf8 = !known;
    m_encoding = known.value_or(ListEncoding::Utf8);
    if (m_encoding == ListEncoding::Utf8) {
        m_traits = basicPlaneTraits();
        m_bytes = withoutByteOrderMark(m_bytes);
    }
}

std::string_view ListReader::listText(std::string_view bytes) {
    return beforeEndOfFileMark(bytes);
}

bool ListReader::restIsValidUtf8() const {
    return isValidUtf8(m_bytes.substr(m_lineStart));
}

const ListLine* ListReader::next() {
    if (m_next >= m_bytes.size()) {
        return nullptr;
    }
    m_lineStart = m_next;
    const char* const begin = m_bytes.data() + m_next;
    const std::size_t left = m_bytes.size() - m_next;
    const auto* lineEnd = static_cast<const char*>(std::memchr(begin, '\n', left));
    std::size_t length = lineEnd == nullptr ? left : static_cast<std::size_t>(lineEnd - begin);
    m_next = lineEnd == nullptr ? m_bytes.size() : m_next + length + 1;
    if (lineEnd != nullptr && length > 0 && begin[length - 1] == '\r') {
        --length;
    }
    m_line = std::string_view(begin, length);
    m_current.number = ++m_lineNumber;
    if (isCommentLine(m_line)) {
        m_current.kind = LineKind::Comment;
        m_metNonUtf8 = m_metNonUtf8 || (m_tryingUtf8 && !isValidUtf8(m_line));
        return &m_current;
    }
    // A line with a line end after it is followed by LF or CR, neither of them a word character.
    if (parse(m_line, lineEnd != nullptr)) {
        if (m_mustConvert) {
            keepColumns();
        }
        return &m_current;
    }
    if (m_line.find('\r') != std::string_view::npos) {
        m_withoutCr.assign(m_line);
        m_withoutCr.erase(std::remove(m_withoutCr.begin(), m_withoutCr.end(), '\r'), m_withoutCr.end());
        m_line = m_withoutCr;
        if (parse(m_line, true)) {
            // The columns point into the scratch copy, which the next line reuses.
            keepColumns();
            return &m_current;
        }
    }
    // A reader that reads on past a faulty line learns of its bytes too: the fault may come before them.
    if (m_tryingUtf8 && !m_metNonUtf8) {
        m_metNonUtf8 = !isValidUtf8(std::string_view(begin, length));
    }
    return &m_current;
}

std::string ListReader::lineText() const {
    std::string text(m_line);
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return m_encoding == ListEncoding::Utf8 ? repairedUtf8(text) : utf8From1251(text);
}

bool ListReader::parse(std::string_view line, bool terminated) {
    m_current.kind = LineKind::Entry;
    m_current.columns = {};
    m_mustConvert = false;
    if (m_encoding == ListEncoding::Utf8) {
        return terminated ? parseUtf8<true>(line) : parseUtf8<false>(line);
    }
    return terminated ? parse1251<true>(line) : parse1251<false>(line);
}

// A line of the text itself is looked at from where the last look stopped; a scratch copy on its own.
inline bool ListReader::hasHighByte(std::string_view line) {
    if (line.data() == m_withoutCr.data()) {
        return firstNonAscii(line) < line.size();
    }
    const auto start = static_cast<std::size_t>(line.data() - m_bytes.data());
    if (m_nextHigh < start) {
        m_nextHigh = start + firstNonAscii(m_bytes.substr(start));
    }
    return m_nextHigh < start + line.size();
}

// The Windows-1251 rules, on the code page's own bytes: positions count bytes.
template <bool kTerminated> bool ListReader::parse1251(std::string_view line) {
    const std::size_t length = line.size();
    std::size_t p = 0;
    std::size_t column = 0;
    while (p < length) {
        if (!isWordByte(line[p])) {
            return refuse(static_cast<std::int64_t>(p) + 1, LineFaultKind::EmptyWord);
        }
        const std::size_t runStart = p;
        p = wordRunEnd1251<kTerminated>(line.data(), p, length);
        if (column < kColumnCount) {
            m_current.columns[column] = line.substr(runStart, p - runStart);
        }
        ++column;
        if (p < length) {
            if (line[p] != kColumnSeparator) {
                return refuse(static_cast<std::int64_t>(p) + 1, LineFaultKind::BadCharacter);
            }
            ++p;
        }
    }
    if (column < kRequiredColumns) {
        return refuse(static_cast<std::int64_t>(length) + 1, LineFaultKind::MissingTranslation);
    }
    m_mustConvert = hasHighByte(line);
    return true;
}

// The same rules on UTF-8: positions count characters, and a byte that starts no UTF-8 sequence is a
// character that does not belong. Runs of ASCII, which even lists in other scripts are full of (digits,
// spaces, notes), take a loop of their own.
template <bool kTerminated> bool ListReader::parseUtf8(std::string_view line) {
    const char* const begin = line.data();
    const char* const end = begin + line.size();
    const std::uint8_t* const traits = m_traits;
    const char* at = begin;
    std::int64_t chars = 0;
    std::uint8_t seen = 0;
    std::size_t column = 0;
    while (at < end) {
        const char* const runStart = at;
        // Whether the run stopped at a byte that starts no UTF-8 sequence.
        bool invalid = false;
        for (;;) {
            const char* const asciiStart = at;
            at = asciiWordRunEnd<kTerminated>(at, end);
            chars += at - asciiStart;
            if (at == end || static_cast<signed char>(*at) >= 0) {
                break;
            }
            const char* const letterStart = at;
            const WordRun letters = twoByteWordRun(at, end, traits);
            seen |= letters.traits;
            at = letters.end;
            chars += (at - letterStart) / 2;
            if (at != letterStart) {
                continue;
            }
            const TraitedChar read = readTraitedChar(at, end, traits);
            if (read.length == 0 || (read.traits & kWordCharTrait) == 0) {
                invalid = read.length == 0;
                break;
            }
            seen |= read.traits;
            at += read.length;
            ++chars;
        }
        if (at == runStart) {
            m_metNonUtf8 = m_metNonUtf8 || invalid;
            return refuse(chars + 1, invalid ? LineFaultKind::BadCharacter : LineFaultKind::EmptyWord);
        }
        if (column < kColumnCount) {
            m_current.columns[column] = std::string_view(runStart, static_cast<std::size_t>(at - runStart));
        }
        ++column;
        if (at < end) {
            if (invalid || *at != kColumnSeparator) {
                m_metNonUtf8 = m_metNonUtf8 || invalid;
                return refuse(chars + 1, LineFaultKind::BadCharacter);
            }
            ++at;
            ++chars;
        }
    }
    if (column < kRequiredColumns) {
        return refuse(chars + 1, LineFaultKind::MissingTranslation);
    }
    m_mustConvert = (seen & kMayDenormalizeTrait) != 0;
    return true;
}

// Moves the columns into the store, one after the other with a TAB between as in a line, so that an
// entry can still be kept as one start and four lengths: converted from the code page, or in NFC.
void ListReader::keepColumns() {
    if (m_encoding == ListEncoding::Windows1251) {
        keepConverted1251();
        return;
    }
    std::array<std::string, kColumnCount> texts;
    std::size_t size = 0;
    for (std::size_t c = 0; c < kColumnCount; ++c) {
        texts[c] = normalizedUtf8(m_current.columns[c]);
        size += texts[c].size() + 1;
    }
    char* at = m_store.reserve(size);
    for (std::size_t c = 0; c < kColumnCount; ++c) {
        std::memcpy(at, texts[c].data(), texts[c].size());
        m_current.columns[c] = std::string_view(at, texts[c].size());
        at += texts[c].size();
        *at++ = kColumnSeparator;
    }
}

// The size is known before writing, so the columns go straight into the store.
void ListReader::keepConverted1251() {
    std::size_t size = 0;
    for (std::string_view column : m_current.columns) {
        size += utf8SizeFrom1251(column) + 1;
    }
    char* at = m_store.reserve(size);
    for (std::string_view& column : m_current.columns) {
        char* const start = at;
        at = putUtf8From1251(at, column);
        column = std::string_view(start, static_cast<std::size_t>(at - start));
        *at++ = kColumnSeparator;
    }
}

} // namespace kelo
