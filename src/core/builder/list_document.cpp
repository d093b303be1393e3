#include "builder/list_document.h"

#include "format/word_chars.h"
#include "support/text_1251.h"

#include <QList>

#include <algorithm>
#include <iterator>

namespace kelo {
namespace {

// A stand-in byte is an unheld character only while `unheld` has a character for it: a Windows-1251 file
// may hold that byte itself.
bool isUnheldAt(const Cell& cell, std::size_t index) {
    if (cell.text[index] != kUnmappableByte) {
        return false;
    }
    const auto before = std::count(cell.text.begin(), cell.text.begin() + static_cast<std::ptrdiff_t>(index),
                                   kUnmappableByte);
    return static_cast<std::size_t>(before) < cell.unheld.size();
}

// A comment line is skipped whole, so only what would end or break the line is refused in it.
bool isCommentByte(char c) {
    const auto code = static_cast<unsigned char>(c);
    return code >= 32 || c == '\t';
}

CellFault charFault(const Cell& cell, std::size_t index) {
    return {isUnheldAt(cell, index) ? CellFaultKind::UnheldChar : CellFaultKind::BadChar, index + 1};
}

std::optional<CellFault> commentFault(const Cell& cell) {
    if (cell.text.empty() || cell.text.front() != kCommentMark) {
        return CellFault{CellFaultKind::NotAComment, 0};
    }
    for (std::size_t i = 0; i < cell.text.size(); ++i) {
        if (!isCommentByte(cell.text[i]) || isUnheldAt(cell, i)) {
            return charFault(cell, i);
        }
    }
    return std::nullopt;
}

std::optional<CellFault> entryFault(const ListRow& row, Column column) {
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
    if (const std::size_t bad = firstNonWordChar(cell.text); bad != std::string_view::npos) {
        return charFault(cell, bad);
    }
    return std::nullopt;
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
    Cell cell;
    cell.text.reserve(static_cast<std::size_t>(text.size()));
    for (const char32_t code : text.toUcs4()) {
        char byte = kUnmappableByte;
        if (!encodeChar1251(code, byte)) {
            cell.unheld.push_back(code);
        }
        cell.text.push_back(byte);
    }
    return cell;
}

QString cellToUnicode(const Cell& cell) {
    if (cell.unheld.empty()) {
        return toUnicode(cell.text);
    }
    QString result;
    std::size_t nextUnheld = 0;
    for (const char c : cell.text) {
        if (c == kUnmappableByte && nextUnheld < cell.unheld.size()) {
            const char32_t code = cell.unheld[nextUnheld++];
            result.append(QString::fromUcs4(&code, 1));
        } else {
            result.append(toUnicode(std::string_view(&c, 1)));
        }
    }
    return result;
}

TypedText keepCellChars(const QString& typed, RowKind kind) {
    TypedText result;
    for (const char32_t code : typed.toUcs4()) {
        char byte = 0;
        const bool held = encodeChar1251(code, byte);
        const bool allowed = held && (kind == RowKind::Comment ? isCommentByte(byte) : isWordByte(byte));
        if (allowed) {
            result.kept.append(QString::fromUcs4(&code, 1));
        } else if (!result.refused) {
            result.refused = code;
            result.refusedUnheld = !held;
        }
    }
    return result;
}

std::optional<CellFault> cellFault(const ListRow& row, Column column) {
    if (row.kind == RowKind::Comment) {
        return column == Column::Phrase ? commentFault(row.cell(column)) : std::nullopt;
    }
    return entryFault(row, column);
}

std::vector<std::size_t> markedChars(const ListRow& row, Column column) {
    const Cell& cell = row.cell(column);
    std::vector<std::size_t> marked;
    for (std::size_t i = 0; i < cell.text.size(); ++i) {
        const bool bad = row.kind == RowKind::Comment
                             ? !isCommentByte(cell.text[i]) || isUnheldAt(cell, i)
                             : !isWordByte(cell.text[i]) ||
                                   (i == 0 && column == Column::Phrase && cell.text[i] == kCommentMark);
        if (bad) {
            marked.push_back(i);
        }
    }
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

std::vector<FaultPlace> ListDocument::faults(std::size_t limit) const {
    std::vector<FaultPlace> found;
    for (std::size_t r = 0; r < m_rows.size() && found.size() < limit; ++r) {
        for (int c = 0; c < kColumnCount && found.size() < limit; ++c) {
            const auto column = static_cast<Column>(c);
            if (const std::optional<CellFault> fault = cellFault(m_rows[r], column)) {
                found.push_back({r, column, *fault});
            }
        }
    }
    return found;
}

} // namespace kelo
