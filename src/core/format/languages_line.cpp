/*
 * Translates between a `;languages:` comment line and the language tags of the two columns.
 * Reading cuts the text after the mark into words and matches them to columns by position. Writing
 * fills a missing tag with `-`, so the other tag keeps its place.
 */
#include "format/languages_line.h"

#include "format/language_tag.h"

#include <vector>

namespace kelo {
namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (isSpace(text.back()) || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

// The words of the line after its mark, at most two.
std::vector<std::string_view> directiveWords(std::string_view line) {
    std::vector<std::string_view> words;
    // `substr` throws if the line is shorter than the mark, so the caller checks
    // `isLanguagesDirective` first.
    std::string_view rest = trimmed(line.substr(kLanguagesDirective.size()));
    while (!rest.empty() && words.size() < 2) {
        std::size_t end = 0;
        while (end < rest.size() && !isSpace(rest[end])) {
            ++end;
        }
        words.push_back(rest.substr(0, end));
        // Trimming again makes a run of blanks count as one separator, so no word is empty.
        rest = trimmed(rest.substr(end));
    }
    return words;
}

// Holds the place of a column whose language the line does not name.
constexpr std::string_view kUnnamedColumn = "-";

} // namespace

DirectiveLanguages parseLanguagesDirective(std::string_view commentLine) {
    if (!isLanguagesDirective(commentLine)) {
        return {};
    }
    const std::vector<std::string_view> words = directiveWords(commentLine);
    const auto named = [&words](std::size_t index) -> std::optional<NamedLanguage> {
        if (index >= words.size() || words[index] == kUnnamedColumn) {
            return std::nullopt;
        }
        // A malformed word still yields a value, with an empty tag, unlike a missing word or `-`.
        return NamedLanguage{normalizedLanguageTag(words[index])};
    };
    return {named(0), named(1)};
}

std::optional<std::string> languagesDirective(const std::optional<std::string>& phrase,
                                              const std::optional<std::string>& translation) {
    if (!phrase && !translation) {
        return std::nullopt;
    }
    // With only `ru` for the translation this gives `;languages: - ru`.
    return std::string(kLanguagesDirective) + ' ' + phrase.value_or(std::string(kUnnamedColumn)) + ' ' +
           translation.value_or(std::string(kUnnamedColumn));
}

} // namespace kelo
