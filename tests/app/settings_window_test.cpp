/*
 * Checks the settings dialog together with what its choices do to the running lesson, the settings
 * file and the review memory. A test puts a callback into the scripted dialogs and calls
 * showSettings; the callback works the real controls while the dialog is shown, and the test then
 * checks session, title and files. Answer options, direction and language belong to the settings
 * file, while the retention and the weights belong to the review store, so the tests look at the
 * two places separately. A file the trainer is to find must be written before it is read: the
 * settings before the Trainer is constructed, the review store before start.
 */
#include "trainer_harness.h"

#include "dialogs.h"
#include "settings_dialog.h"
#include "progress/progress_store.h"
#include "review/fsrs_weights_text.h"
#include "review/review_day.h"
#include "review/review_store.h"
#include "text/text_1251.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QSpinBox>
#include <QTimer>

namespace {

// These captions are written without the ampersand that marks a shortcut letter; the tests strip
// it from the controls' texts before comparing.
const QString kDirectionsCaption = QStringLiteral("Направление");
const QString kIgnoreAccents = QStringLiteral("Не различать ударения и надстрочные знаки (é = e)");
const QString kYoIsYe = QStringLiteral("Е и Ё — одна буква");
const QString kIgnorePunctuation = QStringLiteral("Не различать знаки препинания");
const QString kLanguageCaption = QStringLiteral("Язык интерфейса");

const QString kReviewGroup = QStringLiteral("Повторение");
const QString kRetentionCaption = QStringLiteral("Желаемое удержание");
const QString kWeightsCaption = QStringLiteral("Параметры памяти");
// The 21 default weights at four decimals. The rows with bad weights are made by replacing or
// cutting pieces of this text, so a changed number here must be changed there too: a replace that
// finds nothing leaves the text valid.
const QString kDefaultWeightsText =
    QStringLiteral("0.2120, 1.2931, 2.3065, 8.2956, 6.4133, 0.8334, 3.0194, 0.0010, 1.8722, 0.1666, 0.7960, "
                   "1.4835, 0.0614, 0.2629, 1.6483, 0.6014, 1.8729, 0.5425, 0.0912, 0.0658, 0.1542");
// Another learner's weights, each within the model's bounds, written with more than four decimals.
const kelo::FsrsWeights kOtherWeights = {0.41234, 0.9,  3.1, 15.0, 7.2, 0.5, 2.1, 0.02, 1.5, 0.3, 1.1,
                                         1.9,     0.11, 0.4, 2.2,  0.5, 2.0, 0.6, 0.2,  0.1, 0.3};

// A review memory beside the progress file with the three entries of three_words.txt, answered right
// three days ago (due today at 90 %), under `model`.
void rememberThreeWords(const QString& progressPath, const kelo::ReviewModel& model = {}) {
    // The model goes in when the store is opened, before the answers are recorded. Call this
    // before the trainer starts, since the title's due count is checked right after the start.
    kelo::ReviewStoreSettings settings;
    settings.parameters.weights = model.weights;
    settings.parameters.desiredRetention = model.desiredRetention;
    kelo::ReviewStore store(QFileInfo(progressPath).absolutePath(), settings);
    const kelo::Day day = kelo::SystemReviewClock().now().day - 3;
    for (const auto& [phrase, translation] :
         {std::pair{"cat", "кошка"}, {"house", "домик"}, {"Dog", "Собака"}}) {
        store.recordAnswer({.listName = "three_words.txt",
                            .phrase = phrase,
                            .translation = translation,
                            .note1 = {},
                            .note2 = {}},
                           true, {.day = day, .wallMs = 0});
    }
}

QString accessibleName(QWidget* control) {
    // A control without an accessible interface gives a text that matches no expected name, so the
    // comparison fails and shows the reason instead of crashing on a null pointer.
    const QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
    return face != nullptr ? face->text(QAccessible::Name) : QStringLiteral("(no accessible interface)");
}

QByteArray readConfig(const QString& path) {
    QFile file(path);
    // A file that cannot be opened reads as empty, which fails a caller that looks for a line in
    // it.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

template <typename T> T* child(QDialog& dialog, const char* name) {
    T* found = dialog.findChild<T*>(QLatin1String(name));
    if (found == nullptr) {
        // A missing control ends the run here. The callers use the pointer at once, and a failed
        // check inside this helper could not stop them.
        qFatal("no control named %s", name);
    }
    return found;
}

// The translations and phrases of three_words.txt, whichever column the question shows.
QString answerTo(const QString& question) {
    // The table holds each pair both ways, so the same call serves both directions. The question
    // is cut at its first " (": "кошка (правильных ответов 0)" becomes "кошка" and gives "cat". A
    // word outside the table gives an empty string.
    static const QHash<QString, QString> answers = {
        {QStringLiteral("cat"), QStringLiteral("кошка")},
        {QStringLiteral("house"), QStringLiteral("домик")},
        {QStringLiteral("Dog"), QStringLiteral("Собака")},
        {QStringLiteral("кошка"), QStringLiteral("cat")},
        {QStringLiteral("домик"), QStringLiteral("house")},
        {QStringLiteral("Собака"), QStringLiteral("Dog")},
    };
    return answers.value(question.left(question.indexOf(QStringLiteral(" ("))));
}

// Chooses in the dialog as a user would, then closes it with a key.
struct Choice {
    // The numbers are positions in the dialog's lists: direction 1 is translation to word and 2 is
    // both ways; language 1 is Russian and 2 is English. Every field is applied, so one left out
    // sets its control back to the default rather than leaving it as it was.
    int direction = 0;
    bool ignoreAccents = false;
    bool yoIsYe = false;
    bool ignorePunctuation = false;
    int language = 0;
    Qt::Key closeWith = Qt::Key_Return;
};

void choose(Trainer& trainer, const Choice& choice) {
    // The choice is captured by value because the callback stays in the scripted dialogs after
    // this function has returned, and would run again for a later dialog.
    trainer.dialogs().onDialog = [choice](QDialog& dialog) {
        child<QComboBox>(dialog, "directions")->setCurrentIndex(choice.direction);
        child<QCheckBox>(dialog, "ignoreAccents")->setChecked(choice.ignoreAccents);
        child<QCheckBox>(dialog, "yoIsYe")->setChecked(choice.yoIsYe);
        child<QCheckBox>(dialog, "ignorePunctuation")->setChecked(choice.ignorePunctuation);
        child<QComboBox>(dialog, "language")->setCurrentIndex(choice.language);
        // A key pressed by a user goes to the focused control, so the test sends it there and
        // turns to the dialog itself only when nothing has the focus.
        QWidget* focused = dialog.focusWidget();
        QTest::keyClick(focused != nullptr ? focused : &dialog, choice.closeWith);
    };
    trainer.window().showSettings();
}

} // namespace

// Qt Test runs a slot whose name ends in _data before the test of the same name, and then runs
// that test once for each row it added. The column names must match those that the test fetches.
class SettingsWindowTest : public QObject {
    Q_OBJECT

private slots:
    void menuItemStandsAboveExit();
    void dialogShowsItsControlsAndDefaults();
    void okKeepsTheSettingsForLaterStarts();
    void escapeAndCancelChangeNothing_data();
    void escapeAndCancelChangeNothing();
    void reverseLessonRunsToItsEndBox();
    void optionsHoldFromTheNextAnswer();
    void languageWaitsForTheNextStart();
    void wrongAnswerBoxShowsTheTypedAnswer_data();
    void wrongAnswerBoxShowsTheTypedAnswer();
    void correctionBoxReadsAsPlainText();
    void badSettingsFileGivesOneMessageAndTheDefaults_data();
    void badSettingsFileGivesOneMessageAndTheDefaults();
    void settingsThatCannotBeKeptStillHold();
    void reviewGroupShowsTheKeptModel_data();
    void reviewGroupShowsTheKeptModel();
    void badWeightsAreRefusedInTheDialog_data();
    void badWeightsAreRefusedInTheDialog();
    void okKeepsTheModelAndTheTitleFollows_data();
    void okKeepsTheModelAndTheTitleFollows();
    void reviewGroupWaitsForAStore();
};

// «Настройки…» is the File menu's item above «Выход»; the menu bar keeps its three menus.
void SettingsWindowTest::menuItemStandsAboveExit() {
    Trainer trainer;
    const QList<QAction*> items = trainer.control<QMenu>("fileMenu")->actions();
    // Without this check a menu of one item would make the index below negative.
    QVERIFY(items.size() >= 2);
    QCOMPARE(items.at(items.size() - 2), trainer.control<QAction>("settingsAction"));
    QCOMPARE(items.back(), trainer.control<QAction>("exitAction"));
    QCOMPARE(trainer.control<QAction>("settingsAction")->text().remove(QLatin1Char('&')),
             QStringLiteral("Настройки…"));
    QStringList menuBar;
    for (QAction* item : trainer.window().menuBar()->actions()) {
        menuBar << item->text().remove(QLatin1Char('&'));
    }
    QCOMPARE(menuBar, QStringList({"Файл", "График", "Справка"}));
}

void SettingsWindowTest::dialogShowsItsControlsAndDefaults() {
    Trainer trainer;
    // A failed check inside the callback leaves only the callback, not the test. The flag covers
    // the other case, a dialog that never ran, in which none of its checks would have been made.
    bool seen = false;
    trainer.dialogs().onDialog = [&seen](QDialog& dialog) {
        seen = true;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Настройки"));
        // The scripted dialogs use show(), not exec(), which would make any dialog modal for its
        // run. The property therefore has to come from the dialog's own set-up.
        QVERIFY(dialog.isModal());
        auto* directions = child<QComboBox>(dialog, "directions");
        QStringList items;
        for (int i = 0; i < directions->count(); ++i) {
            items << directions->itemText(i);
        }
        // The order matters beyond the looks: the other tests choose a direction by its position
        // in this list.
        QCOMPARE(items, QStringList({"Слово → перевод", "Перевод → слово", "В обе стороны",
                                     "Диктант: на слух → слово"}));
        QCOMPARE(directions->currentText(), QStringLiteral("Слово → перевод"));
        // The accessible name of the list is its current value; the caption is tied to it as its
        // buddy, which is checked separately below.
        QCOMPARE(accessibleName(directions), QStringLiteral("Слово → перевод"));
        auto* caption = child<QLabel>(dialog, "directionsCaption");
        QCOMPARE(caption->text().remove(QLatin1Char('&')), kDirectionsCaption);
        QCOMPARE(caption->buddy(), directions);
        for (const auto& [name, text] :
             {std::pair{"ignoreAccents", kIgnoreAccents}, std::pair{"yoIsYe", kYoIsYe},
              std::pair{"ignorePunctuation", kIgnorePunctuation}}) {
            auto* box = child<QCheckBox>(dialog, name);
            QCOMPARE(box->text().remove(QLatin1Char('&')), text);
            QCOMPARE(accessibleName(box), text);
            QVERIFY2(!box->isChecked(), name);
        }
        auto* language = child<QComboBox>(dialog, "language");
        QStringList languages;
        for (int i = 0; i < language->count(); ++i) {
            languages << language->itemText(i);
        }
        // The positions count here as well: the tests choose Russian as 1 and English as 2.
        QCOMPARE(languages, QStringList({"Как в системе", "Русский", "English"}));
        QCOMPARE(language->currentText(), QStringLiteral("Как в системе"));
        QCOMPARE(accessibleName(language), QStringLiteral("Как в системе"));
        auto* languageCaption = child<QLabel>(dialog, "languageCaption");
        QCOMPARE(languageCaption->text().remove(QLatin1Char('&')), kLanguageCaption);
        QCOMPARE(languageCaption->buddy(), language);
        QCOMPARE(child<QLabel>(dialog, "languageNote")->text(),
                 QStringLiteral("Язык изменится при следующем запуске."));
        QCOMPARE(child<QPushButton>(dialog, "okButton")->text(), QStringLiteral("OK"));
        QCOMPARE(child<QPushButton>(dialog, "cancelButton")->text(), QStringLiteral("Отмена"));
        QVERIFY(child<QPushButton>(dialog, "okButton")->isDefault());
        dialog.reject();
    };
    trainer.window().showSettings();
    QVERIFY(seen);
    // One name in the list means that a single dialog was opened.
    QCOMPARE(trainer.dialogs().dialogNames, QStringList{QStringLiteral("settingsDialog")});
}

void SettingsWindowTest::okKeepsTheSettingsForLaterStarts() {
    QTemporaryDir folder;
    // Neither "config" nor "config/kelomira" exists yet, so keeping the settings has to create the
    // folders too.
    const QString settings = folder.filePath(QStringLiteral("config/kelomira/kelomira.conf"));
    {
        Trainer trainer({}, {}, {}, settings);
        // The switch for Е and Ё stays off between two that are on, so settings kept with one
        // value for all three would be noticed.
        choose(trainer, {.direction = 2,
                         .ignoreAccents = true,
                         .yoIsYe = false,
                         .ignorePunctuation = true,
                         .language = 2});
        QVERIFY(QFile::exists(settings));
        QVERIFY(trainer.dialogs().errors.isEmpty());
    }
    // The first trainer is gone by now. What this one knows of the choices it has read from the
    // file.
    Trainer later({}, {}, {}, settings);
    const kelo::UserSettings kept = later.session().settings();
    QCOMPARE(kept.directions, kelo::DirectionMode::BothWays);
    QVERIFY(kept.answers.ignoreAccents && !kept.answers.yoIsYe && kept.answers.ignorePunctuation);
    QCOMPARE(kept.language, kelo::LanguageChoice::English);
    bool shown = false;
    // The session's values were compared above; this second look shows that the dialog starts from
    // them and not from its defaults.
    later.dialogs().onDialog = [&shown](QDialog& dialog) {
        shown = true;
        QCOMPARE(child<QComboBox>(dialog, "directions")->currentText(), QStringLiteral("В обе стороны"));
        QVERIFY(child<QCheckBox>(dialog, "ignoreAccents")->isChecked());
        QVERIFY(!child<QCheckBox>(dialog, "yoIsYe")->isChecked());
        QVERIFY(child<QCheckBox>(dialog, "ignorePunctuation")->isChecked());
        QCOMPARE(child<QComboBox>(dialog, "language")->currentText(), QStringLiteral("English"));
        dialog.reject();
    };
    later.window().showSettings();
    QVERIFY(shown);
    QVERIFY(later.dialogs().errors.isEmpty());
}

void SettingsWindowTest::escapeAndCancelChangeNothing_data() {
    // The two ways out of the dialog without keeping anything: the key and the button.
    QTest::addColumn<bool>("byEscape");
    QTest::newRow("Escape") << true;
    QTest::newRow("Отмена") << false;
}

// Neither the settings in use nor the file change, and the lesson goes on as it was.
void SettingsWindowTest::escapeAndCancelChangeNothing() {
    QFETCH(bool, byEscape);
    Trainer trainer;
    QVERIFY(trainer.start(wordListPath("three_words.txt")));
    const QString question = trainer.text("question");
    trainer.dialogs().onDialog = [byEscape](QDialog& dialog) {
        // Changes are made on both sides, in the settings and in the review model, so that neither
        // can slip through when the dialog is dismissed.
        child<QComboBox>(dialog, "directions")->setCurrentIndex(1);
        child<QCheckBox>(dialog, "yoIsYe")->setChecked(true);
        child<QComboBox>(dialog, "language")->setCurrentIndex(1);
        child<QSpinBox>(dialog, "desiredRetention")->setValue(75);
        child<QLineEdit>(dialog, "memoryWeights")->setText(kelo::weightsText(kOtherWeights));
        if (byEscape) {
            QTest::keyClick(&dialog, Qt::Key_Escape);
        } else {
            QTest::mouseClick(child<QPushButton>(dialog, "cancelButton"), Qt::LeftButton);
        }
    };
    trainer.window().showSettings();
    // Values built with empty braces are the defaults, which is what this trainer started with.
    QCOMPARE(trainer.session().settings(), kelo::UserSettings{});
    QCOMPARE(trainer.session().reviewModel(), kelo::ReviewModel{});
    // The trainer began without a settings file, so even a file holding nothing but defaults would
    // show that something was written.
    QVERIFY(!QFile::exists(trainer.settingsPath()));
    QCOMPARE(trainer.text("question"), question);
    QCOMPARE(trainer.lesson().shown(), 1);
}

// OK with the other direction starts the open list again in it, under a record of its own, to the end.
void SettingsWindowTest::reverseLessonRunsToItsEndBox() {
    Trainer trainer({QStringLiteral("-C1")});
    QVERIFY(trainer.start(wordListPath("three_words.txt")));
    // One right answer moves the lesson on to its second word. The count of 1 checked after the
    // dialog can therefore only come from a lesson started anew.
    trainer.answerRight();
    choose(trainer, {.direction = 1});
    QCOMPARE(trainer.lesson().shown(), 1);
    QCOMPARE(trainer.text("answerCaption"), QStringLiteral("Слово"));
    const QString firstQuestion = trainer.text("question");
    // Any of the three words may come first. A question still shown in the old direction, such as
    // "cat", would give "кошка" here and fail.
    QVERIFY2(answerTo(firstQuestion) == QStringLiteral("cat") ||
                 answerTo(firstQuestion) == QStringLiteral("house") ||
                 answerTo(firstQuestion) == QStringLiteral("Dog"),
             qPrintable(firstQuestion));
    QVERIFY(trainer.text("previewHeader").startsWith(QStringLiteral("Новое слово: ")));

    trainer.type(QStringLiteral("неверно"));
    trainer.clickOk();
    QCOMPARE(trainer.dialogs().messages.size(), 1);
    // In this direction the box names the shown translation first, so its text continues with the
    // question's own word.
    QVERIFY(trainer.dialogs().messages.back().startsWith(
        QStringLiteral("Правильный ответ: ") +
        firstQuestion.left(firstQuestion.indexOf(QStringLiteral(" (")))));
    // The limit of 20 answers ends the loop if the lesson does not finish; the next check then
    // reports it.
    for (int guard = 0; trainer.lesson().lessonActive() && guard < 20; ++guard) {
        trainer.type(answerTo(trainer.text("question")));
        trainer.press(Qt::Key_Return);
    }
    QVERIFY(!trainer.lesson().lessonActive());
    // One of the three words was missed at first: two out of three is 66.67, shown as 66%.
    QCOMPARE(trainer.dialogs().messages.back(),
             QStringLiteral("Тренировка закончена.\r\nУровень знания новых слов: 66%"));
    QCOMPARE(trainer.text("mistakesPanel"), QStringLiteral("Совершено ошибок 1. Осталось выучить слов 0"));
    // The record keeps the list's name in the 1251 code page, so the expected text is converted
    // and the two are compared as bytes. The suffix keeps this record apart from the one for the
    // forward direction.
    QCOMPARE(QByteArray(trainer.session().currentRecord()->listName().data(),
                        static_cast<qsizetype>(trainer.session().currentRecord()->listName().size())),
             QByteArray::fromStdString(kelo::utf8To1251("three_words.txt (обратно)")));
    // One record is for the forward lesson that was broken off, the other for the reverse one.
    QCOMPARE(trainer.session().progress().count(), 2u);
}

// The check boxes apply from the next answer: the mark of the input follows them at once.
void SettingsWindowTest::optionsHoldFromTheNextAnswer() {
    Trainer trainer({QStringLiteral("-C1")});
    QVERIFY(trainer.start(wordListPath("three_words.txt")));
    const QString right = trainer.currentTranslation();
    // The extra "!" is the only difference from the right answer, so the mark depends on the
    // punctuation switch alone.
    trainer.type(right + QStringLiteral("!"));
    QVERIFY(!trainer.answer()->marked());
    choose(trainer, {.ignorePunctuation = true});
    // Nothing was typed since the dialog closed: the text already in the input is judged again
    // under the new option.
    QVERIFY(trainer.answer()->marked());
    trainer.press(Qt::Key_Return);
    QCOMPARE(trainer.lesson().mistakes(), 0);
    // The same lesson goes on.
    QCOMPARE(trainer.lesson().shown(), 2);
}

// Another language is kept for the next start; the running lesson and its texts go on as they were.
void SettingsWindowTest::languageWaitsForTheNextStart() {
    QTemporaryDir folder;
    const QString settings = folder.filePath(QStringLiteral("kelomira.conf"));
    Trainer trainer({}, {}, {}, settings);
    QVERIFY(trainer.start(wordListPath("three_words.txt")));
    const QString question = trainer.text("question");
    // The direction stays at its default of 0, so only the language differs and the lesson has no
    // reason to start again.
    choose(trainer, {.language = 1});
    QCOMPARE(trainer.session().settings().language, kelo::LanguageChoice::Russian);
    QVERIFY(readConfig(settings).contains("language=ru"));
    QCOMPARE(trainer.text("question"), question);
    QCOMPARE(trainer.lesson().shown(), 1);
    QCOMPARE(trainer.text("answerCaption"), QStringLiteral("Перевод"));
    QVERIFY(trainer.dialogs().errors.isEmpty());
}

void SettingsWindowTest::wrongAnswerBoxShowsTheTypedAnswer_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("secondLine");
    // The pieces expected inside the coloured spans, in the escaped form they have in rich text.
    QTest::addColumn<QStringList>("marked");
    // The right word is "солнце", so only the last letter differs.
    QTest::newRow("one letter") << QStringLiteral("солнцо") << QStringLiteral("Ваш ответ: солнцо")
                                << QStringList{QStringLiteral("о")};
    // The typed tag must reach the rich text as &lt;b&gt;; unescaped, it would turn the rest bold
    // and vanish from view.
    QTest::newRow("markup is shown as typed")
        << QStringLiteral("<b>солнце") << QStringLiteral("Ваш ответ: <b>солнце")
        << QStringList{QStringLiteral("&lt;b&gt;")};
    // An empty answer has nothing to mark, so a placeholder stands in its line and no span is
    // expected.
    QTest::newRow("empty") << QString() << QStringLiteral("Ваш ответ: (пусто)") << QStringList{};
}

