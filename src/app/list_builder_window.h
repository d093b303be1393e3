#pragma once

#include "dialogs.h"

#include <QDialog>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QUndoStack;

#include "builder/list_document.h"

#include <vector>

namespace kelo {
struct CharPlace;
struct OpenedList;
} // namespace kelo

namespace kelo::app {

class ListTableModel;

// The list builder: a word and its translation typed into the designed boxes become the last row of the
// table under them, and «Создать базу» writes the table as a list that the trainer opens. It also opens
// lists, Windows-1251 or UTF-8, for repair, and saves each in its own format unless told otherwise.
class ListBuilderWindow : public QDialog {
    Q_OBJECT
public:
    explicit ListBuilderWindow(Dialogs& dialogs, QWidget* parent = nullptr);
    ~ListBuilderWindow() override;

    // Commands, public so that tests and the main window can drive them.
    void addEntry();
    // «Создать базу»: asks for a file and writes the table to it; false when nothing was written.
    bool createList();
    // Asks for a file to open, after the unsaved-changes question.
    void openFromDialog();
    // Opens the file into the table; false when it could not be read.
    bool openFile(const QString& path);
    // «Импорт…»: asks for a collection after the unsaved-changes question, and opens it.
    void importFromDialog();
    // Opens a word list as openFile does and any other file through the import and its mapping dialog, as
    // its content tells; false when nothing was opened.
    bool openOrImport(const QString& path);
    // Reads the file through the import, lets the user map its columns and fills a new, unsaved table.
    bool importCollection(const QString& path);
    // «Экспорт…»: writes the table as CSV or kvtml; false when nothing was written.
    bool exportToDialog();
    void removeSelectedRows();
    // «Языки…»: lets the learner name the languages of the phrase and translation columns, which the list
    // keeps in its languages line; false when nothing changed.
    bool chooseLanguages();

    bool hasUnsavedChanges() const;
    const ListTableModel& model() const { return *m_model; }

public slots:
    // Escape closes the window the same way as its close button.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createDesignedControls(QWidget* designed);
    void createTable();
    void createActions();
    void createMenus();
    void connectSignals();
    void guardTyping(QLineEdit* edit);
    void keepAllowedChars(QLineEdit* edit, RowKind kind);
    void showNote(const QString& text);
    void markRepeatedPhrase();
    void updateAfterRowChanges();
    void reportFaultyLines(const OpenedList& opened);
    bool refuseFaultyTable();
    void refuseOutsideCodePage(const std::vector<CharPlace>& places);
    void selectRow(std::size_t row, int column);
    // The unsaved-changes question; true when the window may go on and drop its table.
    bool mayDiscardChanges();
    void startAfresh();
    // The title names the file the table came from or was saved to.
    void showFileInTitle(const QString& path);
    void showImported(const QString& path, ListDocument document, std::size_t refusedRows);

    Dialogs& m_dialogs;
    QUndoStack* m_undoStack = nullptr;
    ListTableModel* m_model = nullptr;
    QString m_filePath;
    // Where «Создать базу» suggests saving an imported table, which has no list file yet.
    QString m_suggestedPath;

    QLabel* m_phraseCaption = nullptr;
    QLabel* m_translationCaption = nullptr;
    QLabel* m_countCaption = nullptr;
    QLabel* m_wordCount = nullptr;
    QLineEdit* m_phrase = nullptr;
    QLineEdit* m_translation = nullptr;
    QPushButton* m_createButton = nullptr;
    QLabel* m_note = nullptr;
    QTableView* m_table = nullptr;

    QAction* m_saveAction = nullptr;
    QAction* m_openAction = nullptr;
    QAction* m_importAction = nullptr;
    QAction* m_exportAction = nullptr;
    QAction* m_languagesAction = nullptr;
    QAction* m_undoAction = nullptr;
    QAction* m_redoAction = nullptr;
    QAction* m_deleteAction = nullptr;
};

// The filter of the builder's open dialog, and the first of its save dialog: the format in use.
QString textFileFilter();
// The import dialog's filters: every supported file first, then each format.
QString importFileFilters();
// The export dialog's filters: CSV first, then kvtml.
QString exportFileFilters();
// The save dialog's filters: the format in use, then UTF-8 and Windows-1251 by name.
QString saveFileFilters();

} // namespace kelo::app
