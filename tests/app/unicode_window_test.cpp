#include "trainer_harness.h"

#include "lesson/word_list.h"

#include <QFont>
#include <QGlyphRun>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QTextLayout>

namespace {

QString utf8ListPath(const char* name) {
    return QStringLiteral(KELO_TEST_DATA "/wordlists_utf8/") + QLatin1String(name);
}

QString sampleListPath(const char* name) {
    return QStringLiteral(KELO_EXAMPLES_DIR "/") + QLatin1String(name);
}

QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The glyph indexes that the text gets in the font, with Qt's fallback to other fonts for characters
// that the font lacks. Index 0 is the box that a font draws for a character it has no glyph for.
QList<quint32> shapedGlyphs(const QString& text, const QFont& font) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QList<quint32> glyphs;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        glyphs += run.glyphIndexes();
    }
    return glyphs;
}

// The characters of the text that no font reachable from `font` draws, each shaped on its own so that
// the message names them.
QString charactersWithoutGlyph(const QString& text, const QFont& font) {
    QString missing;
    for (const char32_t code : text.toUcs4()) {
        const QString character = QString::fromUcs4(&code, 1);
        if (shapedGlyphs(character, font).contains(0u)) {
            missing += character;
        }
    }
    if (missing.isEmpty() && shapedGlyphs(text, font).contains(0u)) {
        missing = QStringLiteral("(a glyph of the shaped text: %1)").arg(text);
    }
    return missing;
}

// A paint engine that keeps the text items that a widget paints: their text, where they start and the
// direction that the layout gave them.
class TextItemRecorder : public QPaintEngine {
public:
    struct Item {
        QString text;
        qreal x = 0;
        bool rightToLeft = false;
    };
    QList<Item> items;

    TextItemRecorder() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawTextItem(const QPointF& start, const QTextItem& item) override {
        items.append({item.text(), start.x(), item.renderFlags().testFlag(QTextItem::RightToLeft)});
    }
    Type type() const override { return QPaintEngine::User; }
};

class RecordingDevice : public QPaintDevice {
public:
    explicit RecordingDevice(QSize size) : m_size(size) {}
    TextItemRecorder& recorder() { return m_engine; }
    QPaintEngine* paintEngine() const override { return &m_engine; }

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(devicePixelRatioFScale());
        default:
            return QPaintDevice::metric(metric);
        }
    }

private:
    QSize m_size;
    mutable TextItemRecorder m_engine;
};

// The text items of the widget's own paint event, as its painter hands them to the device.
QList<TextItemRecorder::Item> paintedTextItems(QWidget& widget) {
    RecordingDevice device(widget.size());
    widget.render(&device);
    return device.recorder().items;
}

} // namespace

class UnicodeWindowTest : public QObject {
    Q_OBJECT

private slots:
    void sampleListsShowInTheQuestionFont_data();
    void sampleListsShowInTheQuestionFont();
    void glyphCheckFindsACharacterWithoutGlyph();
    void hebrewQuestionIsLaidOutRightToLeft();
    void greekListRunsToItsEnd_data();
    void greekListRunsToItsEnd();
    void wrongAnswerShowsTheTranslationInSmallLetters_data();
    void wrongAnswerShowsTheTranslationInSmallLetters();
};

void UnicodeWindowTest::sampleListsShowInTheQuestionFont_data() {
    QTest::addColumn<QString>("list");
    QTest::newRow("German, Latin with umlauts and sharp s") << sampleListPath("german_nouns.txt");
    QTest::newRow("Ukrainian, Cyrillic with і ї є ґ") << sampleListPath("ukrainian_words.txt");
    QTest::newRow("Greek, with accents and final sigma") << sampleListPath("greek_words.txt");
    QTest::newRow("Hebrew, right to left") << sampleListPath("hebrew_words.txt");
}

// Every phrase of the list is checked in the font that the question line paints with, and so is the line
// that the window shows for the first question.
void UnicodeWindowTest::sampleListsShowInTheQuestionFont() {
    QFETCH(QString, list);
    Trainer trainer;
    QVERIFY(trainer.start(list));
    QVERIFY(trainer.lesson().lessonActive());
    const QFont font = trainer.control("question")->font();
    const QString shown = trainer.text("question");
    QCOMPARE(charactersWithoutGlyph(shown, font), QString());

    kelo::LoadedList loaded = kelo::loadWordList(list);
    const kelo::WordList* words = loaded ? &loaded.value() : nullptr;
    QVERIFY(words != nullptr);
    for (std::int32_t i = 0; i < words->count(); ++i) {
        const QString phrase = fromUtf8(words->entry(i).phrase());
        QVERIFY2(charactersWithoutGlyph(phrase, font).isEmpty(), qPrintable(phrase));
    }
}

// The check above must be able to fail: an unassigned code point has a glyph in no font.
void UnicodeWindowTest::glyphCheckFindsACharacterWithoutGlyph() {
    Trainer trainer;
    const QFont font = trainer.control("question")->font();
    QCOMPARE(charactersWithoutGlyph(QStringLiteral("ab\u0378c"), font), QStringLiteral("\u0378"));
}

