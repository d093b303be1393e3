/*
 * Runs the trainer's main window end to end under Qt Test and checks what a user would see: texts,
 * sizes, enabled controls, boxes, keys, the clock and the saved progress file. Each test builds
 * its own Trainer, from the harness, which holds the window, the lesson and the session and
 * records the boxes that come up. A test sets the harness's callbacks and queued answers first,
 * then calls start() to show the window and answer its first open dialog, and then types, clicks
 * or opens another list. What the boxes said is read from lists that keep growing until a test
 * clears them, so many checks count entries rather than look at one box. Modal windows block their
 * caller, so the tests that expect one set a timer beforehand to look at it and close it.
 */
#include "trainer_harness.h"

#include "about_window.h"
#include "chart_window.h"
#include "progress/progress_store.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QWindow>

#include <sys/stat.h>

#include <csignal>

using Confirm = Trainer::Confirm;

namespace {

// The first arg() fills %1 and the second %2, so trainingStatus(1, 3) reads as one mistake and
// three words left to learn. Tests compare the whole panel text with it, so a change of the
// wording has to be made here as well.
QString trainingStatus(int mistakes, int remaining) {
    return QStringLiteral("Совершено ошибок %1. Осталось выучить слов %2").arg(mistakes).arg(remaining);
}

// The box that answers Enter on an unmarked input. It is told before the drill sees the text, so
// it never goes with a counted mistake in these tests.
const QString kSpellingError = QStringLiteral("Ошибка в написании слова!!!");
// The question that follows a failed save on leaving. The tests expect it once for each attempt to
// leave, after the error box.
const QString kLeaveUnsaved = QStringLiteral("Закрыть программу без сохранения результатов?");

// A menu caption as the menu draws it: the "&" before a mnemonic becomes an underline.
QString shownText(QString text) {
    // The text comes in by value, so the caller's caption keeps its mnemonic. Every ampersand
    // goes, a doubled one too, which suits captions that show none.
    return text.remove(QLatin1Char('&'));
}

// Presses a key combination in the focused control of the active main window, as a user would.
void pressKeys(Trainer& trainer, QKeyCombination keys) {
    // Qt reports no focus widget while the application has no active window, and window shortcuts
    // need their window active, so activation has to come before the key. A failed QVERIFY here
    // returns only from this helper: the test is marked as failed but its next statement still
    // runs.
    trainer.window().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&trainer.window()));
    QWidget* focused = QApplication::focusWidget();
    // With nothing focused the key goes to the window itself, which is enough for a menu shortcut.
    QTest::keyClick(focused != nullptr ? focused : &trainer.window(), keys.key(), keys.keyboardModifiers());
}

// Takes the text by the route a screen reader uses rather than from the widget's own getters. The
// interface belongs to Qt and must not be deleted. A control without one yields a readable
// placeholder, so the comparison fails with a message instead of a null access.
QString accessibleText(QWidget* control, QAccessible::Text kind) {
    const QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
    return face != nullptr ? face->text(kind) : QStringLiteral("(no accessible interface)");
}

// Watches the main window's close events and runs a step just before the window handles one.
class CloseWatcher : public QObject {
public:
    // The step is usually a lambda that captures locals by reference, so a watcher must not
    // outlive them. The tests declare it after the Trainer: it is destroyed first, and Qt then
    // drops it from the window's filters.
    explicit CloseWatcher(std::function<void()> step) : m_step(std::move(step)) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Close) {
            m_step();
        }
        // False lets the event go on to the window, so the close still takes its normal course
        // after the step.
        return false;
    }

private:
    std::function<void()> m_step;
};

// Counts the paint events that reach a widget.
class PaintCounter : public QObject {
public:
    // Counts only the events of the object that the filter is installed on; the paint events of
    // its child widgets go to the children and are not seen here.
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
        }
        return false;
    }
};

} // namespace

// Qt Test runs every private slot as a test, except that a slot ending in _data fills the table
// for the test of the same name, which then runs once for each row. A new row needs no new code,
// but its columns must match the names and types that the test fetches.
class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void designedControls_data();
    void designedControls();
    void windowAsDesigned();
    void screenReadersReadTheShownTexts();
    void firstShowOpensOnceAndCancelKeepsDesign();
    void firstOpenDialogWaitsForThePaintedWindow();
    void openStartsLesson();
    void confirmedAnswerGoesToDrill_data();
    void confirmedAnswerGoesToDrill();
    void markFollowsTypedText_data();
    void markFollowsTypedText();
    void enterOnUnmarkedInputIsRefused();
    void enterRightAfterCorrectAnswerIsRefused();
    void finishedLesson_data();
    void finishedLesson();
    void pauseAndResume();
    void openWhilePausedRuns();
    void clockText_data();
    void clockText();
    void clockKeepsTimeUntilFirstTickAfterOpen();
    void completion_data();
    void completion();
    void completionStaysOnForLaterAnswers();
    void suggestionList();
    void upAndDownDoNothing();
    void openAfterLessonFails_data();
    void openAfterLessonFails();
    void emptyListStartsNoLesson();
    void refusedListLeavesTheLessonControlsAsTheyWere();
    void closingWritesProgress_data();
    void closingWritesProgress();
    void failedSaveKeepsWindowOpen_data();
    void failedSaveKeepsWindowOpen();
    void signalEndsAsExitDoesWithoutABox_data();
    void signalEndsAsExitDoesWithoutABox();
    void hugeEntryIsShownCutButCheckedWhole();
    void unreadProgressFileIsKeptAndTheUserMayLeave_data();
    void unreadProgressFileIsKeptAndTheUserMayLeave();
    void menuShowsModalWindows_data();
    void menuShowsModalWindows();
    void menuMnemonicsAreDistinct();
    void openAndExitByShortcuts();
    void chartShortcutWaitsForTheChartItem();
};

void MainWindowTest::designedControls_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QRect>("geometry"); // an empty size: the control sizes itself to its text
    QTest::addColumn<QString>("text");

    // The speaker takes the question line's right end.
    QTest::newRow("question line") << QByteArray("question") << QRect(8, 8, 403, 17)
                                   << QStringLiteral("Словосочетание или слова");
    QTest::newRow("speaker") << QByteArray("speakButton") << QRect(413, 6, 21, 21)
                             << QStringLiteral("Произнести");
    QTest::newRow("input caption") << QByteArray("answerCaption") << QRect(8, 33, 0, 0)
                                   << QStringLiteral("Перевод");
    QTest::newRow("input box") << QByteArray("answer") << QRect(64, 31, 145, 21) << QString();
    QTest::newRow("OK") << QByteArray("okButton") << QRect(359, 31, 73, 25) << QStringLiteral("OK");
    QTest::newRow("preview header") << QByteArray("previewHeader") << QRect(14, 58, 0, 0)
                                    << QStringLiteral("New word  ");
    QTest::newRow("preview meaning") << QByteArray("preview") << QRect(86, 58, 0, 0)
                                     << QStringLiteral("What it is mean  ");
    QTest::newRow("last entry") << QByteArray("lastEntry") << QRect(8, 77, 0, 0) << QString();
    QTest::newRow("pause") << QByteArray("pauseButton") << QRect(357, 96, 75, 25) << QStringLiteral("Пауза");
}