// The seed's first line, then the answer as typed with what differs in colour and underlined.
void SettingsWindowTest::wrongAnswerBoxShowsTheTypedAnswer() {
    QFETCH(QString, typed);
    QFETCH(QString, secondLine);
    QFETCH(QStringList, marked);
    Trainer trainer;
    // With a list of a single word the question is known beforehand, and the rows can name the
    // exact letters that differ.
    QVERIFY(trainer.start(wordListPath("one_word.txt")));
    trainer.type(typed);
    trainer.clickOk();
    QCOMPARE(trainer.dialogs().messages.size(), 1);
    const QStringList lines = trainer.dialogs().messages.front().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines.front().startsWith(QStringLiteral("Правильный ответ: ")), qPrintable(lines.front()));
    QCOMPARE(lines.back(), secondLine);
    const QString rich = trainer.dialogs().corrections.front();
    const QString markOpen = QStringLiteral("<span style=\"color:#b00000; text-decoration:underline;\">");
    // Counting the spans also catches marks on letters that are right, which looking for the
    // expected pieces alone would miss.
    QCOMPARE(rich.count(markOpen), marked.size());
    for (const QString& part : marked) {
        QVERIFY2(rich.contains(markOpen + part + QStringLiteral("</span>")), qPrintable(rich));
    }
    QVERIFY(rich.contains(QStringLiteral("<br>")));
}

