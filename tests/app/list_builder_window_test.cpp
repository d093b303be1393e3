/*
 * Tests the list builder window through key presses and direct calls, with scripted dialogs in
 * place of real ones. Each test makes its own Builder, which holds the dialogs, the window and a
 * temporary folder. A test first queues the file names, filters and answers it needs, then acts,
 * and then compares the cells, the note, the bytes on disk and the messages and questions
 * recorded. Keys go to whichever widget has the focus, so a wrong focus move makes the later steps
 * fail too. Table-driven tests take their rows from the method of the same name ending in _data.
 */
#include "scripted_dialogs.h"

#include "list_builder_window.h"
#include "list_table_model.h"
#include "text/text_1251.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using kelo::app::Dialogs;
using kelo::app::ListBuilderWindow;
using kelo::app::ListTableModel;

namespace {

// Uses the program's own converter to build expected bytes. Cyrillic takes one byte a letter here
// and two in UTF-8, so a comparison with readBytes also shows which encoding was written.
QByteArray cp1251(const QString& text) {
    return QByteArray::fromStdString(kelo::fromUnicode(text));
}

// The complete filter string that the save dialog must receive, three choices joined by `;;`. The
// first names no encoding; the two constants below repeat the others, for tests in which the user
// picks one.
const QString kSaveFilters = QStringLiteral(
    "Текстовые файлы (*.txt);;Текстовые файлы UTF-8 (*.txt);;Текстовые файлы Windows-1251 (*.txt)");
const QString kWindows1251Filter = QStringLiteral("Текстовые файлы Windows-1251 (*.txt)");
const QString kUtf8Filter = QStringLiteral("Текстовые файлы UTF-8 (*.txt)");

// A file that cannot be opened gives `<missing>` rather than empty bytes, so a comparison tells it
// from a file that exists but is empty.
QByteArray readBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Opens without text mode, so line ends and a byte order mark reach the disk exactly as given.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// One list builder on its own, with scripted dialogs and a folder for its files.
class Builder {
public:
    // Waits for activation because QApplication::focusWidget(), on which the key helpers rely, and
    // the shortcuts need an active window.
    Builder() : window(dialogs) {
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }

    // Must stay declared before the window: members are built in this order and the window's
    // constructor takes the dialogs. Destruction runs in reverse, so the dialogs also outlive the
    // window.
    ScriptedDialogs dialogs;
    ListBuilderWindow window;
    QTemporaryDir folder;

    // Looks a control up by object name and type. If either does not match, qFatal ends the whole
    // run and prints the name, which is why callers use the pointer without checking it.
    template <typename T = QWidget> T* control(const char* name) {
        T* found = window.findChild<T*>(QLatin1String(name));
        if (found == nullptr) {
            qFatal("no control named %s", name);
        }
        return found;
    }
    QLineEdit* phrase() { return control<QLineEdit>("phrase"); }
    QLineEdit* translation() { return control<QLineEdit>("translation"); }
    QTableView* table() { return control<QTableView>("table"); }
    QString note() { return control<QLabel>("note")->text(); }
    QString noteName() { return control<QLabel>("note")->accessibleName(); }
    QString count() { return control<QLabel>("wordCount")->text(); }
    QString path(const char* name) const { return folder.filePath(QLatin1String(name)); }

    // Keys go where the focus is, as from a keyboard.
    QWidget* focus() { return QApplication::focusWidget(); }
    void type(const QString& text) { typeText(focus(), text); }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(focus(), key, modifiers);
    }
    // Expects the focus in the word box. `next` has to move it to the translation box, and the
    // final Return adds the entry and brings the focus back, so calls can follow one another.
    // After a refused entry the focus is in the box that needs repair instead.
    void addByKeyboard(const QString& word, const QString& meaning, Qt::Key next = Qt::Key_Return) {
        type(word);
        press(next);
        type(meaning);
        press(Qt::Key_Return);
    }

    int rows() { return window.model().rowCount(); }
    // Reads the model, not the painted table. Both numbers count from 0; the columns are word,
    // translation, first note and second note, and a comment line has its text in column 0.
    QString cell(int row, int column) {
        return window.model().data(window.model().index(row, column), Qt::DisplayRole).toString();
    }
    QStringList column(int column) {
        QStringList texts;
        for (int r = 0; r < rows(); ++r) {
            texts << cell(r, column);
        }
        return texts;
    }
    QVariant role(int row, int column, int role) {
        return window.model().data(window.model().index(row, column), role);
    }
    // Edits a cell in place: F2 opens the editor, the text replaces the old one, Return commits.
    void editCell(int row, int column, const QString& text) {
        // The current index has to be set before F2, because the view edits its current cell.
        table()->setFocus();
        table()->setCurrentIndex(window.model().index(row, column));
        QTest::keyClick(table(), Qt::Key_F2);
        // The view creates the editor and gives it the focus, so it is picked up from there. The
        // cast gives null if no line editor opened.
        auto* editor = qobject_cast<QLineEdit*>(focus());
        QVERIFY(editor != nullptr);
        editor->selectAll();
        // Clearing is a step of its own, so an empty `text` leaves the cell empty; editingInPlace
        // blanks cells this way.
        QTest::keyClick(editor, Qt::Key_Backspace);
        typeText(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        // The view commits the edit from its event queue.
        QCoreApplication::processEvents();
    }
};

} // namespace

