// The lesson's voice through the real main window: what it asks a recording channel to say and when, the
// speaker button's state, dictation, the letters row and the choice of a list's languages.
#include "trainer_harness.h"

#include "letter_row.h"
#include "speaker.h"
#include "speech/speech_channel.h"
#include "speech/speech_support.h"
#include "text/text_1251.h"

#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QToolButton>

#include <map>

namespace {

using kelo::app::SpeechRequest;

// What the window asked to be said, in order.
class RecordingChannel : public kelo::app::SpeechChannel {
public:
    // Each call is kept whole as one batch. said() later flattens the batches, so its lines keep
    // both the order of the calls and the order of the texts within a call.
    void speak(const std::vector<SpeechRequest>& requests) override { spoken.push_back(requests); }
    void prepare(const std::vector<SpeechRequest>& requests) override { prepared.push_back(requests); }
    void stop() override { ++stops; }
    // An empty optional means that sound can be heard. A test that sets the problem plays a
    // machine without an output device, and the speaker button then shows this very text as its
    // tooltip.
    std::optional<QString> outputProblem() override { return problem; }

    // Everything spoken, one text a line as "voice wpm text", skipping the silences a question may bring.
    QStringList said() const {
        QStringList lines;
        for (const auto& requests : spoken) {
            for (const SpeechRequest& request : requests) {
                // The text goes in last, so a percent sign followed by a digit inside it cannot be
                // taken for a place marker by a later arg().
                lines << QStringLiteral("%1 %2 %3")
                             .arg(QString::fromStdString(request.voice))
                             .arg(request.wordsPerMinute)
                             .arg(QString::fromStdString(request.text));
            }
        }
        return lines;
    }

    std::vector<std::vector<SpeechRequest>> spoken;
    std::vector<std::vector<SpeechRequest>> prepared;
    int stops = 0;
    std::optional<QString> problem;
};

// The tests lean on the rows for de, ru and fr-fr. There is no row for zu, which the cases of a
// missing voice need, so adding one would break them.
constexpr std::string_view kVoices =
    "Pty Language       Age/Gender VoiceName          File                 Other Languages\n"
    " 5  de              --/M      German             gmw/de               \n"
    " 2  en-gb           --/M      English_(Great_Britain) gmw/en               (en 2)\n"
    " 5  fr-fr           --/M      French_(France)    roa/fr               (fr 5)\n"
    " 5  ru              --/M      Russian            zle/ru               \n";

// Voices from a listing, no identifier, and sounds from a table.
class TableSpeechSupport : public kelo::SpeechSupport {
public:
    // An empty optional plays a machine without the synthesizer, while a filled list lacking a
    // language plays a missing voice. The button words the two cases differently.
    const std::optional<std::vector<kelo::Voice>>& voices() override { return voiceList; }
    // Without an identifier a column has a language only if the list names it in its languages
    // line or the user picks it, so the tests do not depend on guesses from the words.
    const kelo::LanguageIdentifier* languageIdentifier() override { return nullptr; }
    // The second argument is ignored: a text has the same sounds whatever is passed with it. The
    // lookup goes by exact spelling, so "rad" would not find an entry for "Rad", and a text
    // outside the table gives nullopt.
    std::optional<std::string> phonemes(std::string_view text, std::string_view) override {
        const auto found = sounds.find(std::string(text));
        return found == sounds.end() ? std::nullopt : std::optional<std::string>(found->second);
    }

    // The listing is parsed anew for each object, so a test that resets the list does not take the
    // voices away from the next one.
    std::optional<std::vector<kelo::Voice>> voiceList = kelo::parseEspeakVoices(kVoices);
    std::map<std::string, std::string> sounds;
};

// A trainer that speaks into a recorder, with its list written in UTF-8 in its folder.
class SpeakingTrainer : public Trainer {
public:
    // The base Trainer is built first, then support and channel, so both exist when the body hands
    // over their addresses. This comes before start() opens a list, so the speech of the very
    // first question is recorded too.
    explicit SpeakingTrainer(const kelo::UserSettings& settings = {}) {
        session().useSpeech(&support);
        window().speaker().useChannel(&channel);
        session().useSettings(settings);
    }

