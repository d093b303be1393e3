/*
 * Photographs the chart window while it is open and checks the picture pixel by pixel.
 * showAndClick queues the grab and a click before it enters the blocking showChart, then hands
 * back what it saw as a Shown. The curve is compared with what corePlot computes for the same
 * record. Grid lines and texts are drawn over the curve, so onGrid and textBoxes mark the pixels
 * that the curve checks must skip.
 */
#include "chart_window.h"

#include "window_look.h"
#include "chart/curve_mask.h"
#include "core_plot.h"

#include <QFontMetrics>
#include <QImage>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <vector>

using kelo::ChartPlot;
using kelo::Options;
using kelo::ProgressRecord;
using kelo::app::ChartWindow;

namespace {

constexpr QRgb kBlack = qRgb(0, 0, 0);
constexpr QRgb kWhite = qRgb(255, 255, 255);
// The plot's row 0 lies on this window row, which is also the top grid line.
constexpr int kPlotTop = 15;

// Sets the lesson count from the number of scores, so the list may be no longer than the scores
// array of the record.
ProgressRecord makeRecord(std::vector<std::uint8_t> scores) {
    ProgressRecord record;
    record.lessons = static_cast<std::uint8_t>(scores.size());
    std::copy(scores.begin(), scores.end(), record.scores);
    return record;
}

struct Shown {
    QImage image;
    bool visibleAfterClick = true;
    // Taken while the window is open, as its position matters only then.
    QRect geometry;
    // A window closed by the fallback is invisible too, so visibleAfterClick alone would not show
    // that the click was ignored.
    bool closedByTimeout = false;
};

// Shows the chart the way the main window does, photographs it while its modal loop runs, then
// clicks it at `click`. A window that ignores the click is closed by a fallback timer, and the
// result says so.
Shown showAndClick(ChartWindow& form, const ProgressRecord* record, QPoint click = QPoint(150, 90)) {
    Shown shown;
    // The timer can fire only once an event loop runs, and that is the modal loop inside
    // showChart. It therefore has to be queued before that call. Capturing locals by reference is
    // fine because showChart returns before they go out of scope.
    QTimer::singleShot(0, &form, [&] {
        shown.image = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
        shown.geometry = form.geometry();
        // The click comes last because it is expected to close the window.
        QTest::mouseClick(&form, Qt::LeftButton, Qt::NoModifier, click);
    });
    // The timer is a local object, so it is stopped when the function returns and cannot fire into
    // a later test.
    QTimer fallback;
    fallback.setSingleShot(true);
    QObject::connect(&fallback, &QTimer::timeout, &form, [&] {
        shown.closedByTimeout = true;
        form.reject();
    });
    fallback.start(3000);
    // Blocks until the window is closed. A null record is passed on as it is.
    form.showChart(record);
    shown.visibleAfterClick = form.isVisible();
    return shown;
}

Shown render(const Options& options, const ProgressRecord& record) {
    // A new window for each picture, so nothing from an earlier record can show.
    ChartWindow form(options);
    return showAndClick(form, &record);
}

bool onGrid(int x, int y) {
    // Eleven lines across, at y = 15, 30 and so on to 165, over the full width.
    const bool horizontal = y >= 15 && y <= 165 && y % 15 == 0 && x < 300;
    // Ten upright lines, at x = 0, 30 and so on to 270. They end at y = 164, but the bottom line
    // covers row 165.
    const bool vertical = x % 30 == 0 && y >= 15 && y < 165;
    return horizontal || vertical;
}

// Where the three texts may have left pixels.
std::vector<QRect> textBoxes(int examAfter) {
    // The boxes are measured with the font that the window is designed for, so they follow
    // whatever size it has on this machine.
    const QFontMetrics metrics(kelo::app::designedFont(13));
    const auto box = [&](int x, int y, const QString& text) {
        // The box starts one pixel early and is three wider than the text's advance, which leaves
        // room for glyph edges that reach past it.
        return QRect(x - 1, y, metrics.horizontalAdvance(text) + 3, metrics.height() + 2);
    };
    // The exam label starts where the exam part does: examAfter 3 gives x = 120, and 9 gives x =
    // 300, just outside the window.
    return {box(0, 0, QStringLiteral("График успеваемости")), box(0, 165, QStringLiteral("Тренировка")),
            box((examAfter + 1) * 30, 165, QStringLiteral("Тест"))};
}

bool inText(const std::vector<QRect>& boxes, int x, int y) {
    return std::any_of(boxes.begin(), boxes.end(), [&](const QRect& box) { return box.contains(x, y); });
}

QRgb plotColour(const ChartPlot& plot, int x, int y) {
    // Window coordinates go in, plot coordinates are looked up: window row 15 is plot row 0. The
    // caller must keep x below plot.columns and y at 15 or more.
    const kelo::RgbColor pixel = plot.pixel(x, y - kPlotTop);
    return qRgb(pixel.red, pixel.green, pixel.blue);
}

} // namespace

