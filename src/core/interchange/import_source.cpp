#include "interchange/import_source.h"

#include "interchange/cell_cleaning.h"
#include "text/unicode_text.h"
#include "text/utf8.h"

#include <QCoreApplication>

namespace kelo {
namespace {

RowVerdict verdictOf(const CellFault& fault, ListColumn column) {
    switch (fault.kind) {
    case CellFaultKind::MissingWord:
        return {column == ListColumn::Phrase ? RowRefusal::EmptyPhrase : RowRefusal::EmptyTranslation, column,
                0, 0};
    case CellFaultKind::CommentMark:
        return {RowRefusal::CommentMark, column, fault.position, fault.character};
    default:
        return {RowRefusal::BadChar, column, fault.position, fault.character};
    }
}

std::string mappedCell(const SourceRow& row, std::optional<std::size_t> column, bool html) {
    if (!column || *column >= row.size()) {
        return {};
    }
    return cleanCell(row[*column], html);
}

QString characterName(char32_t code) {
    const QString shown = code < 0x20 || code == 0x7F ? QString() : QString::fromUcs4(&code, 1);
    const QString number =
        QStringLiteral("U+%1").arg(static_cast<uint>(code), 4, 16, QLatin1Char('0')).toUpper();
    return shown.isEmpty() ? number : QStringLiteral("«%1» (%2)").arg(shown, number);
}

QString columnName(ListColumn column) {
    switch (column) {
    case ListColumn::Phrase:
        return QCoreApplication::translate("kelo::ImportSource", "слове");
    case ListColumn::Translation:
        return QCoreApplication::translate("kelo::ImportSource", "переводе");
    case ListColumn::Note1:
        return QCoreApplication::translate("kelo::ImportSource", "первом примечании");
    case ListColumn::Note2:
        return QCoreApplication::translate("kelo::ImportSource", "втором примечании");
    }
    return {};
}

} // namespace

// The list format's own cell check, with a missing phrase or translation told before any character. A note
// gap never reaches here: the mapping moves a lone second note up.
RowVerdict judgeRow(const std::array<std::string, kListColumnCount>& cells) {
    const RowTexts texts{cells[0], cells[1], cells[2], cells[3]};
    for (const ListColumn column : {ListColumn::Phrase, ListColumn::Translation}) {
        if (texts[static_cast<std::size_t>(column)].empty()) {
            return verdictOf(*cellFault(texts, RowKind::Entry, column, ListEncoding::Utf8), column);
        }
    }
    for (std::size_t c = 0; c < kListColumnCount; ++c) {
        const auto column = static_cast<ListColumn>(c);
        const std::optional<CellFault> fault = cellFault(texts, RowKind::Entry, column, ListEncoding::Utf8);
        if (fault && fault->kind != CellFaultKind::NoteGap) {
            return verdictOf(*fault, column);
        }
    }
    return {};
}

std::vector<MappedRow> applyMapping(const ImportSource& source, const ColumnMapping& mapping) {
    std::vector<MappedRow> mapped;
    mapped.reserve(source.rows.size());
    for (const SourceRow& row : source.rows) {
        MappedRow out;
        out.cells[0] = mappedCell(row, mapping.phrase, source.html);
        out.cells[1] = mappedCell(row, mapping.translation, source.html);
        out.cells[2] = mappedCell(row, mapping.note1, source.html);
        out.cells[3] = mappedCell(row, mapping.note2, source.html);
        // A list cannot hold a second note without a first one.
        if (out.cells[2].empty()) {
            out.cells[2].swap(out.cells[3]);
        }
        out.verdict = judgeRow(out.cells);
        mapped.push_back(std::move(out));
    }
    return mapped;
}

QString refusalText(const RowVerdict& verdict) {
    switch (verdict.refusal) {
    case RowRefusal::None:
        return {};
    case RowRefusal::EmptyPhrase:
        return QCoreApplication::translate("kelo::ImportSource", "нет слова");
    case RowRefusal::EmptyTranslation:
        return QCoreApplication::translate("kelo::ImportSource", "нет перевода");
    case RowRefusal::CommentMark:
        return QCoreApplication::translate("kelo::ImportSource",
                                           "слово начинается с «;», строка стала бы комментарием");
    case RowRefusal::BadChar:
        return QCoreApplication::translate("kelo::ImportSource", "недопустимый символ %1 в %2, позиция %3")
            .arg(characterName(verdict.character), columnName(verdict.column))
            .arg(verdict.position);
    }
    return {};
}

QString ImportFault::text() const {
    const QString name = path.isEmpty() ? QCoreApplication::translate("kelo::ImportSource", "файл")
                                        : QStringLiteral("«%1»").arg(path);
    return QCoreApplication::translate("kelo::ImportSource", "Не удалось импортировать %1: %2")
        .arg(name, reason);
}

} // namespace kelo
