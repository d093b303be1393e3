/*
 * Drives the import and export of the list builder as a user would, with scripted dialogs in place
 * of the real ones. A test queues file names and answers, gives a script for the mapping dialog
 * and triggers the action; the script works the dialog's controls and closes it with Return or
 * Escape. The test then compares the table, title, note and recorded boxes with what the file
 * should have given. Queues and scripts must be filled before the action is triggered, because the
 * dialogs are answered while it runs. The last test goes through the command line instead.
 */
#include "scripted_dialogs.h"

#include "application.h"
#include "list_builder_window.h"
#include "list_table_model.h"
#include "lesson/random_source.h"

#include "anki_package_maker.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

using kelo::app::ListBuilderWindow;

namespace {

const QString kTitle = QStringLiteral("Создатель баз для Ovi");
// Compared as one string with the filter the open dialog was given, so the order of the groups and
// of the endings counts too; ";;" parts the groups.
const QString kImportFilters =
    QStringLiteral("Все поддерживаемые (*.kvtml *.csv *.tsv *.txt *.apkg *.colpkg);;Словари KDE (*.kvtml);;"
                   "Таблицы CSV и TSV (*.csv *.tsv *.txt);;Колоды Anki (*.apkg *.colpkg)");
const QString kCsvFilter = QStringLiteral("Таблица CSV (*.csv)");
const QString kKvtmlFilter = QStringLiteral("Словарь KDE (*.kvtml)");
// Must equal the background the table model gives a faulty cell, since marked() compares the two
// exactly.
const QColor kFaultColour(255, 214, 214);

// The data folder has to be an absolute path: the faulty-file test takes a relative name for a
// file in the builder's own folder.
QString fixture(const char* name) {
    return QStringLiteral(KELO_TEST_DATA "/import/") + QLatin1String(name);
}

// A failed check returns from this helper only. The failure is recorded, but the calling test runs
// on; the same holds for checks inside the mapping scripts and the Builder constructor.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Ends the whole program when the control is missing, so callers can use the result without a null
// check.
template <typename T> T* childOf(QWidget& parent, const char* name) {
    T* found = parent.findChild<T*>(QLatin1String(name));
    if (found == nullptr) {
        qFatal("no control named %s", name);
    }
    return found;
}

// Mapping scripts: what the user does in the mapping dialog before Return takes it.
void pressReturn(QDialog& dialog) {
    QTest::keyClick(&dialog, Qt::Key_Return);
}

void pressEscape(QDialog& dialog) {
    QTest::keyClick(&dialog, Qt::Key_Escape);
}

// Goes by the shown text, so a script does not depend on where an entry stands in the list. A text
// that is not there gives -1 and fails the check before the selection is touched.
void chooseColumn(QDialog& dialog, const char* choice, const QString& column) {
    auto* box = childOf<QComboBox>(dialog, choice);
    const int at = box->findText(column);
    QVERIFY2(at >= 0, qPrintable(column));
    box->setCurrentIndex(at);
}

// One list builder on its own with scripted dialogs, and a folder for its files.
class Builder {
public:
    // The window must be active before a test types: addUnsavedEntry follows the keyboard focus,
    // and QApplication::focusWidget() is null while no window of the program has it.
    Builder() : window(dialogs) {
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }

    // Declared before the window, which is built on it: members are made in this order and
    // destroyed in reverse, so the dialogs outlive the window.
    ScriptedDialogs dialogs;
    ListBuilderWindow window;
    QTemporaryDir folder;