class ChartWindowTest : public QObject {
    Q_OBJECT

private slots:
    void isABorderlessFixedWindow();
    void centresOnTheMainWindow();
    void clickAnywhereCloses_data();
    void clickAnywhereCloses();
    void keysDoNotClose();
    void plotEqualsTheCoreOutsideGridAndTexts_data();
    void plotEqualsTheCoreOutsideGridAndTexts();
    void steepRiseOfAFourLessonRecord();
    void greenThenRed_data();
    void greenThenRed();
    void gridLinesLeaveOutTheirEndPoints();
    void texts();
    void emptyRecordShowsGridAndTextsOnly();
    void withoutARecordShowsThePreviousCopy();
};

void ChartWindowTest::isABorderlessFixedWindow() {
    Options options;
    ChartWindow form(options);
    QVERIFY(form.windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(form.size(), QSize(300, 180));
    // Equal minimum and maximum sizes are what keeps the window from being resized.
    QCOMPARE(form.minimumSize(), form.maximumSize());
}

void ChartWindowTest::centresOnTheMainWindow() {
    QWidget main;
    main.setGeometry(200, 150, 640, 480);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    Options options;
    // Declared after its parent, so it is destroyed first; otherwise the parent would delete a
    // child that lives on the stack.
    ChartWindow form(options, &main);
    const ProgressRecord record = makeRecord({60});
    const Shown shown = showAndClick(form, &record);
    // The frame is used, as a title bar or border shifts the outer rectangle. For a frame of 640
    // by 480 the chart is offset by (170, 150).
    const QRect mainFrame = main.frameGeometry();
    QCOMPARE(shown.geometry.topLeft(),
             mainFrame.topLeft() + QPoint((mainFrame.width() - 300) / 2, (mainFrame.height() - 180) / 2));
}

void ChartWindowTest::clickAnywhereCloses_data() {
    QTest::addColumn<QPoint>("click");
    // The points cover the middle, a drawn text and the outermost pixels (0, 0) and (299, 179) of
    // the 300 by 180 window.
    QTest::newRow("middle") << QPoint(150, 90);
    QTest::newRow("top left corner") << QPoint(0, 0);
    QTest::newRow("on the title") << QPoint(20, 5);
    QTest::newRow("bottom right corner") << QPoint(299, 179);
}

void ChartWindowTest::clickAnywhereCloses() {
    QFETCH(QPoint, click);
    Options options;
    ChartWindow form(options);
    const ProgressRecord record = makeRecord({40, 70});
    const Shown shown = showAndClick(form, &record, click);
    QVERIFY(!shown.closedByTimeout);
    QVERIFY(!shown.visibleAfterClick);
}

void ChartWindowTest::keysDoNotClose() {
    Options options;
    ChartWindow form(options);
    const ProgressRecord record = makeRecord({40, 70});
    bool visibleAfterKeys = false;
    QTimer::singleShot(0, &form, [&] {
        // A plain QDialog closes on Escape, so this key fails the test unless the window handles
        // it differently.
        for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Space}) {
            QTest::keyClick(&form, key);
        }
        visibleAfterKeys = form.isVisible();
        QTest::mouseClick(&form, Qt::LeftButton, Qt::NoModifier, QPoint(150, 90));
    });
    QTimer fallback;
    fallback.setSingleShot(true);
    QObject::connect(&fallback, &QTimer::timeout, &form, &QDialog::reject);
    fallback.start(3000);
    form.showChart(&record);
    QVERIFY(visibleAfterKeys);
    // A single-shot timer that is still active has not fired, so it was the click that closed the
    // window.
    QVERIFY(fallback.isActive());
}

void ChartWindowTest::plotEqualsTheCoreOutsideGridAndTexts_data() {
    QTest::addColumn<std::vector<std::uint8_t>>("scores");
    QTest::addColumn<int>("examAfter");
    // Each lesson takes 30 columns and red starts at (3 + 1) * 30 = 120, which is exactly where
    // four lessons end.
    QTest::newRow("four lessons, all training") << std::vector<std::uint8_t>{50, 80, 100, 70} << 3;
    QTest::newRow("ten lessons, exam from the fifth")
        << std::vector<std::uint8_t>{35, 62, 48, 81, 77, 90, 58, 100, 86, 93} << 3;
    // Includes the scores 0 and 100 and steep jumps between them, to reach both ends of the scale.
    QTest::newRow("ten lessons, never exam")
        << std::vector<std::uint8_t>{0, 21, 100, 5, 0, 0, 99, 1, 50, 50} << 9;
}