void MainWindowTest::designedControls() {
    QFETCH(QByteArray, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    Trainer trainer;
    QWidget* control = trainer.control(name.constData());
    QCOMPARE(control->pos(), geometry.topLeft());
    // QRect counts as empty when its width or height is below 1, so a row such as 8, 33, 0, 0 has
    // only its position compared.
    if (!geometry.isEmpty()) {
        QCOMPARE(control->size(), geometry.size());
    }
    // The property is read by name, so one line serves labels, buttons and the input box alike. A
    // control without such a property would give an empty string.
    QCOMPARE(control->property("text").toString(), text);
}

// A screen reader reads the text that a control shows, whatever the lesson has put there; the role is
// in the description.
void MainWindowTest::screenReadersReadTheShownTexts() {
    // The tests that expect text in the last entry label all pass -L.
    Trainer trainer({QStringLiteral("-L")});
    auto readsAsShown = [&trainer](const char* name, const QString& role) {
        QWidget* control = trainer.control(name);
        // The text must not be empty, or an empty name would match an empty label and prove
        // nothing. As in any lambda, a failed check leaves only the lambda; the test goes on,
        // already marked as failed.
        QVERIFY2(!trainer.text(name).isEmpty(), name);
        QCOMPARE(accessibleText(control, QAccessible::Name), trainer.text(name));
        QCOMPARE(accessibleText(control, QAccessible::Description), role);
    };
    const QString question = QStringLiteral("Вопрос");
    QVERIFY(trainer.start(wordListPath("three_words.txt")));
    readsAsShown("question", question);
    readsAsShown("previewHeader", QStringLiteral("Новое слово"));
    readsAsShown("preview", QStringLiteral("Значение нового слова"));
    readsAsShown("mistakesPanel", QStringLiteral("Ошибки и оставшиеся слова"));
    QCOMPARE(accessibleText(trainer.answer(), QAccessible::Name), QStringLiteral("Перевод"));

    const QString firstQuestion = trainer.text("question");
    // The wrong answer brings up another question and fills the last entry, and the direct call to
    // tickClock() gives the clock panel a text without waiting for the timer. Only after that do
    // these two controls have something to read.
    trainer.answerWrong();
    trainer.window().tickClock();
    // If the question had stayed the same, the second reading could not show that the accessible
    // name follows the label.
    QVERIFY(trainer.text("question") != firstQuestion);
    readsAsShown("question", question);
    readsAsShown("lastEntry", QStringLiteral("Последнее слово"));
    readsAsShown("clockPanel", QStringLiteral("Прошедшее время"));

    auto* pause = trainer.control<QPushButton>("pauseButton");
    QCOMPARE(accessibleText(pause, QAccessible::Name), QStringLiteral("Пауза"));
    // The button is its own caption: the name must change with each click, or a screen reader
    // would go on offering a pause while the lesson is paused.
    QTest::mouseClick(pause, Qt::LeftButton);
    QCOMPARE(accessibleText(pause, QAccessible::Name), QStringLiteral("Продолжить"));
    QTest::mouseClick(pause, Qt::LeftButton);
    QCOMPARE(accessibleText(pause, QAccessible::Name), QStringLiteral("Пауза"));
}

void MainWindowTest::windowAsDesigned() {
    Trainer trainer;
    kelo::app::MainWindow& window = trainer.window();
    QCOMPARE(window.windowTitle(), QStringLiteral("Учим слова..."));
    // An ordinary top-level window, so that it gets a taskbar button and a place in the window switcher.
    QCOMPARE(window.windowType(), Qt::Window);
    QVERIFY(!(window.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    // Equal minimum and maximum sizes mean that the user cannot resize the window, which lets the
    // checks below rely on exact pixels.
    QCOMPARE(window.minimumSize(), window.maximumSize());
    QCOMPARE(window.font().families().value(0), QStringLiteral("Tahoma"));
    QCOMPARE(window.font().pixelSize(), 13);

    window.show();
    // Layout and the frame's margins are settled only when the window is on the screen, so the
    // sizes and the centre are measured after this wait.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* status = trainer.control<QStatusBar>("statusBar");
    QCOMPARE(window.centralWidget()->width(), 440);
    // The designed client area is 440 by 166 and includes the status bar: with 19 for the bar, 147
    // remains for the central widget.
    QCOMPARE(window.centralWidget()->height() + status->height(), 166);
    QCOMPARE(status->height(), 19);
    QCOMPARE(trainer.control("mistakesPanel")->width(), 300);
    QCOMPARE(trainer.control("clockPanel")->width(), 100);
    // Centred with its frame, on the whole screen rather than on the part that panels leave free.
    QCOMPARE(window.frameGeometry().center(), window.screen()->geometry().center());

    auto* label1 = trainer.control<QLabel>("question");
    QVERIFY(label1->wordWrap());
    QVERIFY(label1->font().bold());
    QCOMPARE(label1->palette().color(QPalette::WindowText), QColor(Qt::red));
    auto* label3 = trainer.control<QLabel>("previewHeader");
    QVERIFY(label3->font().bold() && label3->font().italic());
    QCOMPARE(label3->palette().color(QPalette::WindowText), QColor(Qt::red));
    QVERIFY(trainer.control("preview")->font().italic());
    QVERIFY(trainer.control("lastEntry")->font().italic());
    QCOMPARE(trainer.control("lastEntry")->font().pixelSize(), 11);
    QVERIFY(!trainer.answer()->marked());

    // actions() also returns hidden items, so the chart item is in this list although the check
    // further down finds it invisible. Its place between the other two is therefore fixed from the
    // start.
    QStringList menuBar;
    for (QAction* item : window.menuBar()->actions()) {
        menuBar << shownText(item->text());
    }
    QCOMPARE(menuBar, QStringList({"Файл", "График", "Справка"}));
    QCOMPARE(shownText(trainer.control<QMenu>("fileMenu")->title()), QStringLiteral("Файл"));
    QCOMPARE(shownText(trainer.control<QAction>("openAction")->text()), QStringLiteral("Открыть"));
    QCOMPARE(shownText(trainer.control<QAction>("exitAction")->text()), QStringLiteral("Выход"));
    QCOMPARE(shownText(trainer.control<QMenu>("helpMenu")->title()), QStringLiteral("Справка"));
    QCOMPARE(shownText(trainer.control<QAction>("aboutAction")->text()), QStringLiteral("О программе"));
    QVERIFY(!trainer.control<QAction>("chartAction")->isVisible());
    QCOMPARE(trainer.control<QTimer>("clock")->interval(), 1000);
}

void MainWindowTest::firstShowOpensOnceAndCancelKeepsDesign() {
    Trainer trainer;
    // start() without a list stands for a user who cancels the first dialog; the single filter
    // recorded shows that it was asked for exactly once.
    QVERIFY(trainer.start());
    QCOMPARE(trainer.dialogs().openFilters, QStringList{QStringLiteral("Текстовый документ (*.txt)")});

    QCOMPARE(trainer.text("question"), QStringLiteral("Словосочетание или слова"));
    QCOMPARE(trainer.text("previewHeader"), QStringLiteral("New word  "));
    QCOMPARE(trainer.text("preview"), QStringLiteral("What it is mean  "));
    QCOMPARE(trainer.text("mistakesPanel"), trainingStatus(0, 0));
    QCOMPARE(trainer.text("clockPanel"), QString());
    QVERIFY(!trainer.control("okButton")->isEnabled());
    QVERIFY(!trainer.control("pauseButton")->isEnabled());
    // The input box stays usable without a lesson, while OK and the pause button wait for one.
    QVERIFY(trainer.answer()->isEnabled());
    QVERIFY(!trainer.control<QTimer>("clock")->isActive());
    QVERIFY(!trainer.control<QAction>("chartAction")->isVisible());

    // Coming back to the window, or showing it again, opens nothing.
    trainer.window().hide();
    trainer.window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&trainer.window()));
    trainer.window().activateWindow();
    // The event is sent by hand as well, because activateWindow() on a window that is already
    // active need not produce one. Delivery is immediate; the wait afterwards gives an open that
    // was only queued the time to show up in the count.
    QEvent activation(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&trainer.window(), &activation);
    QTest::qWait(50);
    QCOMPARE(trainer.dialogs().openFilters.size(), 1);
    QVERIFY(trainer.dialogs().messages.isEmpty());
    QVERIFY(trainer.dialogs().errors.isEmpty());
}

// The user sees the window with its controls under the open dialog, not an empty frame.
void MainWindowTest::firstOpenDialogWaitsForThePaintedWindow() {
    Trainer trainer;
    PaintCounter counter;
    trainer.window().installEventFilter(&counter);
    // Minus one means that the dialog never came, so the final check fails for that case as well
    // as for a dialog that came with no paint before it.
    int paintsBeforeDialog = -1;
    bool exposedBeforeDialog = false;
    // The callback runs while the dialog is being asked for, and has to be in place before
    // start(), which brings the dialog up. It only takes notes; the checks wait until start() has
    // returned.
    trainer.dialogs().onOpen = [&] {
        paintsBeforeDialog = counter.paints;
        exposedBeforeDialog = trainer.window().windowHandle()->isExposed();
    };
    QVERIFY(trainer.start());
    QVERIFY(exposedBeforeDialog);
    QVERIFY(paintsBeforeDialog > 0);
}

void MainWindowTest::openStartsLesson() {
    Trainer trainer;
    QVERIFY(trainer.start(wordListPath("three_words.txt")));
    kelo::app::MainWindow& window = trainer.window();

    QVERIFY(trainer.control<QTimer>("clock")->isActive());
    QVERIFY(trainer.control("okButton")->isEnabled());
    QVERIFY(trainer.control("pauseButton")->isEnabled());
    QCOMPARE(trainer.text("pauseButton"), QStringLiteral("Пауза"));
    QVERIFY(trainer.control<QAction>("chartAction")->isVisible());
    QCOMPARE(window.frameGeometry().height(), 190);
    QVERIFY(trainer.lesson().lessonActive());
    QCOMPARE(trainer.text("mistakesPanel"), trainingStatus(0, 3));
    QVERIFY(trainer.answer()->hasFocus());

    const QString translation = trainer.currentTranslation();
    // Checked first because the next checks build on it: every text starts with an empty string.
    // On failure the question is printed, to show which entry had no translation.
    QVERIFY2(!translation.isEmpty(), qPrintable(trainer.text("question")));
    QVERIFY(trainer.text("question").endsWith(QStringLiteral(" (правильных ответов 0)")));
    QVERIFY(trainer.text("previewHeader").startsWith(QStringLiteral("Новое слово: ")));
    QVERIFY(trainer.text("preview").startsWith(translation + QLatin1Char(' ')));
    auto* header = trainer.control("previewHeader");
    // The header is as wide as its text, so the meaning has to move with it and does not stay at
    // the designed x of 86.
    QCOMPARE(trainer.control("preview")->x(), header->x() + header->width());
    // Only the entry being asked is in the active set at this point, so there is a single
    // suggestion; further entries join as the lesson goes on.
    QCOMPARE(trainer.answer()->suggestions(), QStringList{translation});
    QCOMPARE(trainer.session().progress().currentProgress()->listName(), std::string_view("three_words.txt"));
}

void MainWindowTest::confirmedAnswerGoesToDrill_data() {
    QTest::addColumn<Confirm>("how");
    QTest::newRow("Enter on the marked answer") << Confirm::Enter;
    QTest::newRow("OK button") << Confirm::Ok;
}

void MainWindowTest::confirmedAnswerGoesToDrill() {
    QFETCH(Confirm, how);
    Trainer trainer;
    QVERIFY(trainer.start(wordListPath("three_words.txt")));
    // Taken before the answer, since the drill moves on to another question as soon as it accepts
    // one.
    const kelo::WordEntry* asked = trainer.lesson().currentWord();

    trainer.type(trainer.currentTranslation());
    QVERIFY(trainer.answer()->marked());
    if (how == Confirm::Enter) {
        trainer.press(Qt::Key_Return);
    } else {
        trainer.clickOk();
    }

    QVERIFY(trainer.dialogs().messages.isEmpty());
    // Slots are numbered from 1, so 0 can mean that the entry was not found. The loop compares
    // pointers, not texts, and so finds the very entry that was asked, wherever the drill has put
    // it.
    std::int32_t askedSlot = 0;
    for (std::int32_t slot = 1; slot <= kelo::kSlotCount; ++slot) {
        askedSlot = trainer.lesson().activeSlot(slot) == asked ? slot : askedSlot;
    }
    QVERIFY(askedSlot != 0);
    QCOMPARE(trainer.lesson().hits(askedSlot), 1);
    // Two questions so far: the one just answered and the one that took its place.
    QCOMPARE(trainer.lesson().shown(), 2);
    QCOMPARE(trainer.lesson().mistakes(), 0);
    QCOMPARE(trainer.answer()->text(), QString());
    QVERIFY(!trainer.answer()->marked());
}

void MainWindowTest::markFollowsTypedText_data() {
    QTest::addColumn<QString>("which");
    QTest::addColumn<bool>("marked");
    QTest::newRow("the answer asked for") << "current" << true;
    QTest::newRow("the answer in capitals") << "current upper" << true;
    QTest::newRow("another entry of the active set") << "answered" << true;
    QTest::newRow("the start of the answer") << "current prefix" << false;
    QTest::newRow("the answer with a trailing space") << "current space" << false;
    QTest::newRow("an entry not yet in the set") << "outside" << false;
}

void MainWindowTest::markFollowsTypedText() {
    QFETCH(QString, which);
    QFETCH(bool, marked);
    Trainer trainer;
    QVERIFY(trainer.start(wordListPath("three_words.txt")));
    const QString answered = trainer.currentTranslation();
    // One right answer brings a second entry into the active set. The three words then cover all
    // the cases: one answered, one being asked and one still outside. Which is which is read from
    // the lesson, as the test does not assume an order.
    trainer.answerRight();
    const QString current = trainer.currentTranslation();
    QVERIFY(current != answered);
    // All translations of the list, so that taking out the two known ones leaves the one that has
    // not been asked yet.
    QStringList outside = {QStringLiteral("кошка"), QStringLiteral("домик"), QStringLiteral("Собака")};
    outside.removeAll(answered);
    outside.removeAll(current);

    const QHash<QString, QString> texts = {
        {"current", current},
        {"current upper", current.toUpper()},
        {"answered", answered},
        {"current prefix", current.left(3)},
        {"current space", current + QLatin1Char(' ')},
        {"outside", outside.value(0)},
    };
    trainer.type(texts.value(which));
    QCOMPARE(trainer.answer()->marked(), marked);
    // Deleting brings the mark in step again.
    trainer.press(Qt::Key_Backspace);
    // Backspace takes the last character from every text. For кошка with a trailing space that
    // leaves the exact answer, so the mark appears; for кошка itself it leaves кошк, so the mark
    // goes.
    QCOMPARE(trainer.answer()->marked(), which == "current space");
}

void MainWindowTest::enterOnUnmarkedInputIsRefused() {
    Trainer trainer;
    QVERIFY(trainer.start(wordListPath("three_words.txt")));
    const QString question = trainer.text("question");
    trainer.type(QStringLiteral("неверно"));
    // Enter is held back while the input is unmarked, so the drill never judges this text: no
    // mistake is counted and the question stays.
    trainer.press(Qt::Key_Return);
    QCOMPARE(trainer.dialogs().messages, QStringList{kSpellingError});
    QCOMPARE(trainer.lesson().mistakes(), 0);
    QCOMPARE(trainer.text("question"), question);

    // OK takes the same input to the drill, which judges it wrong.
    trainer.clickOk();
    // The list still holds the spelling box from Enter, so the drill's box with the right answer
    // is the second one. The mistake count rises to 1 while three words are still left.
    QCOMPARE(trainer.dialogs().messages.size(), 2);
    QVERIFY(trainer.dialogs().messages.last().startsWith(QStringLiteral("Правильный ответ: ")));
    QCOMPARE(trainer.lesson().mistakes(), 1);
    QCOMPARE(trainer.text("mistakesPanel"), trainingStatus(1, 3));
}

void MainWindowTest::enterRightAfterCorrectAnswerIsRefused() {
    Trainer trainer;
    QVERIFY(trainer.start(wordListPath("three_words.txt")));
    trainer.answerRight(Confirm::Enter);
    const int shown = trainer.lesson().shown();

    // The program emptied the box; Enter on it asks for a proper answer rather than judging nothing.
    trainer.press(Qt::Key_Return, Qt::ShiftModifier);
    QCOMPARE(trainer.dialogs().messages, QStringList{kSpellingError});
    QCOMPARE(trainer.lesson().mistakes(), 0);
    QCOMPARE(trainer.lesson().shown(), shown);
}

void MainWindowTest::finishedLesson_data() {
    QTest::addColumn<int>("wrongAnswers");
    QTest::addColumn<int>("score");
    QTest::newRow("all right") << 0 << 100;
    // One mistake in three entries leaves two thirds, 66.67 percent; the fraction is dropped, not
    // rounded, which gives 66. Three mistakes in three entries give 0.
    QTest::newRow("one wrong of three entries") << 1 << 66;
    QTest::newRow("as many wrong as entries") << 3 << 0;
}

void MainWindowTest::finishedLesson() {
    QFETCH(int, wrongAnswers);
    QFETCH(int, score);
    Trainer trainer({QStringLiteral("-C2"), QStringLiteral("-L")});
    QVERIFY(trainer.start(wordListPath("three_words.txt")));

    bool stoppedBeforeEndText = false;
    // The end text comes from inside the answer that finishes the lesson, so the state at that
    // moment can be caught only here. Checks after the loop could not tell whether the controls
    // were switched off before the box or after it.
    trainer.dialogs().onMessage = [&trainer, &stoppedBeforeEndText](const QString& text) {
        if (text.startsWith(QStringLiteral("Тренировка закончена."))) {
            stoppedBeforeEndText = !trainer.control<QTimer>("clock")->isActive() &&
                                   !trainer.control("okButton")->isEnabled() &&
                                   !trainer.control("pauseButton")->isEnabled();
        }
    };
    // The limit of 100 answers turns a lesson that never ends into a failed check below instead of
    // a hanging test.
    for (int guard = 0; trainer.lesson().lessonActive() && guard < 100; ++guard) {
        const kelo::WordEntry* asked = trainer.lesson().currentWord();
        // The wrong answers are used up first, one for each question, and all later answers are
        // right, so the lesson comes to its end in every row.
        if (wrongAnswers > 0) {
            --wrongAnswers;
            trainer.answerWrong();
        } else {
            trainer.answerRight();
        }
        QVERIFY(asked != nullptr);
    }
    QVERIFY(!trainer.lesson().lessonActive());

    const QString endText =
        QStringLiteral("Тренировка закончена.\r\nУровень знания новых слов: %1%").arg(score);
    QCOMPARE(trainer.dialogs().messages.last(), endText);
    QVERIFY(stoppedBeforeEndText);
    QCOMPARE(trainer.text("mistakesPanel"), trainingStatus(trainer.lesson().mistakes(), 0));
    QVERIFY(trainer.text("lastEntry").contains(QStringLiteral(" - ")));
    QVERIFY(!trainer.control<QTimer>("clock")->isActive());
    QVERIFY(!trainer.control("okButton")->isEnabled());
    QVERIFY(!trainer.control("pauseButton")->isEnabled());
    QVERIFY(trainer.answer()->isEnabled());

    const kelo::ProgressRecord* record = trainer.session().progress().currentProgress();
    QCOMPARE(record->lessons, 1);
    // The score in the record must be the same number as in the end text, since the chart and the
    // file are fed from records and not from the box.
    QCOMPARE(record->scores[0], score);
    // Closing the end text brings up no open dialog, and OK is now ignored.
    QTest::qWait(20);
    QCOMPARE(trainer.dialogs().openFilters.size(), 1);
    const qsizetype messages = trainer.dialogs().messages.size();
    // Called directly because a click on the disabled button would not get as far as the code
    // under test.
    trainer.window().confirmAnswer();
    QCOMPARE(trainer.dialogs().messages.size(), messages);
}

void MainWindowTest::pauseAndResume() {
    Trainer trainer;
    QVERIFY(trainer.start(wordListPath("three_words.txt")));
    auto* pause = trainer.control<QPushButton>("pauseButton");
    auto* timer = trainer.control<QTimer>("clock");

    QTest::mouseClick(pause, Qt::LeftButton);
    QVERIFY(!timer->isActive());
    QVERIFY(!trainer.answer()->isEnabled());
    QVERIFY(!trainer.control("okButton")->isEnabled());
    QVERIFY(pause->isEnabled());
    QCOMPARE(pause->text(), QStringLiteral("Продолжить"));
    // A pause stops the clock and the input but does not end the lesson; resuming goes on with the
    // same one.
    QVERIFY(trainer.lesson().lessonActive());

    QTest::mouseClick(pause, Qt::LeftButton);
    QVERIFY(timer->isActive());
    QVERIFY(trainer.answer()->isEnabled());
    QVERIFY(trainer.control("okButton")->isEnabled());
    QCOMPARE(pause->text(), QStringLiteral("Пауза"));
}

void MainWindowTest::openWhilePausedRuns() {
    Trainer trainer;
    QVERIFY(trainer.start(wordListPath("three_words.txt")));
    // The open has to undo all that the pause did: the stopped clock, the locked input and OK, and
    // the button's caption. The translation at the end belongs to the new list, which shows that
    // its lesson is the one running.
    trainer.window().togglePause();
    trainer.open(wordListPath("one_word.txt"));
    QVERIFY(trainer.control<QTimer>("clock")->isActive());
    QVERIFY(trainer.answer()->isEnabled());
    QVERIFY(trainer.control("okButton")->isEnabled());
    QCOMPARE(trainer.text("pauseButton"), QStringLiteral("Пауза"));
    QCOMPARE(trainer.currentTranslation(), QStringLiteral("солнце"));
}

void MainWindowTest::clockText_data() {
    QTest::addColumn<int>("ticks");
    QTest::addColumn<QString>("clock");
    QTest::newRow("seconds only") << 59 << QStringLiteral("Прошло: 0:0:59");
    QTest::newRow("a minute, no leading zeros") << 60 << QStringLiteral("Прошло: 0:1:0");
    // 3661 ticks are 3600 + 60 + 1, one of each unit. At 86400, which is 24 times 3600, the hours
    // start again at 0 rather than reach 24.
    QTest::newRow("an hour, a minute and a second") << 3661 << QStringLiteral("Прошло: 1:1:1");
    QTest::newRow("one tick short of a day") << 86399 << QStringLiteral("Прошло: 23:59:59");
    QTest::newRow("a whole day wraps round") << 86400 << QStringLiteral("Прошло: 0:0:0");
}

void MainWindowTest::clockText() {
    QFETCH(int, ticks);
    QFETCH(QString, clock);
    Trainer trainer;
    QVERIFY(trainer.start(wordListPath("three_words.txt")));
    // Each call counts as one second, so a whole day is tested without waiting for the timer.
    for (int i = 0; i < ticks; ++i) {
        trainer.window().tickClock();
    }
    QCOMPARE(trainer.text("clockPanel"), clock);
}

void MainWindowTest::clockKeepsTimeUntilFirstTickAfterOpen() {
    Trainer trainer;
    QVERIFY(trainer.start(wordListPath("three_words.txt")));
    for (int i = 0; i < 5; ++i) {
        trainer.window().tickClock();
    }
    trainer.open(wordListPath("one_word.txt"));
    // Opening a list restarts the count but leaves the panel's text alone. The five seconds of the
    // former lesson therefore stay visible until the next tick, which then shows 1 and not 6.
    QCOMPARE(trainer.text("clockPanel"), QStringLiteral("Прошло: 0:0:5"));
    trainer.window().tickClock();
    QCOMPARE(trainer.text("clockPanel"), QStringLiteral("Прошло: 0:0:1"));
}

void MainWindowTest::completion_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("typed");
    QTest::addColumn<bool>("completed");
    QTest::newRow("without showhint, never") << QStringList{} << 4 << false;
    QTest::newRow("showhint: the first three keys are not completed")
        << QStringList{"showhint"} << 3 << false;
    // The typed length has to exceed the limit: without -A three keys leave the text alone and the
    // fourth completes it, and with -A0 the first key is enough. A negative limit is no limit of
    // zero but switches completion off.
    QTest::newRow("showhint: the fourth key completes") << QStringList{"showhint"} << 4 << true;
    QTest::newRow("showhint, length 0: the first key completes")
        << QStringList{"showhint", "-A0"} << 1 << true;
    QTest::newRow("showhint, negative length: never") << QStringList{"showhint", "-A-1"} << 4 << false;
}

