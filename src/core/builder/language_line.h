#pragma once

#include "builder/list_document.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kelo {

// The languages of a list's phrase and translation columns as BCP 47 tags; none where it is not known.
struct ListLanguageTags {
    std::optional<std::string> phrase;
    std::optional<std::string> translation;

    bool operator==(const ListLanguageTags&) const = default;
};

// The comment line that names the languages, `-` standing for a column that has none; nothing when
// neither is known. Each tag is tidied first, and one that is no tag counts as unknown.
std::optional<std::string> languageLine(const ListLanguageTags& languages);

// What a languages line says, read as the trainer reads it: a word that is `-` or no tag names nothing.
ListLanguageTags languagesOfLine(std::string_view line);

// The first comment row that is a languages line; only that one counts.
std::optional<std::size_t> languageLineRow(const ListDocument& document);

// The list's languages by its languages line; none known when it has no such line.
ListLanguageTags documentLanguages(const ListDocument& document);

// Puts the languages line on top of a list that has none yet. A line the list already has is left as it
// stands, since the learner or another program wrote it; nothing is added when no language is known.
void addLanguageLine(ListDocument& document, const ListLanguageTags& languages);

} // namespace kelo