// The real box: its text is rich, but what a screen reader gets is the two plain lines.
void SettingsWindowTest::correctionBoxReadsAsPlainText() {
    kelo::app::Dialogs dialogs;
    const QString plain = QStringLiteral("Правильный ответ: cat - кошка  \nВаш ответ: кошко");
    const QString rich = QStringLiteral("Правильный ответ: cat - кошка  <br>Ваш ответ: кошк<span "
                                        "style=\"color:#b00000; text-decoration:underline;\">о</span>");
    QString labelName;
    QString boxDescription;
    // Starts at a value other than the expected one, so the comparison at the end cannot pass
    // unless the box was really read.
    Qt::TextFormat format = Qt::PlainText;
    // The call to correction blocks until the box is closed, so the check is queued first and runs
    // inside the box's own event loop. What it reads is copied into the locals, because the box is
    // not at hand after the call.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box != nullptr);
        format = box->textFormat();
        boxDescription = box->accessibleDescription();
        // This is the object name that Qt itself gives to the text label of a message box.
        auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        QVERIFY(label != nullptr);
        labelName = accessibleName(label);
        box->accept();
    });
    dialogs.correction(nullptr, plain, rich);
    QCOMPARE(format, Qt::RichText);
    QCOMPARE(labelName, plain);
    QCOMPARE(boxDescription, plain);
}

