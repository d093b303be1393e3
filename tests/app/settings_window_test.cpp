#include "trainer_harness.h"

#include "dialogs.h"
#include "settings_dialog.h"
#include "progress/progress_store.h"
#include "text/text_1251.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTimer>

namespace {

const QString kDirectionsCaption = QStringLiteral("Направление");
const QString kIgnoreAccents = QStringLiteral("Не различать ударения и надстрочные знаки (é = e)");
const QString kYoIsYe = QStringLiteral("Е и Ё — одна буква");
const QString kIgnorePunctuation = QStringLiteral("Не различать знаки препинания");
const QString kLanguageCaption = QStringLiteral("Язык интерфейса");

QString accessibleName(QWidget* control) {
    const QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
    return face != nullptr ? face->text(QAccessible::Name) : QStringLiteral("(no accessible interface)");
}

QByteArray readConfig(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

template <typename T> T* child(QDialog& dialog, const char* name) {
    T* found = dialog.findChild<T*>(QLatin1String(name));
    if (found == nullptr) {
        qFatal("no control named %s", name);
    }
    return found;
}

// The translations and phrases of three_words.txt, whichever column the question shows.
QString answerTo(const QString& question) {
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
    int direction = 0;
    bool ignoreAccents = false;
    bool yoIsYe = false;
    bool ignorePunctuation = false;
    int language = 0;
    Qt::Key closeWith = Qt::Key_Return;
};

void choose(Trainer& trainer, const Choice& choice) {
    trainer.dialogs().onDialog = [choice](QDialog& dialog) {
        child<QComboBox>(dialog, "directions")->setCurrentIndex(choice.direction);
        child<QCheckBox>(dialog, "ignoreAccents")->setChecked(choice.ignoreAccents);
        child<QCheckBox>(dialog, "yoIsYe")->setChecked(choice.yoIsYe);
        child<QCheckBox>(dialog, "ignorePunctuation")->setChecked(choice.ignorePunctuation);
        child<QComboBox>(dialog, "language")->setCurrentIndex(choice.language);
        QWidget* focused = dialog.focusWidget();
        QTest::keyClick(focused != nullptr ? focused : &dialog, choice.closeWith);
    };
    trainer.window().showSettings();
}

} // namespace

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
};

// «Настройки…» is the File menu's item above «Выход»; the menu bar keeps its three menus.
void SettingsWindowTest::menuItemStandsAboveExit() {
    Trainer trainer;
    const QList<QAction*> items = trainer.control<QMenu>("fileMenu")->actions();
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
    bool seen = false;
    trainer.dialogs().onDialog = [&seen](QDialog& dialog) {
        seen = true;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Настройки"));
        QVERIFY(dialog.isModal());
        auto* directions = child<QComboBox>(dialog, "directions");
        QStringList items;
        for (int i = 0; i < directions->count(); ++i) {
            items << directions->itemText(i);
        }
        QCOMPARE(items, QStringList({"Слово → перевод", "Перевод → слово", "В обе стороны"}));
        QCOMPARE(directions->currentText(), QStringLiteral("Слово → перевод"));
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
    QCOMPARE(trainer.dialogs().dialogNames, QStringList{QStringLiteral("settingsDialog")});
}

void SettingsWindowTest::okKeepsTheSettingsForLaterStarts() {
    QTemporaryDir folder;
    const QString settings = folder.filePath(QStringLiteral("config/kelomira/kelomira.conf"));
    {
        Trainer trainer({}, {}, {}, settings);
        choose(trainer, {.direction = 2,
                         .ignoreAccents = true,
                         .yoIsYe = false,
                         .ignorePunctuation = true,
                         .language = 2});
        QVERIFY(QFile::exists(settings));
        QVERIFY(trainer.dialogs().errors.isEmpty());
    }
    Trainer later({}, {}, {}, settings);
    const kelo::UserSettings kept = later.session().settings();
    QCOMPARE(kept.directions, kelo::DirectionMode::BothWays);
    QVERIFY(kept.answers.ignoreAccents && !kept.answers.yoIsYe && kept.answers.ignorePunctuation);
    QCOMPARE(kept.language, kelo::LanguageChoice::English);
    bool shown = false;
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
        child<QComboBox>(dialog, "directions")->setCurrentIndex(1);
        child<QCheckBox>(dialog, "yoIsYe")->setChecked(true);
        child<QComboBox>(dialog, "language")->setCurrentIndex(1);
        if (byEscape) {
            QTest::keyClick(&dialog, Qt::Key_Escape);
        } else {
            QTest::mouseClick(child<QPushButton>(dialog, "cancelButton"), Qt::LeftButton);
        }
    };
    trainer.window().showSettings();
    QCOMPARE(trainer.session().settings(), kelo::UserSettings{});
    QVERIFY(!QFile::exists(trainer.settingsPath()));
    QCOMPARE(trainer.text("question"), question);
    QCOMPARE(trainer.lesson().shown(), 1);
}

