#include "builder/list_document.h"

#include "format/word_chars.h"
#include "support/text_1251.h"
#include "text/unicode_text.h"
#include "text/utf8.h"

#include <QList>

#include <algorithm>
#include <iterator>

namespace kelo {
namespace {

// Calls `visit(code, index)` for each character of a cell, index counted in characters. A byte that
// starts no UTF-8 sequence counts as U+FFFD, so a cell built from arbitrary bytes is still judged.
template <typename Visit> void forEachChar(std::string_view text, Visit&& visit) {
    const char* at = text.data();
    const char* const end = at + text.size();
    for (std::size_t index = 0; at < end; ++index) {
        char32_t code = 0;
        const std::size_t length = decodeUtf8Char(at, end, code);
        if (!visit(length == 0 ? kReplacementChar : code, index)) {
            return;
        }
        at += length == 0 ? 1 : length;
    }
}

// The code page's one unassigned byte reads as U+FFFD and is written back as that byte, so a comment of a
// Windows-1251 list keeps it.
bool heldBy1251(char32_t code, char& byte) {
    if (code == kReplacementChar) {
        byte = kUnmappableByte;
        return true;
    }
    return encodeChar1251(code, byte);
}

// A comment line is skipped whole, so only what would end or break the line is refused in it.
bool isCommentChar(char32_t code) {
    return code >= 32 || code == U'\t';
}

std::optional<CellFault> firstBadChar(const Cell& cell, RowKind kind, ListEncoding rules) {
    std::optional<CellFault> found;
    forEachChar(cell.text, [&](char32_t code, std::size_t index) {
        if (isCellChar(code, kind, rules)) {
            return true;
        }
        char byte = 0;
        const bool outside = rules == ListEncoding::Windows1251 && !heldBy1251(code, byte);
        found = CellFault{outside ? CellFaultKind::OutsideCodePage : CellFaultKind::BadChar, index + 1};
        return false;
    });
    return found;
}

std::optional<CellFault> commentFault(const Cell& cell, ListEncoding rules) {
    if (cell.text.empty() || cell.text.front() != kCommentMark) {
        return CellFault{CellFaultKind::NotAComment, 0};
    }
    return firstBadChar(cell, RowKind::Comment, rules);
}

std::optional<CellFault> entryFault(const ListRow& row, Column column, ListEncoding rules) {
    const Cell& cell = row.cell(column);
    const bool required = column == Column::Phrase || column == Column::Translation;
    if (cell.text.empty()) {
        if (required) {
            return CellFault{CellFaultKind::MissingWord, 0};
        }
        if (column == Column::Note1 && !row.cell(Column::Note2).text.empty()) {
            return CellFault{CellFaultKind::NoteGap, 0};
        }
        return std::nullopt;
    }
    if (column == Column::Phrase && cell.text.front() == kCommentMark) {
        return CellFault{CellFaultKind::CommentMark, 1};
    }
    return firstBadChar(cell, RowKind::Entry, rules);
}

} // namespace

ListRow entryRow(std::string phrase, std::string translation, std::string note1, std::string note2) {
    ListRow row;
    row.cell(Column::Phrase).text = std::move(phrase);
    row.cell(Column::Translation).text = std::move(translation);
    row.cell(Column::Note1).text = std::move(note1);
    row.cell(Column::Note2).text = std::move(note2);
    return row;
}

ListRow commentRow(std::string text) {
    ListRow row;
    row.kind = RowKind::Comment;
    row.cell(Column::Phrase).text = std::move(text);
    return row;
}

Cell cellFromUnicode(const QString& text) {
    return Cell{text.normalized(QString::NormalizationForm_C).toStdString()};
}

QString cellToUnicode(const Cell& cell) {
    return QString::fromStdString(cell.text);
}

bool isCellChar(char32_t code, RowKind kind, ListEncoding rules) {
    if (rules == ListEncoding::Utf8) {
        return kind == RowKind::Comment ? isCommentChar(code) : isUnicodeWordChar(code);
    }
    char byte = 0;
    if (!heldBy1251(code, byte)) {
        return false;
    }
    return kind == RowKind::Comment ? isCommentChar(static_cast<unsigned char>(byte)) : isWordByte(byte);
}

TypedText keepCellChars(const QString& typed, RowKind kind, ListEncoding rules) {
    TypedText result;
    for (const char32_t code : typed.toUcs4()) {
        if (isCellChar(code, kind, rules)) {
            result.kept.append(QString::fromUcs4(&code, 1));
        } else if (!result.refused) {
            char byte = 0;
            result.refused = code;
            result.refusedOutsideCodePage = rules == ListEncoding::Windows1251 && !encodeChar1251(code, byte);
        }
    }
    return result;
}

std::optional<CellFault> cellFault(const ListRow& row, Column column, ListEncoding rules) {
    if (row.kind == RowKind::Comment) {
        return column == Column::Phrase ? commentFault(row.cell(column), rules) : std::nullopt;
    }
    return entryFault(row, column, rules);
}

std::vector<std::size_t> markedChars(const ListRow& row, Column column, ListEncoding rules) {
    std::vector<std::size_t> marked;
    const bool phrase = row.kind == RowKind::Entry && column == Column::Phrase;
    forEachChar(row.cell(column).text, [&](char32_t code, std::size_t index) {
        const bool startsComment = phrase && index == 0 && code == static_cast<char32_t>(kCommentMark);
        if (startsComment || !isCellChar(code, row.kind, rules)) {
            marked.push_back(index);
        }
        return true;
    });
    return marked;
}

void ListDocument::tally(const ListRow& row, int delta) {
    if (row.kind != RowKind::Entry) {
        return;
    }
    m_entryCount += static_cast<std::size_t>(delta);
    const std::string& phrase = row.cell(Column::Phrase).text;
    if (delta > 0) {
        ++m_phraseCounts[phrase];
    } else if (const auto found = m_phraseCounts.find(phrase);
               found != m_phraseCounts.end() && --found->second == 0) {
        m_phraseCounts.erase(found);
    }
}

void ListDocument::appendRow(ListRow row) {
    tally(row, +1);
    m_rows.push_back(std::move(row));
}

void ListDocument::insertRows(std::size_t at, std::vector<ListRow> rows) {
    for (const ListRow& row : rows) {
        tally(row, +1);
    }
    m_rows.insert(m_rows.begin() + static_cast<std::ptrdiff_t>(at), std::make_move_iterator(rows.begin()),
                  std::make_move_iterator(rows.end()));
}

std::vector<ListRow> ListDocument::takeRows(std::size_t at, std::size_t number) {
    const auto first = m_rows.begin() + static_cast<std::ptrdiff_t>(at);
    const auto last = first + static_cast<std::ptrdiff_t>(number);
    std::vector<ListRow> taken(std::make_move_iterator(first), std::make_move_iterator(last));
    m_rows.erase(first, last);
    for (const ListRow& row : taken) {
        tally(row, -1);
    }
    return taken;
}

void ListDocument::setCell(std::size_t row, Column column, Cell cell) {
    ListRow& target = m_rows[row];
    const bool phrase = column == Column::Phrase;
    if (phrase) {
        tally(target, -1);
    }
    target.cell(column) = std::move(cell);
    if (phrase) {
        tally(target, +1);
    }
}

std::size_t ListDocument::phraseCount(std::string_view phrase) const {
    const auto found = m_phraseCounts.find(std::string(phrase));
    return found == m_phraseCounts.end() ? 0 : found->second;
}

bool ListDocument::isRepeatedPhrase(std::size_t row) const {
    const ListRow& target = m_rows[row];
    return target.kind == RowKind::Entry && phraseCount(target.cell(Column::Phrase).text) > 1;
}

std::vector<FaultPlace> ListDocument::faults(std::size_t limit, ListEncoding rules) const {
    std::vector<FaultPlace> found;
    for (std::size_t r = 0; r < m_rows.size() && found.size() < limit; ++r) {
        for (int c = 0; c < kColumnCount && found.size() < limit; ++c) {
            const auto column = static_cast<Column>(c);
            if (const std::optional<CellFault> fault = cellFault(m_rows[r], column, rules)) {
                found.push_back({r, column, *fault});
            }
        }
    }
    return found;
}

} // namespace kelo