void MainWindowTest::completion() {
    QFETCH(QStringList, arguments);
    QFETCH(int, typed);
    QFETCH(bool, completed);
    Trainer trainer(arguments);
    QVERIFY(trainer.start(wordListPath("three_words.txt")));
    const QString answer = trainer.currentTranslation();

    trainer.type(answer.left(typed));
    QCOMPARE(trainer.answer()->text(), completed ? answer : answer.left(typed));
    // The added tail stays selected, so that the user's next key replaces it. Four letters typed
    // of кошка give the full word with the last а selected.
    QCOMPARE(trainer.answer()->selectedText(), completed ? answer.mid(typed) : QString());
    // A completed answer is the whole translation, so it is marked and Enter takes it.
    QCOMPARE(trainer.answer()->marked(), completed);
}

void MainWindowTest::completionStaysOnForLaterAnswers() {
    Trainer trainer({QStringLiteral("showhint")});
    QVERIFY(trainer.start(wordListPath("three_words.txt")));
    trainer.type(trainer.currentTranslation().left(4));
    trainer.press(Qt::Key_Return);
    QVERIFY(trainer.dialogs().messages.isEmpty());

    const QString answer = trainer.currentTranslation();
    // One letter is fewer than the usual four, and it still completes: once a completed answer has
    // been accepted, the length limit no longer holds for the rest of the lesson.
    trainer.type(answer.left(1));
    QCOMPARE(trainer.answer()->text(), answer);

    // The next open switches it off again.
    trainer.open(wordListPath("three_words.txt"));
    const QString next = trainer.currentTranslation();
    trainer.type(next.left(1));
    QCOMPARE(trainer.answer()->text(), next.left(1));
}