void SettingsWindowTest::badSettingsFileGivesOneMessageAndTheDefaults_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("messages");
    // The last lines look like a valid direction, yet the test expects the defaults: nothing is
    // picked out of a damaged file.
    QTest::newRow("damaged") << QByteArray("\x01\xff\xfe[[[ ]]]\n=\n[lesson\ndirection=both-ways") << 1;
    QTest::newRow("value of a newer version") << QByteArray("[lesson]\ndirection=shuffled-both-ways\n") << 1;
    QTest::newRow("language of a newer version") << QByteArray("[interface]\nlanguage=eo\n") << 1;
    // Nothing in this file is a setting of the program, so the defaults apply without a message.
    QTest::newRow("another program's") << QByteArray("{\"theme\": \"dark\"}\n") << 0;
}

// The program starts on the defaults, a lesson runs, and the user is told at most once.
void SettingsWindowTest::badSettingsFileGivesOneMessageAndTheDefaults() {
    QFETCH(QByteArray, content);
    QFETCH(int, messages);
    QTemporaryDir folder;
    const QString settings = folder.filePath(QStringLiteral("kelomira.conf"));
    QFile file(settings);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    // The settings are read while the trainer is constructed, so the file must be written and
    // closed by now, and the messages can be counted before start.
    Trainer trainer({}, {}, {}, settings);
    QCOMPARE(trainer.dialogs().errors.size(), messages);
    QCOMPARE(trainer.session().settings(), kelo::UserSettings{});
    QVERIFY(trainer.start(wordListPath("three_words.txt")));
    QVERIFY(trainer.lesson().lessonActive());
    // The same count after the start shows that the lesson's start does not repeat the message.
    QCOMPARE(trainer.dialogs().errors.size(), messages);
}