// OK with the other direction starts the open list again in it, under a record of its own, to the end.
void SettingsWindowTest::reverseLessonRunsToItsEndBox() {
    Trainer trainer({QStringLiteral("-C1")});
    QVERIFY(trainer.start(wordListPath("three_words.txt")));
    trainer.answerRight();
    choose(trainer, {.direction = 1});
    QCOMPARE(trainer.lesson().shown(), 1);
    QCOMPARE(trainer.text("answerCaption"), QStringLiteral("Слово"));
    const QString firstQuestion = trainer.text("question");
    QVERIFY2(answerTo(firstQuestion) == QStringLiteral("cat") ||
                 answerTo(firstQuestion) == QStringLiteral("house") ||
                 answerTo(firstQuestion) == QStringLiteral("Dog"),
             qPrintable(firstQuestion));
    QVERIFY(trainer.text("previewHeader").startsWith(QStringLiteral("Новое слово: ")));

    trainer.type(QStringLiteral("неверно"));
    trainer.clickOk();
    QCOMPARE(trainer.dialogs().messages.size(), 1);
    QVERIFY(trainer.dialogs().messages.back().startsWith(
        QStringLiteral("Правильный ответ: ") +
        firstQuestion.left(firstQuestion.indexOf(QStringLiteral(" (")))));
    for (int guard = 0; trainer.lesson().lessonActive() && guard < 20; ++guard) {
        trainer.type(answerTo(trainer.text("question")));
        trainer.press(Qt::Key_Return);
    }
    QVERIFY(!trainer.lesson().lessonActive());
    QCOMPARE(trainer.dialogs().messages.back(),
             QStringLiteral("Тренировка закончена.\r\nУровень знания новых слов: 66%"));
    QCOMPARE(trainer.text("mistakesPanel"), QStringLiteral("Совершено ошибок 1. Осталось выучить слов 0"));
    QCOMPARE(QByteArray(trainer.session().currentRecord()->listName().data(),
                        static_cast<qsizetype>(trainer.session().currentRecord()->listName().size())),
             QByteArray::fromStdString(kelo::utf8To1251("three_words.txt (обратно)")));
    QCOMPARE(trainer.session().progress().count(), 2u);
}

// The check boxes apply from the next answer: the mark of the input follows them at once.
void SettingsWindowTest::optionsHoldFromTheNextAnswer() {
    Trainer trainer({QStringLiteral("-C1")});
    QVERIFY(trainer.start(wordListPath("three_words.txt")));
    const QString right = trainer.currentTranslation();
    trainer.type(right + QStringLiteral("!"));
    QVERIFY(!trainer.answer()->marked());
    choose(trainer, {.ignorePunctuation = true});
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
    QTest::addColumn<QStringList>("marked");
    QTest::newRow("one letter") << QStringLiteral("солнцо") << QStringLiteral("Ваш ответ: солнцо")
                                << QStringList{QStringLiteral("о")};
    QTest::newRow("markup is shown as typed")
        << QStringLiteral("<b>солнце") << QStringLiteral("Ваш ответ: <b>солнце")
        << QStringList{QStringLiteral("&lt;b&gt;")};
    QTest::newRow("empty") << QString() << QStringLiteral("Ваш ответ: (пусто)") << QStringList{};
}

// The seed's first line, then the answer as typed with what differs in colour and underlined.
void SettingsWindowTest::wrongAnswerBoxShowsTheTypedAnswer() {
    QFETCH(QString, typed);
    QFETCH(QString, secondLine);
    QFETCH(QStringList, marked);
    Trainer trainer;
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
    Qt::TextFormat format = Qt::PlainText;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box != nullptr);
        format = box->textFormat();
        boxDescription = box->accessibleDescription();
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
    QTest::newRow("damaged") << QByteArray("\x01\xff\xfe[[[ ]]]\n=\n[lesson\ndirection=both-ways") << 1;
    QTest::newRow("value of a newer version") << QByteArray("[lesson]\ndirection=shuffled-both-ways\n") << 1;
    QTest::newRow("language of a newer version") << QByteArray("[interface]\nlanguage=eo\n") << 1;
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
    Trainer trainer({}, {}, {}, settings);
    QCOMPARE(trainer.dialogs().errors.size(), messages);
    QCOMPARE(trainer.session().settings(), kelo::UserSettings{});
    QVERIFY(trainer.start(wordListPath("three_words.txt")));
    QVERIFY(trainer.lesson().lessonActive());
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
    QVERIFY(trainer.dialogs().errors.isEmpty());
    QVERIFY(trainer.start(wordListPath("three_words.txt")));
    choose(trainer, {.direction = 1});
    QCOMPARE(trainer.dialogs().errors.size(), 1);
    QVERIFY2(trainer.dialogs().errors.front().startsWith(QStringLiteral("Настройки не сохранены: ")),
             qPrintable(trainer.dialogs().errors.front()));
    QCOMPARE(trainer.session().settings().directions, kelo::DirectionMode::TranslationToPhrase);
    QCOMPARE(trainer.lesson().currentDirection(), kelo::Direction::TranslationToPhrase);
    QVERIFY(QFileInfo(blocker).isFile());
}

QTEST_MAIN(SettingsWindowTest)
#include "settings_window_test.moc"