// Qt Test runs the private slots in the order declared and repeats a test for each row of its
// _data method. The class has no fields, so no window or table passes from one test to the next.
class ListBuilderWindowTest : public QObject {
    Q_OBJECT

private slots:
    void asDesigned_data();
    void asDesigned();
    void keyboardRoadAddsAndSaves();
    void guardRailsAsYouType_data();
    void guardRailsAsYouType();
    void entryIsRefused_data();
    void entryIsRefused();
    void repeatedPhraseIsAllowedButMarked();
    void editingInPlace();
    void undoAndRedoEveryChange();
    void boxKeepsItsOwnUndoWhileTyping();
    void deleteRemovesSelectedRows();
    void openKeepsCommentsAndReportsFaultyLines();
    void openFromDialogUsesTheTextFilter();
    void utf8ListOpensAsItIsAndStaysUtf8();
    void greekTableIsSavedAsUtf8WithoutABox();
    void windows1251ChosenForGreekNamesThePlacesAndWritesNothing();
    void chosenEncodingIsKeptForTheNextSave();
    void failedSaveSaysWhyAndKeepsTheTable();
    void saveAddsTheTxtEnding();
    void unsavedChangesQuestion_data();
    void unsavedChangesQuestion();
    void noQuestionWithoutChanges();
    void languagesDialog_data();
    void languagesDialog();
};

// Positions count from the corner of the designed area, not of the window. An empty placeholder is
// not compared, but an empty text is, so the two boxes must also start out empty.
void ListBuilderWindowTest::asDesigned_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QRect>("geometry"); // an empty size: the control sizes itself to its text
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("placeholder");
    QTest::newRow("word caption") << QByteArray("phraseCaption") << QRect(8, 11, 0, 0)
                                  << QStringLiteral("Слово") << QString();
    QTest::newRow("translation caption")
        << QByteArray("translationCaption") << QRect(8, 43, 0, 0) << QStringLiteral("Перевод") << QString();
    QTest::newRow("count caption") << QByteArray("countCaption") << QRect(8, 72, 0, 0)
                                   << QStringLiteral("Слов в таблице") << QString();
    QTest::newRow("word box") << QByteArray("phrase") << QRect(58, 8, 188, 21) << QString()
                              << QStringLiteral("Введите слово");
    QTest::newRow("translation box") << QByteArray("translation") << QRect(58, 40, 188, 21) << QString()
                                     << QStringLiteral("Введите перевод");
    QTest::newRow("create button") << QByteArray("createButton") << QRect(152, 88, 94, 25)
                                   << QStringLiteral("Создать базу") << QString();
}

