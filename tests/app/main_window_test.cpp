#include "trainer_harness.h"

#include "app/about_window.h"
#include "app/chart_window.h"
#include "core/progress_store.h"
#include "core/text_1251.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>

using Confirm = Trainer::Confirm;

namespace {

QString TrainingStatus(int mistakes, int remaining) {
    return QStringLiteral("Совершено ошибок %1. Осталось выучить слов %2").arg(mistakes).arg(remaining);
}

const QString kSpellingError = QStringLiteral("Ошибка в написании слова!!!");

// Watches the main window's close events and runs a step just before the window handles one.
class CloseWatcher : public QObject {
public:
    explicit CloseWatcher(std::function<void()> step) : m_step(std::move(step)) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Close) {
            m_step();
        }
        return false;
    }

private:
    std::function<void()> m_step;
};

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void designedControls_data();
    void designedControls();
    void windowAsDesigned();
    void controlsHaveAccessibleNames();
    void firstShowOpensOnceAndCancelKeepsDesign();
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
    void closingWritesProgress_data();
    void closingWritesProgress();
    void failedSaveKeepsWindowOpen_data();
    void failedSaveKeepsWindowOpen();
    void menuShowsModalWindows_data();
    void menuShowsModalWindows();
};

void MainWindowTest::designedControls_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QRect>("geometry"); // an empty size: the control sizes itself to its text
    QTest::addColumn<QString>("text");

    QTest::newRow("question line") << QByteArray("Label1") << QRect(8, 8, 425, 17)
                                   << QStringLiteral("Словосочетание или слова");
    QTest::newRow("input caption") << QByteArray("Label2") << QRect(8, 33, 0, 0) << QStringLiteral("Перевод");
    QTest::newRow("input box") << QByteArray("Edit1") << QRect(64, 31, 145, 21) << QString();
    QTest::newRow("OK") << QByteArray("Button1") << QRect(359, 31, 73, 25) << QStringLiteral("OK");
    QTest::newRow("preview header") << QByteArray("Label3") << QRect(14, 58, 0, 0)
                                    << QStringLiteral("New word  ");
    QTest::newRow("preview meaning") << QByteArray("Label4") << QRect(86, 58, 0, 0)
                                     << QStringLiteral("What it is mean  ");
    QTest::newRow("last entry") << QByteArray("LastWord") << QRect(8, 77, 0, 0) << QString();
    QTest::newRow("pause") << QByteArray("Button2") << QRect(357, 96, 75, 25) << QStringLiteral("Пауза");
}

