/*
 * Shows a ListDocument to Qt's views and turns edits of its rows and cells into undoable commands.
 * setData, appendEntry, setLanguageLine and removeRowsAt push a command; the push runs its redo(),
 * which comes back through applyInsert, applyTake or applyCell, where the document changes and the
 * views are told. Undo takes the same way back. Commands remember rows by number, so rows must not
 * be added or removed behind the stack's back; resetDocument, which replaces the whole document,
 * clears the stack for that reason.
 */
#include "list_table_model.h"

#include "builder/language_line.h"
#include "text/utf8.h"

#include <QColor>
#include <QFont>
#include <QUndoCommand>
#include <QUndoStack>

#include <algorithm>

namespace kelo::app {
namespace {

const QColor kFaultColour(255, 214, 214);
const QColor kRepeatedColour(255, 240, 176);
const QColor kCommentColour(236, 236, 236);
const QColor kCommentText(96, 96, 96);

QString quoted(char32_t code) {
    return ListTableModel::tr("«%1»").arg(QString::fromUcs4(&code, 1));
}

// The UTF-16 index of each marked character: characters from beyond the basic plane take two units.
QList<int> utf16Marks(const ListRow& row, Column column, ListEncoding rules) {
    const std::vector<std::size_t> marked = markedChars(row, column, rules);
    if (marked.empty()) {
        return {};
    }
    const std::u32string text = codePoints(row.cell(column).text);
    QList<int> result;
    int unit = 0;
    // Text and marks are walked together, so the marks must be in ascending order. For the
    // characters a, U+1F600, b with marks 1 and 2 the result is 1 and 3, as the middle character
    // takes units 1 and 2.
    auto mark = marked.begin();
    for (std::size_t i = 0; i < text.size() && mark != marked.end(); ++i) {
        if (*mark == i) {
            result.append(unit);
            ++mark;
        }
        unit += text[i] > 0xFFFF ? 2 : 1;
    }
    return result;
}

// Keeps its own copy of the row, so redo can insert it any number of times. Undo may drop the row
// it takes out: the stack has already undone every later edit to it.
class InsertRowCommand : public QUndoCommand {
public:
    InsertRowCommand(ListTableModel& model, ListRow row, std::size_t at, const QString& text)
        : QUndoCommand(text), m_model(model), m_row(std::move(row)), m_at(at) {}
    void redo() override { m_model.applyInsert(m_at, {m_row}); }
    void undo() override { m_model.applyTake(m_at, 1); }

private:
    ListTableModel& m_model;
    ListRow m_row;
    std::size_t m_at;
};

// Removes runs of neighbouring rows, last run first, so that the earlier runs keep their places.
class RemoveRowsCommand : public QUndoCommand {
public:
    RemoveRowsCommand(ListTableModel& model, const QList<int>& sortedRows)
        : QUndoCommand(ListTableModel::tr("Удалить строки")), m_model(model) {
        // Needs ascending rows without duplicates, which removeRowsAt provides. Rows 2, 3, 4, 7
        // become two runs: three rows at 2 and one row at 7.
        for (const int row : sortedRows) {
            if (!m_runs.empty() && m_runs.back().at + m_runs.back().count == static_cast<std::size_t>(row)) {
                ++m_runs.back().count;
            } else {
                m_runs.push_back({static_cast<std::size_t>(row), 1, {}});
            }
        }
    }
    void redo() override {
        for (auto run = m_runs.rbegin(); run != m_runs.rend(); ++run) {
            run->rows = m_model.applyTake(run->at, run->count);
        }
    }
    void undo() override {
        // Goes first run first, the reverse of redo. With runs at 2 and 7, the rows at 2 must be
        // back before 7 is again the right place for the second run.
        for (Run& run : m_runs) {
            m_model.applyInsert(run.at, std::move(run.rows));
            // A moved-from vector has unspecified contents; clearing it makes it surely empty
            // until the next redo fills it.
            run.rows.clear();
        }
    }

private:
    struct Run {
        std::size_t at;
        std::size_t count;
        // Holds the removed rows while they are out of the document; empty while they are in it.
        std::vector<ListRow> rows;
    };
    ListTableModel& m_model;
    std::vector<Run> m_runs;
};

// Reads the old cell from the document when constructed, so it must be created before the change
// is made and pushed before anything else touches that cell.
class EditCellCommand : public QUndoCommand {
public:
    EditCellCommand(ListTableModel& model, std::size_t row, Column column, Cell after)
        : QUndoCommand(ListTableModel::tr("Изменить ячейку")), m_model(model), m_row(row), m_column(column),
          m_before(model.document().row(row).cell(column)), m_after(std::move(after)) {}
    void redo() override { m_model.applyCell(m_row, m_column, m_after); }
    void undo() override { m_model.applyCell(m_row, m_column, m_before); }

private:
    ListTableModel& m_model;
    std::size_t m_row;
    Column m_column;
    Cell m_before;
    Cell m_after;
};

} // namespace

ListTableModel::ListTableModel(QUndoStack& undoStack, QObject* parent)
    : QAbstractTableModel(parent), m_undoStack(undoStack) {}

void ListTableModel::resetDocument(ListDocument document) {
    beginResetModel();
    m_document = std::move(document);
    endResetModel();
    // The commands hold row numbers and cells of the replaced document, and undoing one now would
    // alter unrelated rows. The stack is cleared before rowsChanged, so listeners find the new
    // document with an empty history.
    m_undoStack.clear();
    emit rowsChanged();
}

// Changes the document directly, without a command, so undo doesn't bring the former encoding
// back.
void ListTableModel::setEncoding(ListEncoding encoding) {
    if (m_document.encoding() == encoding) {
        return;
    }
    m_document.setEncoding(encoding);
    // The new rules may mark other characters.
    if (m_document.rowCount() > 0) {
        emit dataChanged(index(0, 0), index(rowCount() - 1, kTableColumns - 1));
    }
}

int ListTableModel::rowCount(const QModelIndex& parent) const {
    // The table is flat: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : static_cast<int>(m_document.rowCount());
}

int ListTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kTableColumns;
}

