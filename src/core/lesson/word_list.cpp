/*
 * Turns the bytes of a word list into a WordList or the first fault met. readListLines drives a
 * WordListLoader, which gathers entries in file order. The finished list takes over the bytes and
 * the reader's store, because entries hold bare pointers rather than copies.
 */
#include "lesson/word_list.h"

#include "format/list_format.h"

#include <cstring>
#include <optional>

namespace kelo {
namespace {

// memchr is vectorised where a counting loop over bytes is not.
std::size_t countLineEnds(const char* at, const char* end) {
    std::size_t count = 0;
    while ((at = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at))))) {
        ++count;
        ++at;
    }
    return count;
}

} // namespace

// Only the first column's address is kept, so the columns must lie in order in one buffer with
// exactly one byte between neighbours.
WordEntry::WordEntry(const RowTexts& columns) : m_start(columns[0].data()) {
    for (std::size_t c = 0; c < columns.size(); ++c) {
        m_lengths[c] = static_cast<std::uint32_t>(columns[c].size());
    }
}

std::string_view WordEntry::column(int index) const {
    // Returning early also keeps a default entry, whose start is null, out of the pointer
    // arithmetic.
    if (m_lengths[static_cast<std::size_t>(index)] == 0) {
        return {};
    }
    std::size_t offset = 0;
    for (int i = 0; i < index; ++i) {
        // An empty column still has its separator: with lengths 3, 0 and 4, column 2 starts at 3 +
        // 1 + 0 + 1 = 5.
        offset += m_lengths[static_cast<std::size_t>(i)] + 1;
    }
    return {m_start + offset, m_lengths[static_cast<std::size_t>(index)]};
}

// Fills a list from the text of its file, up to its first faulty line; a friend of WordList, which keeps
// its parts private.
class WordListLoader {
public:
    explicit WordListLoader(std::size_t lines) : m_lines(lines) {}

    void start(ListEncoding encoding) {
        m_list = WordList();
        m_fault.reset();
        m_list.m_encoding = encoding;
        m_list.m_entries.reserve(m_lines);
    }
    bool take(const ListLine& line, const ListReader& reader) {
        if (line.kind == LineKind::Faulty) {
            m_fault = ListFault{line.number, line.fault};
            return false;
        }
        if (line.kind == LineKind::Entry) {
            m_list.m_entries.emplace_back(line.columns);
        } else if (!m_list.m_languagesLine) {
            // Only the first languages line counts.
            if (std::string text = reader.lineText(); isLanguagesDirective(text)) {
                m_list.m_languagesLine = std::move(text);
            }
        }
        return true;
    }
    void finish(ListReader& reader) { m_list.m_store = reader.takeStore(); }

    static LoadedList read(ListBytes bytes);

private:
    std::size_t m_lines;
    WordList m_list;
    std::optional<ListFault> m_fault;
};

LoadedList WordListLoader::read(ListBytes bytes) {
    const std::string_view text = bytes.text();
    // One more than the line ends, for a last line without one: "a\nb" has one LF but two lines.
    WordListLoader loader(countLineEnds(text.data(), text.data() + text.size()) + 1);
    readListLines(text, loader);
    if (loader.m_fault) {
        return std::move(*loader.m_fault);
    }
    // Moving the pointer leaves the characters at the same address, so entries that point into
    // them stay valid.
    loader.m_list.m_bytes = std::move(bytes.data);
    return std::move(loader.m_list);
}

LoadedList readWordList(ListBytes bytes) {
    return WordListLoader::read(std::move(bytes));
}

LoadedList loadWordList(const QString& fileName) {
    return readWordList(readListFile(fileName));
}

} // namespace kelo