// The drill's suggestions stay sorted with letter case ignored; removal takes the first equal item.
void MainWindowTest::suggestionList() {
    Trainer trainer;
    kelo::app::MainWindow& window = trainer.window();
    for (const char* text : {"b", "Dog", "a", "B", "cat"}) {
        window.addSuggestion(text);
    }
    // Equal items keep the order in which they came, so b stands before B. Removing b then takes
    // the first of the two and leaves B, and removing a text that is not in the list changes
    // nothing.
    QCOMPARE(trainer.answer()->suggestions(), QStringList({"a", "b", "B", "cat", "Dog"}));
    window.removeSuggestion("DOG");
    window.removeSuggestion("b");
    window.removeSuggestion("missing");
    QCOMPARE(trainer.answer()->suggestions(), QStringList({"a", "B", "cat"}));
    // Both letters differ in case and lie outside ASCII, so the comparison has to ignore case for
    // Cyrillic as well; one that knew only Latin letters would leave the item in the list.
    window.addSuggestion("Ёж");
    window.removeSuggestion("ёЖ");
    QCOMPARE(trainer.answer()->suggestions(), QStringList({"a", "B", "cat"}));
}

void MainWindowTest::upAndDownDoNothing() {
    Trainer trainer({QStringLiteral("showhint"), QStringLiteral("-A0")});
    QVERIFY(trainer.start(wordListPath("three_words.txt")));
    // A right answer first, so that the list has more than one suggestion and an arrow key would
    // have somewhere to go.
    trainer.answerRight();
    trainer.type(QStringLiteral("д"));
    const QString text = trainer.answer()->text();
    const QStringList items = trainer.answer()->suggestions();
    const int cursor = trainer.answer()->cursorPosition();
    // The keys must neither pick a suggestion nor move the cursor or the focus, whatever order
    // they come in. The text is compared with what the input held before, completed or not.
    for (Qt::Key key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Down, Qt::Key_Up}) {
        trainer.press(key);
        QCOMPARE(trainer.answer()->text(), text);
        QCOMPARE(trainer.answer()->cursorPosition(), cursor);
        QVERIFY(trainer.answer()->hasFocus());
    }
    QCOMPARE(trainer.answer()->suggestions(), items);
    QVERIFY(trainer.dialogs().messages.isEmpty());
}