QVariant ListTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    const auto rowIndex = static_cast<std::size_t>(index.row());
    const ListRow& row = m_document.row(rowIndex);
    // The cast relies on the Column values following the order of the table's columns from 0.
    const auto column = static_cast<Column>(index.column());
    const bool comment = row.kind == RowKind::Comment;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return cellToUnicode(row.cell(column));
    case Qt::ToolTipRole:
        // A fault outranks a repeated phrase, and that outranks the comment hint. BackgroundRole
        // tests in the same order, so the colour and the tooltip tell of the same thing; change
        // them together.
        if (const std::optional<CellFault> fault = cellFault(row, column, m_document.charRules())) {
            return describeFault(*fault);
        }
        if (column == Column::Phrase && m_document.isRepeatedPhrase(rowIndex)) {
            return tr("Такое слово уже есть в таблице");
        }
        return comment ? tr("Комментарий: трейнер пропускает эту строку") : QVariant();
    case Qt::BackgroundRole:
        if (cellFault(row, column, m_document.charRules())) {
            return kFaultColour;
        }
        if (column == Column::Phrase && m_document.isRepeatedPhrase(rowIndex)) {
            return kRepeatedColour;
        }
        return comment ? QVariant(kCommentColour) : QVariant();
    case Qt::ForegroundRole:
        return comment ? QVariant(kCommentText) : QVariant();
    case Qt::FontRole:
        if (comment) {
            QFont font;
            font.setItalic(true);
            return font;
        }
        return {};
    // Positions count UTF-16 units, as QString indexes do, and not whole characters.
    case kMarkedCharsRole:
        return QVariant::fromValue(utf16Marks(row, column, m_document.charRules()));
    default:
        return {};
    }
}

QVariant ListTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < kTableColumns) {
        return columnCaption(static_cast<Column>(section));
    }
    // Other requests go to the base class, which numbers the rows from 1.
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags ListTableModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (!index.isValid()) {
        return flags;
    }
    const ListRow& row = m_document.row(static_cast<std::size_t>(index.row()));
    // An entry can be edited in each column, a comment only in the first. setData checks these
    // flags too, so the rule also holds for calls that don't come from a view.
    if (row.kind == RowKind::Entry || index.column() == 0) {
        flags |= Qt::ItemIsEditable;
    }
    return flags;
}

bool ListTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) {
        return false;
    }
    const auto rowIndex = static_cast<std::size_t>(index.row());
    const auto column = static_cast<Column>(index.column());
    const ListRow& row = m_document.row(rowIndex);
    const QString typed = value.toString();
    // Compared before filtering, so that opening a cell and leaving it as it was neither strips
    // characters already there nor adds an undo step.
    if (typed == cellToUnicode(row.cell(column))) {
        return true;
    }
    const TypedText checked = keepCellChars(typed, row.kind, m_document.charRules());
    // A refused character doesn't cancel the edit: the user is told, and the characters kept go on
    // to the cell.
    if (checked.refused) {
        emit refused(refusalNote(*checked.refused, checked.refusedOutsideCodePage));
    }
    Cell after = cellFromUnicode(checked.kept);
    // Filtering can lead back to the old text. If a tab is typed after "cat" and refused, "cat" is
    // left, and no empty undo step is pushed.
    if (after == row.cell(column)) {
        return true;
    }
    m_undoStack.push(new EditCellCommand(*this, rowIndex, column, std::move(after)));
    return true;
}

void ListTableModel::appendEntry(ListRow row) {
    m_undoStack.push(
        new InsertRowCommand(*this, std::move(row), m_document.rowCount(), tr("Добавить слово")));
}

