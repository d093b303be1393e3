/*
 * Drives the about window from outside and checks its layout, painted pixels, mask, position and
 * closing. Each test makes a SplashFolder, puts new.bmp there or leaves it out, and only then
 * creates the window, which looks for the picture in the current folder. RecordingDialogs collects
 * the error texts, so no box blocks the run. Label sizes are measured first in initTestCase,
 * because both the data rows and the expected positions are computed from them.
 */
#include "about_window.h"
#include "dialogs.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using kelo::app::AboutWindow;

namespace {

// The colour that the mask test expects to be cut out of the window.
constexpr QRgb kFuchsia = qRgb(255, 0, 255);
constexpr QRgb kWhite = qRgb(255, 255, 255);

// Answers every box at once and keeps what it was asked to show.
class RecordingDialogs : public kelo::app::Dialogs {
public:
    void message(QWidget*, const QString& text) override { messages.append(text); }
    void error(QWidget*, const QString& text) override { errors.append(text); }
    QString openFileName(QWidget*, const QString&) override { return {}; }

    QStringList messages;
    QStringList errors;
};

// A picture whose every pixel tells where it came from, so a copied block can be traced back.
QImage tracePicture(int width, int height) {
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The remainder keeps red and green below 200, and blue stays at 90, so no pixel is
            // ever white or fuchsia. The pattern repeats every 200 pixels: (255, 255) holds the
            // colour (55, 55, 90).
            picture.setPixel(x, y, qRgb(x % 200, y % 200, 90));
        }
    }
    return picture;
}

// Runs the window's creation inside a folder of its own, which is the current folder meanwhile.
class SplashFolder {
public:
    // The old path is stored by the initialiser before the body switches folders; the destructor
    // needs it to switch back.
    SplashFolder() : m_previous(QDir::currentPath()) { QDir::setCurrent(m_dir.path()); }
    // The body runs before the members are destroyed, so the temporary folder is no longer the
    // current one when m_dir removes it.
    ~SplashFolder() { QDir::setCurrent(m_previous); }
    SplashFolder(const SplashFolder&) = delete;
    SplashFolder& operator=(const SplashFolder&) = delete;

    QString path() const { return m_dir.filePath(QStringLiteral("new.bmp")); }
    // A failed QVERIFY returns from this helper only. The test is marked as failed but its
    // remaining lines still run.
    void writePicture(const QImage& picture) const { QVERIFY(picture.save(path(), "BMP")); }
    void writeBytes(const QByteArray& bytes) const {
        QFile file(path());
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
    }
    // The window reports into the caller's dialogs. The tests declare folder, dialogs and window
    // in that order, so the window is destroyed first and the folder last.
    std::unique_ptr<AboutWindow> create(RecordingDialogs& dialogs) const {
        return std::make_unique<AboutWindow>(dialogs);
    }

private:
    QTemporaryDir m_dir;
    QString m_previous;
};

// Looks the label up by its object name and gives null when no label has it.
QLabel* findLabel(const AboutWindow& form, const char* name) {
    return form.findChild<QLabel*>(QString::fromLatin1(name));
}

} // namespace

class AboutWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void geometryFollowsThePicture_data();
    void geometryFollowsThePicture();

    void unusablePictureKeepsTheDesign_data();
    void unusablePictureKeepsTheDesign();

    void paintCopiesTheTopLeftBlock_data();
    void paintCopiesTheTopLeftBlock();

    void fuchsiaIsCutOutOfTheWindow();
    void pictureIsReadOnce();
    void showsCentredOnTheScreen();

    void keysCloseOnRelease_data();
    void keysCloseOnRelease();

    void clicksCloseOnlyOnTheSurface_data();
    void clicksCloseOnlyOnTheSurface();

private:
    // Both sizes are set by initTestCase, which QTest runs before the data functions, and are only
    // read afterwards.
    QSize m_label1Size;
    QSize m_label2Size;
};

// The labels' sizes depend on the fonts at hand, so they are measured once from a window without a picture.
void AboutWindowTest::initTestCase() {
    SplashFolder folder;
    RecordingDialogs dialogs;
    const auto form = folder.create(dialogs);
    m_label1Size = findLabel(*form, "title")->size();
    m_label2Size = findLabel(*form, "subtitle")->size();
    QVERIFY(m_label1Size.width() > 0 && m_label1Size.height() > 0);
    QVERIFY(m_label2Size.width() > 0 && m_label2Size.height() > 0);
}