void MainWindowTest::designedControls() {
    QFETCH(QByteArray, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    Trainer trainer;
    QWidget* control = trainer.Control(name.constData());
    QCOMPARE(control->pos(), geometry.topLeft());
    if (!geometry.isEmpty()) {
        QCOMPARE(control->size(), geometry.size());
    }
    QCOMPARE(control->property("text").toString(), text);
}

void MainWindowTest::controlsHaveAccessibleNames() {
    Trainer trainer;
    for (const char* name :
         {"Label1", "Edit1", "Button1", "Label3", "Label4", "LastWord", "Button2", "Panel0", "Panel1"}) {
        QVERIFY2(!trainer.Control(name)->accessibleName().isEmpty(), name);
    }
    QCOMPARE(trainer.Control<QLabel>("Label2")->buddy(), trainer.Control("Edit1"));
}

void MainWindowTest::windowAsDesigned() {
    Trainer trainer;
    kelo::app::TForm1& window = trainer.Window();
    QCOMPARE(window.windowTitle(), QStringLiteral("Учим слова..."));
    QCOMPARE(window.windowType(), Qt::Tool);
    QVERIFY(!(window.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QCOMPARE(window.minimumSize(), window.maximumSize());
    QCOMPARE(window.font().families().value(0), QStringLiteral("Tahoma"));
    QCOMPARE(window.font().pixelSize(), 13);

    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* status = trainer.Control<QStatusBar>("StatusBar1");
    QCOMPARE(window.centralWidget()->width(), 440);
    QCOMPARE(window.centralWidget()->height() + status->height(), 166);
    QCOMPARE(status->height(), 19);
    QCOMPARE(trainer.Control("Panel0")->width(), 300);
    QCOMPARE(trainer.Control("Panel1")->width(), 100);
    QCOMPARE(window.frameGeometry().center(), window.screen()->geometry().center());

    auto* label1 = trainer.Control<QLabel>("Label1");
    QVERIFY(label1->wordWrap());
    QVERIFY(label1->font().bold());
    QCOMPARE(label1->palette().color(QPalette::WindowText), QColor(Qt::red));
    auto* label3 = trainer.Control<QLabel>("Label3");
    QVERIFY(label3->font().bold() && label3->font().italic());
    QCOMPARE(label3->palette().color(QPalette::WindowText), QColor(Qt::red));
    QVERIFY(trainer.Control("Label4")->font().italic());
    QVERIFY(trainer.Control("LastWord")->font().italic());
    QCOMPARE(trainer.Control("LastWord")->font().pixelSize(), 11);
    QVERIFY(!trainer.Edit1()->Marked());

    QStringList menuBar;
    for (QAction* item : window.menuBar()->actions()) {
        menuBar << item->text();
    }
    QCOMPARE(menuBar, QStringList({"Файл", "График", "Справка"}));
    QCOMPARE(trainer.Control<QMenu>("N1")->title(), QStringLiteral("Файл"));
    QCOMPARE(trainer.Control<QAction>("N2")->text(), QStringLiteral("Открыть"));
    QCOMPARE(trainer.Control<QAction>("N3")->text(), QStringLiteral("Выход"));
    QCOMPARE(trainer.Control<QMenu>("N4")->title(), QStringLiteral("Справка"));
    QCOMPARE(trainer.Control<QAction>("N5")->text(), QStringLiteral("О программе"));
    QVERIFY(!trainer.Control<QAction>("N6")->isVisible());
    QCOMPARE(trainer.Control<QTimer>("Timer1")->interval(), 1000);
}

void MainWindowTest::firstShowOpensOnceAndCancelKeepsDesign() {
    Trainer trainer;
    QVERIFY(trainer.Start());
    QCOMPARE(trainer.Dialogs().openFilters, QStringList{QStringLiteral("Текстовый документ (*.txt)")});

    QCOMPARE(trainer.Text("Label1"), QStringLiteral("Словосочетание или слова"));
    QCOMPARE(trainer.Text("Label3"), QStringLiteral("New word  "));
    QCOMPARE(trainer.Text("Label4"), QStringLiteral("What it is mean  "));
    QCOMPARE(trainer.Text("Panel0"), TrainingStatus(0, 0));
    QCOMPARE(trainer.Text("Panel1"), QString());
    QVERIFY(!trainer.Control("Button1")->isEnabled());
    QVERIFY(!trainer.Control("Button2")->isEnabled());
    QVERIFY(trainer.Edit1()->isEnabled());
    QVERIFY(!trainer.Control<QTimer>("Timer1")->isActive());
    QVERIFY(!trainer.Control<QAction>("N6")->isVisible());

    // Coming back to the window, or showing it again, opens nothing.
    trainer.Window().hide();
    trainer.Window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&trainer.Window()));
    trainer.Window().activateWindow();
    QCoreApplication::sendEvent(&trainer.Window(), new QEvent(QEvent::WindowActivate));
    QTest::qWait(50);
    QCOMPARE(trainer.Dialogs().openFilters.size(), 1);
    QVERIFY(trainer.Dialogs().messages.isEmpty());
    QVERIFY(trainer.Dialogs().errors.isEmpty());
}

void MainWindowTest::openStartsLesson() {
    Trainer trainer;
    QVERIFY(trainer.Start(WordListPath("three_words.txt")));
    kelo::app::TForm1& window = trainer.Window();

    QVERIFY(trainer.Control<QTimer>("Timer1")->isActive());
    QVERIFY(trainer.Control("Button1")->isEnabled());
    QVERIFY(trainer.Control("Button2")->isEnabled());
    QCOMPARE(trainer.Text("Button2"), QStringLiteral("Пауза"));
    QVERIFY(trainer.Control<QAction>("N6")->isVisible());
    QCOMPARE(window.frameGeometry().height(), 190);
    QVERIFY(trainer.Lesson().LessonActive());
    QCOMPARE(trainer.Text("Panel0"), TrainingStatus(0, 3));
    QVERIFY(trainer.Edit1()->hasFocus());

    const QString translation = trainer.CurrentTranslation();
    QVERIFY2(!translation.isEmpty(), qPrintable(trainer.Text("Label1")));
    QVERIFY(trainer.Text("Label1").endsWith(QStringLiteral(" (правильных ответов 0)")));
    QVERIFY(trainer.Text("Label3").startsWith(QStringLiteral("Новое слово: ")));
    QVERIFY(trainer.Text("Label4").startsWith(translation + QLatin1Char(' ')));
    auto* header = trainer.Control("Label3");
    QCOMPARE(trainer.Control("Label4")->x(), header->x() + header->width());
    QCOMPARE(trainer.Edit1()->Suggestions(), QStringList{translation});
    QCOMPARE(trainer.App().Progress().CurrentProgress()->ListName(), std::string_view("three_words.txt"));
}

void MainWindowTest::confirmedAnswerGoesToDrill_data() {
    QTest::addColumn<Confirm>("how");
    QTest::newRow("Enter on the marked answer") << Confirm::Enter;
    QTest::newRow("OK button") << Confirm::Ok;
}

void MainWindowTest::confirmedAnswerGoesToDrill() {
    QFETCH(Confirm, how);
    Trainer trainer;
    QVERIFY(trainer.Start(WordListPath("three_words.txt")));
    const kelo::tNode* asked = trainer.Lesson().CurrentWord();

    trainer.Type(trainer.CurrentTranslation());
    QVERIFY(trainer.Edit1()->Marked());
    if (how == Confirm::Enter) {
        trainer.Press(Qt::Key_Return);
    } else {
        trainer.ClickOk();
    }

    QVERIFY(trainer.Dialogs().messages.isEmpty());
    QCOMPARE(asked->Hits, 1);
    QCOMPARE(trainer.Lesson().Shown(), 2);
    QCOMPARE(trainer.Lesson().Mistakes(), 0);
    QCOMPARE(trainer.Edit1()->text(), QString());
    QVERIFY(!trainer.Edit1()->Marked());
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
    QVERIFY(trainer.Start(WordListPath("three_words.txt")));
    const QString answered = trainer.CurrentTranslation();
    trainer.AnswerRight();
    const QString current = trainer.CurrentTranslation();
    QVERIFY(current != answered);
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
    trainer.Type(texts.value(which));
    QCOMPARE(trainer.Edit1()->Marked(), marked);
    // Deleting brings the mark in step again.
    trainer.Press(Qt::Key_Backspace);
    QCOMPARE(trainer.Edit1()->Marked(), which == "current space");
}

void MainWindowTest::enterOnUnmarkedInputIsRefused() {
    Trainer trainer;
    QVERIFY(trainer.Start(WordListPath("three_words.txt")));
    const QString question = trainer.Text("Label1");
    trainer.Type(QStringLiteral("неверно"));
    trainer.Press(Qt::Key_Return);
    QCOMPARE(trainer.Dialogs().messages, QStringList{kSpellingError});
    QCOMPARE(trainer.Lesson().Mistakes(), 0);
    QCOMPARE(trainer.Text("Label1"), question);

    // OK takes the same input to the drill, which judges it wrong.
    trainer.ClickOk();
    QCOMPARE(trainer.Dialogs().messages.size(), 2);
    QVERIFY(trainer.Dialogs().messages.last().startsWith(QStringLiteral("Правильный ответ: ")));
    QCOMPARE(trainer.Lesson().Mistakes(), 1);
    QCOMPARE(trainer.Text("Panel0"), TrainingStatus(1, 3));
}

void MainWindowTest::enterRightAfterCorrectAnswerIsRefused() {
    Trainer trainer;
    QVERIFY(trainer.Start(WordListPath("three_words.txt")));
    trainer.AnswerRight(Confirm::Enter);
    const int shown = trainer.Lesson().Shown();

    // The program emptied the box; Enter on it asks for a proper answer rather than judging nothing.
    trainer.Press(Qt::Key_Return, Qt::ShiftModifier);
    QCOMPARE(trainer.Dialogs().messages, QStringList{kSpellingError});
    QCOMPARE(trainer.Lesson().Mistakes(), 0);
    QCOMPARE(trainer.Lesson().Shown(), shown);
}

void MainWindowTest::finishedLesson_data() {
    QTest::addColumn<int>("wrongAnswers");
    QTest::addColumn<int>("score");
    QTest::newRow("all right") << 0 << 100;
    QTest::newRow("one wrong of three entries") << 1 << 66;
    QTest::newRow("as many wrong as entries") << 3 << 0;
}

void MainWindowTest::finishedLesson() {
    QFETCH(int, wrongAnswers);
    QFETCH(int, score);
    Trainer trainer({QStringLiteral("-C2"), QStringLiteral("-L")});
    QVERIFY(trainer.Start(WordListPath("three_words.txt")));

    bool stoppedBeforeEndText = false;
    trainer.Dialogs().onMessage = [&trainer, &stoppedBeforeEndText](const QString& text) {
        if (text.startsWith(QStringLiteral("Тренировка закончена."))) {
            stoppedBeforeEndText = !trainer.Control<QTimer>("Timer1")->isActive() &&
                                   !trainer.Control("Button1")->isEnabled() &&
                                   !trainer.Control("Button2")->isEnabled();
        }
    };
    for (int guard = 0; trainer.Lesson().LessonActive() && guard < 100; ++guard) {
        const kelo::tNode* asked = trainer.Lesson().CurrentWord();
        if (wrongAnswers > 0) {
            --wrongAnswers;
            trainer.AnswerWrong();
        } else {
            trainer.AnswerRight();
        }
        QVERIFY(asked != nullptr);
    }
    QVERIFY(!trainer.Lesson().LessonActive());

    const QString endText =
        QStringLiteral("Тренировка закончена.\r\nУровень знания новых слов: %1%").arg(score);
    QCOMPARE(trainer.Dialogs().messages.last(), endText);
    QVERIFY(stoppedBeforeEndText);
    QCOMPARE(trainer.Text("Panel0"), TrainingStatus(trainer.Lesson().Mistakes(), 0));
    QVERIFY(trainer.Text("LastWord").contains(QStringLiteral(" - ")));
    QVERIFY(!trainer.Control<QTimer>("Timer1")->isActive());
    QVERIFY(!trainer.Control("Button1")->isEnabled());
    QVERIFY(!trainer.Control("Button2")->isEnabled());
    QVERIFY(trainer.Edit1()->isEnabled());

    const kelo::tProgress* record = trainer.App().Progress().CurrentProgress();
    QCOMPARE(record->Lessons, 1);
    QCOMPARE(record->Scores[0], score);
    // Closing the end text brings up no open dialog, and OK is now ignored.
    QTest::qWait(20);
    QCOMPARE(trainer.Dialogs().openFilters.size(), 1);
    const qsizetype messages = trainer.Dialogs().messages.size();
    trainer.Window().Button1Click();
    QCOMPARE(trainer.Dialogs().messages.size(), messages);
}

void MainWindowTest::pauseAndResume() {
    Trainer trainer;
    QVERIFY(trainer.Start(WordListPath("three_words.txt")));
    auto* pause = trainer.Control<QPushButton>("Button2");
    auto* timer = trainer.Control<QTimer>("Timer1");

    QTest::mouseClick(pause, Qt::LeftButton);
    QVERIFY(!timer->isActive());
    QVERIFY(!trainer.Edit1()->isEnabled());
    QVERIFY(!trainer.Control("Button1")->isEnabled());
    QVERIFY(pause->isEnabled());
    QCOMPARE(pause->text(), QStringLiteral("Продолжить"));
    QVERIFY(trainer.Lesson().LessonActive());

    QTest::mouseClick(pause, Qt::LeftButton);
    QVERIFY(timer->isActive());
    QVERIFY(trainer.Edit1()->isEnabled());
    QVERIFY(trainer.Control("Button1")->isEnabled());
    QCOMPARE(pause->text(), QStringLiteral("Пауза"));
}

void MainWindowTest::openWhilePausedRuns() {
    Trainer trainer;
    QVERIFY(trainer.Start(WordListPath("three_words.txt")));
    trainer.Window().Button2Click();
    trainer.Open(WordListPath("one_word.txt"));
    QVERIFY(trainer.Control<QTimer>("Timer1")->isActive());
    QVERIFY(trainer.Edit1()->isEnabled());
    QVERIFY(trainer.Control("Button1")->isEnabled());
    QCOMPARE(trainer.Text("Button2"), QStringLiteral("Пауза"));
    QCOMPARE(trainer.CurrentTranslation(), QStringLiteral("солнце"));
}

void MainWindowTest::clockText_data() {
    QTest::addColumn<int>("ticks");
    QTest::addColumn<QString>("clock");
    QTest::newRow("seconds only") << 59 << QStringLiteral("Прошло: 0:0:59");
    QTest::newRow("a minute, no leading zeros") << 60 << QStringLiteral("Прошло: 0:1:0");
    QTest::newRow("an hour, a minute and a second") << 3661 << QStringLiteral("Прошло: 1:1:1");
    QTest::newRow("one tick short of a day") << 86399 << QStringLiteral("Прошло: 23:59:59");
    QTest::newRow("a whole day wraps round") << 86400 << QStringLiteral("Прошло: 0:0:0");
}

void MainWindowTest::clockText() {
    QFETCH(int, ticks);
    QFETCH(QString, clock);
    Trainer trainer;
    QVERIFY(trainer.Start(WordListPath("three_words.txt")));
    for (int i = 0; i < ticks; ++i) {
        trainer.Window().Timer1Timer();
    }
    QCOMPARE(trainer.Text("Panel1"), clock);
}

void MainWindowTest::clockKeepsTimeUntilFirstTickAfterOpen() {
    Trainer trainer;
    QVERIFY(trainer.Start(WordListPath("three_words.txt")));
    for (int i = 0; i < 5; ++i) {
        trainer.Window().Timer1Timer();
    }
    trainer.Open(WordListPath("one_word.txt"));
    QCOMPARE(trainer.Text("Panel1"), QStringLiteral("Прошло: 0:0:5"));
    trainer.Window().Timer1Timer();
    QCOMPARE(trainer.Text("Panel1"), QStringLiteral("Прошло: 0:0:1"));
}

void MainWindowTest::completion_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("typed");
    QTest::addColumn<bool>("completed");
    QTest::newRow("without showhint, never") << QStringList{} << 4 << false;
    QTest::newRow("showhint: the first three keys are not completed")
        << QStringList{"showhint"} << 3 << false;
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
    QVERIFY(trainer.Start(WordListPath("three_words.txt")));
    const QString answer = trainer.CurrentTranslation();

    trainer.Type(answer.left(typed));
    QCOMPARE(trainer.Edit1()->text(), completed ? answer : answer.left(typed));
    QCOMPARE(trainer.Edit1()->selectedText(), completed ? answer.mid(typed) : QString());
    // A completed answer is the whole translation, so it is marked and Enter takes it.
    QCOMPARE(trainer.Edit1()->Marked(), completed);
}