// A file in the place of the settings folder: nothing to read, nothing to write. OK tells the user once,
// and the chosen settings hold until the program ends.
void SettingsWindowTest::settingsThatCannotBeKeptStillHold() {
    QTemporaryDir folder;
    const QString blocker = folder.filePath(QStringLiteral("kelomira"));
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    Trainer trainer({}, {}, {}, blocker + QStringLiteral("/kelomira.conf"));
    // Having no settings to read is no fault, so the trouble first shows when something is to be
    // kept.
    QVERIFY(trainer.dialogs().errors.isEmpty());
    QVERIFY(trainer.start(wordListPath("three_words.txt")));
    choose(trainer, {.direction = 1});
    QCOMPARE(trainer.dialogs().errors.size(), 1);
    QVERIFY2(trainer.dialogs().errors.front().startsWith(QStringLiteral("Настройки не сохранены: ")),
             qPrintable(trainer.dialogs().errors.front()));
    QCOMPARE(trainer.session().settings().directions, kelo::DirectionMode::TranslationToPhrase);
    // The lesson has changed direction although the file was not written: the session takes the
    // new settings whether or not they could be kept.
    QCOMPARE(trainer.lesson().currentDirection(), kelo::Direction::TranslationToPhrase);
    // The file in the way is still there and was not replaced by a folder.
    QVERIFY(QFileInfo(blocker).isFile());
}