void AboutWindowTest::geometryFollowsThePicture_data() {
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<int>("label1Left");
    QTest::addColumn<int>("label2Left");

    // The expected left edge is half of the picture's width minus the label's, with C++ division
    // dropping the fraction. A picture 31 pixels narrower than the title gives -31 / 2 = -15, so
    // the label starts outside the window.
    const int w1 = m_label1Size.width();
    const int w2 = m_label2Size.width();
    QTest::newRow("256 square fills the top") << QSize(256, 256) << (256 - w1) / 2 << (256 - w2) / 2;
    QTest::newRow("wider and higher than the block") << QSize(301, 280) << (301 - w1) / 2 << (301 - w2) / 2;
    QTest::newRow("lower than the block") << QSize(256, 100) << (256 - w1) / 2 << (256 - w2) / 2;
    // Floor division would give -16 here.
    QTest::newRow("narrower than m_title rounds toward zero")
        << QSize(w1 - 31, 40) << -15 << (w1 - 31 - w2) / 2;
}

void AboutWindowTest::geometryFollowsThePicture() {
    QFETCH(QSize, picture);
    QFETCH(int, label1Left);
    QFETCH(int, label2Left);
    SplashFolder folder;
    folder.writePicture(tracePicture(picture.width(), picture.height()));
    RecordingDialogs dialogs;
    const auto form = folder.create(dialogs);

    QVERIFY2(dialogs.errors.isEmpty(), qPrintable(dialogs.errors.join(u'\n')));
    // The whole picture is kept, even where it is larger than the 256 pixel block that gets
    // painted.
    QCOMPARE(form->splashBitmap().size(), picture);
    const QLabel* label1 = findLabel(*form, "title");
    const QLabel* label2 = findLabel(*form, "subtitle");
    QCOMPARE(label1->size(), m_label1Size);
    QCOMPARE(label2->size(), m_label2Size);
    // The labels are stacked under the picture's full height, not under the block: a 301 by 280
    // picture puts the title at y = 280, and one 100 high puts it at y = 100.
    QCOMPARE(label1->pos(), QPoint(label1Left, picture.height()));
    QCOMPARE(label2->pos(), QPoint(label2Left, picture.height() + m_label1Size.height()));
    QCOMPARE(form->size(),
             QSize(picture.width(), picture.height() + m_label1Size.height() + m_label2Size.height()));
}

void AboutWindowTest::unusablePictureKeepsTheDesign_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("present");

    // Both pictures are encoded in memory, so that a valid file of the wrong format and a
    // truncated one of the right format can be written out as plain bytes. The inner scopes end
    // each buffer before its bytes are used.
    QByteArray png;
    {
        QImage picture = tracePicture(64, 64);
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
    }
    QByteArray bmp;
    {
        QBuffer buffer(&bmp);
        buffer.open(QIODevice::WriteOnly);
        tracePicture(64, 64).save(&buffer, "BMP");
    }

    // The first two rows carry the same empty bytes; only `present` tells a missing file from an
    // empty one.
    QTest::newRow("missing file") << QByteArray() << false;
    QTest::newRow("empty file") << QByteArray() << true;
    QTest::newRow("text under the bitmap's name") << QByteArray("not a picture\r\n") << true;
    QTest::newRow("PNG under the bitmap's name") << png << true;
    // A BMP starts with a 14 byte file header and a 40 byte info header, so 30 bytes end inside
    // the second.
    QTest::newRow("bitmap cut off inside its header") << bmp.left(30) << true;
}

void AboutWindowTest::unusablePictureKeepsTheDesign() {
    QFETCH(QByteArray, content);
    QFETCH(bool, present);
    SplashFolder folder;
    if (present) {
        folder.writeBytes(content);
    }
    RecordingDialogs dialogs;
    const auto form = folder.create(dialogs);

    // Exactly one error is expected, so a window that reports the same failure twice fails here
    // too.
    QCOMPARE(dialogs.errors.size(), 1);
    QVERIFY2(dialogs.errors.first().contains(QStringLiteral("new.bmp")), qPrintable(dialogs.errors.first()));
    QVERIFY(dialogs.messages.isEmpty());
    QVERIFY(form->splashBitmap().isNull());
    // This size and the two label positions are the fixed layout that applies when no picture
    // moves anything.
    QCOMPARE(form->size(), QSize(434, 251));
    QCOMPARE(findLabel(*form, "title")->pos(), QPoint(8, 56));
    QCOMPARE(findLabel(*form, "subtitle")->pos(), QPoint(48, 91));
    // An empty region means that no mask is set, so the whole window stays visible.
    QVERIFY(form->mask().isEmpty());

    // RGB32 has no transparency and reads back as opaque, which makes the pixels comparable with
    // qRgb values.
    const QImage shown = form->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.pixel(217 + 10, 10), kWhite);
    QCOMPARE(shown.pixel(2, 2), kWhite);
}

