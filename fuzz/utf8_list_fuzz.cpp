// Feeds arbitrary bytes to the word list reader as the text of a UTF-8 file: an input without a byte order
// mark gets one, so that the reader takes it as UTF-8 whatever bytes it holds.
#include "format/list_format.h"
#include "lesson/word_list.h"
#include "text/text_cut.h"
#include "text/unicode_text.h"
#include "text/utf8.h"

#include "fuzz_support.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

using kelo::fuzz::require;

// The lines as the reader sees them: up to code 26, split at LF, with every CR dropped.
std::vector<std::string> linesOf(std::string_view text) {
    text = text.substr(0, text.find(kelo::kEndOfFileMark));
    std::vector<std::string> lines;
    // A final LF adds no empty line after it: "a\n" gives one line, "a\n\n" gives "a" and an empty
    // one, and an empty text gives none.
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string line(text.substr(0, end));
        std::erase(line, '\r');
        lines.push_back(std::move(line));
        // The last line may lack its LF; npos + 1 would wrap to 0 and the same text would be split
        // for ever.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    return lines;
}

// An empty line is no comment, so it counts as an entry line; the test also keeps front() off an
// empty view.
bool isCommentLine(std::string_view line) {
    return !line.empty() && line.front() == kelo::kCommentMark;
}

// Every character a word character of a UTF-8 list: no TAB, no control, nothing outside the set.
bool allUnicodeWordChars(std::string_view text) {
    const char* at = text.data();
    const char* const end = at + text.size();
    while (at < end) {
        const kelo::DecodedChar read = kelo::decodeUtf8Char(at, end);
        // Length 0 means that nothing could be decoded, and without leaving here the loop would
        // never advance.
        if (read.length == 0 || !kelo::isUnicodeWordChar(read.code)) {
            return false;
        }
        at += read.length;
    }
    return true;
}

void checkColumn(std::string_view column, bool required) {
    require(!required || !column.empty());
    require(kelo::isValidUtf8(column));
    require(column.find('\t') == std::string_view::npos);
    require(allUnicodeWordChars(column));
    require(kelo::normalizedUtf8(column) == column);
    const std::string key = kelo::answerKey(column);
    require(kelo::answerKey(key) == key);
    const QString whole = QString::fromUtf8(column.data(), static_cast<qsizetype>(column.size()));
    // The cut must be the column's own beginning, so a sign added to show the cut would fail here.
    require(whole.startsWith(kelo::cutText(column, 7).text));
}

void checkFault(const kelo::ListFault& fault, const std::vector<std::string>& lines) {
    // Line numbers start at 1 and are checked before one becomes an index. An input without lines
    // leaves no valid number, so it must load as a list of no entries.
    require(fault.line >= 1 && fault.line <= static_cast<std::int64_t>(lines.size()));
    const std::string& line = lines[static_cast<std::size_t>(fault.line - 1)];
    require(!isCommentLine(line));
    const auto characters = static_cast<std::int64_t>(kelo::codePointCount(kelo::repairedUtf8(line)));
    // Positions count code points of the repaired line, and the place just past the last one is
    // allowed: 1 to 3 for "ab", 1 alone for an empty line.
    require(fault.fault.position >= 1 && fault.fault.position <= characters + 1);
    require(!fault.fault.reason().isEmpty());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    // A mark already there comes off first, so that it is not doubled below and the expected lines
    // are split from text without it.
    if (input.starts_with(kelo::kUtf8ByteOrderMark)) {
        input.remove_prefix(kelo::kUtf8ByteOrderMark.size());
    }
    std::string text(kelo::kUtf8ByteOrderMark);
    text += input;
    // The buffer is exactly as long as the text, with no terminating zero, so reading one byte too
    // far leaves the allocation.
    auto bytes = std::make_unique<char[]>(text.size());
    std::memcpy(bytes.get(), text.data(), text.size());
    kelo::LoadedList loaded = kelo::readWordList(kelo::ListBytes{std::move(bytes), text.size()});

    const std::vector<std::string> lines = linesOf(input);
    if (!loaded) {
        checkFault(loaded.fault(), lines);
        return 0;
    }
    const kelo::WordList& list = loaded.value();
    require(list.encoding() == kelo::ListEncoding::Utf8);
    const auto entryLines = std::count_if(lines.begin(), lines.end(),
                                          [](const std::string& line) { return !isCommentLine(line); });
    require(list.count() == entryLines);
    for (std::int32_t i = 0; i < list.count(); ++i) {
        const kelo::WordEntry& entry = list.entry(i);
        checkColumn(entry.phrase(), true);
        checkColumn(entry.translation(), true);
        checkColumn(entry.note1(), false);
        checkColumn(entry.note2(), false);
        require(kelo::isValidUtf8(kelo::lowerCaseText(entry.translation())));
    }
    return 0;
}