void MainWindowTest::completionStaysOnForLaterAnswers() {
    Trainer trainer({QStringLiteral("showhint")});
    QVERIFY(trainer.Start(WordListPath("three_words.txt")));
    trainer.Type(trainer.CurrentTranslation().left(4));
    trainer.Press(Qt::Key_Return);
    QVERIFY(trainer.Dialogs().messages.isEmpty());

    const QString answer = trainer.CurrentTranslation();
    trainer.Type(answer.left(1));
    QCOMPARE(trainer.Edit1()->text(), answer);

    // The next open switches it off again.
    trainer.Open(WordListPath("three_words.txt"));
    const QString next = trainer.CurrentTranslation();
    trainer.Type(next.left(1));
    QCOMPARE(trainer.Edit1()->text(), next.left(1));
}

// The drill's suggestions stay sorted with letter case ignored; removal takes the first equal item.
void MainWindowTest::suggestionList() {
    Trainer trainer;
    kelo::app::TForm1& window = trainer.Window();
    for (const char* text : {"b", "Dog", "a", "B", "cat"}) {
        window.AddSuggestion(text);
    }
    QCOMPARE(trainer.Edit1()->Suggestions(), QStringList({"a", "b", "B", "cat", "Dog"}));
    window.RemoveSuggestion("DOG");
    window.RemoveSuggestion("b");
    window.RemoveSuggestion("missing");
    QCOMPARE(trainer.Edit1()->Suggestions(), QStringList({"a", "B", "cat"}));
    window.AddSuggestion(kelo::Utf8To1251("Ёж"));
    window.RemoveSuggestion(kelo::Utf8To1251("ёЖ"));
    QCOMPARE(trainer.Edit1()->Suggestions(), QStringList({"a", "B", "cat"}));
}

