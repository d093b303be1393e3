#pragma once

#include "text/encoding_detect.h"

#include <QString>

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace kelo {

// The columns of an entry line, in the order the line holds them. Columns past these are checked and
// dropped.
enum class Column { Phrase, Translation, Note1, Note2 };
inline constexpr std::size_t kColumnCount = 4;
// An entry needs its phrase and translation; the notes may be left out.
inline constexpr std::size_t kRequiredColumns = 2;

// The name a column is shown and written under: «Слово», «Перевод», «Примечание 1», «Примечание 2».
QString columnCaption(Column column);

enum class RowKind { Entry, Comment };

// The cells of one line as UTF-8 texts. A comment line's whole text (the ";" included) is its first cell.
using RowTexts = std::array<std::string_view, kColumnCount>;

// Whether a character may stand in a cell of this kind of row of a list in this encoding.
bool isCellChar(char32_t code, RowKind kind, ListEncoding rules);

// What keeps a cell from being written into a list that the trainer opens.
enum class CellFaultKind {
    MissingWord,     // a phrase or translation that is empty
    NoteGap,         // the first note empty while the second is not
    CommentMark,     // a phrase that begins with ";" would make the line a comment
    OutsideCodePage, // a character that Windows-1251 has no code for, in a Windows-1251 list
    BadChar,         // a character that is no word character
    NotAComment,     // a comment row whose text does not begin with ";"
};

struct CellFault {
    CellFaultKind kind;
    std::size_t position;   // of the offending character in code points, counted from 1; 0 for the cell
    char32_t character = 0; // the offending character; U+FFFD for a byte that starts no UTF-8 sequence

    bool operator==(const CellFault&) const = default;
};

// The one check of a cell under a format's rules, for the list builder's table and the import's rows.
std::optional<CellFault> cellFault(const RowTexts& cells, RowKind kind, Column column, ListEncoding rules);

} // namespace kelo