void SettingsWindowTest::reviewGroupShowsTheKeptModel_data() {
    QTest::addColumn<bool>("otherModel");
    QTest::addColumn<int>("percent");
    QTest::addColumn<QString>("weights");
    QTest::newRow("a new memory: the defaults") << false << 90 << kDefaultWeightsText;
    // A retention of 0.85 is shown as 85, and the first weight, 0.41234, as 0.4123: the field
    // shows four decimals.
    QTest::newRow("the model the file keeps")
        << true << 85
        << QStringLiteral(
               "0.4123, 0.9000, 3.1000, 15.0000, 7.2000, 0.5000, 2.1000, 0.0200, 1.5000, 0.3000, "
               "1.1000, 1.9000, 0.1100, 0.4000, 2.2000, 0.5000, 2.0000, 0.6000, 0.2000, 0.1000, 0.3000");
}

// The group «Повторение» shows the review memory's own values, each control with its caption.
void SettingsWindowTest::reviewGroupShowsTheKeptModel() {
    QFETCH(bool, otherModel);
    QFETCH(int, percent);
    QFETCH(QString, weights);
    Trainer trainer;
    if (otherModel) {
        // This has to come before start, so that the trainer finds a store that already keeps the
        // other model.
        rememberThreeWords(trainer.progressPath(), {.weights = kOtherWeights, .desiredRetention = 0.85});
    }
    QVERIFY(trainer.start());
    bool seen = false;
    trainer.dialogs().onDialog = [&](QDialog& dialog) {
        seen = true;
        auto* group = child<QGroupBox>(dialog, "reviewGroup");
        QCOMPARE(group->title(), kReviewGroup);
        QVERIFY(group->isEnabled());
        auto* retention = child<QSpinBox>(dialog, "desiredRetention");
        QCOMPARE(retention->value(), percent);
        // These bounds let the spin box hold whole percents from 70 to 97 only, so an out-of-range
        // retention cannot be entered and needs no message of its own.
        QCOMPARE(std::pair(retention->minimum(), retention->maximum()), std::pair(70, 97));
        QCOMPARE(retention->text(), QString::number(percent) + QStringLiteral(" %"));
        auto* retentionCaption = child<QLabel>(dialog, "desiredRetentionCaption");
        QCOMPARE(retentionCaption->text().remove(QLatin1Char('&')), kRetentionCaption);
        QCOMPARE(retentionCaption->buddy(), retention);
        auto* weightsEdit = child<QLineEdit>(dialog, "memoryWeights");
        QCOMPARE(weightsEdit->text(), weights);
        auto* weightsCaption = child<QLabel>(dialog, "memoryWeightsCaption");
        QCOMPARE(weightsCaption->text().remove(QLatin1Char('&')), kWeightsCaption);
        QCOMPARE(weightsCaption->buddy(), weightsEdit);
        // The dialog is on screen at this point, so a label that is not visible has been hidden
        // itself and is not merely waiting for its parent.
        QVERIFY(!child<QLabel>(dialog, "memoryWeightsFault")->isVisible());
        dialog.reject();
    };
    trainer.window().showSettings();
    QVERIFY(seen);
}