void MainWindowTest::openAfterLessonFails_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("message");
    // There are two kinds of report: a faulty list is told in a message box, a file that cannot be
    // read in an error box. A cancelled dialog, given as an empty name, brings up neither.
    QTest::addColumn<bool>("errorBox");
    QTest::newRow("cancelled") << QString() << QString() << false;
    QTest::newRow("faulty line") << wordListPath("missing_translation.txt")
                                 << QStringLiteral(
                                        "Ошибка в 1 строке 4 позиции: Должен быть написан перевод слова")
                                 << false;
    QTest::newRow("file that cannot be read") << wordListPath("no_such_list.txt") << QString() << true;
}

void MainWindowTest::openAfterLessonFails() {
    QFETCH(QString, file);
    QFETCH(QString, message);
    QFETCH(bool, errorBox);
    Trainer trainer;
    QVERIFY(trainer.start(wordListPath("three_words.txt")));
    const QString question = trainer.text("question");
    const QString status = trainer.text("mistakesPanel");
    // Kept now because the failed open leaves no current word to ask for later.
    const QString answer = trainer.currentTranslation();

    trainer.open(file);
    QCOMPARE(trainer.dialogs().messages, message.isEmpty() ? QStringList{} : QStringList{message});
    QCOMPARE(trainer.dialogs().errors.size(), errorBox ? 1 : 0);
    if (errorBox) {
        QVERIFY(trainer.dialogs().errors.front().contains(QStringLiteral("no_such_list.txt")));
    }
    // The lesson is over although the window still looks as if it ran: the clock goes on, the
    // buttons stay enabled and the old question stays in place. The checks below fix both halves
    // of this state.
    QVERIFY(!trainer.lesson().lessonActive());
    QVERIFY(trainer.lesson().currentWord() == nullptr);
    QVERIFY(trainer.control<QTimer>("clock")->isActive());
    QVERIFY(trainer.control("okButton")->isEnabled());
    QVERIFY(trainer.control("pauseButton")->isEnabled());
    QVERIFY(trainer.control<QAction>("chartAction")->isVisible());
    QCOMPARE(trainer.text("question"), question);

    trainer.dialogs().messages.clear();
    // With no active set even the former right answer gets no mark. OK then changes nothing and
    // says nothing, while Enter brings the spelling box, because it looks at the mark before
    // anything else.
    trainer.type(answer);
    QVERIFY(!trainer.answer()->marked());
    trainer.clickOk();
    QVERIFY(trainer.dialogs().messages.isEmpty());
    QCOMPARE(trainer.text("mistakesPanel"), status);
    trainer.press(Qt::Key_Enter);
    QCOMPARE(trainer.dialogs().messages, QStringList{kSpellingError});
}

