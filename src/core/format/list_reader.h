#pragma once

#include "format/list_columns.h"
#include "text/encoding_detect.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kelo {

// Why a line was refused.
enum class LineFaultKind {
    EmptyWord,
    BadCharacter,
    MissingTranslation,
};

// Where and why a line was refused. Positions count from 1: bytes in a Windows-1251 list, characters
// (code points) in a UTF-8 one, as an editor's column shows them.
struct LineFault {
    std::int64_t position = 0;
    LineFaultKind kind = LineFaultKind::EmptyWord;

    bool operator==(const LineFault&) const = default;
    // The reason in the user's language.
    QString reason() const;
};

// The report of a faulty line, as the message box shows it.
QString lineFaultReport(std::int64_t lineNumber, const LineFault& fault);

// The first faulty line of a list that did not load. Lines count from 1.
struct ListFault {
    std::int64_t line = 0;
    LineFault fault;
    QString report() const { return lineFaultReport(line, fault); }
};

enum class LineKind { Entry, Comment, Faulty };

// One line of a list. An entry's columns are UTF-8 in NFC; the ones it lacks are empty.
struct ListLine {
    std::int64_t number = 0;
    LineKind kind = LineKind::Entry;
    RowTexts columns{};
    LineFault fault;
};

// Text that a reader converted or normalized, kept in a few large blocks so that a million entries cost
// no million allocations.
class TextStore {
public:
    // Room for `size` bytes that stay where they are as long as the store lives.
    char* reserve(std::size_t size);

private:
    std::vector<std::unique_ptr<char[]>> m_blocks;
    char* m_free = nullptr;
    std::size_t m_left = 0;
};

// Reads a word list line by line, in whichever encoding its bytes are (detectListEncoding), by one set of
// rules: LF or CR LF ends a line, other CRs are dropped, code 26 ends the file, a line whose first
// character is ";" is a comment, and every column is a non-empty run of word characters.
class ListReader {
public:
    // The bytes must outlive the reader and every entry's view: an entry that needs no conversion is a
    // view into them.
    explicit ListReader(std::string_view bytes);
    // Reads the bytes in an encoding already decided for them (a UTF-8 byte order mark is skipped).
    ListReader(std::string_view bytes, ListEncoding encoding);
    // Decides the encoding from what the text shows at once (encodingAtFirstSight); when only the whole
    // text can tell, reads it as UTF-8 and notes whether it proves not to be: a line that holds a byte of no
    // UTF-8 sequence. Comment and faulty lines are checked whole, so that once the last line is read, or
    // the rest after a faulty line is checked (restIsValidUtf8), the verdict is that of detectListEncoding.
    struct DecideOnTheWay {};
    ListReader(std::string_view bytes, DecideOnTheWay);

    // The text of the list: what comes before code 26.
    static std::string_view listText(std::string_view bytes);

    ListEncoding encoding() const { return m_encoding; }
    // Reads the next line, which stays valid until the one after it is read; none after the last.
    const ListLine* next();
    // The whole text of the line last read, in UTF-8 with its CRs dropped; in a UTF-8 list bytes that
    // are no UTF-8 become U+FFFD. For comment and faulty lines, which the list builder keeps.
    std::string lineText() const;
    // Whether the reader is trying UTF-8, not yet sure of it (DecideOnTheWay).
    bool tryingUtf8() const { return m_tryingUtf8; }
    // Trying UTF-8: a byte of no UTF-8 sequence has been met.
    bool metNonUtf8() const { return m_metNonUtf8; }
    // Trying UTF-8: whether the text from the line last read to the end is UTF-8.
    bool restIsValidUtf8() const;
    // Whether the text tried as UTF-8 proved not to be, once the reading stopped: after the last line, or
    // after a faulty line when `stoppedAtFault`. The whole text must then be read again as Windows-1251.
    bool provedNotUtf8(bool stoppedAtFault) const {
        return m_tryingUtf8 && (m_metNonUtf8 || (stoppedAtFault && !restIsValidUtf8()));
    }
    // The store that converted entries' views point into; entries outlive the reader by taking it.
    TextStore takeStore() { return std::move(m_store); }

private:
    // `terminated`: the byte after the line may be read, and it is no word character.
    // Each fills m_current: its columns, or the fault that refuses the line.
    bool parse(std::string_view line, bool terminated);
    template <bool kTerminated> bool parse1251(std::string_view line);
    template <bool kTerminated> bool parseUtf8(std::string_view line);
    bool refuse(std::int64_t position, LineFaultKind kind);
    bool hasHighByte(std::string_view line);
    void keepColumns();
    void keepConverted1251();

    std::string_view m_bytes;
    ListEncoding m_encoding;
    // The Unicode traits of the basic plane, for a UTF-8 list.
    const std::uint8_t* m_traits;
    std::size_t m_next = 0;
    std::int64_t m_lineNumber = 0;
    std::string_view m_line;
    ListLine m_current;
    std::string m_withoutCr;
    // The line just parsed has columns that are not UTF-8 in NFC as they stand.
    bool m_mustConvert = false;
    bool m_tryingUtf8 = false;
    bool m_metNonUtf8 = false;
    std::size_t m_lineStart = 0;
    // Where the next byte beyond ASCII is, from the last place looked at on: the lines before it need no
    // conversion, which spares an ASCII text a look at every line.
    std::size_t m_nextHigh = 0;
    TextStore m_store;
};

} // namespace kelo
