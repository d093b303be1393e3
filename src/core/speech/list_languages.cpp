#include "speech/list_languages.h"

#include "lesson/word_list.h"
#include "speech/language_identifier.h"
#include "speech/language_tag.h"

#include <cctype>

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
    std::string_view rest = trimmed(line.substr(kLanguagesDirective.size()));
    while (!rest.empty() && words.size() < 2) {
        std::size_t end = 0;
        while (end < rest.size() && !isSpace(rest[end])) {
            ++end;
        }
        words.push_back(rest.substr(0, end));
        rest = trimmed(rest.substr(end));
    }
    return words;
}

// Holds the place of a column whose language the line does not name.
constexpr std::string_view kUnnamedColumn = "-";

std::string_view columnText(const WordEntry& entry, ListColumn column) {
    return column == ListColumn::Phrase ? entry.phrase() : entry.translation();
}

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
        return NamedLanguage{normalizedLanguageTag(words[index])};
    };
    return {named(0), named(1)};
}

std::optional<std::string> languagesDirective(const std::optional<std::string>& phrase,
                                              const std::optional<std::string>& translation) {
    if (!phrase && !translation) {
        return std::nullopt;
    }
    return std::string(kLanguagesDirective) + ' ' + phrase.value_or(std::string(kUnnamedColumn)) + ' ' +
           translation.value_or(std::string(kUnnamedColumn));
}

std::string columnSample(const WordList& list, ListColumn column, std::size_t mostBytes) {
    std::string sample;
    for (std::int32_t i = list.count() - 1; i >= 0; --i) {
        const std::string_view text = columnText(list.entry(i), column);
        if (sample.size() + text.size() + 1 > mostBytes) {
            break;
        }
        sample.append(text);
        sample.push_back('\n');
    }
    return sample;
}

ColumnLanguage resolveColumnLanguage(const ColumnClues& clues, const LanguageIdentifier* identifier,
                                     const WordList& list, ListColumn column) {
    if (clues.chosen) {
        if (clues.chosen->empty()) {
            return {std::nullopt, LanguageSource::Chosen};
        }
        return {normalizedLanguageTag(*clues.chosen), LanguageSource::Chosen};
    }
    if (clues.directive) {
        if (!clues.directive->tag) {
            return {};
        }
        return {clues.directive->tag, LanguageSource::List};
    }
    if (identifier != nullptr && !list.empty()) {
        if (std::optional<std::string> found = identifier->reliableLanguage(columnSample(list, column))) {
            if (std::optional<std::string> tag = normalizedLanguageTag(*found)) {
                return {std::move(tag), LanguageSource::Detected};
            }
        }
    }
    return {};
}

} // namespace kelo