void MainWindowTest::emptyListStartsNoLesson() {
    Trainer trainer;
    // Here the list without words is the first one opened, so the window keeps its state from
    // before any lesson and the chart item stays hidden.
    QVERIFY(trainer.start(wordListPath("comments_only.txt")));
    QCOMPARE(trainer.dialogs().messages.size(), 1);
    QVERIFY(!trainer.lesson().lessonActive());
    QVERIFY(!trainer.control<QTimer>("clock")->isActive());
    QVERIFY(!trainer.control("okButton")->isEnabled());
    QVERIFY(!trainer.control("pauseButton")->isEnabled());
    QVERIFY(trainer.answer()->isEnabled());
    QVERIFY(!trainer.control<QAction>("chartAction")->isVisible());
}

// The refusal box comes up over the controls of the lesson that ran; nothing of them changes, during the
// box or after it, and the refused list gets no progress record.
void MainWindowTest::refusedListLeavesTheLessonControlsAsTheyWere() {
    Trainer trainer;
    QVERIFY(trainer.start(wordListPath("three_words.txt")));
    // Paused first, so that the state to be kept differs from the one a fresh lesson sets. A
    // refusal that restarted the clock or reset the caption would be noticed.
    trainer.control<QPushButton>("pauseButton")->click();
    const QString question = trainer.text("question");

    // Starts as false, so the test also fails when no box comes up at all.
    bool sameDuringBox = false;
    trainer.dialogs().onMessage = [&](const QString&) {
        sameDuringBox = !trainer.control<QTimer>("clock")->isActive() &&
                        trainer.control("pauseButton")->isEnabled() &&
                        trainer.text("pauseButton") == QStringLiteral("Продолжить");
    };
    trainer.open(wordListPath("comments_only.txt"));

    QCOMPARE(trainer.dialogs().messages,
             QStringList{QStringLiteral("В этом списке нет ни одного слова, урок не начат.")});
    QVERIFY(sameDuringBox);
    QVERIFY(!trainer.control<QTimer>("clock")->isActive());
    QCOMPARE(trainer.text("pauseButton"), QStringLiteral("Продолжить"));
    QCOMPARE(trainer.text("question"), question);
    QVERIFY(trainer.control<QAction>("chartAction")->isVisible());
    QCOMPARE(trainer.session().progress().count(), 1u);
    QCOMPARE(trainer.session().currentRecord()->listName(), std::string_view("three_words.txt"));
}

void MainWindowTest::closingWritesProgress_data() {
    QTest::addColumn<bool>("byExit");
    QTest::newRow("Exit saves, then the close saves again") << true;
    QTest::newRow("the close box saves once") << false;
}

void MainWindowTest::closingWritesProgress() {
    QFETCH(bool, byExit);
    Trainer trainer({QStringLiteral("-C2")});
    QVERIFY(trainer.start(wordListPath("one_word.txt")));
    // With -C2 each word needs two right answers, so these two end the lesson of a one-word list.
    trainer.answerRight();
    trainer.answerRight(Confirm::Ok);
    QVERIFY(!trainer.lesson().lessonActive());

    // The lesson's end saved its score. Just before the window handles its close, take the file as it
    // stands and remove it, so that a file found afterwards was written by the close itself.
    QByteArray beforeClose;
    CloseWatcher watcher([&] {
        if (QFile::exists(trainer.progressPath())) {
            QFile file(trainer.progressPath());
            QVERIFY(file.open(QIODevice::ReadOnly));
            beforeClose = file.readAll();
        }
        QFile::remove(trainer.progressPath());
    });
    trainer.window().installEventFilter(&watcher);
    if (byExit) {
        trainer.control<QAction>("exitAction")->trigger();
    } else {
        trainer.window().close();
    }
    QVERIFY(!trainer.window().isVisible());
    QVERIFY(trainer.dialogs().errors.isEmpty());
    // The single record takes 112 bytes. Byte 0 holds the length of the name, here 12, and the 12
    // characters of one_word.txt follow from byte 1; byte 101 counts the lessons and byte 102
    // holds the first score.
    QCOMPARE(beforeClose.size(), 112);
    QCOMPARE(beforeClose.mid(1, beforeClose.at(0)), QByteArray("one_word.txt"));
    QCOMPARE(beforeClose.at(101), 1);
    QCOMPARE(beforeClose.at(102), 100);

    // A fresh store reads the file back from disk, so the values come from what the close wrote
    // and not from the records still in the running program's memory.
    kelo::ProgressStore saved;
    saved.loadProgress(trainer.progressPath());
    QCOMPARE(saved.count(), 1u);
    QCOMPARE(saved.record(0).listName(), std::string_view("one_word.txt"));
    QCOMPARE(saved.record(0).lessons, 1);
    QCOMPARE(saved.record(0).scores[0], 100);
}

namespace {

// An empty file at `path`, which stands in the way of a folder there.
QString plainFile(const QString& path) {
    QFile file(path);
    // Opening for writing creates the file, and the destructor closes it. Without the obstacle the
    // tests that use it could not make a save fail, so the run is aborted instead of going on.
    if (!file.open(QIODevice::WriteOnly)) {
        qFatal("cannot make %s", qPrintable(path));
    }
    return path;
}

} // namespace

void MainWindowTest::failedSaveKeepsWindowOpen_data() {
    QTest::addColumn<bool>("byExit");
    QTest::newRow("Exit") << true;
    QTest::newRow("close box") << false;
}