    // The bytes go to the file as they are, and a short write ends the whole program, since a test
    // on half a list would fail for a misleading reason. The file is closed when the function
    // returns, so the caller opens a complete list.
    QString writeList(const QString& name, const QByteArray& utf8) {
        const QString path = folderPath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(utf8) != utf8.size()) {
            qFatal("cannot write the test list");
        }
        return path;
    }
    QToolButton* speakButton() { return control<QToolButton>("speakButton"); }
    // The key goes to the answer field, not to the speaker button, because F5 has to work while
    // the learner is typing.
    void pressF5() { QTest::keyClick(answer(), Qt::Key_F5); }

    TableSpeechSupport support;
    RecordingChannel channel;
};

// The first line gives the languages of the phrase and the translation, and a tab parts the two
// columns. With a single word in the list the next question must be Haus again, so the expected
// speech is known beforehand.
const QByteArray kGermanList = ";languages: de ru\nHaus\tдом\n";

} // namespace

// Qt Test runs the private slots in the order declared here. A slot ending in _data is no test
// itself: it fills the table for the slot of the same name, which then runs once for each row.
// Each test builds its own trainer, so nothing recorded in one is seen by another.
class SpeechWindowTest : public QObject {
    Q_OBJECT
private slots:
    void f5SpeaksTheQuestionAndSlowerAgain();
    void buttonSaysWhyItIsSilent_data();
    void buttonSaysWhyItIsSilent();
    void automaticSpeakingSaysNewWordsAndRightAnswers();
    void dictationAsksByEar();
    void dictationTakesAWordThatSoundsTheSame();
    void dictationIsRefusedWithoutAVoice();
    void lettersRowTypesWhatTheKeyboardLacks();
    void lettersRowIsAbsentWhenNotNeeded();
    void chosenLanguageIsKeptForTheList();
};

// The first press speaks at 175 words a minute, the second at 122, about seven tenths of that. The
// third press stays at 122: it neither slows further nor goes back to full speed.
void SpeechWindowTest::f5SpeaksTheQuestionAndSlowerAgain() {
    SpeakingTrainer trainer;
    QVERIFY(trainer.start(trainer.writeList(QStringLiteral("german.txt"), kGermanList)));
    QVERIFY2(trainer.channel.said().isEmpty(), "nothing is said by itself unless chosen");
    trainer.pressF5();
    trainer.pressF5();
    trainer.pressF5();
    QCOMPARE(trainer.channel.said(), QStringList({"de 175 Haus", "de 122 Haus", "de 122 Haus"}));
    trainer.type(QStringLiteral("дом"));
    trainer.press(Qt::Key_Return);
    // This makes sure that the right answer was taken and a second question is up. The word is the
    // same, so only the change of question can bring the full speed back.
    QCOMPARE(trainer.lesson().shown(), 2);
    trainer.channel.spoken.clear();
    trainer.pressF5();
    // A new question is heard at full speed.
    QCOMPARE(trainer.channel.said(), QStringList({"de 175 Haus"}));
}

void SpeechWindowTest::buttonSaysWhyItIsSilent_data() {
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<bool>("synthesizer");
    QTest::addColumn<bool>("device");
    QTest::addColumn<QString>("tooltip");
    QTest::addColumn<bool>("enabled");

    // The first row is the one that speaks. Every row below differs from it in one input only, the
    // list, the synthesizer or the device, so its tooltip can be laid to that one cause.
    QTest::newRow("speaks") << kGermanList << true << true << QStringLiteral("Произнести: немецкий (F5)")
                            << true;
    QTest::newRow("no synthesizer") << kGermanList << false << true
                                    << QStringLiteral("Не установлен синтезатор речи espeak-ng") << false;
    QTest::newRow("no language") << QByteArray("Haus\tдом\n") << true << true
                                 << QStringLiteral("Язык столбца не задан (Файл → Языки списка…)") << false;
    // The phrase column is zu, for which kVoices has no row. The voice for ru is there but does
    // not help, since the question is the phrase.
    QTest::newRow("no voice") << QByteArray(";languages: zu ru\nHaus\tдом\n") << true << true
                              << QStringLiteral("Нет голоса для языка: Zulu (zu)") << false;
    QTest::newRow("no device") << kGermanList << true << false
                               << QStringLiteral("Нет устройства вывода звука") << false;
}