void MainWindowTest::upAndDownDoNothing() {
    Trainer trainer({QStringLiteral("showhint"), QStringLiteral("-A0")});
    QVERIFY(trainer.Start(WordListPath("three_words.txt")));
    trainer.AnswerRight();
    trainer.Type(QStringLiteral("д"));
    const QString text = trainer.Edit1()->text();
    const QStringList items = trainer.Edit1()->Suggestions();
    const int cursor = trainer.Edit1()->cursorPosition();
    for (Qt::Key key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Down, Qt::Key_Up}) {
        trainer.Press(key);
        QCOMPARE(trainer.Edit1()->text(), text);
        QCOMPARE(trainer.Edit1()->cursorPosition(), cursor);
        QVERIFY(trainer.Edit1()->hasFocus());
    }
    QCOMPARE(trainer.Edit1()->Suggestions(), items);
    QVERIFY(trainer.Dialogs().messages.isEmpty());
}

void MainWindowTest::openAfterLessonFails_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("errorBox");
    QTest::newRow("cancelled") << QString() << QString() << false;
    QTest::newRow("faulty line") << WordListPath("missing_translation.txt")
                                 << QStringLiteral(
                                        "Ошибка в 1 строке 4 позиции: Должен быть написан перевод слова")
                                 << false;
    QTest::newRow("file that cannot be read") << WordListPath("no_such_list.txt") << QString() << true;
}

