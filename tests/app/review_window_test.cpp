/*
 * Drives the trainer's window through its review lessons, the due count in its title, the choice
 * of a place for the review store and the export of the review log. Tests that need due entries
 * write them into the store beside the progress file before the trainer starts, because the title
 * is checked right after the start. The window then runs on scripted dialogs, which record each
 * box and file dialog, so a test reads the outcome from those lists, the title and the session.
 */
#include "trainer_harness.h"

#include "review/review_day.h"
#include "review/review_store.h"
#include "sqlite/sqlite_database.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

namespace {

kelo::Day today() {
    return kelo::SystemReviewClock().now().day;
}

// Entries of three_words.txt, each first answered right `daysAgo` days before today.
void rememberEntries(const QString& progressPath,
                     const std::vector<std::pair<const char*, const char*>>& entries, kelo::Day daysAgo) {
    // The store takes a folder, not a file. This local store is gone when the function returns, so
    // the trainer started afterwards is the one working on the file.
    kelo::ReviewStore store(QFileInfo(progressPath).absolutePath());
    for (const auto& [phrase, translation] : entries) {
        // The answer counts as right and its wall time is 0. The export test relies on both: they
        // appear as fixed values at the end of its CSV rows.
        store.recordAnswer({.listName = "three_words.txt",
                            .phrase = phrase,
                            .translation = QString::fromUtf8(translation).toStdString(),
                            .note1 = {},
                            .note2 = {}},
                           true, {.day = today() - daysAgo, .wallMs = 0});
    }
}

// The items the review memory holds, as the statistics count them.
std::int64_t itemsRemembered(kelo::Session& session) {
    const kelo::Result<kelo::StatisticsReading, kelo::IoError> reading = session.statistics(std::nullopt);
    if (!reading) {
        // QVERIFY returns without a value and so cannot stand in a function that returns a number;
        // a failed reading ends the run instead of passing for a count.
        qFatal("the statistics cannot be read: %s", qPrintable(reading.fault().text()));
    }
    return reading->statistics.memory().young + reading->statistics.memory().mature;
}

} // namespace

class ReviewWindowTest : public QObject {
    Q_OBJECT
private slots:
    void reviewLessonRunsToItsEndBox();
    void listAnswerTakesAnEntryOffTheDueCount();
    void nothingDueLeavesTheSeedTitle();
    void storeThatFailsAsTheReviewStartsIsToldOnce();
    void storeFallsBackToTheUserDataFolder();
    void reviewLogExportsAsRevlogCsv();
    void reviewLogExportThatFailsIsTold();
};

// Two entries last answered ten days ago are both due. One wrong answer followed by right ones
// gives the end box its numbers: two words reviewed, one of them right at the first try, hence
// 50%.
void ReviewWindowTest::reviewLessonRunsToItsEndBox() {
    Trainer trainer;
    rememberEntries(trainer.progressPath(), {{"cat", "кошка"}, {"house", "домик"}}, 10);
    QVERIFY(trainer.start());
    QCOMPARE(trainer.window().windowTitle(), QStringLiteral("Учим слова... — к повторению: 2"));
    auto* review = trainer.window().findChild<QAction*>(QStringLiteral("reviewAction"));
    QVERIFY(review->isEnabled());
    QCOMPARE(review->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_R));

    review->trigger();
    QVERIFY(trainer.session().reviewing());
    QVERIFY(trainer.text("question").endsWith(QStringLiteral(" (правильных ответов 0)")));
    QVERIFY(trainer.answer()->isEnabled());

    trainer.type(QStringLiteral("неверно"));
    trainer.clickOk();
    QCOMPARE(trainer.dialogs().messages.size(), 1);
    QVERIFY(trainer.dialogs().messages.back().startsWith(QStringLiteral("Правильный ответ: ")));

    // The limit of 10 answers keeps a review that never ends from hanging the test; the check
    // after the loop then fails.
    for (int answers = 0; trainer.session().reviewing() && answers < 10; ++answers) {
        trainer.type(QString::fromStdString(trainer.session().review().currentEntry()->translation));
        QVERIFY(trainer.answer()->marked());
        trainer.press(Qt::Key_Return);
    }
    QVERIFY(!trainer.session().reviewing());
    QCOMPARE(trainer.dialogs().messages.back(),
             QStringLiteral("Повторение закончено.\r\nПовторено слов: 2. С первого раза: 50%"));
    QCOMPARE(trainer.window().windowTitle(), QStringLiteral("Учим слова..."));
    QVERIFY(!review->isEnabled());
    QVERIFY(trainer.dialogs().errors.isEmpty());
}

// A list lesson's answer is the day's review of that entry, so the title's count falls at once.
void ReviewWindowTest::listAnswerTakesAnEntryOffTheDueCount() {
    // The remembered entries are those of the list being opened, so whichever word the lesson asks
    // first is a due one and the count falls from 3 to 2.
    Trainer trainer;
    rememberEntries(trainer.progressPath(), {{"cat", "кошка"}, {"house", "домик"}, {"Dog", "Собака"}}, 10);
    QVERIFY(trainer.start(wordListPath("three_words.txt")));
    QCOMPARE(trainer.window().windowTitle(), QStringLiteral("Учим слова... — к повторению: 3"));
    trainer.answerRight();
    QCOMPARE(trainer.window().windowTitle(), QStringLiteral("Учим слова... — к повторению: 2"));
}