void SpeechWindowTest::buttonSaysWhyItIsSilent() {
    QFETCH(QByteArray, list);
    QFETCH(bool, synthesizer);
    QFETCH(bool, device);
    QFETCH(QString, tooltip);
    QFETCH(bool, enabled);
    SpeakingTrainer trainer;
    // Both the voices and the device are changed before start(), because the button is read right
    // after the list has opened.
    if (!synthesizer) {
        trainer.support.voiceList.reset();
    }
    if (!device) {
        trainer.channel.problem = QStringLiteral("Нет устройства вывода звука");
    }
    QVERIFY(trainer.start(trainer.writeList(QStringLiteral("list.txt"), list)));
    QToolButton* button = trainer.speakButton();
    QCOMPARE(button->toolTip(), tooltip);
    QCOMPARE(button->isEnabled(), enabled);
    // The accessible name stays the same in every row, while the reason for silence goes into the
    // tooltip alone.
    QCOMPARE(button->accessibleName(), QStringLiteral("Произнести"));
    // F5 is pressed even when the button is disabled, to show that the key is no way round it: one
    // text is said in the first row and none in the others.
    trainer.pressF5();
    QCOMPARE(trainer.channel.said().size(), enabled ? 1 : 0);
    QVERIFY2(trainer.dialogs().messages.isEmpty(), "silence is never told by a box");
}

// A rate of 200 percent turns 175 words a minute into 350. A new word is said in both languages,
// the phrase first and then the translation. When it comes again after a wrong answer it is no
// longer new, and only the phrase is heard.
void SpeechWindowTest::automaticSpeakingSaysNewWordsAndRightAnswers() {
    kelo::UserSettings settings;
    settings.speech.speakAutomatically = true;
    settings.speech.ratePercent = 200;
    SpeakingTrainer trainer(settings);
    QStringList heardAtTheBox;
    // This runs while the message box is up and takes a copy of what had been said by then.
    // Comparing only after answerWrong() could not tell whether the right answer was spoken with
    // the box or after it.
    trainer.dialogs().onMessage = [&trainer, &heardAtTheBox](const QString&) {
        heardAtTheBox = trainer.channel.said();
    };
    QVERIFY(trainer.start(trainer.writeList(QStringLiteral("german.txt"), kGermanList)));
    QCOMPARE(trainer.channel.said(), QStringList({"de 350 Haus", "ru 350 дом"}));
    QVERIFY2(!trainer.channel.prepared.empty(), "the next questions are made while the learner types");
    // Two lines were said before this. The wrong answer adds the third, checked with mid(2) on the
    // copy taken at the box, and the next question adds the fourth, checked with mid(3).
    trainer.answerWrong();
    // The right answer as its box comes up.
    QCOMPARE(heardAtTheBox.mid(2), QStringList({"ru 350 дом"}));
    // Then the next question alone.
    QCOMPARE(trainer.channel.said().mid(3), QStringList({"de 350 Haus"}));
}

void SpeechWindowTest::dictationAsksByEar() {
    kelo::UserSettings settings;
    settings.directions = kelo::DirectionMode::Dictation;
    SpeakingTrainer trainer(settings);
    QVERIFY(trainer.start(trainer.writeList(QStringLiteral("german.txt"), kGermanList)));
    QCOMPARE(trainer.text("question"), QStringLiteral("На слух (правильных ответов 0)"));
    QCOMPARE(trainer.text("answerCaption"), QStringLiteral("Слово"));
    // Heard though speaking by itself is off.
    QCOMPARE(trainer.channel.said(), QStringList({"de 175 Haus"}));
    QVERIFY(trainer.text("previewHeader").contains(QStringLiteral("Haus")));
    // The record of a dictation bears its own name, the file name with a mark behind it, so it
    // differs from the plain file name of the same list.
    QCOMPARE(kelo::toUnicode(trainer.session().currentRecord()->listName()),
             QStringLiteral("german.txt (диктант)"));
    // The answer is typed in small letters although the list has Haus, and it still counts as
    // right: letter case is no mistake here.
    trainer.type(QStringLiteral("haus"));
    trainer.press(Qt::Key_Return);
    QCOMPARE(trainer.lesson().mistakes(), 0);
}