void ChartWindowTest::plotEqualsTheCoreOutsideGridAndTexts() {
    QFETCH(std::vector<std::uint8_t>, scores);
    QFETCH(int, examAfter);
    Options options;
    options.examAfter = examAfter;
    const ProgressRecord record = makeRecord(scores);
    const QImage image = render(options, record).image;
    const ChartPlot plot = corePlot(record, examAfter);
    const std::vector<QRect> texts = textBoxes(examAfter);
    int litPixels = 0;
    for (int y = kPlotTop; y < kPlotTop + kelo::kMaskRows; ++y) {
        for (int x = 0; x < 300; ++x) {
            if (onGrid(x, y) || inText(texts, x, y)) {
                continue;
            }
            // Columns to the right of the last lesson are not part of the plot and must stay
            // black.
            const QRgb expected = x < plot.columns ? plotColour(plot, x, y) : kBlack;
            QVERIFY2(image.pixel(x, y) == expected, qPrintable(QStringLiteral("pixel %1, %2").arg(x).arg(y)));
            litPixels += expected != kBlack ? 1 : 0;
        }
    }
    // Makes sure that a real curve was compared; an empty plot would match a black window
    // everywhere.
    QVERIFY(litPixels > 500);
}

void ChartWindowTest::steepRiseOfAFourLessonRecord() {
    const QImage image = render(Options{}, makeRecord({50, 80, 100, 70})).image;
    // The greens belong to rows 121 to 133 of column 16. They are symmetric about row 127, with
    // full green on rows 126 to 128 and fading edges.
    const std::vector<int> greens = {14, 70, 84, 84, 127, 255, 255, 255, 127, 84, 84, 70, 14};
    for (int y = 16; y < 135; ++y) {
        // Column 16 is on no upright line, so only the rows of the horizontal lines are skipped,
        // and none of them lies between 121 and 133.
        if (onGrid(16, y)) {
            continue;
        }
        const int green = y >= 121 && y <= 133 ? greens[static_cast<std::size_t>(y - 121)] : 0;
        QCOMPARE(image.pixel(16, y), qRgb(0, green, 0));
    }
}

void ChartWindowTest::greenThenRed_data() {
    QTest::addColumn<int>("lessons");
    QTest::addColumn<int>("examAfter");
    // `plotted` is the first column after the curve and `firstRed` the first exam column; 300
    // means that there is none inside the window.
    QTest::addColumn<int>("plotted");
    QTest::addColumn<int>("firstRed");
    QTest::newRow("three training lessons") << 3 << 3 << 90 << 300;
    QTest::newRow("ten lessons, red from 120") << 10 << 3 << 300 << 120;
    QTest::newRow("exam after nine, all green") << 10 << 9 << 300 << 300;
}

void ChartWindowTest::greenThenRed() {
    QFETCH(int, lessons);
    QFETCH(int, examAfter);
    QFETCH(int, plotted);
    QFETCH(int, firstRed);
    Options options;
    options.examAfter = examAfter;
    ProgressRecord record = makeRecord({90, 60, 90, 60, 90, 60, 90, 60, 90, 60});
    // Ten scores stay in the record while the count is lowered, so scores beyond the count must
    // not be drawn.
    record.lessons = static_cast<std::uint8_t>(lessons);
    const QImage image = render(options, record).image;
    const std::vector<QRect> texts = textBoxes(examAfter);
    // Each flag is set once a pixel of that colour turns up anywhere in the column, as the curve
    // covers only a few rows.
    std::vector<bool> greenColumn(300, false);
    std::vector<bool> redColumn(300, false);
    for (int y = kPlotTop + 1; y < 165; ++y) {
        for (int x = 0; x < 300; ++x) {
            if (onGrid(x, y) || inText(texts, x, y)) {
                continue;
            }
            const QRgb pixel = image.pixel(x, y);
            // Neither curve colour has any blue, so a stray white pixel of grid or text is caught
            // here.
            QCOMPARE(qBlue(pixel), 0);
            greenColumn[static_cast<std::size_t>(x)] =
                greenColumn[static_cast<std::size_t>(x)] || qGreen(pixel);
            redColumn[static_cast<std::size_t>(x)] = redColumn[static_cast<std::size_t>(x)] || qRed(pixel);
        }
    }
    for (int x = 0; x < 300; ++x) {
        const bool green = greenColumn[static_cast<std::size_t>(x)];
        const bool red = redColumn[static_cast<std::size_t>(x)];
        QVERIFY2(!(green && red), qPrintable(QStringLiteral("column %1").arg(x)));
        // Column 0 is an upright grid line whose pixels were all skipped, so its flags stay false.
        // The other multiples of 30 are left out below for the same reason.
        if (x >= plotted || x == 0) {
            QVERIFY2(!green && !red, qPrintable(QStringLiteral("column %1 should be black").arg(x)));
        } else if (x % 30 != 0) {
            QVERIFY2(x < firstRed ? green : red, qPrintable(QStringLiteral("column %1").arg(x)));
        }
    }
}