void ListBuilderWindowTest::asDesigned() {
    QFETCH(QByteArray, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    QFETCH(QString, placeholder);
    Builder builder;
    QCOMPARE(builder.window.windowTitle(), QStringLiteral("Создатель баз для Ovi"));
    QCOMPARE(builder.window.font().pixelSize(), 11);
    auto* control = builder.control(name.constData());
    // The designed area keeps its coordinates under the menu bar.
    QWidget* designed = builder.control("designedArea");
    // QRect::bottom() is the last row inside the rectangle, hence the added one: a bar 22 pixels
    // high at y 0 has its bottom at 21, and the area below it starts at 22.
    QCOMPARE(designed->mapTo(&builder.window, QPoint(0, 0)),
             QPoint(0, builder.control("menuBar")->geometry().bottom() + 1));
    QCOMPARE(control->mapTo(designed, QPoint(0, 0)), geometry.topLeft());
    if (!geometry.isEmpty()) {
        QCOMPARE(control->size(), geometry.size());
    }
    // Read as a property because the rows mix labels, line edits and a button, which have no
    // common base class with a text() method.
    QCOMPARE(control->property("text").toString(), text);
    if (!placeholder.isEmpty()) {
        QCOMPARE(control->property("placeholderText").toString(), placeholder);
    }
    // The table grows under the designed controls.
    QVERIFY(builder.table()->mapTo(&builder.window, QPoint(0, 0)).y() >=
            designed->mapTo(&builder.window, QPoint(0, 0)).y() + 123);
    QCOMPARE(builder.count(), QStringLiteral("0"));
}

// The first entry is typed step by step to check the focus after each Return. The second goes
// through addByKeyboard and leaves the word box by Tab, which has to work as well as Return.
void ListBuilderWindowTest::keyboardRoadAddsAndSaves() {
    Builder builder;
    QCOMPARE(builder.focus(), builder.phrase());
    builder.type(QStringLiteral("cat"));
    builder.press(Qt::Key_Return);
    QCOMPARE(builder.focus(), builder.translation());
    builder.type(QStringLiteral("кошка"));
    builder.press(Qt::Key_Return);
    QCOMPARE(builder.rows(), 1);
    QCOMPARE(builder.cell(0, 0), QStringLiteral("cat"));
    QCOMPARE(builder.cell(0, 1), QStringLiteral("кошка"));
    QVERIFY(builder.phrase()->text().isEmpty());
    QVERIFY(builder.translation()->text().isEmpty());
    QCOMPARE(builder.focus(), builder.phrase());
    QCOMPARE(builder.count(), QStringLiteral("1"));

    builder.addByKeyboard(QStringLiteral("Big dog"), QStringLiteral("большая собака"), Qt::Key_Tab);
    QCOMPARE(builder.column(0), (QStringList{"cat", "Big dog"}));
    QCOMPARE(builder.count(), QStringLiteral("2"));
    QVERIFY(builder.window.hasUnsavedChanges());

    const QString file = builder.path("animals.txt");
    builder.dialogs.nextSaveNames << file;
    builder.press(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(builder.dialogs.saveFilters, QStringList{kSaveFilters});
    // Every character here fits the code page and no filter was queued, so a new table is written
    // in Windows-1251. Each line ends in CR LF, and the empty notes leave no tabs behind.
    QCOMPARE(readBytes(file), cp1251(QStringLiteral("cat\tкошка\r\nBig dog\tбольшая собака\r\n")));
    QVERIFY(!builder.window.hasUnsavedChanges());
    QVERIFY(builder.dialogs.errors.isEmpty());
    QVERIFY(builder.dialogs.messages.isEmpty());
}

// The rails follow the format in use: a new table and a UTF-8 list take Unicode's word characters, a
// Windows-1251 list only the code page's. The note is read out by screen readers under its own text.
void ListBuilderWindowTest::guardRailsAsYouType_data() {
    QTest::addColumn<QByteArray>("list"); // opened first; none for a new table
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QString>("note");
    // Both lists contain Cyrillic because plain ASCII has the same bytes in either encoding. `кот`
    // takes three bytes in the first list and six in the second, and that is all the window has to
    // tell the formats apart.
    const QByteArray codePageList = cp1251(QStringLiteral("кот\tcat\r\n"));
    const QByteArray utf8List = QStringLiteral("кот\tcat\r\n").toUtf8();
    QTest::newRow("word characters pass")
        << QByteArray() << QStringLiteral("Ёжик, ёж!") << QStringLiteral("Ёжик, ёж!") << QString();
    QTest::newRow("no word character is refused")
        << QByteArray() << QStringLiteral("a#b") << QStringLiteral("ab")
        << QStringLiteral("Символ «#» не может быть в слове");
    QTest::newRow("a new table takes Greek and dashes")
        << QByteArray() << QStringLiteral("λόγος — слово") << QStringLiteral("λόγος — слово") << QString();
    QTest::newRow("a UTF-8 list takes accents")
        << utf8List << QStringLiteral("café") << QStringLiteral("café") << QString();
    // This row and the next differ in their reason. `é` does not exist in Windows-1251 at all,
    // whereas the dash does exist there but is not accepted as part of a word, so the notes have
    // different wording.
    QTest::newRow("a Windows-1251 list refuses what the code page lacks")
        << codePageList << QStringLiteral("café") << QStringLiteral("caf")
        << QStringLiteral("Символ «é» нельзя записать в кодировке Windows-1251");
    QTest::newRow("a Windows-1251 list refuses its code page's dashes")
        << codePageList << QStringLiteral("a—b") << QStringLiteral("ab")
        << QStringLiteral("Символ «—» не может быть в слове");
}

void ListBuilderWindowTest::guardRailsAsYouType() {
    QFETCH(QByteArray, list);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QFETCH(QString, note);
    Builder builder;
    if (!list.isEmpty()) {
        writeBytes(builder.path("list.txt"), list);
        QVERIFY(builder.window.openFile(builder.path("list.txt")));
    }
    // Opening a list may have moved the focus, and type() writes wherever the focus is.
    builder.phrase()->setFocus();
    builder.type(typed);
    QCOMPARE(builder.phrase()->text(), kept);
    QCOMPARE(builder.note(), note);
    QCOMPARE(builder.noteName(), note);
    // A paste goes through the same rails.
    QApplication::clipboard()->setText(typed);
    builder.translation()->setFocus();
    builder.press(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(builder.translation()->text(), kept);
    // So does an edit in the table.
    if (!list.isEmpty()) {
        // A new table has no row to edit, so this part needs an opened list. Column 2 is the first
        // note of its `кот` line, which is empty until now.
        builder.editCell(0, 2, typed);
        QCOMPARE(builder.cell(0, 2), kept);
        QCOMPARE(builder.noteName(), note);
    }
}

// The `focus` column holds the object name of the box where the cursor must end up, which is the
// one the user has to put right.
void ListBuilderWindowTest::entryIsRefused_data() {
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("meaning");
    QTest::addColumn<QString>("note");
    QTest::addColumn<QByteArray>("focus");
    QTest::newRow("no translation") << QStringLiteral("cat") << QString()
                                    << QStringLiteral("Без перевода слово не добавить")
                                    << QByteArray("translation");
    // Return in the empty word box still moves on to the translation, and the refusal comes with
    // the second Return. If the focus stayed, `кошка` would land in the word box, which the test
    // expects to find empty.
    QTest::newRow("no word") << QString() << QStringLiteral("кошка")
                             << QStringLiteral("Сначала введите слово") << QByteArray("phrase");
    // The semicolon may be typed and is refused only when the entry is added. Written to the file,
    // the line would start with `;` and be read back as a comment, not as a word.
    QTest::newRow("word that would be a comment")
        << QStringLiteral(";cat") << QStringLiteral("кошка")
        << QStringLiteral("Слово: слово не может начинаться с «;»: строка стала бы комментарием")
        << QByteArray("phrase");
}

void ListBuilderWindowTest::entryIsRefused() {
    QFETCH(QString, word);
    QFETCH(QString, meaning);
    QFETCH(QString, note);
    QFETCH(QByteArray, focus);
    Builder builder;
    builder.addByKeyboard(word, meaning);
    QCOMPARE(builder.rows(), 0);
    QCOMPARE(builder.note(), note);
    QCOMPARE(builder.focus()->objectName().toLatin1(), focus);
    // A refusal keeps the typed word in its box, so it can be corrected rather than typed again.
    QCOMPARE(builder.phrase()->text(), word);
    QCOMPARE(builder.count(), QStringLiteral("0"));
}

void ListBuilderWindowTest::repeatedPhraseIsAllowedButMarked() {
    Builder builder;
    builder.addByKeyboard(QStringLiteral("cat"), QStringLiteral("кошка"));
    builder.addByKeyboard(QStringLiteral("dog"), QStringLiteral("собака"));
    builder.type(QStringLiteral("cat"));
    // The warning appears while the word is still being typed, before anything is added. It does
    // not block: the Return below moves on as usual.
    QCOMPARE(builder.note(), QStringLiteral("Такое слово уже есть в таблице"));
    QVERIFY(builder.phrase()->property("repeated").toBool());
    builder.press(Qt::Key_Return);
    builder.type(QStringLiteral("кот"));
    builder.press(Qt::Key_Return);
    QCOMPARE(builder.rows(), 3);
    QCOMPARE(builder.note(), QStringLiteral("Добавлено; такое слово уже было в таблице"));
    const QString mark = QStringLiteral("Такое слово уже есть в таблице");
    // Both rows that hold `cat` are marked, the older row 0 as well as the new row 2. `dog`
    // between them has no tooltip, and a null variant means that there is no mark.
    QCOMPARE(builder.role(0, 0, Qt::ToolTipRole).toString(), mark);
    QCOMPARE(builder.role(2, 0, Qt::ToolTipRole).toString(), mark);
    QVERIFY(builder.role(1, 0, Qt::ToolTipRole).isNull());
    // Adding the entry emptied the box, so the box loses its warning although the table still
    // holds the repetition.
    QVERIFY(!builder.phrase()->property("repeated").toBool());
    // The mark goes with the repetition.
    builder.editCell(2, 0, QStringLiteral("tomcat"));
    // Row 2 was edited but row 0 is checked: changing one cell has to refresh the marks of other
    // rows that held the same word.
    QVERIFY(builder.role(0, 0, Qt::ToolTipRole).isNull());
}

void ListBuilderWindowTest::editingInPlace() {
    Builder builder;
    builder.addByKeyboard(QStringLiteral("cat"), QStringLiteral("кошка"));
    builder.editCell(0, 1, QStringLiteral("кот"));
    QCOMPARE(builder.cell(0, 1), QStringLiteral("кот"));
    builder.editCell(0, 2, QStringLiteral("разг#"));
    QCOMPARE(builder.cell(0, 2), QStringLiteral("разг"));
    QCOMPARE(builder.note(), QStringLiteral("Символ «#» не может быть в слове"));
    builder.editCell(0, 3, QStringLiteral("м."));
    QCOMPARE(builder.cell(0, 3), QStringLiteral("м."));
    // An empty first note before a second one is marked at once.
    builder.editCell(0, 2, QString());
    // Column 3 was filled with `м.` before column 2 is blanked, and it is this gap that brings the
    // mark. The same blank cell without a second note behind it would not fit the message.
    QCOMPARE(builder.role(0, 2, Qt::ToolTipRole).toString(),
             QStringLiteral("пусто, а второе примечание заполнено"));
    builder.editCell(0, 0, QString());
    QCOMPARE(builder.role(0, 0, Qt::ToolTipRole).toString(),
             QStringLiteral("пусто, а здесь должно быть слово"));
    // An entry whose word was blanked is marked but still counted, so the count does not drop to
    // 0.
    QCOMPARE(builder.count(), QStringLiteral("1"));
}

void ListBuilderWindowTest::undoAndRedoEveryChange() {
    Builder builder;
    builder.addByKeyboard(QStringLiteral("a"), QStringLiteral("б"));
    builder.addByKeyboard(QStringLiteral("c"), QStringLiteral("д"));
    builder.editCell(0, 1, QStringLiteral("бб"));
    builder.table()->selectRow(1);
    QTest::keyClick(builder.table(), Qt::Key_Delete);
    QCOMPARE(builder.column(0), QStringList{"a"});

    struct State {
        QStringList words;
        QString firstMeaning;
    };
    // Four changes were made: two entries added, one cell edited, one row deleted. Each state is
    // what one more undo must leave, the latest change going first: `c` returns, `бб` becomes `б`
    // again, `c` goes, and the table is empty.
    const QList<State> back = {{{"a", "c"}, "бб"}, {{"a", "c"}, "б"}, {{"a"}, "б"}, {{}, {}}};
    // The word box is empty after the last entry, so Ctrl+Z pressed in it reaches the table's
    // changes. With typed text in the box it would act on that text, as
    // boxKeepsItsOwnUndoWhileTyping shows.
    builder.phrase()->setFocus();
    for (const State& state : back) {
        builder.press(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(builder.column(0), state.words);
        // The last state has no rows, so there is no translation to compare.
        if (!state.words.isEmpty()) {
            QCOMPARE(builder.cell(0, 1), state.firstMeaning);
        }
        QCOMPARE(builder.count(), QString::number(state.words.size()));
    }
    // Undoing back to the start makes the table count as unchanged again, although four changes
    // can still be redone.
    QVERIFY(!builder.window.hasUnsavedChanges());
    // Four redos repeat all four changes, the deletion included, which leaves the single row `a`
    // with `бб`.
    for (int i = 0; i < 4; ++i) {
        builder.press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    }
    QCOMPARE(builder.column(0), QStringList{"a"});
    QCOMPARE(builder.cell(0, 1), QStringLiteral("бб"));
    QCOMPARE(builder.count(), QStringLiteral("1"));
}

void ListBuilderWindowTest::boxKeepsItsOwnUndoWhileTyping() {
    Builder builder;
    builder.addByKeyboard(QStringLiteral("a"), QStringLiteral("б"));
    builder.type(QStringLiteral("xyz"));
    builder.press(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(builder.rows(), 1);
    // How many letters one undo takes back is left to QLineEdit, so the test asks only that fewer
    // than the three of `xyz` remain. The row count above shows that the table was not touched.
    QVERIFY(builder.phrase()->text().size() < 3);
}

void ListBuilderWindowTest::deleteRemovesSelectedRows() {
    Builder builder;
    for (const char* word : {"w0", "w1", "w2", "w3"}) {
        builder.addByKeyboard(QLatin1String(word), QStringLiteral("с"));
    }
    QTableView* table = builder.table();
    table->setFocus();
    table->selectRow(0);
    // selectRow() replaces the selection, so the second row is added through the selection model,
    // and the Rows flag widens the one index to its row. Rows 0 and 2 are not adjacent, which
    // tests the order of removal: taking row 0 first moves `w2` to row 1, and removing row 2 after
    // that would delete `w3`.
    table->selectionModel()->select(builder.window.model().index(2, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QTest::keyClick(table, Qt::Key_Delete);
    QCOMPARE(builder.column(0), (QStringList{"w1", "w3"}));
    QCOMPARE(builder.count(), QStringLiteral("2"));
    // Delete in a box deletes characters, not rows.
    builder.phrase()->setFocus();
    builder.type(QStringLiteral("ab"));
    // Home puts the cursor before `ab`, so that Delete has a character to its right to remove.
    builder.press(Qt::Key_Home);
    builder.press(Qt::Key_Delete);
    QCOMPARE(builder.phrase()->text(), QStringLiteral("b"));
    QCOMPARE(builder.rows(), 2);
    table->selectionModel()->clearSelection();
    // Without a selection the command must leave the rows alone and add no undo step. Otherwise
    // the single Ctrl+Z below would undo nothing visible instead of bringing the deleted rows
    // back.
    builder.window.removeSelectedRows();
    QCOMPARE(builder.rows(), 2);
    table->setFocus();
    QTest::keyClick(table, Qt::Key_Z, Qt::ControlModifier);
    // One undo restores both rows in their old places, because a deletion is one step however many
    // rows it takes.
    QCOMPARE(builder.column(0), (QStringList{"w0", "w1", "w2", "w3"}));
}

void ListBuilderWindowTest::openKeepsCommentsAndReportsFaultyLines() {
    Builder builder;
    const QString file = builder.path("verbs.txt");
    writeBytes(file, cp1251(QStringLiteral(
                         ";Глаголы\r\nidi\tидти\r\nbe\tбыть:\r\n;конец\r\nsee\tвидеть\tвидел\r\n")));
    QVERIFY(builder.window.openFile(file));
    // This position counts along the whole line from 1: `be` takes 1 and 2, the tab 3, `быть` 4 to
    // 7, and the colon is at 8.
    QCOMPARE(builder.dialogs.messages,
             QStringList{QStringLiteral("Ошибка в 3 строке 8 позиции: Недопустимый символ")});
    // Comment lines take rows of their own, so five lines give five rows, but only the three
    // entries count as words.
    QCOMPARE(builder.rows(), 5);
    QCOMPARE(builder.count(), QStringLiteral("3"));
    QCOMPARE(builder.column(0),
             (QStringList{QStringLiteral(";Глаголы"), "idi", "be", QStringLiteral(";конец"), "see"}));
    // A comment's text is stretched over all four columns.
    QCOMPARE(builder.table()->columnSpan(0, 0), 4);
    // The faulty line becomes the current row, here 2, counted from 0.
    QCOMPARE(builder.table()->currentIndex().row(), 2);
    QCOMPARE(builder.role(2, 1, ListTableModel::kMarkedCharsRole).value<QList<int>>(), QList<int>{4});
    QVERIFY(!builder.window.hasUnsavedChanges());

    // Saving refuses until the line is repaired; then the list goes back in its order.
    builder.dialogs.nextSaveNames << file;
    QVERIFY(!builder.window.createList());
    // No recorded filter means that the save dialog did not come up. The table is checked before a
    // name is asked for, so the name queued above is still there for the second attempt.
    QVERIFY(builder.dialogs.saveFilters.isEmpty());
    QCOMPARE(builder.dialogs.messages.last(),
             QStringLiteral("Список нельзя сохранить, пока не исправлены отмеченные места:\n"
                            "строка 3, «Перевод»: недопустимый символ «:» (позиция 5)"));
    builder.editCell(2, 1, QStringLiteral("быть"));
    QVERIFY(builder.window.createList());
    // The dialog proposes the path the list was opened from, so saving again needs no typing.
    QCOMPARE(builder.dialogs.suggestedSaveNames.last(), file);
    QCOMPARE(readBytes(file),
             cp1251(QStringLiteral(";Глаголы\r\nidi\tидти\r\nbe\tбыть\r\n;конец\r\nsee\tвидеть\tвидел\r\n")));
}

void ListBuilderWindowTest::openFromDialogUsesTheTextFilter() {
    Builder builder;
    const QString file = builder.path("one.txt");
    writeBytes(file, "a\tb\n");
    builder.dialogs.nextFileNames << file;
    builder.press(Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(builder.dialogs.openFilters, QStringList{QStringLiteral("Текстовые файлы (*.txt)")});
    QCOMPARE(builder.column(1), QStringList{"b"});
    // A failed open reports the file by name and leaves the table as it was, which the second
    // check of `b` shows.
    builder.window.openFile(builder.path("missing.txt"));
    QCOMPARE(builder.dialogs.errors.size(), 1);
    QVERIFY(builder.dialogs.errors.front().contains(QStringLiteral("missing.txt")));
    QCOMPARE(builder.column(1), QStringList{"b"});
}

void ListBuilderWindowTest::utf8ListOpensAsItIsAndStaysUtf8() {
    Builder builder;
    const QString file = builder.path("utf8.txt");
    writeBytes(file, QStringLiteral("\uFEFF; кафе ✓\ncafé\tкафе\tразг.\nword\tλόγος#\n").toUtf8());
    QVERIFY(builder.window.openFile(file));
    // Counted from 1 along the line: `word` takes 1 to 4, the tab 5, `λόγος` 6 to 10, and the `#`
    // is at 11. Within its cell, from 0, the same sign is at 5.
    QCOMPARE(builder.dialogs.messages,
             QStringList{QStringLiteral("Ошибка в 3 строке 11 позиции: Недопустимый символ")});
    QVERIFY(!builder.window.hasUnsavedChanges());
    // The byte order mark at the start of the file is not part of the first comment's text.
    QCOMPARE(builder.column(0), (QStringList{QStringLiteral("; кафе ✓"), QStringLiteral("café"), "word"}));
    QCOMPARE(builder.cell(1, 2), QStringLiteral("разг."));
    QVERIFY(builder.role(1, 0, ListTableModel::kMarkedCharsRole).value<QList<int>>().isEmpty());
    QCOMPARE(builder.role(2, 1, ListTableModel::kMarkedCharsRole).value<QList<int>>(), QList<int>{5});

    builder.editCell(2, 1, QStringLiteral("λόγος"));
    builder.dialogs.nextSaveNames << file;
    QVERIFY(builder.window.createList());
    // This is still the one message from opening the file; the save itself added none.
    QCOMPARE(builder.dialogs.messages.size(), 1);
    // Saving normalises the file's form: the byte order mark is gone and the bare LF line ends
    // have become CR LF, while the text stays in UTF-8.
    QCOMPARE(readBytes(file), QStringLiteral("; кафе ✓\r\ncafé\tкафе\tразг.\r\nword\tλόγος\r\n").toUtf8());
    QVERIFY(!builder.window.hasUnsavedChanges());
}

void ListBuilderWindowTest::greekTableIsSavedAsUtf8WithoutABox() {
    Builder builder;
    builder.addByKeyboard(QStringLiteral("кот"), QStringLiteral("cat"));
    builder.addByKeyboard(QStringLiteral("λόγος"), QStringLiteral("слово"));
    const QString file = builder.path("greek.txt");
    builder.dialogs.nextSaveNames << file;
    QVERIFY(builder.window.createList());
    QVERIFY(builder.dialogs.messages.isEmpty());
    QVERIFY(builder.dialogs.errors.isEmpty());
    // The Greek word cannot be written in Windows-1251, so the whole file goes to UTF-8, `кот`
    // included. No filter was queued, and the note below is the only place where the user learns
    // of the encoding.
    QCOMPARE(readBytes(file), QStringLiteral("кот\tcat\r\nλόγος\tслово\r\n").toUtf8());
    QCOMPARE(builder.note(), QStringLiteral("Сохранено в greek.txt (UTF-8), слов: 2"));
    QCOMPARE(builder.noteName(), builder.note());
}

void ListBuilderWindowTest::windows1251ChosenForGreekNamesThePlacesAndWritesNothing() {
    Builder builder;
    builder.addByKeyboard(QStringLiteral("кот"), QStringLiteral("cat"));
    builder.addByKeyboard(QStringLiteral("word"), QStringLiteral("λόγος"));
    const QString file = builder.path("greek.txt");
    builder.dialogs.nextSaveNames << file;
    // Naming the encoding in the save dialog rules out the silent switch to UTF-8 that a Greek
    // table otherwise gets.
    builder.dialogs.nextSaveFilters << kWindows1251Filter;
    QVERIFY(!builder.window.createList());
    QCOMPARE(
        builder.dialogs.messages,
        QStringList{QStringLiteral("В кодировке Windows-1251 список не записать: в ней нет этих символов:\n"
                                   "строка 2, «Перевод»: символ «λ» (позиция 1)\n"
                                   "строка 2, «Перевод»: символ «ό» (позиция 2)\n"
                                   "строка 2, «Перевод»: символ «γ» (позиция 3)\n"
                                   "строка 2, «Перевод»: символ «ο» (позиция 4)\n"
                                   "строка 2, «Перевод»: символ «ς» (позиция 5)\n"
                                   "Сохраните список в UTF-8 или замените эти символы.")});
    // A refused save leaves no file at all, not even an empty one.
    QVERIFY(!QFile::exists(file));
    QVERIFY(builder.window.hasUnsavedChanges());
    // The first place in the list becomes the current cell: row 1, column 1, the translation
    // `λόγος`.
    QCOMPARE(builder.table()->currentIndex(), builder.window.model().index(1, 1));
}

// Once written in an encoding, the list keeps it, though it would fit the code page, and the rails follow
// it.
void ListBuilderWindowTest::chosenEncodingIsKeptForTheNextSave() {
    Builder builder;
    builder.addByKeyboard(QStringLiteral("кот"), QStringLiteral("cat"));
    const QString file = builder.path("cats.txt");
    // Two names but only one filter are queued, so the second save gets no choice of encoding and
    // has to use the one the list remembers.
    builder.dialogs.nextSaveNames << file << file;
    builder.dialogs.nextSaveFilters << kUtf8Filter;
    QVERIFY(builder.window.createList());
    QCOMPARE(readBytes(file), QStringLiteral("кот\tcat\r\n").toUtf8());
    builder.addByKeyboard(QStringLiteral("пёс"), QStringLiteral("dog"));
    QVERIFY(builder.window.createList());
    QCOMPARE(readBytes(file), QStringLiteral("кот\tcat\r\nпёс\tdog\r\n").toUtf8());
    // A Windows-1251 list would cut this to `caf`, so the full word shows that the typing rules
    // changed together with the encoding.
    builder.type(QStringLiteral("café"));
    QCOMPARE(builder.phrase()->text(), QStringLiteral("café"));
}

void ListBuilderWindowTest::failedSaveSaysWhyAndKeepsTheTable() {
    Builder builder;
    builder.addByKeyboard(QStringLiteral("a"), QStringLiteral("б"));
    // The folder in this path does not exist, so the file cannot be created.
    builder.dialogs.nextSaveNames << builder.path("no such folder/list.txt");
    QVERIFY(!builder.window.createList());
    QCOMPARE(builder.dialogs.errors.size(), 1);
    QVERIFY(builder.dialogs.errors.front().contains(QStringLiteral("list.txt")));
    QCOMPARE(builder.column(0), QStringList{"a"});
    // The entry still counts as unsaved after the failure, so closing the window would ask about
    // it.
    QVERIFY(builder.window.hasUnsavedChanges());
}

void ListBuilderWindowTest::saveAddsTheTxtEnding() {
    Builder builder;
    builder.addByKeyboard(QStringLiteral("a"), QStringLiteral("б"));
    builder.dialogs.nextSaveNames << builder.path("words");
    QVERIFY(builder.window.createList());
    // Read under the completed name: had the file been written as plain `words`, readBytes would
    // give `<missing>`.
    QCOMPARE(readBytes(builder.path("words.txt")), cp1251(QStringLiteral("a\tб\r\n")));
}

void ListBuilderWindowTest::unsavedChangesQuestion_data() {
    QTest::addColumn<Dialogs::Answer>("answer");
    QTest::addColumn<bool>("saveName");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("saved");
    QTest::newRow("yes saves and closes") << Dialogs::Answer::Yes << true << true << true;
    // No name is queued here, which stands for a cancelled save dialog. Nothing has been written
    // then, so the window must stay open or the entry would be lost.
    QTest::newRow("yes with the save dialog cancelled stays")
        << Dialogs::Answer::Yes << false << false << false;
    QTest::newRow("no closes without saving") << Dialogs::Answer::No << false << true << false;
    QTest::newRow("cancel stays") << Dialogs::Answer::Cancel << false << false << false;
}

void ListBuilderWindowTest::unsavedChangesQuestion() {
    QFETCH(Dialogs::Answer, answer);
    QFETCH(bool, saveName);
    QFETCH(bool, closed);
    QFETCH(bool, saved);
    // Escape and closing the window must lead to the same question, so each row runs both ways,
    // each time with a fresh builder.
    for (const bool byEscape : {false, true}) {
        Builder builder;
        builder.addByKeyboard(QStringLiteral("a"), QStringLiteral("б"));
        builder.dialogs.nextAnswersWithCancel << answer;
        const QString file = builder.path("list.txt");
        if (saveName) {
            builder.dialogs.nextSaveNames << file;
        }
        if (byEscape) {
            builder.press(Qt::Key_Escape);
        } else {
            builder.window.close();
        }
        QCOMPARE(builder.dialogs.questions, QStringList{QStringLiteral("Сохранить изменения?")});
        QCOMPARE(builder.window.isVisible(), !closed);
        QCOMPARE(QFile::exists(file), saved);
        // A closed builder opens next time with an empty table; one left open keeps its table.
        QCOMPARE(builder.rows(), closed ? 0 : 1);
    }
}

void ListBuilderWindowTest::noQuestionWithoutChanges() {
    Builder builder;
    builder.addByKeyboard(QStringLiteral("a"), QStringLiteral("б"));
    builder.phrase()->setFocus();
    // Undoing the only entry takes the table back to its unchanged state, so opening another list
    // over it must not ask about saving.
    builder.press(Qt::Key_Z, Qt::ControlModifier);
    const QString file = builder.path("list.txt");
    writeBytes(file, "a\tb\n");
    builder.dialogs.nextFileNames << file;
    builder.window.openFromDialog();
    QVERIFY(builder.dialogs.questions.isEmpty());
    // A list that was just opened has no changes either, so closing asks nothing.
    builder.window.close();
    QVERIFY(builder.dialogs.questions.isEmpty());
    QVERIFY(!builder.window.isVisible());
}

// `shownPhrase` and `shownTranslation` are what the dialog displays at first, `phrase` and
// `translation` what is then entered. `accepted` means that the list has changed afterwards, and
// `saved` is the whole file expected.
void ListBuilderWindowTest::languagesDialog_data() {
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("shownPhrase");
    QTest::addColumn<QString>("shownTranslation");
    QTest::addColumn<QString>("phrase");
    QTest::addColumn<QString>("translation");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("saved");

    const QString entries = QStringLiteral("Katze\tкошка\r\nHund\tсобака\r\n");
    QTest::newRow("a new line goes on top") << entries << "не задан"
                                            << "не задан"
                                            << "de"
                                            << "ru" << true << ";languages: de ru\r\n" + entries;
    // `en_us` is written as `en-US`. The column without a language gets a `-`, so the line still
    // has one item for each column.
    QTest::newRow("a typed tag is tidied, an unknown column holds its place")
        << entries << "не задан"
        << "не задан"
        << "en_us"
        << "не задан" << true << ";languages: en-US -\r\n" + entries;
    // The languages line is the second line here and must stay there: only `ru` turns into `uk`,
    // and the comment above it keeps its place.
    QTest::newRow("the list's line is changed where it stands")
        << "; Tiere\r\n;languages: de ru\r\n" + entries << "de"
        << "ru"
        << "de"
        << "uk" << true << "; Tiere\r\n;languages: de uk\r\n" + entries;
    // The dialog shows `de_DE` in its tidy form `de-DE`. Since that is the same language, the file
    // keeps its capitals, double space and underscore, and nothing counts as changed.
    QTest::newRow("the same languages leave the line as it is written")
        << ";LANGUAGES:  de_DE ru\r\n" + entries << "de-DE"
        << "ru"
        << "de-DE"
        << "ru" << false << ";LANGUAGES:  de_DE ru\r\n" + entries;
    QTest::newRow("no language known removes the line") << ";languages: de ru\r\n" + entries << "de"
                                                        << "ru"
                                                        << "не задан"
                                                        << "не задан" << true << entries;
    // One bad tag is enough: `ru` is a good choice, but it is not taken over without the other.
    QTest::newRow("text that is no tag cannot be accepted") << entries << "не задан"
                                                            << "не задан"
                                                            << "Deutsch!"
                                                            << "ru" << false << entries;
}

// The dialog shows the list's languages, and what the learner chooses is saved with the list.
void ListBuilderWindowTest::languagesDialog() {
    QFETCH(QString, list);
    QFETCH(QString, shownPhrase);
    QFETCH(QString, shownTranslation);
    QFETCH(QString, phrase);
    QFETCH(QString, translation);
    QFETCH(bool, accepted);
    QFETCH(QString, saved);

    Builder builder;
    const QString file = builder.path("animals.txt");
    writeBytes(file, cp1251(list));
    QVERIFY(builder.window.openFile(file));
    // Has to be set before the action is triggered, because the dialog comes up and is dealt with
    // during that call. The handler fills in both choices and must close the dialog itself.
    builder.dialogs.onDialog = [&](QDialog& dialog) {
        auto* phraseChoice = dialog.findChild<QComboBox*>(QStringLiteral("phraseLanguage"));
        auto* translationChoice = dialog.findChild<QComboBox*>(QStringLiteral("translationLanguage"));
        QVERIFY(phraseChoice != nullptr && translationChoice != nullptr);
        QCOMPARE(phraseChoice->currentText(), shownPhrase);
        QCOMPARE(translationChoice->currentText(), shownTranslation);
        phraseChoice->setCurrentText(phrase);
        translationChoice->setCurrentText(translation);
        auto* ok = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        // A disabled button ignores clicks, and the dialog would stay open; rejecting it stands
        // for a user who gives up.
        if (ok->isEnabled()) {
            QTest::mouseClick(ok, Qt::LeftButton);
        } else {
            dialog.reject();
        }
    };
    builder.window.findChild<QAction*>(QStringLiteral("languagesAction"))->trigger();
    QCOMPARE(builder.dialogs.dialogNames, QStringList{QStringLiteral("languagesDialog")});
    QCOMPARE(builder.window.hasUnsavedChanges(), accepted);
    // The languages line and other comments are not words, so the count stays at the two entries.
    QCOMPARE(builder.count(), QStringLiteral("2"));

    // Saved even where nothing was accepted, to show that an untouched list comes back byte for
    // byte.
    builder.dialogs.nextSaveNames << file;
    QVERIFY(builder.window.createList());
    QCOMPARE(readBytes(file), cp1251(saved));
}

QTEST_MAIN(ListBuilderWindowTest)
#include "list_builder_window_test.moc"