void ReviewWindowTest::nothingDueLeavesTheSeedTitle() {
    Trainer trainer;
    QVERIFY(trainer.start(wordListPath("three_words.txt")));
    trainer.answerRight();
    QCOMPARE(trainer.window().windowTitle(), QStringLiteral("Учим слова..."));
    QVERIFY(!trainer.window().findChild<QAction*>(QStringLiteral("reviewAction"))->isEnabled());
    // The bare title alone could also mean that nothing was stored. One remembered item shows that
    // the answer did reach the store and is merely not due today.
    QCOMPARE(itemsRemembered(trainer.session()), 1);
}

// The review file breaks under the running trainer (another program drops its table): Ctrl+R tells the
// store's fault in one error box, and no lesson starts.
void ReviewWindowTest::storeThatFailsAsTheReviewStartsIsToldOnce() {
    Trainer trainer;
    rememberEntries(trainer.progressPath(), {{"Словосочетание или слова", "Перевод"}}, 3);
    QVERIFY(trainer.start());
    QVERIFY(trainer.session().reviewAvailable());
    {
        // The second connection lives in its own block, so it is closed before the review starts
        // and the only trouble the trainer meets is the dropped table.
        kelo::SqliteDatabase other(trainer.folderPath(QString::fromLatin1(kelo::kReviewFileName)), {});
        other.execute("DROP TABLE entry");
    }
    trainer.window().startReview();
    QCOMPARE(trainer.dialogs().errors.size(), 1);
    QVERIFY(trainer.dialogs().messages.isEmpty());
    QVERIFY(!trainer.session().reviewing());
    QVERIFY(!trainer.session().reviewAvailable());
}

// A progress file in a place that cannot take the store: no box at start, the store is in the user's data
// folder, and the next start finds it there.
void ReviewWindowTest::storeFallsBackToTheUserDataFolder() {
    QTemporaryDir folder;
    // An ordinary file stands where the progress file's folder would be. No folder can be made at
    // that path, whatever the user's rights are.
    const QString blocker = folder.filePath(QStringLiteral("blocker"));
    QFile blockerFile(blocker);
    QVERIFY(blockerFile.open(QIODevice::WriteOnly));
    blockerFile.close();
    const QString userData = folder.filePath(QStringLiteral("data"));
    {
        // The block ends the first trainer before the second one opens the same store.
        Trainer trainer({}, blocker + QStringLiteral("/kelo.set"), userData);
        QVERIFY(trainer.start(wordListPath("three_words.txt")));
        QVERIFY(trainer.dialogs().errors.isEmpty());
        QVERIFY(trainer.session().reviewAvailable());
        trainer.answerRight();
    }
    QVERIFY(QFileInfo::exists(kelo::ReviewStore::pathIn(userData)));
    Trainer later({}, blocker + QStringLiteral("/kelo.set"), userData);
    QVERIFY(later.start());
    QVERIFY(later.dialogs().errors.isEmpty());
    QCOMPARE(itemsRemembered(later.session()), 1);
}

void ReviewWindowTest::reviewLogExportsAsRevlogCsv() {
    Trainer trainer;
    rememberEntries(trainer.progressPath(), {{"cat", "кошка"}, {"house", "домик"}}, 10);
    QVERIFY(trainer.start());
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("revlog.csv"));
    // Only one name is queued. The first export takes it, and the second one at the end of the
    // test finds the list empty.
    trainer.dialogs().nextSaveNames << path;

    trainer.window().findChild<QAction*>(QStringLiteral("exportReviewLogAction"))->trigger();

    QCOMPARE(trainer.dialogs().exportFilters.size(), 1);
    QVERIFY(trainer.dialogs().exportFilters.front().contains(QStringLiteral("*.csv")));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    // The header, one row for each of the two answers, and the empty piece after the last line
    // break make 4.
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines[0], QStringLiteral("card_id,review_time,review_rating,review_state,review_duration"));
    // The suffix covers the columns after card_id: time 0 from wallMs, rating 3, state 0 and
    // duration 0. The id itself is not checked.
    QVERIFY(lines[1].endsWith(QStringLiteral(",0,3,0,0")));
    QVERIFY(lines[2].endsWith(QStringLiteral(",0,3,0,0")));
    QVERIFY(lines[3].isEmpty());
    QVERIFY(trainer.dialogs().errors.isEmpty());

    // A cancelled dialog writes nothing.
    QVERIFY(file.remove());
    trainer.window().findChild<QAction*>(QStringLiteral("exportReviewLogAction"))->trigger();
    QVERIFY(!QFileInfo::exists(path));
}

void ReviewWindowTest::reviewLogExportThatFailsIsTold() {
    Trainer trainer;
    QVERIFY(trainer.start());
    QTemporaryDir folder;
    // The folder "missing" is never created, so the file cannot be opened for writing.
    trainer.dialogs().nextSaveNames << folder.filePath(QStringLiteral("missing/revlog.csv"));
    trainer.window().findChild<QAction*>(QStringLiteral("exportReviewLogAction"))->trigger();
    QCOMPARE(trainer.dialogs().errors.size(), 1);
    QVERIFY(trainer.dialogs().errors.front().startsWith(QStringLiteral("История повторений не сохранена: ")));
}

QTEST_MAIN(ReviewWindowTest)
#include "review_window_test.moc"