void MainWindowTest::failedSaveKeepsWindowOpen() {
    QFETCH(bool, byExit);
    // The progress file's folder is a plain file, so no save can create it.
    QTemporaryDir folder;
    const QString blocker = plainFile(folder.filePath(QStringLiteral("blocker")));
    Trainer trainer({}, blocker + QStringLiteral("/kelo.set"), blocker + QStringLiteral("/data"));
    QVERIFY(trainer.start(wordListPath("one_word.txt")));
    // The review store can be made neither there nor in the user's data folder; that is told once at
    // start, and the lesson runs.
    QCOMPARE(trainer.dialogs().errors.size(), 1);
    QVERIFY(trainer.dialogs().errors[0].contains(QStringLiteral("файл повторений")));
    trainer.dialogs().errors.clear();

    auto close = [&] {
        if (byExit) {
            trainer.control<QAction>("exitAction")->trigger();
        } else {
            trainer.window().close();
        }
    };
    // No answer is queued for the question, which counts as a refusal to leave: the window stays
    // and the lesson goes on.
    close();
    QCOMPARE(trainer.dialogs().errors.size(), 1);
    QCOMPARE(trainer.dialogs().questions, QStringList{kLeaveUnsaved});
    QVERIFY(trainer.window().isVisible());
    QVERIFY(trainer.lesson().lessonActive());
    // A second attempt tries the save again and reports again. The failure is not remembered, and
    // the earlier refusal does not silence the question.
    close();
    QCOMPARE(trainer.dialogs().errors.size(), 2);
    QCOMPARE(trainer.dialogs().questions.size(), 2);
    QVERIFY(trainer.window().isVisible());

    // A real folder takes the place of the plain file, under the same name, so the same path can
    // now be written. The counts stay at 2 because a save that succeeds asks nothing.
    QVERIFY(QFile::remove(blocker));
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("blocker")));
    close();
    QCOMPARE(trainer.dialogs().errors.size(), 2);
    QCOMPARE(trainer.dialogs().questions.size(), 2);
    QVERIFY(!trainer.window().isVisible());
    QVERIFY(QFile::exists(trainer.progressPath()));
}

void MainWindowTest::signalEndsAsExitDoesWithoutABox_data() {
    QTest::addColumn<int>("signalNumber");
    QTest::addColumn<bool>("saveFails");
    QTest::newRow("SIGTERM") << SIGTERM << false;
    QTest::newRow("SIGINT") << SIGINT << false;
    QTest::newRow("SIGHUP") << SIGHUP << false;
    QTest::newRow("SIGTERM with a save that fails") << SIGTERM << true;
}

// A signal ends the message loop with every record saved and the review store closed, whatever box is
// up: none is shown. A save that fails gives exit code 1.
void MainWindowTest::signalEndsAsExitDoesWithoutABox() {
    QFETCH(int, signalNumber);
    QFETCH(bool, saveFails);
    QTemporaryDir folder;
    // A plain file where the progress file's folder should be refuses every save.
    const QString blocker = plainFile(folder.filePath(QStringLiteral("blocker")));
    // An empty path leaves the choice of place to the harness; progressPath() tells it later.
    const QString progressPath = saveFails ? blocker + QStringLiteral("/kelo.set") : QString();
    Trainer trainer({QStringLiteral("-C1")}, progressPath);
    QVERIFY(trainer.start(wordListPath("one_word.txt")));
    // Cleared before the answer, so the check at the end covers the lesson's end as well as the
    // signal: in the row where saves fail, neither may bring up an error box.
    trainer.dialogs().errors.clear();
    QVERIFY(trainer.session().reviewAvailable());
    trainer.answerRight();
    QVERIFY(!trainer.lesson().lessonActive());

    // Has to come before the signal is raised, because by default each of these signals would end
    // the test process itself.
    trainer.app().endUnattendedOnRequest();
    // The signal comes while a box waits for a click, here the chart.
    QTimer::singleShot(0, &trainer.window(), [&] { trainer.window().showChart(); });
    QTimer::singleShot(50, [signalNumber] { ::raise(signalNumber); });
    const int exitCode = QApplication::exec();

    QCOMPARE(exitCode, saveFails ? 1 : 0);
    QVERIFY(trainer.dialogs().errors.isEmpty());
    QVERIFY(trainer.dialogs().questions.isEmpty());
    // The review store was open before the signal, so this shows that the ending closed it, even
    // when the progress could not be saved.
    QVERIFY(!trainer.session().reviewAvailable());
    if (!saveFails) {
        kelo::ProgressStore saved;
        saved.loadProgress(trainer.progressPath());
        QCOMPARE(saved.count(), 1u);
        QCOMPARE(saved.record(0).lessons, 1);
    }
}

// Each label shows what fits of a huge entry, cut with an ellipsis at the client area's edge; the answer
// is judged against the whole translation all the same.
void MainWindowTest::hugeEntryIsShownCutButCheckedWhole() {
    // The phrase has 20,000 times 11 characters plus 3, which is 220,003; the translation has
    // 2,000 times 12 plus 3, which is 24,003. Neither comes near fitting a label.
    const QByteArray phrase = QByteArray("long words ").repeated(20'000) + "end";
    const QByteArray translation = QByteArray("answer text ").repeated(2'000) + "end";
    Trainer trainer({QStringLiteral("-L")});
    const QString list = trainer.folderPath(QStringLiteral("huge.txt"));
    QFile file(list);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(phrase + '\t' + translation + '\n');
    // Closing writes out what is still buffered, so the list is complete on disk before the
    // Trainer reads it.
    file.close();
    QVERIFY(trainer.start(list));

    const QChar ellipsis(0x2026);
    auto requireCut = [&](const char* name) {
        const auto* label = trainer.control<QLabel>(name);
        const QString text = label->text();
        QVERIFY2(text.endsWith(ellipsis), name);
        // The label's left edge plus the width of its text in its own font must stay within the
        // client width of 440. The bold question and the italic last entry are thus each measured
        // in the font that draws them.
        QVERIFY2(label->x() + QFontMetrics(label->font()).horizontalAdvance(text) <= 440, name);
    };
    requireCut("question");
    QVERIFY(trainer.text("question").startsWith(QStringLiteral("long words long")));
    requireCut("previewHeader");

    // Set in one go instead of key by key, as the text is 24,003 characters long. It goes in
    // through OK, which takes the text to the drill without asking for the mark.
    trainer.answer()->setText(QString::fromLatin1(translation));
    trainer.clickOk();
    QCOMPARE(trainer.lesson().mistakes(), 0);
    QVERIFY(trainer.dialogs().messages.isEmpty());

    // The first 200 characters are a true start of the answer and still count as a mistake, so the
    // drill does not compare with a shortened translation.
    trainer.answer()->setText(QString::fromLatin1(translation.left(200)));
    trainer.clickOk();
    QCOMPARE(trainer.lesson().mistakes(), 1);
    QCOMPARE(trainer.dialogs().messages.size(), 1);
    const QStringList lines = trainer.dialogs().messages.front().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines.front().endsWith(ellipsis));
    // At most 1000 characters and the ellipsis. The user's own 200 characters are below that and
    // appear whole on the second line.
    QVERIFY(lines.front().size() <= 1001);
    QCOMPARE(lines.back(), QStringLiteral("Ваш ответ: ") + QString::fromLatin1(translation.left(200)));
    requireCut("lastEntry");
}

void MainWindowTest::unreadProgressFileIsKeptAndTheUserMayLeave_data() {
    QTest::addColumn<bool>("byExit");
    QTest::newRow("Exit") << true;
    QTest::newRow("close box") << false;
}

// A named pipe in place of the progress file is refused at start without waiting for a writer, and the
// save never puts this run's records in its place. After the report, «Нет» keeps the window and the
// records; «Да» ends the program at once, with no second save or question from the close.
void MainWindowTest::unreadProgressFileIsKeptAndTheUserMayLeave() {
    QFETCH(bool, byExit);
    QTemporaryDir folder;
    const QString pipe = folder.filePath(QStringLiteral("kelo.set"));
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0666), 0);
    Trainer trainer({}, pipe);
    // The pipe is found while the Trainer is being built, so the error box is already recorded
    // before start() shows the window.
    QVERIFY(trainer.session().progress().loadFailed());
    QCOMPARE(trainer.dialogs().errors.size(), 1);
    QVERIFY(trainer.dialogs().errors.front().contains(QStringLiteral("именованный канал")));
    trainer.dialogs().errors.clear();
    QVERIFY(trainer.start(wordListPath("one_word.txt")));
    auto close = [&] {
        if (byExit) {
            trainer.control<QAction>("exitAction")->trigger();
        } else {
            trainer.window().close();
        }
    };

    close();
    QCOMPARE(trainer.dialogs().errors.size(), 1);
    QVERIFY(trainer.dialogs().errors.front().contains(QStringLiteral("не перезаписан")));
    QCOMPARE(trainer.dialogs().questions, QStringList{kLeaveUnsaved});
    QVERIFY(trainer.window().isVisible());
    QCOMPARE(trainer.session().progress().count(), 1u);

    // Queues a yes for the next question; the first attempt found the queue empty and was taken as
    // a no.
    trainer.dialogs().nextAnswers << true;
    close();
    // One more error and one more question than before. Exit saves and then closes the window, so
    // a close that tried again would make it two more of each.
    QCOMPARE(trainer.dialogs().errors.size(), 2);
    QCOMPARE(trainer.dialogs().questions.size(), 2);
    QVERIFY(!trainer.window().isVisible());
    // The word struct is needed because stat is also the name of the function called on the next
    // line.
    struct stat status {};
    QCOMPARE(::stat(QFile::encodeName(pipe).constData(), &status), 0);
    // A save that wrote a new file over the path would have left a regular file here.
    QVERIFY(S_ISFIFO(status.st_mode));
}