// The question line follows its first strong character: a Hebrew phrase makes the whole line read from
// the right, its words drawn right to left, and the counter comes after the phrase, to its left. Text laid
// out left to right would draw the first word left of the second and the phrase left of the counter.
void UnicodeWindowTest::hebrewQuestionIsLaidOutRightToLeft() {
    Trainer trainer;
    QVERIFY(trainer.start(utf8ListPath("rtl_phrase.txt")));
    auto* question = trainer.control<QLabel>("question");
    QCOMPARE(question->text(), QStringLiteral("על השולחן (правильных ответов 0)"));

    const QList<TextItemRecorder::Item> items = paintedTextItems(*question);
    auto painted = [&items](const QString& text) {
        const auto found =
            std::find_if(items.begin(), items.end(),
                         [&text](const TextItemRecorder::Item& item) { return item.text.contains(text); });
        return found != items.end() ? *found : TextItemRecorder::Item{QStringLiteral("(not painted)")};
    };
    // Where one font draws both words and the space, they are one item, and its direction is theirs.
    const TextItemRecorder::Item firstWord = painted(QStringLiteral("על"));
    const TextItemRecorder::Item secondWord = painted(QStringLiteral("השולחן"));
    const TextItemRecorder::Item counter = painted(QStringLiteral("правильных ответов 0"));
    QVERIFY2(firstWord.rightToLeft, qPrintable(firstWord.text));
    QVERIFY2(secondWord.rightToLeft, qPrintable(secondWord.text));
    QVERIFY2(!counter.rightToLeft, qPrintable(counter.text));
    QCOMPARE_GE(firstWord.x, secondWord.x);
    QCOMPARE_GT(secondWord.x, counter.x);
}

void UnicodeWindowTest::greekListRunsToItsEnd_data() {
    QTest::addColumn<QStringList>("typed"); // for море, дорога, кофе
    QTest::newRow("small letters") << QStringList{QStringLiteral("θάλασσα"), QStringLiteral("δρομος"),
                                                  QStringLiteral("καφές")};
    QTest::newRow("capitals") << QStringList{QStringLiteral("ΘΆΛΑΣΣΑ"), QStringLiteral("ΔΡΟΜΟΣ"),
                                             QStringLiteral("ΚΑΦΈΣ")};
    QTest::newRow("combining accents, medial sigma at the end") << QStringList{
        QStringLiteral("θα\u0301λασσα"), QStringLiteral("δρομοσ"), QStringLiteral("καφε\u0301ς")};
}

// Answers typed in another case or another normal form than the list's spell the translation: they are
// marked bold, Enter takes them, and the lesson ends with every entry known.
void UnicodeWindowTest::greekListRunsToItsEnd() {
    QFETCH(QStringList, typed);
    const QHash<QString, QString> answers = {{QStringLiteral("море"), typed[0]},
                                             {QStringLiteral("дорога"), typed[1]},
                                             {QStringLiteral("кофе"), typed[2]}};
    Trainer trainer({QStringLiteral("-C2")});
    QVERIFY(trainer.start(utf8ListPath("greek_capitals_decomposed.txt")));

    int answered = 0;
    for (; trainer.lesson().lessonActive() && answered < 100; ++answered) {
        const QString phrase = fromUtf8(trainer.lesson().currentWord()->phrase());
        QVERIFY2(answers.contains(phrase), qPrintable(phrase));
        trainer.type(answers.value(phrase));
        QVERIFY2(trainer.answer()->marked(), qPrintable(phrase));
        trainer.press(Qt::Key_Return);
    }
    QCOMPARE(answered, 6);
    QCOMPARE(trainer.lesson().mistakes(), 0);
    QCOMPARE(trainer.dialogs().messages,
             QStringList{QStringLiteral("Тренировка закончена.\r\nУровень знания новых слов: 100%")});
}

void UnicodeWindowTest::wrongAnswerShowsTheTranslationInSmallLetters_data() {
    QTest::addColumn<QString>("phrase");
    QTest::addColumn<QString>("correction");
    QTest::newRow("capital sigma at the end becomes final")
        << QStringLiteral("дорога") << QStringLiteral("Правильный ответ: дорога - δρομος ο δρόμος ");
    QTest::newRow("capital sigma inside a word stays medial")
        << QStringLiteral("море") << QStringLiteral("Правильный ответ: море - θάλασσα  ");
    QTest::newRow("combining accent shown composed")
        << QStringLiteral("кофе") << QStringLiteral("Правильный ответ: кофе - καφές  ");
}

void UnicodeWindowTest::wrongAnswerShowsTheTranslationInSmallLetters() {
    QFETCH(QString, phrase);
    QFETCH(QString, correction);
    const QHash<QString, QString> answers = {{QStringLiteral("море"), QStringLiteral("θάλασσα")},
                                             {QStringLiteral("дорога"), QStringLiteral("δρομος")},
                                             {QStringLiteral("кофе"), QStringLiteral("καφές")}};
    Trainer trainer;
    QVERIFY(trainer.start(utf8ListPath("greek_capitals_decomposed.txt")));

    bool wrongGiven = false;
    for (int guard = 0; trainer.lesson().lessonActive() && guard < 100; ++guard) {
        const QString asked = fromUtf8(trainer.lesson().currentWord()->phrase());
        if (!wrongGiven && asked == phrase) {
            trainer.answerWrong();
            wrongGiven = true;
            QCOMPARE(trainer.dialogs().messages,
                     QStringList{correction + QStringLiteral("\nВаш ответ: неверно")});
        } else {
            trainer.type(answers.value(asked));
            trainer.press(Qt::Key_Return);
        }
    }
    QVERIFY(wrongGiven);
    QCOMPARE(trainer.dialogs().messages.size(), 2);
    QCOMPARE(trainer.dialogs().messages.last(),
             QStringLiteral("Тренировка закончена.\r\nУровень знания новых слов: 66%"));
}

QTEST_MAIN(UnicodeWindowTest)
#include "unicode_window_test.moc"