void SettingsWindowTest::badWeightsAreRefusedInTheDialog_data() {
    QTest::addColumn<QString>("weights");
    QTest::addColumn<QString>("message");
    QString twenty = kDefaultWeightsText;
    // Cutting off the last eight characters, the comma, the space and the number, leaves 20
    // numbers.
    twenty.chop(QStringLiteral(", 0.1542").size());
    QTest::newRow("twenty numbers") << twenty
                                    << QStringLiteral("Нужно 21 число через запятую, а написано: 20");
    // The comma is what separates the numbers, so "0,2120" counts as two, 0 and 2120, and 21
    // become 22.
    QTest::newRow("a decimal comma")
        << QString(kDefaultWeightsText).replace(QStringLiteral("0.2120"), QStringLiteral("0,2120"))
        << QStringLiteral("Нужно 21 число через запятую, а написано: 22");
    // The messages number the weights from w0, so the second one is w1.
    QTest::newRow("not a number")
        << QString(kDefaultWeightsText).replace(QStringLiteral("1.2931"), QStringLiteral("1.29x"))
        << QStringLiteral("w1 — не число: «1.29x»");
    // The fifth weight is w4; 11 lies just above its upper bound of 10.
    QTest::newRow("outside the bounds")
        << QString(kDefaultWeightsText).replace(QStringLiteral("6.4133"), QStringLiteral("11.0000"))
        << QStringLiteral("w4 = 11.0000 вне допустимых пределов от 1 до 10");
}

// OK with weights that cannot be used keeps the dialog open and says why under them; closing it then
// changes nothing, the retention chosen with them neither.
void SettingsWindowTest::badWeightsAreRefusedInTheDialog() {
    QFETCH(QString, weights);
    QFETCH(QString, message);
    Trainer trainer;
    rememberThreeWords(trainer.progressPath());
    QVERIFY(trainer.start());
    const QString title = trainer.window().windowTitle();
    QCOMPARE(title, QStringLiteral("Учим слова... — к повторению: 3"));
    bool refused = false;
    trainer.dialogs().onDialog = [&](QDialog& dialog) {
        // A valid new retention goes along with the bad weights, to show that the two are kept
        // together or not at all.
        child<QSpinBox>(dialog, "desiredRetention")->setValue(70);
        auto* weightsEdit = child<QLineEdit>(dialog, "memoryWeights");
        weightsEdit->setFocus();
        weightsEdit->setText(weights);
        // Return is pressed in the field itself, as after typing, and acts as OK.
        QTest::keyClick(weightsEdit, Qt::Key_Return);
        QVERIFY(dialog.isVisible());
        auto* fault = child<QLabel>(dialog, "memoryWeightsFault");
        QVERIFY(fault->isVisible());
        QCOMPARE(fault->text(), message);
        QCOMPARE(dialog.focusWidget(), weightsEdit);
        // Set only after the checks above have passed, so the test fails as well if one of them
        // left the callback early.
        refused = true;
        QTest::keyClick(&dialog, Qt::Key_Escape);
    };
    trainer.window().showSettings();
    QVERIFY(refused);
    QCOMPARE(trainer.session().reviewModel(), kelo::ReviewModel{});
    QCOMPARE(trainer.window().windowTitle(), title);
}

