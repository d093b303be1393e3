#pragma once

#include "format/list_format.h"

#include <optional>
#include <string>
#include <string_view>

namespace kelo {

// What a `;languages:` line says of one column: nothing when it has no word for it (or `-`); a word that is
// no language tag names no language, and the column's language is «не задан».
struct NamedLanguage {
    std::optional<std::string> tag;
    friend bool operator==(const NamedLanguage&, const NamedLanguage&) = default;
};
// The languages a `;languages:` line names, phrase column first.
struct DirectiveLanguages {
    std::optional<NamedLanguage> phrase;
    std::optional<NamedLanguage> translation;
    friend bool operator==(const DirectiveLanguages&, const DirectiveLanguages&) = default;
};
DirectiveLanguages parseLanguagesDirective(std::string_view commentLine);

// The line that names the two languages, or nothing when neither is known.
std::optional<std::string> languagesDirective(const std::optional<std::string>& phrase,
                                              const std::optional<std::string>& translation);

} // namespace kelo