// Makes one undo step at most. Without a languages line, a given line is inserted as row 0 and
// nullopt does nothing; with one, nullopt removes its row, a different text replaces it and the
// same text changes nothing.
void ListTableModel::setLanguageLine(const std::optional<std::string>& line) {
    const std::optional<std::size_t> row = languageLineRow(m_document);
    if (!row) {
        if (line) {
            m_undoStack.push(new InsertRowCommand(*this, commentRow(*line), 0, tr("Задать языки")));
        }
    } else if (!line) {
        removeRowsAt({static_cast<int>(*row)});
    } else if (m_document.row(*row).cell(Column::Phrase).text != *line) {
        m_undoStack.push(new EditCellCommand(*this, *row, Column::Phrase, Cell{*line}));
    }
}

void ListTableModel::removeRowsAt(QList<int> rows) {
    if (rows.isEmpty()) {
        return;
    }
    // Sorted and stripped of duplicates for RemoveRowsCommand, so callers may pass rows in any
    // order: 5, 2, 5, 3 becomes 2, 3, 5.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    m_undoStack.push(new RemoveRowsCommand(*this, rows));
}

void ListTableModel::applyInsert(std::size_t at, std::vector<ListRow> rows) {
    const int first = static_cast<int>(at);
    // Qt wants this call before the document changes, with an inclusive last row: two rows at 4
    // give 4 and 5. The rows must not be empty, or the last would come before the first.
    beginInsertRows({}, first, first + static_cast<int>(rows.size()) - 1);
    m_document.insertRows(at, std::move(rows));
    endInsertRows();
    phrasesChanged();
    emit rowsChanged();
}

// Needs a count of at least 1, as the last row is inclusive here too. The rows go to the caller:
// RemoveRowsCommand keeps them for undo, InsertRowCommand drops them.
std::vector<ListRow> ListTableModel::applyTake(std::size_t at, std::size_t count) {
    const int first = static_cast<int>(at);
    beginRemoveRows({}, first, first + static_cast<int>(count) - 1);
    std::vector<ListRow> taken = m_document.takeRows(at, count);
    endRemoveRows();
    // Comes after endRemoveRows, when the views and the document agree on the row count again.
    phrasesChanged();
    emit rowsChanged();
    return taken;
}

void ListTableModel::applyCell(std::size_t row, Column column, Cell cell) {
    m_document.setCell(row, column, std::move(cell));
    const int r = static_cast<int>(row);
    // A note's emptiness decides whether its neighbour is faulty, so the whole row is told.
    emit dataChanged(index(r, 0), index(r, kTableColumns - 1));
    if (column == Column::Phrase) {
        phrasesChanged();
    }
    // An edited comment is announced like a change of rows, though their number stays the same.
    // Edits that setLanguageLine makes to a comment row are thus heard by the same listeners as
    // its insertion and removal.
    if (m_document.row(row).kind == RowKind::Comment) {
        emit rowsChanged();
    }
}

// Whether a phrase is repeated can change in any row.
void ListTableModel::phrasesChanged() {
    // In an empty table the last row would be -1, which gives no valid index.
    if (m_document.rowCount() > 0) {
        emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::BackgroundRole, Qt::ToolTipRole});
    }
}

QString refusalNote(char32_t refused, bool outsideCodePage) {
    // Tested first, because a tab quoted in the general messages would show as a blank.
    if (refused == U'\t') {
        return ListTableModel::tr("Табуляция разделяет столбцы и не может быть в слове");
    }
    return outsideCodePage
               ? ListTableModel::tr("Символ %1 нельзя записать в кодировке Windows-1251").arg(quoted(refused))
               : ListTableModel::tr("Символ %1 не может быть в слове").arg(quoted(refused));
}

QString describeFault(const CellFault& fault) {
    const QString position = ListTableModel::tr(" (позиция %1)").arg(fault.position);
    auto character = [&] {
        const char32_t code = fault.character;
        // Control characters have nothing visible to quote, so their code is shown instead: a tab
        // reads «с кодом 9».
        return code < 32 ? ListTableModel::tr("с кодом %1").arg(static_cast<unsigned>(code)) : quoted(code);
    };
    // The position is added only for the two faults that name a character; the others concern the
    // cell as a whole.
    switch (fault.kind) {
    case CellFaultKind::MissingWord:
        return ListTableModel::tr("пусто, а здесь должно быть слово");
    case CellFaultKind::NoteGap:
        return ListTableModel::tr("пусто, а второе примечание заполнено");
    case CellFaultKind::CommentMark:
        return ListTableModel::tr("слово не может начинаться с «;»: строка стала бы комментарием");
    case CellFaultKind::OutsideCodePage:
        return ListTableModel::tr("символ %1 нельзя записать в кодировке Windows-1251").arg(character()) +
               position;
    case CellFaultKind::BadChar:
        return ListTableModel::tr("недопустимый символ %1").arg(character()) + position;
    case CellFaultKind::NotAComment:
        return ListTableModel::tr("комментарий должен начинаться с «;»");
    }
    return {};
}

} // namespace kelo::app
