#include "about_window.h"
#include "chart_window.h"
#include "dialogs.h"

#include "chart/curve_mask.h"
#include "core_plot.h"

#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QRegion>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <vector>

using kelo::ChartPlot;
using kelo::Options;
using kelo::ProgressRecord;

namespace {

// The tests run with QT_SCALE_FACTOR=2, as on a screen of twice the usual density.
constexpr int kRatio = 2;
constexpr int kPlotTop = 15;
constexpr QRgb kBlack = qRgb(0, 0, 0);
constexpr QRgb kFuchsia = qRgb(255, 0, 255);

class SilentDialogs : public kelo::app::Dialogs {
public:
    void message(QWidget*, const QString&) override {}
    void error(QWidget*, const QString& text) override { errors.append(text); }
    QString openFileName(QWidget*, const QString&) override { return {}; }
    QStringList errors;
};

QImage grabDevicePixels(QWidget& widget) {
    const QPixmap shot = widget.grab();
    return shot.toImage().convertToFormat(QImage::Format_RGB32);
}

// Whether all device pixels of the logical pixel (x, y) have exactly this colour.
bool fills(const QImage& device, int x, int y, QRgb colour) {
    for (int dy = 0; dy < kRatio; ++dy) {
        for (int dx = 0; dx < kRatio; ++dx) {
            if (device.pixel(x * kRatio + dx, y * kRatio + dy) != colour) {
                return false;
            }
        }
    }
    return true;
}

QString describe(const QImage& device, int x, int y, QRgb expected) {
    QStringList found;
    for (int dy = 0; dy < kRatio; ++dy) {
        for (int dx = 0; dx < kRatio; ++dx) {
            found << QString::number(device.pixel(x * kRatio + dx, y * kRatio + dy), 16);
        }
    }
    return QStringLiteral("logical (%1, %2): expected %3, device pixels %4")
        .arg(x)
        .arg(y)
        .arg(QString::number(expected, 16), found.join(QLatin1Char(' ')));
}

// Grid lines with a device pixel of margin: a line of one logical pixel covers two device pixels, and
// the texts are drawn at device resolution, so neither is compared with the plot.
bool nearGridOrText(int x, int y) {
    const bool gridRow = y >= 14 && y <= 166 && (y % 15 == 0 || y % 15 == 14 || y % 15 == 1);
    const bool gridColumn = x % 30 == 0 || x % 30 == 29 || x % 30 == 1;
    const bool text = y < 15 || y >= 164;
    return gridRow || gridColumn || text;
}

} // namespace

class HighDpiTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void chartFillsEachLogicalPixelWithTheCoreColour();
    void splashKeepsItsHardOutline();
};

void HighDpiTest::initTestCase() {
    QCOMPARE(QGuiApplication::primaryScreen()->devicePixelRatio(), qreal(kRatio));
}

void HighDpiTest::chartFillsEachLogicalPixelWithTheCoreColour() {
    Options options;
    ProgressRecord record;
    const std::vector<std::uint8_t> scores{35, 62, 48, 81, 77, 90, 58, 100, 86, 93};
    record.lessons = static_cast<std::uint8_t>(scores.size());
    std::copy(scores.begin(), scores.end(), record.scores);
    const ChartPlot plot = corePlot(record, options.examAfter);

    kelo::app::ChartWindow form(options);
    QImage device;
    QTimer::singleShot(0, &form, [&] {
        device = grabDevicePixels(form);
        form.close();
    });
    form.showChart(&record);

    QCOMPARE(device.size(), QSize(300, 180) * kRatio);
    int compared = 0;
    for (int y = kPlotTop; y < kPlotTop + kelo::kMaskRows; ++y) {
        for (int x = 0; x < 300; ++x) {
            if (nearGridOrText(x, y)) {
                continue;
            }
            const kelo::RgbColor core = plot.pixel(x, y - kPlotTop);
            const QRgb expected = qRgb(core.red, core.green, core.blue);
            QVERIFY2(fills(device, x, y, expected), qPrintable(describe(device, x, y, expected)));
            ++compared;
        }
    }
    // Most of the plot is compared, its antialiased edges included.
    QVERIFY(compared > 300 * 100);
    // A grid line stays one logical pixel: two device rows of white with black on either side.
    QCOMPARE(device.pixel(45 * kRatio + 1, 60 * kRatio - 1), kBlack);
    QCOMPARE(device.pixel(45 * kRatio + 1, 60 * kRatio), qRgb(255, 255, 255));
    QCOMPARE(device.pixel(45 * kRatio + 1, 60 * kRatio + 1), qRgb(255, 255, 255));
}

void HighDpiTest::splashKeepsItsHardOutline() {
    QTemporaryDir folder;
    QVERIFY(QFile::copy(QStringLiteral(KELO_SPLASH_PICTURE), folder.filePath(QStringLiteral("new.bmp"))));
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder.path());
    SilentDialogs dialogs;
    kelo::app::AboutWindow form(dialogs);
    QDir::setCurrent(previous);
    QVERIFY(dialogs.errors.isEmpty());

    const QImage& picture = form.splashBitmap();
    const QImage device = grabDevicePixels(form);
    QCOMPARE(device.size(), form.size() * kRatio);
    const QRegion shown = form.mask();
    int edges = 0;
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            const QRgb expected = picture.pixel(x, y);
            QCOMPARE(shown.contains(QPoint(x, y)), expected != kFuchsia);
            if (expected == kFuchsia) {
                continue;
            }
            // A smoothed copy would mix the fuchsia outside into the outline as a pink fringe.
            QVERIFY2(fills(device, x, y, expected), qPrintable(describe(device, x, y, expected)));
            const bool atEdge = x > 0 && picture.pixel(x - 1, y) == kFuchsia;
            edges += atEdge ? 1 : 0;
        }
    }
    QVERIFY(edges > 100);
}

QTEST_MAIN(HighDpiTest)
#include "high_dpi_test.moc"