void SpeechWindowTest::dictationTakesAWordThatSoundsTheSame() {
    kelo::UserSettings settings;
    settings.directions = kelo::DirectionMode::Dictation;
    SpeakingTrainer trainer(settings);
    // Both spellings map to one string of sounds, which is what makes them equal to the ear.
    // Either may be asked first, so the test reads the word asked and types the other one: Rat for
    // Rad, or Rad for Rat.
    trainer.support.sounds = {{"Rad", "r'A:t"}, {"Rat", "r'A:t"}};
    QVERIFY(trainer.start(
        trainer.writeList(QStringLiteral("rad.txt"), ";languages: de ru\nRad\tколесо\nRat\tсовет\n")));
    const QString asked = QString::fromUtf8(trainer.lesson().currentWord()->phrase());
    trainer.type(asked == QStringLiteral("Rad") ? QStringLiteral("Rat") : QStringLiteral("Rad"));
    // A word of the list is no typo: Enter takes it, and it is judged by how it sounds.
    QVERIFY(trainer.answer()->marked());
    trainer.press(Qt::Key_Return);
    QCOMPARE(trainer.lesson().mistakes(), 0);
    QVERIFY(trainer.dialogs().messages.isEmpty());
}

// The message is a dictation prefix followed by the same reason that the button gives in its
// tooltip. The list itself opens, but no lesson runs, and the controls that need one are disabled.
void SpeechWindowTest::dictationIsRefusedWithoutAVoice() {
    kelo::UserSettings settings;
    settings.directions = kelo::DirectionMode::Dictation;
    SpeakingTrainer trainer(settings);
    QVERIFY(trainer.start(trainer.writeList(QStringLiteral("zulu.txt"), ";languages: zu ru\nHaus\tдом\n")));
    QCOMPARE(trainer.dialogs().messages,
             QStringList({"Для диктанта нет голоса: Нет голоса для языка: Zulu (zu)"}));
    QVERIFY(!trainer.session().lessonRunning());
    QVERIFY(!trainer.control<QWidget>("okButton")->isEnabled());
    QVERIFY(!trainer.speakButton()->isEnabled());
    QVERIFY(!trainer.window().findChild<QAction*>(QStringLiteral("listLanguagesAction"))->isEnabled());
}

void SpeechWindowTest::lettersRowTypesWhatTheKeyboardLacks() {
    SpeakingTrainer trainer;
    const int designedHeight = trainer.window().height();
    // The answers hold ä twice, ß once and ü once, and the row offers each letter once. The order
    // expected below is not that of the character codes, where ß (U+00DF) comes before ä (U+00E4).
    QVERIFY(trainer.start(trainer.writeList(QStringLiteral("german.txt"),
                                            "дом\tHäuser\nулица\tStraße\nключ\tSchlüssel\nмышь\tMäuse\n")));
    auto* row = trainer.control<kelo::app::LetterRow>("letterRow");
    QVERIFY(row->isVisible());
    QStringList shown;
    for (int i = 1; i <= 3; ++i) {
        // The temporary byte array lives until the end of this full expression, so the pointer is
        // valid for the whole call of control(). It must not be kept beyond it.
        auto* button = trainer.control<QToolButton>(QStringLiteral("letter%1").arg(i).toLatin1().constData());
        shown << button->text();
        QCOMPARE(button->accessibleName(), button->text());
    }
    QCOMPARE(shown, QStringList({"ä", "ß", "ü"}));
    QVERIFY(trainer.window().height() > designedHeight);

    // The cursor is put between H and r, so the letter must go in at the cursor and not at the
    // end. The click must also leave the focus in the field, or the learner could not type on.
    trainer.type(QStringLiteral("Hr"));
    trainer.answer()->setCursorPosition(1);
    QTest::mouseClick(trainer.control<QToolButton>("letter1"), Qt::LeftButton);
    QCOMPARE(trainer.answer()->text(), QStringLiteral("Här"));
    QVERIFY(trainer.answer()->hasFocus());
    // Alt with a digit types the letter at that place, and Shift makes it a capital: Alt+2 gives
    // "Häßr", then Alt+Shift+1 gives "HäßÄr". The cursor has to move past each letter for this
    // order to come out.
    trainer.press(Qt::Key_2, Qt::AltModifier);
    trainer.press(Qt::Key_1, Qt::AltModifier | Qt::ShiftModifier);
    QCOMPARE(trainer.answer()->text(), QStringLiteral("HäßÄr"));
    trainer.press(Qt::Key_9, Qt::AltModifier);
    // No ninth letter, nothing typed.
    QCOMPARE(trainer.answer()->text(), QStringLiteral("HäßÄr"));
}