void SettingsWindowTest::okKeepsTheModelAndTheTitleFollows_data() {
    QTest::addColumn<bool>("otherModel");
    QTest::addColumn<int>("percent");
    QTest::addColumn<QString>("weights"); // empty: left as shown
    // The empty text is a sign for the test to leave the field alone, not a value to type.
    QTest::newRow("retention 70 %") << false << 70 << QString();
    QTest::newRow("retention 97 %") << false << 97 << QString();
    QTest::newRow("weights pasted") << false << 90 << kelo::weightsText(kOtherWeights);
    QTest::newRow("both") << false << 80 << kelo::weightsText(kOtherWeights);
    // The field shows 0.4123 for the kept 0.41234. With only the retention changed, OK must keep
    // the exact weight and not read the rounded text back.
    QTest::newRow("weights of more decimals kept as they are") << true << 75 << QString();
}

// OK keeps the model in the review memory, not in the settings file, and works the due days out again:
// the title's count follows at once.
void SettingsWindowTest::okKeepsTheModelAndTheTitleFollows() {
    QFETCH(bool, otherModel);
    QFETCH(int, percent);
    QFETCH(QString, weights);
    Trainer trainer;
    const kelo::ReviewModel before{.weights = otherModel ? kOtherWeights : kelo::FsrsParameters{}.weights,
                                   .desiredRetention = 0.9};
    rememberThreeWords(trainer.progressPath(), before);
    QVERIFY(trainer.start());
    // Pasted weights are expected as their text reads, not as kOtherWeights holds them, because
    // the text has already lost the decimals after the fourth.
    const kelo::ReviewModel expected{.weights = weights.isEmpty() ? before.weights
                                                                  : kelo::parseWeights(weights).value(),
                                     .desiredRetention = percent / 100.0};
    trainer.dialogs().onDialog = [&](QDialog& dialog) {
        child<QSpinBox>(dialog, "desiredRetention")->setValue(percent);
        if (!weights.isEmpty()) {
            child<QLineEdit>(dialog, "memoryWeights")->setText(weights);
        }
        QTest::mouseClick(child<QPushButton>(dialog, "okButton"), Qt::LeftButton);
    };
    trainer.window().showSettings();
    QCOMPARE(trainer.session().reviewModel(), expected);
    kelo::FsrsParameters parameters;
    // The expected title is worked out with the same model that was chosen, since both the
    // retention and the weights move the first interval. A first interval of 3 days is due today,
    // one of 4 days is not until tomorrow.
    parameters.weights = expected.weights;
    parameters.desiredRetention = expected.desiredRetention;
    // Answered right three days ago, once: due today when the first interval is at most three days.
    const bool due = kelo::Fsrs(parameters).firstReview(kelo::Rating::Good).interval <= 3;
    QCOMPARE(trainer.window().windowTitle(),
             due ? QStringLiteral("Учим слова... — к повторению: 3") : QStringLiteral("Учим слова..."));
    // The settings themselves were left as they were, so OK has nothing to put into their file.
    QVERIFY(!QFile::exists(trainer.settingsPath()));
    QVERIFY(trainer.dialogs().errors.isEmpty());
    // This store is opened without any settings, so the model it reports is the one kept in the
    // file.
    kelo::ReviewStore again(QFileInfo(trainer.progressPath()).absolutePath());
    QCOMPARE(again.model(), expected);
}

// Without a review memory there is no model to change: the group is disabled and says why.
void SettingsWindowTest::reviewGroupWaitsForAStore() {
    Trainer trainer;
    // The damaged file lies where the trainer looks for its review store, and it must be there
    // before start, which is when the one error is told.
    QFile damaged(trainer.folderPath(QString::fromLatin1(kelo::kReviewFileName)));
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    damaged.write("not a database at all");
    damaged.close();
    QVERIFY(trainer.start());
    QCOMPARE(trainer.dialogs().errors.size(), 1);
    bool seen = false;
    trainer.dialogs().onDialog = [&](QDialog& dialog) {
        seen = true;
        QVERIFY(!child<QGroupBox>(dialog, "reviewGroup")->isEnabled());
        auto* reason = child<QLabel>(dialog, "reviewUnavailable");
        QVERIFY(reason->isVisible());
        QCOMPARE(reason->text(), QStringLiteral("Недоступно: файл повторений не открыт."));
        // With no store to read from, the disabled control shows the default of 90.
        QCOMPARE(child<QSpinBox>(dialog, "desiredRetention")->value(), 90);
        QTest::keyClick(&dialog, Qt::Key_Return);
    };
    trainer.window().showSettings();
    QVERIFY(seen);
    // Closing with Return adds no second error: without a store, OK does not try to keep a model.
    QCOMPARE(trainer.dialogs().errors.size(), 1);
}

QTEST_MAIN(SettingsWindowTest)
#include "settings_window_test.moc"
