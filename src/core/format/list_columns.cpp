#include "format/list_columns.h"

#include "format/list_format.h"
#include "text/text_1251.h"
#include "text/unicode_text.h"
#include "text/utf8.h"
#include "text/word_chars.h"

#include <QCoreApplication>

#include <array>

namespace kelo {
namespace {

// The code page's one unassigned byte reads as U+FFFD and is written back as that byte, so a comment of a
// Windows-1251 list keeps it.
std::optional<char> heldBy1251(char32_t code) {
    return code == kReplacementChar ? std::optional<char>(kUnmappableByte) : encodeChar1251(code);
}

// A comment line is skipped whole, so only what would end or break the line is refused in it.
bool isCommentChar(char32_t code) {
    return code >= 32 || code == U'\t';
}

// A byte that starts no UTF-8 sequence counts as U+FFFD, so a cell built from arbitrary bytes is still
// judged.
std::optional<CellFault> firstBadChar(std::string_view text, RowKind kind, ListEncoding rules) {
    const char* at = text.data();
    const char* const end = at + text.size();
    for (std::size_t position = 1; at < end; ++position) {
        const DecodedChar read = decodeUtf8Char(at, end);
        const char32_t code = read.length == 0 ? kReplacementChar : read.code;
        if (!isCellChar(code, kind, rules)) {
            const bool outside = rules == ListEncoding::Windows1251 && !heldBy1251(code);
            return CellFault{outside ? CellFaultKind::OutsideCodePage : CellFaultKind::BadChar, position,
                             code};
        }
        at += read.length == 0 ? 1 : read.length;
    }
    return std::nullopt;
}

std::optional<CellFault> commentFault(std::string_view text, ListEncoding rules) {
    if (text.empty() || text.front() != kCommentMark) {
        return CellFault{CellFaultKind::NotAComment, 0};
    }
    return firstBadChar(text, RowKind::Comment, rules);
}

std::optional<CellFault> entryFault(const RowTexts& cells, Column column, ListEncoding rules) {
    const std::string_view text = cells[static_cast<std::size_t>(column)];
    if (text.empty()) {
        if (static_cast<std::size_t>(column) < kRequiredColumns) {
            return CellFault{CellFaultKind::MissingWord, 0};
        }
        if (column == Column::Note1 && !cells[static_cast<std::size_t>(Column::Note2)].empty()) {
            return CellFault{CellFaultKind::NoteGap, 0};
        }
        return std::nullopt;
    }
    if (column == Column::Phrase && text.front() == kCommentMark) {
        return CellFault{CellFaultKind::CommentMark, 1, static_cast<char32_t>(kCommentMark)};
    }
    return firstBadChar(text, RowKind::Entry, rules);
}

} // namespace

QString columnCaption(Column column) {
    static constexpr std::array<const char*, kColumnCount> kCaptions{
        QT_TRANSLATE_NOOP("kelo::ListColumns", "Слово"), QT_TRANSLATE_NOOP("kelo::ListColumns", "Перевод"),
        QT_TRANSLATE_NOOP("kelo::ListColumns", "Примечание 1"),
        QT_TRANSLATE_NOOP("kelo::ListColumns", "Примечание 2")};
    return QCoreApplication::translate("kelo::ListColumns", kCaptions[static_cast<std::size_t>(column)]);
}

bool isCellChar(char32_t code, RowKind kind, ListEncoding rules) {
    if (rules == ListEncoding::Utf8) {
        return kind == RowKind::Comment ? isCommentChar(code) : isUnicodeWordChar(code);
    }
    const std::optional<char> byte = heldBy1251(code);
    if (!byte) {
        return false;
    }
    return kind == RowKind::Comment ? isCommentChar(static_cast<unsigned char>(*byte)) : isWordByte(*byte);
}

std::optional<CellFault> cellFault(const RowTexts& cells, RowKind kind, Column column, ListEncoding rules) {
    if (kind == RowKind::Comment) {
        return column == Column::Phrase ? commentFault(cells[0], rules) : std::nullopt;
    }
    return entryFault(cells, column, rules);
}

} // namespace kelo