void AboutWindowTest::paintCopiesTheTopLeftBlock_data() {
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QPoint>("copied");
    QTest::addColumn<QPoint>("white");

    // In each row `copied` is a pixel on the edge of what must be painted and `white` lies outside
    // it. For the 300 wide picture, x = 255 is the last painted column and x = 256 the first white
    // one, although the picture has pixels there.
    QTest::newRow("256 square fills the block corner to corner")
        << QSize(256, 256) << QPoint(255, 255) << QPoint(0, 256);
    QTest::newRow("wider picture shows white right of the block")
        << QSize(300, 256) << QPoint(255, 0) << QPoint(256, 0);
    QTest::newRow("higher picture shows white below the block")
        << QSize(256, 300) << QPoint(0, 255) << QPoint(0, 256);
    QTest::newRow("smaller picture leaves the rest of the block white")
        << QSize(200, 150) << QPoint(199, 149) << QPoint(0, 151);
}

void AboutWindowTest::paintCopiesTheTopLeftBlock() {
    QFETCH(QSize, picture);
    QFETCH(QPoint, copied);
    QFETCH(QPoint, white);
    SplashFolder folder;
    const QImage written = tracePicture(picture.width(), picture.height());
    folder.writePicture(written);
    RecordingDialogs dialogs;
    const auto form = folder.create(dialogs);

    const QImage shown = form->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The origin pins the block to the window's corner; together with `copied` it rules out a
    // shifted or scaled picture.
    QCOMPARE(shown.pixel(0, 0), written.pixel(0, 0));
    QCOMPARE(shown.pixel(copied), written.pixel(copied));
    QCOMPARE(shown.pixel(white), kWhite);
}

void AboutWindowTest::fuchsiaIsCutOutOfTheWindow() {
    SplashFolder folder;
    QImage picture = tracePicture(300, 256);
    // Only the size of the trace picture is kept, its pattern is overwritten here.
    picture.fill(kFuchsia);
    // A shape in the middle of the block; all around it, and a strip beyond the block, is fuchsia.
    for (int y = 40; y < 200; ++y) {
        for (int x = 40; x < 200; ++x) {
            picture.setPixel(x, y, qRgb(10, 120, 200));
        }
    }
    folder.writePicture(picture);
    RecordingDialogs dialogs;
    const auto form = folder.create(dialogs);

    // The mask holds the visible part of the window, so a point outside the region is cut out.
    const QRegion mask = form->mask();
    QVERIFY(!mask.isEmpty());
    QVERIFY(mask.contains(QPoint(100, 100)));
    QVERIFY(!mask.contains(QPoint(0, 0)));
    QVERIFY(!mask.contains(QPoint(255, 255)));
    // The shape starts at x = 40, so this is the last fuchsia column to its left. It catches a
    // mask that is off by one.
    QVERIFY(!mask.contains(QPoint(39, 100)));
    // Beyond the block nothing of the picture is shown, so the white there stays.
    QVERIFY(mask.contains(QPoint(256, 10)));
    QVERIFY(mask.contains(QPoint(299, 255)));
    // The labels lie below the picture and must stay visible however much of the picture is cut
    // out.
    QVERIFY(mask.contains(findLabel(*form, "title")->geometry().center()));
    QVERIFY(mask.contains(findLabel(*form, "subtitle")->geometry().center()));
    QVERIFY(mask.contains(QPoint(0, 256)));
}

void AboutWindowTest::pictureIsReadOnce() {
    SplashFolder folder;
    const QImage first = tracePicture(256, 256);
    folder.writePicture(first);
    RecordingDialogs dialogs;
    const auto form = folder.create(dialogs);
    // The file is replaced only after the window exists. A window that read it again when shown
    // would paint (1, 2, 3) at the tested point instead of (100, 50, 90).
    QImage second(256, 256, QImage::Format_RGB32);
    second.fill(qRgb(1, 2, 3));
    folder.writePicture(second);

    form->show();
    // Closing must leave the window object alive, since the unique_ptr owns it and it is shown
    // again.
    form->close();
    form->show();
    const QImage shown = form->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.pixel(100, 50), first.pixel(100, 50));
    QVERIFY(dialogs.errors.isEmpty());
}

