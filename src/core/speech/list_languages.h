#pragma once

#include "format/languages_line.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelo {

class LanguageIdentifier;
class WordList;

// The two columns a list's languages belong to.
enum class ListColumn : std::uint8_t { Phrase, Translation };

// Where a column's language came from, in the order they are asked.
enum class LanguageSource : std::uint8_t {
    None,     // «не задан»
    Chosen,   // the learner chose it for the list
    List,     // the list's own `;languages:` line
    Detected, // a language identifier read it from the column's words
};

struct ColumnLanguage {
    std::optional<std::string> tag; // BCP 47, as normalizedLanguageTag writes it
    LanguageSource source = LanguageSource::None;
    friend bool operator==(const ColumnLanguage&, const ColumnLanguage&) = default;
};

struct ListLanguages {
    ColumnLanguage phrase;
    ColumnLanguage translation;

    const ColumnLanguage& of(ListColumn column) const {
        return column == ListColumn::Phrase ? phrase : translation;
    }
    friend bool operator==(const ListLanguages&, const ListLanguages&) = default;
};

// What a column's words are read as by a language identifier: its texts, one a line, up to `mostBytes`,
// cut where an entry ends.
inline constexpr std::size_t kLanguageSampleBytes = 4096;
std::string columnSample(const WordList& list, ListColumn column,
                         std::size_t mostBytes = kLanguageSampleBytes);

// A column's language by the first that knows it: the learner's choice, the list's line, the identifier
// (only where it is sure). `identifier` may be nothing (none could be loaded): then no detection.
// A chosen empty tag is the learner's «не задан», which holds over the list's line and the words.
struct ColumnClues {
    std::optional<std::string> chosen;
    std::optional<NamedLanguage> directive;
};
ColumnLanguage resolveColumnLanguage(const ColumnClues& clues, const LanguageIdentifier* identifier,
                                     const WordList& list, ListColumn column);

} // namespace kelo
