#pragma once

#include "format/list_reader.h"
#include "format/list_source.h"
#include "support/result.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelo {

// One word entry as its list holds it: plain data, UTF-8 in NFC. Its four columns lie one after the other
// in the list's text, so a million entries cost no million allocations; they live as long as that list.
class WordEntry {
public:
    WordEntry() = default;
    explicit WordEntry(const RowTexts& columns);

    std::string_view phrase() const { return column(0); }
    std::string_view translation() const { return column(1); }
    std::string_view note1() const { return column(2); }
    std::string_view note2() const { return column(3); }

private:
    std::string_view column(int index) const;

    const char* m_start = nullptr;
    std::array<std::uint32_t, kColumnCount> m_lengths{};
};

// The loaded entries, newest first: entry 0 is that of the file's last entry line.
class WordList {
public:
    std::int32_t count() const { return static_cast<std::int32_t>(m_entries.size()); }
    bool empty() const { return m_entries.empty(); }
    const WordEntry& entry(std::int32_t index) const {
        return m_entries[m_entries.size() - 1 - static_cast<std::size_t>(index)];
    }
    ListEncoding encoding() const { return m_encoding; }
    // The list's first `;languages:` comment line, UTF-8; nothing when it has none.
    const std::optional<std::string>& languagesLine() const { return m_languagesLine; }

private:
    friend class WordListLoader;

    std::unique_ptr<char[]> m_bytes;
    TextStore m_store;
    std::vector<WordEntry> m_entries; // in file order
    ListEncoding m_encoding = ListEncoding::Windows1251;
    std::optional<std::string> m_languagesLine;
};

// The whole list, or the fault that keeps all of it out.
using LoadedList = Result<WordList, ListFault>;

// Reads a word list from its bytes, in either encoding.
LoadedList readWordList(ListBytes bytes);
// Reads a word list file. A file that cannot be opened or read throws IoError.
LoadedList loadWordList(const QString& fileName);

} // namespace kelo