void AboutWindowTest::showsCentredOnTheScreen() {
    SplashFolder folder;
    folder.writePicture(tracePicture(256, 256));
    RecordingDialogs dialogs;
    const auto form = folder.create(dialogs);
    // Moves the window away first, so that a centred position can only come from showing it.
    form->move(0, 0);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));

    const QPoint offset = form->frameGeometry().center() - form->screen()->geometry().center();
    // The centres are whole pixels, so halving odd sizes can shift each axis by one; two in total
    // is allowed for that.
    QVERIFY2(offset.manhattanLength() <= 2,
             qPrintable(QStringLiteral("off by %1, %2").arg(offset.x()).arg(offset.y())));
    QVERIFY(form->windowFlags().testFlag(Qt::FramelessWindowHint));
    QVERIFY(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

void AboutWindowTest::keysCloseOnRelease_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("closes");

    QTest::newRow("Enter") << int(Qt::Key_Return) << Qt::KeyboardModifiers() << true;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier) << true;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << Qt::KeyboardModifiers() << true;
    QTest::newRow("Space") << int(Qt::Key_Space) << Qt::KeyboardModifiers() << true;
    QTest::newRow("Shift+Space") << int(Qt::Key_Space) << Qt::KeyboardModifiers(Qt::ShiftModifier) << true;
    // The modifiers vary over the rows because the key alone decides, whatever is held with it.
    QTest::newRow("Ctrl+Alt+Escape") << int(Qt::Key_Escape) << (Qt::ControlModifier | Qt::AltModifier)
                                     << true;
    QTest::newRow("letter keeps it open") << int(Qt::Key_A) << Qt::KeyboardModifiers() << false;
    QTest::newRow("Tab keeps it open") << int(Qt::Key_Tab) << Qt::KeyboardModifiers() << false;
}

void AboutWindowTest::keysCloseOnRelease() {
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, closes);
    SplashFolder folder;
    folder.writePicture(tracePicture(256, 256));
    RecordingDialogs dialogs;
    const auto form = folder.create(dialogs);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));

    // The order is press, auto-repeated release, real release; only the last may close the window,
    // so visibility is checked after each step.
    QTest::keyPress(form.get(), Qt::Key(key), modifiers);
    QVERIFY2(form->isVisible(), "a press must not close the window");
    // The last argument marks the event as auto-repeated. It is built by hand because
    // QTest::keyRelease sends an ordinary release, and sendEvent delivers it before the next
    // check.
    QKeyEvent repeated(QEvent::KeyRelease, key, modifiers, QString(), true);
    QApplication::sendEvent(form.get(), &repeated);
    QVERIFY2(form->isVisible(), "an auto-repeated release is no release");
    QTest::keyRelease(form.get(), Qt::Key(key), modifiers);
    QCOMPARE(form->isVisible(), !closes);
}

void AboutWindowTest::clicksCloseOnlyOnTheSurface_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<bool>("closes");

    // An empty target stands for the window itself, any other value is the object name of a label.
    QTest::newRow("surface closes") << QString() << Qt::LeftButton << true;
    QTest::newRow("right button keeps it open") << QString() << Qt::RightButton << false;
    QTest::newRow("m_title keeps it open") << QStringLiteral("title") << Qt::LeftButton << false;
    QTest::newRow("m_subtitle keeps it open") << QStringLiteral("subtitle") << Qt::LeftButton << false;
}

void AboutWindowTest::clicksCloseOnlyOnTheSurface() {
    QFETCH(QString, target);
    QFETCH(Qt::MouseButton, button);
    QFETCH(bool, closes);
    SplashFolder folder;
    folder.writePicture(tracePicture(256, 256));
    RecordingDialogs dialogs;
    const auto form = folder.create(dialogs);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));

    QWidget* clicked =
        target.isEmpty() ? static_cast<QWidget*>(form.get()) : form->findChild<QLabel*>(target);
    // Stops the test when no label has the name, before the pointer is used.
    QVERIFY(clicked != nullptr);
    // The picture is 256 square and the labels start at y = 256, so (128, 100) hits bare surface.
    // For a label the point is in its own coordinates.
    QTest::mouseClick(clicked, button, {}, target.isEmpty() ? QPoint(128, 100) : clicked->rect().center());
    QCOMPARE(form->isVisible(), !closes);
}

// Supplies main with the application object that widgets need. The moc output is included below
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(AboutWindowTest)
#include "about_window_test.moc"