void MainWindowTest::openAfterLessonFails() {
    QFETCH(QString, file);
    QFETCH(QString, message);
    QFETCH(bool, errorBox);
    Trainer trainer;
    QVERIFY(trainer.Start(WordListPath("three_words.txt")));
    const QString question = trainer.Text("Label1");
    const QString status = trainer.Text("Panel0");
    const QString answer = trainer.CurrentTranslation();

    trainer.Open(file);
    QCOMPARE(trainer.Dialogs().messages, message.isEmpty() ? QStringList{} : QStringList{message});
    QCOMPARE(trainer.Dialogs().errors.size(), errorBox ? 1 : 0);
    if (errorBox) {
        QVERIFY(trainer.Dialogs().errors.front().contains(QStringLiteral("no_such_list.txt")));
    }
    QVERIFY(!trainer.Lesson().LessonActive());
    QVERIFY(trainer.Lesson().CurrentWord() == nullptr);
    QVERIFY(trainer.Control<QTimer>("Timer1")->isActive());
    QVERIFY(trainer.Control("Button1")->isEnabled());
    QVERIFY(trainer.Control("Button2")->isEnabled());
    QVERIFY(trainer.Control<QAction>("N6")->isVisible());
    QCOMPARE(trainer.Text("Label1"), question);

    trainer.Dialogs().messages.clear();
    trainer.Type(answer);
    QVERIFY(!trainer.Edit1()->Marked());
    trainer.ClickOk();
    QVERIFY(trainer.Dialogs().messages.isEmpty());
    QCOMPARE(trainer.Text("Panel0"), status);
    trainer.Press(Qt::Key_Enter);
    QCOMPARE(trainer.Dialogs().messages, QStringList{kSpellingError});
}