void ChartWindowTest::gridLinesLeaveOutTheirEndPoints() {
    const QImage image = render(Options{}, makeRecord({})).image;
    for (int k = 0; k <= 10; ++k) {
        // k from 0 to 10 gives rows 15 to 165, including the bottom line.
        const int y = 15 * k + 15;
        for (int x = 0; x < 300; ++x) {
            QCOMPARE(image.pixel(x, y), kWhite);
        }
    }
    for (int k = 0; k < 10; ++k) {
        const int x = 30 * k;
        for (int y = 15; y < 165; ++y) {
            QCOMPARE(image.pixel(x, y), kWhite);
        }
    }
    // Away from the texts: nothing above the top line, and the upright lines stop at the bottom one.
    const std::vector<QRect> texts = textBoxes(3);
    for (int x = 0; x < 300; ++x) {
        // Row 14 is just above the top line, 166 just below the bottom one and 179 is the last row
        // of the window.
        for (int y : {14, 166, 179}) {
            if (!inText(texts, x, y)) {
                QCOMPARE(image.pixel(x, y), kBlack);
            }
        }
    }
    // The right-most upright line, x = 300, falls outside the window.
    for (int y = 16; y < 165; ++y) {
        QCOMPARE(image.pixel(299, y), y % 15 == 0 ? kWhite : kBlack);
    }
}

void ChartWindowTest::texts() {
    const auto litIn = [](const QImage& image, const QRect& box) {
        int lit = 0;
        // The loops are clamped to the window because a text box may reach past it, where the
        // image has no pixels.
        for (int y = box.top(); y <= std::min(box.bottom(), 179); ++y) {
            for (int x = box.left(); x <= std::min(box.right(), 299); ++x) {
                lit += !onGrid(x, y) && image.pixel(x, y) != kBlack ? 1 : 0;
            }
        }
        return lit;
    };
    Options examAfterThree;
    const QImage shown = render(examAfterThree, makeRecord({})).image;
    const QFontMetrics metrics(kelo::app::designedFont(13));
    // The limits are low minimums, since the exact number of lit pixels depends on the font.
    QVERIFY(litIn(shown, QRect(0, 0, metrics.horizontalAdvance(QStringLiteral("График успеваемости")), 15)) >
            50);
    QVERIFY(litIn(shown, QRect(0, 166, metrics.horizontalAdvance(QStringLiteral("Тренировка")), 14)) > 30);
    const QRect examLabel(120, 166, metrics.horizontalAdvance(QStringLiteral("Тест")), 14);
    QVERIFY(litIn(shown, examLabel) > 15);
    // The text has no background box: grid under the texts stays white.
    QCOMPARE(shown.pixel(60, 15), kWhite);

    Options examAfterNine;
    examAfterNine.examAfter = 9;
    // With examAfter 9 the label moves to x = 300 and out of the window, so its former place must
    // be black.
    QCOMPARE(litIn(render(examAfterNine, makeRecord({})).image, examLabel), 0);
}

void ChartWindowTest::emptyRecordShowsGridAndTextsOnly() {
    ProgressRecord record = makeRecord({100, 100, 100});
    // The scores stay at 100 while the count is 0, so the count alone must decide that nothing is
    // plotted.
    record.lessons = 0;
    const QImage image = render(Options{}, record).image;
    const std::vector<QRect> texts = textBoxes(3);
    for (int y = 0; y < 180; ++y) {
        for (int x = 0; x < 300; ++x) {
            if (!onGrid(x, y) && !inText(texts, x, y)) {
                QVERIFY2(image.pixel(x, y) == kBlack,
                         qPrintable(QStringLiteral("pixel %1, %2").arg(x).arg(y)));
            }
        }
    }
}

void ChartWindowTest::withoutARecordShowsThePreviousCopy() {
    Options options;
    ChartWindow form(options);
    // One window is shown three times in a row, and the order matters: null before any record,
    // then a record, then null again.
    const Shown empty = showAndClick(form, nullptr);
    const ProgressRecord record = makeRecord({30, 90, 60});
    const Shown first = showAndClick(form, &record);
    const Shown again = showAndClick(form, nullptr);
    // Before the first record, null has to look like a default ProgressRecord in a new window.
    QCOMPARE(empty.image, render(options, ProgressRecord{}).image);
    // Without this difference the last comparison would hold even if the record had never been
    // drawn.
    QVERIFY(first.image != empty.image);
    QCOMPARE(again.image, first.image);
}

QTEST_MAIN(ChartWindowTest)
#include "chart_window_test.moc"
