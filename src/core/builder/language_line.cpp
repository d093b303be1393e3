#include "builder/language_line.h"

#include "format/list_format.h"

#include <algorithm>

namespace kelo {
namespace {

// Holds the place of a column whose language is not known, so that the translation keeps its own place.
constexpr std::string_view kUnknownLanguage = "-";

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool allLetters(std::string_view text) {
    return std::all_of(text.begin(), text.end(), isLetter);
}

// A subtag after the language: a script in title case, a region in capitals, anything else (a variant, an
// extension) in small letters.
std::optional<std::string> laterSubtag(std::string_view text) {
    if (text.empty() || text.size() > 8 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return isLetter(c) || isDigit(c); })) {
        return std::nullopt;
    }
    std::string subtag(text.size(), '\0');
    std::transform(text.begin(), text.end(), subtag.begin(), lower);
    if (subtag.size() == 4 && allLetters(subtag)) {
        subtag[0] = upper(subtag[0]);
    } else if (subtag.size() == 2 && allLetters(subtag)) {
        std::transform(subtag.begin(), subtag.end(), subtag.begin(), upper);
    }
    return subtag;
}

std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The first word of the text and what follows it.
std::pair<std::string_view, std::string_view> firstWord(std::string_view text) {
    text = trimmed(text);
    const std::size_t end = std::min(text.find_first_of(" \t"), text.size());
    return {text.substr(0, end), text.substr(end)};
}

std::optional<std::string> namedLanguage(std::string_view word) {
    return word == kUnknownLanguage ? std::nullopt : tidyLanguageTag(word);
}

} // namespace

std::optional<std::string> tidyLanguageTag(std::string_view text) {
    std::string tag;
    std::size_t start = 0;
    for (std::size_t end = 0; end <= text.size(); ++end) {
        if (end < text.size() && text[end] != '-' && text[end] != '_') {
            continue;
        }
        const std::string_view subtag = text.substr(start, end - start);
        start = end + 1;
        if (tag.empty()) {
            // ISO 639 has two and three letters; registered languages five to eight.
            if (subtag.size() < 2 || subtag.size() > 8 || subtag.size() == 4 || !allLetters(subtag)) {
                return std::nullopt;
            }
            std::transform(subtag.begin(), subtag.end(), std::back_inserter(tag), lower);
        } else if (const std::optional<std::string> later = laterSubtag(subtag)) {
            tag += '-' + *later;
        } else {
            return std::nullopt;
        }
    }
    return tag;
}

std::optional<std::string> languageLine(const ListLanguageTags& languages) {
    const std::optional<std::string> phrase =
        languages.phrase ? tidyLanguageTag(*languages.phrase) : std::nullopt;
    const std::optional<std::string> translation =
        languages.translation ? tidyLanguageTag(*languages.translation) : std::nullopt;
    if (!phrase && !translation) {
        return std::nullopt;
    }
    const std::string unknown(kUnknownLanguage);
    return std::string(kLanguagesDirective) + ' ' + phrase.value_or(unknown) + ' ' +
           translation.value_or(unknown);
}

ListLanguageTags languagesOfLine(std::string_view line) {
    if (!isLanguagesDirective(line)) {
        return {};
    }
    const auto [phrase, rest] = firstWord(line.substr(kLanguagesDirective.size()));
    const std::string_view translation = firstWord(rest).first;
    return {namedLanguage(phrase), namedLanguage(translation)};
}

std::optional<std::size_t> languageLineRow(const ListDocument& document) {
    for (std::size_t r = 0; r < document.rowCount(); ++r) {
        const ListRow& row = document.row(r);
        if (row.kind == RowKind::Comment && isLanguagesDirective(row.cell(Column::Phrase).text)) {
            return r;
        }
    }
    return std::nullopt;
}

ListLanguageTags documentLanguages(const ListDocument& document) {
    const std::optional<std::size_t> row = languageLineRow(document);
    return row ? languagesOfLine(document.row(*row).cell(Column::Phrase).text) : ListLanguageTags{};
}

void addLanguageLine(ListDocument& document, const ListLanguageTags& languages) {
    if (languageLineRow(document)) {
        return;
    }
    if (std::optional<std::string> line = languageLine(languages)) {
        document.insertRows(0, {commentRow(std::move(*line))});
    }
}

} // namespace kelo