void SpeechWindowTest::lettersRowIsAbsentWhenNotNeeded() {
    SpeakingTrainer trainer;
    QVERIFY(trainer.start(trainer.writeList(QStringLiteral("german.txt"), "Straße\tулица\n")));
    QVERIFY2(!trainer.control<QWidget>("letterRow")->isVisible(), "the answers are Russian");
    // The height and the button's place are taken before the row has ever been shown. One window
    // then opens a list with the row and a list without it, and must come back to exactly these
    // values, so shifts cannot pile up from list to list.
    const int withoutRow = trainer.window().height();
    const QPoint pauseWithoutRow = trainer.control<QWidget>("pauseButton")->pos();
    trainer.open(trainer.writeList(QStringLiteral("back.txt"), "улица\tStraße\n"));
    QVERIFY(trainer.control<QWidget>("letterRow")->isVisible());
    trainer.open(trainer.writeList(QStringLiteral("russian.txt"), "Haus\tдом\n"));
    QVERIFY(!trainer.control<QWidget>("letterRow")->isVisible());
    QCOMPARE(trainer.window().height(), withoutRow);
    QCOMPARE(trainer.control<QWidget>("pauseButton")->pos(), pauseWithoutRow);
}

void SpeechWindowTest::chosenLanguageIsKeptForTheList() {
    SpeakingTrainer trainer;
    // The list has no languages line, so the phrase has no language and the button starts
    // disabled. Choosing French must enable it without a restart.
    const QString path = trainer.writeList(QStringLiteral("plain.txt"), "Maison\tдом\n");
    QVERIFY(trainer.start(path));
    QCOMPARE(trainer.speakButton()->isEnabled(), false);
    QString shownSource;
    trainer.dialogs().onDialog = [&shownSource](QDialog& dialog) {
        auto* phrase = dialog.findChild<QComboBox*>(QStringLiteral("phraseLanguage"));
        QCOMPARE(phrase->currentText(), QStringLiteral("не задан"));
        // The choice is made by the tag stored with the entry, not by its shown name. The tag is
        // fr-FR while the voice listing has fr-fr, so finding a voice does not need the same
        // spelling.
        phrase->setCurrentIndex(phrase->findData(QStringLiteral("fr-FR")));
        shownSource = dialog.findChild<QLabel*>(QStringLiteral("phraseLanguageSource"))->text();
        dialog.accept();
    };
    trainer.window().findChild<QAction*>(QStringLiteral("listLanguagesAction"))->trigger();
    QCOMPARE(trainer.dialogs().dialogNames, QStringList({"listLanguagesDialog"}));
    QCOMPARE(shownSource, QString());
    QVERIFY(trainer.speakButton()->isEnabled());
    QCOMPARE(trainer.speakButton()->toolTip(), QStringLiteral("Произнести: французский (Франция) (F5)"));

    // Opening the same path again shows that the choice outlives the opened list. The file still
    // names no language, so the tag can only come from what was kept for it, and its source is
    // Chosen.
    trainer.open(path);
    const kelo::ColumnLanguage phrase = trainer.session().listLanguages().phrase;
    QCOMPARE(QString::fromStdString(phrase.tag.value_or("")), QStringLiteral("fr-FR"));
    QVERIFY(phrase.source == kelo::LanguageSource::Chosen);
    // This handler takes the place of the first one. It only reads the label and rejects the
    // dialog, so the kept choice is not set a second time.
    trainer.dialogs().onDialog = [](QDialog& dialog) {
        QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("phraseLanguageSource"))->text(),
                 QStringLiteral("выбран вами"));
        dialog.reject();
    };
    trainer.window().showListLanguages();
}

// The class with Q_OBJECT is defined in this source file and not in a header, so the code that moc
// generates for it is included below, after the class.
QTEST_MAIN(SpeechWindowTest)
#include "speech_window_test.moc"