    QString path(const char* name) const { return folder.filePath(QLatin1String(name)); }
    QString note() { return childOf<QLabel>(window, "note")->text(); }
    QString noteName() { return childOf<QLabel>(window, "note")->accessibleName(); }
    int rows() { return window.model().rowCount(); }
    QString cell(int row, int column) {
        return window.model().data(window.model().index(row, column), Qt::DisplayRole).toString();
    }
    QStringList row(int row) {
        QStringList cells;
        for (int c = 0; c < window.model().columnCount(); ++c) {
            cells << cell(row, c);
        }
        return cells;
    }
    QList<QStringList> table() {
        QList<QStringList> all;
        for (int r = 0; r < rows(); ++r) {
            all << row(r);
        }
        return all;
    }
    // A cell without a background gives an invalid QVariant, which differs from the colour and so
    // counts as not marked.
    bool marked(int row, int column) {
        return window.model().data(window.model().index(row, column), Qt::BackgroundRole) ==
               QVariant(kFaultColour);
    }
    void trigger(const char* action) { childOf<QAction>(window, action)->trigger(); }
    // Returns when the import is over, dialog included, so a test may compare the table on the
    // next line. That is also why scripts may capture the test's locals by reference.
    void importFile(const QString& file, std::function<void(QDialog&)> mapping) {
        dialogs.nextFileNames << file;
        dialogs.onDialog = std::move(mapping);
        trigger("importAction");
    }
    // One typed entry that is not saved.
    void addUnsavedEntry() {
        // Return in the word field moves the focus to the translation, and Return there adds the
        // row. The focus widget is therefore asked for anew at each step.
        typeText(childOf<QWidget>(window, "phrase"), QStringLiteral("moon"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        typeText(QApplication::focusWidget(), QStringLiteral("луна"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(rows(), 1);
        QVERIFY(window.hasUnsavedChanges());
    }
};

} // namespace

// Each test makes its own Builder or Application and its own temporary folder, so none depends on
// what another left behind.
class ImportWindowTest : public QObject {
    Q_OBJECT

private slots:
    void returnTakesTheOfferedColumns();
    void escapeLeavesTheBuilderAsItWas();
    void otherColumnsChangeTheTable();
    void csvChoicesReadTheFileAgain();
    void ankiNoteTypeIsChosenInTheDialog();
    void refusedRowsAreMarkedAndCounted();
    void faultyFileShowsOneBoxAndChangesNothing_data();
    void faultyFileShowsOneBoxAndChangesNothing();
    void exportThenImportGivesTheSameTable_data();
    void exportThenImportGivesTheSameTable();
    void failedExportSaysWhy();
    void listBuilderRoadOpensTheNamedFile_data();
    void listBuilderRoadOpensTheNamedFile();
};

void ImportWindowTest::returnTakesTheOfferedColumns() {
    Builder builder;
    QStringList previewHeader;
    // The headers are copied out while the dialog is open, because the preview is one of its
    // children.
    builder.importFile(fixture("comma_delimited.csv"), [&previewHeader](QDialog& dialog) {
        auto* preview = childOf<QTableWidget>(dialog, "importPreview");
        for (int c = 0; c < preview->columnCount(); ++c) {
            previewHeader << preview->horizontalHeaderItem(c)->text();
        }
        QCOMPARE(preview->item(1, 2)->text(), QStringLiteral("a pet"));
        pressReturn(dialog);
    });
    QCOMPARE(builder.dialogs.openFilters, QStringList{kImportFilters});
    QCOMPARE(builder.dialogs.dialogNames, QStringList{QStringLiteral("importMappingDialog")});
    QCOMPARE(previewHeader, (QStringList{"Столбец 1", "Столбец 2", "Столбец 3"}));
    // The file's third column holds "a pet" for the dog, yet both notes stay empty: only the word
    // and the translation are offered, and a note column has to be chosen.
    QCOMPARE(
        builder.table(),
        (QList<QStringList>{{"cat", "кошка", "", ""}, {"dog", "собака", "", ""}, {"bird", "птица", "", ""}}));
    QCOMPARE(builder.window.windowTitle(), kTitle + QStringLiteral(" — comma_delimited.csv"));
    QVERIFY2(builder.window.hasUnsavedChanges(), "an imported table is new until it is saved");
    QVERIFY(builder.dialogs.errors.isEmpty());
    // «Создать базу» suggests a list beside the collection, not the collection itself.
    builder.trigger("saveAction");
    // value(0) gives an empty string when no save dialog was asked for, so that case fails the
    // comparison instead of reading past the end of the list.
    QCOMPARE(builder.dialogs.suggestedSaveNames.value(0), fixture("comma_delimited.txt"));
}

void ImportWindowTest::escapeLeavesTheBuilderAsItWas() {
    Builder builder;
    builder.addUnsavedEntry();
    const QString note = builder.note();
    // «Отмена» on the unsaved-changes question asks for no file at all.
    builder.dialogs.nextAnswersWithCancel << ScriptedDialogs::Answer::Cancel;
    // The script would accept the columns if the dialog did open, so the single row left shows
    // that the import stopped at the question.
    builder.importFile(fixture("comma_delimited.csv"), pressReturn);
    QVERIFY(builder.dialogs.openFilters.isEmpty());
    QCOMPARE(builder.rows(), 1);

    // The cancelled import never asked for its file name, which is still queued; importFile adds
    // the name again, so the old one is dropped first.
    builder.dialogs.nextFileNames.clear();
    // «Нет» goes on without saving, so this time the mapping dialog opens and it is Escape that
    // must leave the entry alone.
    builder.dialogs.nextAnswersWithCancel << ScriptedDialogs::Answer::No;
    builder.importFile(fixture("comma_delimited.csv"), pressEscape);
    // Both imports asked about the unsaved entry, but only the second reached the mapping dialog.
    QCOMPARE(builder.dialogs.questions.size(), 2);
    QCOMPARE(builder.dialogs.dialogNames.size(), 1);
    QCOMPARE(builder.table(), (QList<QStringList>{{"moon", "луна", "", ""}}));
    QCOMPARE(builder.window.windowTitle(), kTitle);
    QCOMPARE(builder.note(), note);
    QVERIFY(builder.window.hasUnsavedChanges());
    QVERIFY(builder.dialogs.errors.isEmpty());
}

void ImportWindowTest::otherColumnsChangeTheTable() {
    Builder builder;
    builder.importFile(fixture("comma_delimited.csv"), [](QDialog& dialog) {
        // From the keyboard: the word one column on, the translation one back, the note the last column.
        QTest::keyClick(childOf<QComboBox>(dialog, "phraseColumn"), Qt::Key_Down);
        // Column 1 was offered as the word and column 2 as the translation, so one step down and
        // one step up swap them: "cat, кошка" arrives as "кошка, cat".
        QTest::keyClick(childOf<QComboBox>(dialog, "translationColumn"), Qt::Key_Up);
        // End goes to the third column, so "a pet" becomes the first note of the dog.
        QTest::keyClick(childOf<QComboBox>(dialog, "note1Column"), Qt::Key_End);
        pressReturn(dialog);
    });
    QCOMPARE(builder.table(),
             (QList<QStringList>{
                 {"кошка", "cat", "", ""}, {"собака", "dog", "a pet", ""}, {"птица", "bird", "", ""}}));
}

void ImportWindowTest::csvChoicesReadTheFileAgain() {
    Builder builder;
    const QString file = builder.path("named.csv");
    // The comma inside "a, b" is there for the delimiter change below: split at commas, the cat's
    // row breaks into "cat;кошка;a" and a rest, while the first row has no comma and stays whole.
    writeBytes(file, "word;meaning;remark\ncat;кошка;a, b\ndog;собака;c\n");
    builder.importFile(file, [](QDialog& dialog) {
        auto* preview = childOf<QTableWidget>(dialog, "importPreview");
        // The first row counts as data until the box is ticked; then it gives the column names and
        // two rows are left.
        QCOMPARE(preview->rowCount(), 3);
        QTest::keyClick(childOf<QCheckBox>(dialog, "firstRowNames"), Qt::Key_Space);
        QCOMPARE(preview->rowCount(), 2);
        QCOMPARE(preview->horizontalHeaderItem(2)->text(), QStringLiteral("remark"));
        chooseColumn(dialog, "note1Column", QStringLiteral("remark"));
        // A comma splits the rows unevenly; the preview follows it, and back to «;» restores the table.
        chooseColumn(dialog, "delimiterChoice", QStringLiteral("запятая «,»"));
        QCOMPARE(preview->item(0, 0)->text(), QStringLiteral("cat;кошка;a"));
        chooseColumn(dialog, "delimiterChoice", QStringLiteral("точка с запятой «;»"));
        // Chosen a second time because under the comma there was no column named "remark": the
        // whole first row was a single name, "word;meaning;remark".
        chooseColumn(dialog, "note1Column", QStringLiteral("remark"));
        pressReturn(dialog);
    });
    QCOMPARE(builder.table(), (QList<QStringList>{{"cat", "кошка", "a, b", ""}, {"dog", "собака", "c", ""}}));
}

// A package whose note types have other fields offers each as a table; choosing one reads it, with its
// own columns, and the summary counts what stays out.
void ImportWindowTest::ankiNoteTypeIsChosenInTheDialog() {
    Builder builder;
    const QString file = builder.path("deck.apkg");
    using kelo::test::AnkiNote;
    // The number at the head of each note is that of its note type: cat and dog belong to type 1,
    // Basic, and sun to type 2, Vocabulary. Hence the counts 2 and 1 in the table choice.
    kelo::test::writeAnkiPackage(
        file, builder.path("work.sqlite"), kelo::test::AnkiSchema::V18,
        {{1, "Basic", {"Front", "Back"}}, {2, "Vocabulary", {"Word", "Meaning", "Example"}}},
        {AnkiNote{1, {"cat", "кошка"}}, AnkiNote{1, {"dog", "собака"}},
         AnkiNote{2, {"sun", "солнце", "the sun is hot"}}});
    QString summary;
    builder.importFile(file, [&summary](QDialog& dialog) {
        auto* tables = childOf<QComboBox>(dialog, "tableChoice");
        QCOMPARE(tables->count(), 2);
        QCOMPARE(tables->currentText(), QStringLiteral("Basic (записей: 2)"));
        chooseColumn(dialog, "tableChoice", QStringLiteral("Vocabulary (записей: 1)"));
        QCOMPARE(childOf<QTableWidget>(dialog, "importPreview")->item(0, 2)->text(),
                 QStringLiteral("the sun is hot"));
        chooseColumn(dialog, "note1Column", QStringLiteral("Example"));
        // Read after the other table is chosen, since the summary speaks of the current one: one
        // Vocabulary note comes in, and the two Basic notes are counted as left out.
        summary = childOf<QLabel>(dialog, "importSummary")->text();
        pressReturn(dialog);
    });
    QCOMPARE(summary, QStringLiteral("Строк в файле: 1; записи типа «Vocabulary»; записей других типов, "
                                     "которые не войдут: 2"));
    QCOMPARE(builder.table(), (QList<QStringList>{{"sun", "солнце", "the sun is hot", ""}}));
}

void ImportWindowTest::refusedRowsAreMarkedAndCounted() {
    Builder builder;
    const QString file = builder.path("refused.csv");
    // Two of the four rows are refused: "dog" has no translation, which marks column 1 of row 1,
    // and "a#b" is refused as a word, which marks column 0 of row 2.
    writeBytes(file, "cat,кошка\ndog,\na#b,x\nsun,солнце\n");
    builder.importFile(file, pressReturn);
    // Refused rows come into the table like the others, so that they can be mended there.
    QCOMPARE(builder.rows(), 4);
    const QString count = QStringLiteral("Строк, которые нужно исправить: 2");
    QCOMPARE(builder.note(), count);
    QCOMPARE(builder.noteName(), count);
    QVERIFY(builder.marked(1, 1));
    QVERIFY(builder.marked(2, 0));
    QVERIFY(!builder.marked(0, 0) && !builder.marked(0, 1) && !builder.marked(3, 0));
    // The selection goes to the first row that needs mending, not to the top of the table.
    QCOMPARE(childOf<QTableView>(builder.window, "table")->currentIndex().row(), 1);
    // The marks keep the table from being saved until the rows are mended.
    builder.trigger("saveAction");
    // One message tells why, and the save dialog is not reached: no save filter was recorded.
    QCOMPARE(builder.dialogs.messages.size(), 1);
    QVERIFY(builder.dialogs.saveFilters.isEmpty());
}

void ImportWindowTest::faultyFileShowsOneBoxAndChangesNothing_data() {
    QTest::addColumn<QString>("file"); // a fixture, or the name of a file the test writes
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    // The reason is only the stem of the Russian word for a quotation mark, so the check holds
    // whichever case ending the message uses.
    QTest::newRow("unclosed quote") << fixture("unclosed_quote.csv") << QByteArray()
                                    << QStringLiteral("кавыч");
    QTest::newRow("truncated kvtml") << fixture("truncated_xml.kvtml") << QByteArray() << QString();
    // The length is given because the data holds zero bytes: built from the pointer alone, the
    // array would end at the first of them, after 8 of the 16 bytes.
    QTest::newRow("foreign file") << QStringLiteral("picture.png")
                                  << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << QString();
    // With no bytes to write, the path names nothing in the fresh folder, so opening it must fail.
    QTest::newRow("missing file") << QStringLiteral("missing.csv") << QByteArray() << QString();
}

void ImportWindowTest::faultyFileShowsOneBoxAndChangesNothing() {
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    Builder builder;
    builder.addUnsavedEntry();
    // Fixtures come with a full path and are read where they lie; a bare name is placed in the
    // builder's folder.
    const QString path = QFileInfo(file).isAbsolute() ? file : builder.path(qPrintable(file));
    if (!bytes.isEmpty()) {
        writeBytes(path, bytes);
    }
    // The user has agreed to lose the entry, yet it must survive: the table may be replaced only
    // after the file has been read.
    builder.dialogs.nextAnswersWithCancel << ScriptedDialogs::Answer::No;
    builder.importFile(path, pressReturn);
    QCOMPARE(builder.dialogs.errors.size(), 1);
    QVERIFY2(builder.dialogs.errors[0].contains(QFileInfo(path).fileName()),
             qPrintable(builder.dialogs.errors[0]));
    QVERIFY2(builder.dialogs.errors[0].contains(reason), qPrintable(builder.dialogs.errors[0]));
    QVERIFY(builder.dialogs.dialogNames.isEmpty());
    QCOMPARE(builder.table(), (QList<QStringList>{{"moon", "луна", "", ""}}));
    QCOMPARE(builder.window.windowTitle(), kTitle);
    QVERIFY(builder.window.hasUnsavedChanges());
}

void ImportWindowTest::exportThenImportGivesTheSameTable_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("ending");
    QTest::newRow("csv") << kCsvFilter << QStringLiteral(".csv");
    QTest::newRow("kvtml") << kKvtmlFilter << QStringLiteral(".kvtml");
}

void ImportWindowTest::exportThenImportGivesTheSameTable() {
    QFETCH(QString, filter);
    QFETCH(QString, ending);
    Builder builder;
    const QString list = builder.path("list.txt");
    // The second entry has a comma, quotation marks and a semicolon in its fields, which a CSV
    // file must quote to give them back whole. The entries carry two notes, none and one, so empty
    // notes are tried as well.
    writeBytes(list, "; животные\ncat\tкошка\tpet\tмяу\nsay, \"hi\"\tпривет; здравствуй\ndog\tсобака\tпёс\n");
    QVERIFY(builder.window.openFile(list));
    QList<QStringList> entries = builder.table();
    // The comment line is a row of the builder's table, but neither export format brings it back.
    // Without that row, three of the four remain to compare.
    entries.removeFirst();

    // The name has no ending: the export has to add the one that belongs to the chosen filter,
    // giving "exported.csv" or "exported.kvtml".
    builder.dialogs.nextSaveNames << builder.path("exported");
    builder.dialogs.nextSaveFilters << filter;
    QVERIFY(builder.window.exportToDialog());
    QCOMPARE(builder.dialogs.exportFilters, QStringList{kCsvFilter + QStringLiteral(";;") + kKvtmlFilter});
    const QString exported = builder.path("exported") + ending;
    QVERIFY(QFile::exists(exported));
    // The list was opened from its file and not edited, and exporting must not make it count as
    // changed. The import below therefore needs no answer queued for the unsaved-changes question.
    QVERIFY(!builder.window.hasUnsavedChanges());

    builder.importFile(exported, [ending](QDialog& dialog) {
        // A CSV export names its columns in its first row; kvtml maps its comments to the notes itself.
        if (ending == QStringLiteral(".csv")) {
            QTest::keyClick(childOf<QCheckBox>(dialog, "firstRowNames"), Qt::Key_Space);
            chooseColumn(dialog, "note1Column", QStringLiteral("Примечание 1"));
            chooseColumn(dialog, "note2Column", QStringLiteral("Примечание 2"));
        }
        pressReturn(dialog);
    });
    QCOMPARE(builder.table(), entries);
    QVERIFY(builder.dialogs.errors.isEmpty());
}

void ImportWindowTest::failedExportSaysWhy() {
    Builder builder;
    builder.addUnsavedEntry();
    // The folder in this path does not exist, so the file cannot be created.
    builder.dialogs.nextSaveNames << builder.path("no-such-folder/exported.csv");
    QVERIFY(!builder.window.exportToDialog());
    QCOMPARE(builder.dialogs.errors.size(), 1);
    QVERIFY(builder.dialogs.errors[0].contains(QStringLiteral("exported.csv")));
    QVERIFY(!QFile::exists(builder.path("no-such-folder/exported.csv")));
    // The entry still counts as unsaved after the failure, so the user is asked before it is lost.
    QVERIFY(builder.window.hasUnsavedChanges());
}

void ImportWindowTest::listBuilderRoadOpensTheNamedFile_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("copyAs"); // the fixture's name on the command line, when not its own
    QTest::addColumn<bool>("mapped");    // went through the mapping dialog
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("errors");
    QTest::newRow("csv through the mapping") << fixture("comma_delimited.csv") << QString() << true << 3 << 0;
    QTest::newRow("word list as Ctrl+O opens it")
        << fixture("word_list_with_comment.txt") << QString() << false << 3 << 0;
    // The same table as in the first row under another ending: it must still go through the
    // mapping dialog, while a real word list with that ending must not.
    QTest::newRow("content decides: a comma table named .txt")
        << fixture("comma_delimited.csv") << QStringLiteral("table.txt") << true << 3 << 0;
    QTest::newRow("damaged file: the box, then an empty table")
        << fixture("unclosed_quote.csv") << QString() << false << 0 << 1;
}

void ImportWindowTest::listBuilderRoadOpensTheNamedFile() {
    QFETCH(QString, file);
    QFETCH(QString, copyAs);
    QFETCH(bool, mapped);
    QFETCH(int, rows);
    QFETCH(int, errors);
    QTemporaryDir folder;
    // The file variable then names the copy, so both the command line and the expected window
    // title use the new name.
    if (!copyAs.isEmpty()) {
        QVERIFY(QFile::copy(file, folder.filePath(copyAs)));
        file = folder.filePath(copyAs);
    }
    // The reference is kept because the application takes over the dialogs. The temporary folder
    // above is declared before the application and so outlives it.
    auto owned = std::make_unique<ScriptedDialogs>();
    ScriptedDialogs& dialogs = *owned;
    dialogs.onDialog = pressReturn;
    kelo::app::Application app(std::move(owned), std::make_unique<kelo::SeededRandom>(1),
                               folder.filePath(QStringLiteral("kelo.set")),
                               folder.filePath(QStringLiteral("data")),
                               folder.filePath(QStringLiteral("kelomira.conf")));
    // The damaged file gives 0 here as well: its fault is told in a box, and the list builder is
    // shown all the same.
    QCOMPARE(app.readCommandLine({QStringLiteral("tc"), file}), std::optional<int>(0));
    ListBuilderWindow& builder = app.listBuilderWindow();
    QVERIFY(builder.isVisible());
    QCOMPARE(dialogs.dialogNames.size(), mapped ? 1 : 0);
    QCOMPARE(builder.model().rowCount(), rows);
    QCOMPARE(dialogs.errors.size(), errors);
    // The title names the file only when it was read; after a fault the window has the bare title
    // of an empty table.
    QCOMPARE(builder.windowTitle(),
             errors == 0 ? kTitle + QStringLiteral(" — ") + QFileInfo(file).fileName() : kTitle);
}

// Makes the one QApplication that all the tests share; the windows, and the Application built in
// the last test, rely on it.
QTEST_MAIN(ImportWindowTest)
#include "import_window_test.moc"