void MainWindowTest::emptyListStartsNoLesson() {
    Trainer trainer;
    QVERIFY(trainer.Start(WordListPath("comments_only.txt")));
    QCOMPARE(trainer.Dialogs().messages.size(), 1);
    QVERIFY(!trainer.Lesson().LessonActive());
    QVERIFY(!trainer.Control<QTimer>("Timer1")->isActive());
    QVERIFY(!trainer.Control("Button1")->isEnabled());
    QVERIFY(!trainer.Control("Button2")->isEnabled());
    QVERIFY(trainer.Edit1()->isEnabled());
    QVERIFY(!trainer.Control<QAction>("N6")->isVisible());
}

void MainWindowTest::closingWritesProgress_data() {
    QTest::addColumn<bool>("byExit");
    QTest::newRow("Exit saves, then the close saves again") << true;
    QTest::newRow("the close box saves once") << false;
}

void MainWindowTest::closingWritesProgress() {
    QFETCH(bool, byExit);
    Trainer trainer({QStringLiteral("-C2")});
    QVERIFY(trainer.Start(WordListPath("one_word.txt")));
    trainer.AnswerRight();
    trainer.AnswerRight(Confirm::Ok);
    QVERIFY(!trainer.Lesson().LessonActive());

    // Just before the window handles its close, note whether a save already ran and remove its file, so
    // that a file found afterwards was written by the close itself.
    bool savedBeforeClose = false;
    CloseWatcher watcher([&] {
        savedBeforeClose = QFile::exists(trainer.ProgressPath());
        QFile::remove(trainer.ProgressPath());
    });
    trainer.Window().installEventFilter(&watcher);
    if (byExit) {
        trainer.Control<QAction>("N3")->trigger();
    } else {
        trainer.Window().close();
    }
    QCOMPARE(savedBeforeClose, byExit);
    QVERIFY(!trainer.Window().isVisible());
    QVERIFY(trainer.Dialogs().errors.isEmpty());

    kelo::ProgressStore saved;
    saved.LoadProgress(trainer.ProgressPath());
    QCOMPARE(saved.Count(), 1u);
    QCOMPARE(saved.Record(0).ListName(), std::string_view("one_word.txt"));
    QCOMPARE(saved.Record(0).Lessons, 1);
    QCOMPARE(saved.Record(0).Scores[0], 100);
}

