#include "interchange/import_source.h"

#include "interchange/cell_cleaning.h"
#include "text/unicode_text.h"
#include "text/utf8.h"

namespace kelo {
namespace {

// The first character of a cell that is no word character, with its place counted from 1.
std::optional<std::pair<char32_t, std::size_t>> firstBadChar(std::string_view cell) {
    std::size_t position = 1;
    const char* const end = cell.data() + cell.size();
    for (const char* at = cell.data(); at < end; ++position) {
        char32_t code = 0;
        const std::size_t length = decodeUtf8Char(at, end, code);
        if (length == 0) {
            return std::make_pair(kReplacementChar, position);
        }
        if (!isUnicodeWordChar(code)) {
            return std::make_pair(code, position);
        }
        at += length;
    }
    return std::nullopt;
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
        return QStringLiteral("слове");
    case ListColumn::Translation:
        return QStringLiteral("переводе");
    case ListColumn::Note1:
        return QStringLiteral("первом примечании");
    case ListColumn::Note2:
        return QStringLiteral("втором примечании");
    }
    return {};
}

} // namespace

RowVerdict judgeRow(const std::array<std::string, kListColumnCount>& cells) {
    if (cells[0].empty()) {
        return {RowRefusal::EmptyPhrase, ListColumn::Phrase, 0, 0};
    }
    if (cells[1].empty()) {
        return {RowRefusal::EmptyTranslation, ListColumn::Translation, 0, 0};
    }
    if (cells[0].front() == ';') {
        return {RowRefusal::CommentMark, ListColumn::Phrase, 1, U';'};
    }
    for (std::size_t column = 0; column < kListColumnCount; ++column) {
        if (const auto bad = firstBadChar(cells[column])) {
            return {RowRefusal::BadChar, static_cast<ListColumn>(column), bad->second, bad->first};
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
        return QStringLiteral("нет слова");
    case RowRefusal::EmptyTranslation:
        return QStringLiteral("нет перевода");
    case RowRefusal::CommentMark:
        return QStringLiteral("слово начинается с «;», строка стала бы комментарием");
    case RowRefusal::BadChar:
        return QStringLiteral("недопустимый символ %1 в %2, позиция %3")
            .arg(characterName(verdict.character), columnName(verdict.column))
            .arg(verdict.position);
    }
    return {};
}

QString ImportFault::text() const {
    const QString name = path.isEmpty() ? QStringLiteral("файл") : QStringLiteral("«%1»").arg(path);
    return QStringLiteral("Не удалось импортировать %1: %2").arg(name, reason);
}

} // namespace kelo