void MainWindowTest::menuShowsModalWindows_data() {
    QTest::addColumn<QByteArray>("item");
    QTest::addColumn<QKeyCombination>("keys"); // no key: the item is chosen from the menu
    const QKeyCombination fromMenu(Qt::Key_unknown);
    QTest::newRow("about from the menu") << QByteArray("aboutAction") << fromMenu;
    QTest::newRow("about by F1") << QByteArray("aboutAction") << QKeyCombination(Qt::Key_F1);
    QTest::newRow("chart from the menu") << QByteArray("chartAction") << fromMenu;
    QTest::newRow("chart by Ctrl+G") << QByteArray("chartAction") << (Qt::CTRL | Qt::Key_G);
}

void MainWindowTest::menuShowsModalWindows() {
    QFETCH(QByteArray, item);
    QFETCH(QKeyCombination, keys);
    Trainer trainer;
    QVERIFY(trainer.start(wordListPath("three_words.txt")));
    // The two windows are of different classes, so both pointers are cast to QWidget for the
    // conditional to have one type.
    QWidget* expected = item == "aboutAction" ? static_cast<QWidget*>(&trainer.app().aboutWindow())
                                              : static_cast<QWidget*>(&trainer.app().chartWindow());

    QWidget* shown = nullptr;
    // Set before the item is chosen, because the modal window does not return until it is closed.
    // The timer fires inside the window's own loop, notes which window is up and closes it;
    // without the close the test would wait for ever.
    QTimer::singleShot(0, &trainer.window(), [&shown] {
        shown = QApplication::activeModalWidget();
        if (shown != nullptr) {
            shown->close();
        }
    });
    if (keys.key() == Qt::Key_unknown) {
        trainer.control<QAction>(item.constData())->trigger();
    } else {
        pressKeys(trainer, keys);
    }
    QCOMPARE(shown, expected);
    // Coming back from a modal window opens nothing.
    QTest::qWait(20);
    QCOMPARE(trainer.dialogs().openFilters.size(), 1);
    QVERIFY(trainer.lesson().lessonActive());
}

// Alt and a letter picks one item: no two items of the menu bar or of one menu share their letter.
void MainWindowTest::menuMnemonicsAreDistinct() {
    Trainer trainer;
    const QList<QWidget*> menus = {trainer.window().menuBar(), trainer.control("fileMenu"),
                                   trainer.control("helpMenu")};
    for (QWidget* menu : menus) {
        // A new set for each menu: the same letter may serve in two different menus, since only
        // one of them is open at a time.
        QSet<QKeySequence> letters;
        for (QAction* item : menu->actions()) {
            // Gives Alt with the marked letter, or an empty sequence when the caption marks none.
            // Hidden items are checked too, so the chart item cannot clash once it appears.
            const QKeySequence letter = QKeySequence::mnemonic(item->text());
            QVERIFY2(!letter.isEmpty(), qPrintable(item->text()));
            QVERIFY2(!letters.contains(letter), qPrintable(item->text()));
            letters << letter;
        }
    }
}

// Ctrl+O asks for a list and starts it; Ctrl+Q saves and closes as Exit does, so the file exists before
// the close saves again.
void MainWindowTest::openAndExitByShortcuts() {
    Trainer trainer;
    QVERIFY(trainer.start());
    // Queued after start(), whose own dialog was cancelled; this name answers the dialog that
    // Ctrl+O brings up, the second in the count.
    trainer.dialogs().nextFileNames << wordListPath("three_words.txt");
    pressKeys(trainer, Qt::CTRL | Qt::Key_O);
    QCOMPARE(trainer.dialogs().openFilters.size(), 2);
    QVERIFY(trainer.lesson().lessonActive());

    bool savedBeforeClose = false;
    // The file is looked for just before the window handles the close, so only a save made by then
    // can have written it.
    CloseWatcher watcher([&] { savedBeforeClose = QFile::exists(trainer.progressPath()); });
    trainer.window().installEventFilter(&watcher);
    pressKeys(trainer, Qt::CTRL | Qt::Key_Q);
    QVERIFY(savedBeforeClose);
    QVERIFY(!trainer.window().isVisible());
    QVERIFY(trainer.dialogs().errors.isEmpty());
}

// Like its hidden menu item, the chart's shortcut does nothing before the first list is opened.
void MainWindowTest::chartShortcutWaitsForTheChartItem() {
    Trainer trainer;
    QVERIFY(trainer.start());
    QWidget* shown = nullptr;
    QTimer::singleShot(0, &trainer.window(), [&shown] {
        // With no chart open there is no modal window, and shown stays null. If one did come up it
        // would be noted and closed, so the test would fail instead of hanging.
        shown = QApplication::activeModalWidget();
        if (shown != nullptr) {
            shown->close();
        }
    });
    pressKeys(trainer, Qt::CTRL | Qt::Key_G);
    // Gives the timer its turn before shown is read.
    QTest::qWait(20);
    QCOMPARE(shown, nullptr);
}

// Creates the application object that widgets need and runs the tests. The class is declared in a
// source file, so its generated meta-object code has to be included at the end.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
