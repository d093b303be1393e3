#pragma once

#include "builder/list_document.h"

#include <QAbstractTableModel>
#include <QList>

#include <optional>
#include <string>

class QUndoStack;

namespace kelo::app {

// The list builder's table over its document. Every change the user makes goes through the undo stack;
// the commands call the apply functions, which change the document and tell the views.
class ListTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The UTF-16 indexes of the characters of a cell that the list cannot hold there, as QList<int>.
    static constexpr int kMarkedCharsRole = Qt::UserRole + 1;

    ListTableModel(QUndoStack& undoStack, QObject* parent = nullptr);

    const ListDocument& document() const { return m_document; }
    // Replaces the whole table; the undo history starts afresh.
    void resetDocument(ListDocument document);
    // The table was saved in this encoding: its rules hold from now on. Not an edit, so not undone.
    void setEncoding(ListEncoding encoding);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // An edit from the view: refused characters are left out and told through `refused`.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // Undoable changes.
    void appendEntry(ListRow row);
    void removeRowsAt(QList<int> rows);
    // Writes the list's languages line: a new one on top, the text of the one it has, or, for none, no
    // line at all.
    void setLanguageLine(const std::optional<std::string>& line);

    // Used by the undo commands.
    void applyInsert(std::size_t at, std::vector<ListRow> rows);
    std::vector<ListRow> applyTake(std::size_t at, std::size_t count);
    void applyCell(std::size_t row, Column column, Cell cell);

signals:
    // A character was left out of an edit; the text says which and why.
    void refused(const QString& note);
    // Rows were added or removed, or a comment row changed: the view's spans and the count follow.
    void rowsChanged();

private:
    void phrasesChanged();

    QUndoStack& m_undoStack;
    ListDocument m_document;
};

// The note for a character that a cell refused.
QString refusalNote(char32_t refused, bool outsideCodePage);
// How a fault of a cell reads to the user, e.g. «недопустимый символ «#» (позиция 2)».
QString describeFault(const CellFault& fault);
// The table's columns, as Qt counts them.
inline constexpr int kTableColumns = static_cast<int>(kColumnCount);

} // namespace kelo::app
