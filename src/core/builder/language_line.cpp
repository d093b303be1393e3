/*
 * Ties a list's language tags to the comment row that stores them. Going out, the tags are
 * normalized, formatted and inserted as the first row; coming back, the rows are scanned from the
 * top and the first match is parsed. A comment row keeps its whole text in the phrase cell, so no
 * other cell is looked at.
 */
#include "builder/language_line.h"

#include "format/language_tag.h"
#include "format/languages_line.h"

namespace kelo {

std::optional<std::string> languageLine(const ListLanguageTags& languages) {
    return languagesDirective(languages.phrase ? normalizedLanguageTag(*languages.phrase) : std::nullopt,
                              languages.translation ? normalizedLanguageTag(*languages.translation)
                                                    : std::nullopt);
}

ListLanguageTags languagesOfLine(std::string_view line) {
    const DirectiveLanguages named = parseLanguagesDirective(line);
    const auto tag = [](const std::optional<NamedLanguage>& language) {
        return language ? language->tag : std::nullopt;
    };
    return {tag(named.phrase), tag(named.translation)};
}

std::optional<std::size_t> languageLineRow(const ListDocument& document) {
    for (std::size_t r = 0; r < document.rowCount(); ++r) {
        const ListRow& row = document.row(r);
        // The kind is tested first, so an entry whose phrase merely looks like a languages line is
        // passed over.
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
        // Every existing row moves down by one, so row indexes taken before this call no longer
        // fit.
        document.insertRows(0, {commentRow(std::move(*line))});
    }
}

} // namespace kelo
