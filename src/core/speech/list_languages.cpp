/*
 * Finds the language of a list's column by asking the clues in order of authority, and prepares
 * the words for the last resort, the identifier. A choice or a directive that is present ends the
 * search, even when it names no language.
 */
#include "speech/list_languages.h"

#include "lesson/word_list.h"
#include "format/language_tag.h"
#include "speech/language_identifier.h"

namespace kelo {
namespace {

std::string_view columnText(const WordEntry& entry, ListColumn column) {
    return column == ListColumn::Phrase ? entry.phrase() : entry.translation();
}

} // namespace

std::string columnSample(const WordList& list, ListColumn column, std::size_t mostBytes) {
    std::string sample;
    for (std::int32_t i = list.count() - 1; i >= 0; --i) {
        const std::string_view text = columnText(list.entry(i), column);
        // The 1 is for the line break: with a limit of 4096, a text of 4095 bytes still fits an
        // empty sample.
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
        // A directive without a tag still stops here, so the words are not sent to the identifier.
        if (!clues.directive->tag) {
            return {};
        }
        return {clues.directive->tag, LanguageSource::List};
    }
    if (identifier != nullptr && !list.empty()) {
        if (std::optional<std::string> found = identifier->reliableLanguage(columnSample(list, column))) {
            // A tag that cannot be normalized counts as no detection.
            if (std::optional<std::string> tag = normalizedLanguageTag(*found)) {
                return {std::move(tag), LanguageSource::Detected};
            }
        }
    }
    return {};
}

} // namespace kelo