void MainWindowTest::failedSaveKeepsWindowOpen_data() {
    QTest::addColumn<bool>("byExit");
    QTest::newRow("Exit") << true;
    QTest::newRow("close box") << false;
}

void MainWindowTest::failedSaveKeepsWindowOpen() {
    QFETCH(bool, byExit);
    // The progress file's folder is a plain file, so no save can create it.
    QTemporaryDir folder;
    const QString blocker = folder.filePath(QStringLiteral("blocker"));
    QFile blockerFile(blocker);
    QVERIFY(blockerFile.open(QIODevice::WriteOnly));
    blockerFile.close();
    Trainer trainer({}, blocker + QStringLiteral("/kelo.set"));
    QVERIFY(trainer.Start(WordListPath("one_word.txt")));

    auto close = [&] {
        if (byExit) {
            trainer.Control<QAction>("N3")->trigger();
        } else {
            trainer.Window().close();
        }
    };
    close();
    QCOMPARE(trainer.Dialogs().errors.size(), 1);
    QVERIFY(trainer.Window().isVisible());
    QVERIFY(trainer.Lesson().LessonActive());
    close();
    QCOMPARE(trainer.Dialogs().errors.size(), 2);
    QVERIFY(trainer.Window().isVisible());

    QVERIFY(QFile::remove(blocker));
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("blocker")));
    close();
    QCOMPARE(trainer.Dialogs().errors.size(), 2);
    QVERIFY(!trainer.Window().isVisible());
    QVERIFY(QFile::exists(trainer.ProgressPath()));
}

void MainWindowTest::menuShowsModalWindows_data() {
    QTest::addColumn<QByteArray>("item");
    QTest::newRow("about") << QByteArray("N5");
    QTest::newRow("chart") << QByteArray("N6");
}

void MainWindowTest::menuShowsModalWindows() {
    QFETCH(QByteArray, item);
    Trainer trainer;
    QVERIFY(trainer.Start(WordListPath("three_words.txt")));
    QWidget* expected = item == "N5" ? static_cast<QWidget*>(&trainer.App().AboutWindow())
                                     : static_cast<QWidget*>(&trainer.App().ChartWindow());

    QWidget* shown = nullptr;
    QTimer::singleShot(0, &trainer.Window(), [&shown] {
        shown = QApplication::activeModalWidget();
        if (shown != nullptr) {
            shown->close();
        }
    });
    trainer.Control<QAction>(item.constData())->trigger();
    QCOMPARE(shown, expected);
    // Coming back from a modal window opens nothing.
    QTest::qWait(20);
    QCOMPARE(trainer.Dialogs().openFilters.size(), 1);
    QVERIFY(trainer.Lesson().LessonActive());
}

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
