#pragma once

#include "lesson/word_chars.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kelo {

class WordList;
struct LineFault;

// One word entry. Its four columns are views into the text of the list that made it, so a million
// entries cost no million allocations; they live as long as that list holds them.
struct WordEntry {
    std::string_view phrase() const { return column(0); }
    std::string_view translation() const { return column(1); }
    std::string_view note1() const { return column(2); }
    std::string_view note2() const { return column(3); }
    // The drill keeps the translation lower-cased from the entry's first answer on.
    void lowerTranslation();

    std::int32_t hits = 0;
    bool active = false;

private:
    friend bool parseLine(char* line, std::size_t length, WordEntry& node, LineFault& fault);
    std::string_view column(int index) const;

    char* m_start = nullptr;
    std::array<std::uint32_t, 4> m_lengths{};
};

// Where and why a line was refused. Position counts bytes from 1.
struct LineFault {
    std::int64_t position = 0;
    std::string message; // Windows-1251
};

// Checks one line (without its line end) and fills the node's columns, which then point into the line.
// On a fault writes it to `fault` and returns false; `fault` is left untouched otherwise.
bool parseLine(char* line, std::size_t length, WordEntry& node, LineFault& fault);

// The loaded entries, newest first: entry 0 is that of the file's last entry line.
class WordList {
public:
    std::int32_t count() const { return static_cast<std::int32_t>(m_nodes.size()); }
    bool empty() const { return m_nodes.empty(); }
    WordEntry& entry(std::int32_t index) {
        return m_nodes[m_nodes.size() - 1 - static_cast<std::size_t>(index)];
    }
    const WordEntry& entry(std::int32_t index) const {
        return m_nodes[m_nodes.size() - 1 - static_cast<std::size_t>(index)];
    }

private:
    friend class WordListReader;

    std::unique_ptr<char[]> m_text;
    std::vector<WordEntry> m_nodes; // in file order
};

// The report of a faulty line, as the message box shows it (Windows-1251).
std::string lineFaultReport(std::int64_t lineNumber, const LineFault& fault);

// The first faulty line of a list that did not load. Lines count from 1.
struct ListFault {
    std::int64_t line = 0;
    LineFault fault;
    // As the message box shows it (Windows-1251).
    std::string report() const { return lineFaultReport(line, fault); }
};

// The whole list, or the fault that keeps all of it out.
using LoadedList = std::variant<WordList, ListFault>;

// Reads a word list file. A file that cannot be opened or read throws IoError.
LoadedList loadWordList(const QString& fileName);

} // namespace kelo
