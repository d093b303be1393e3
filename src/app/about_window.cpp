#include "about_window.h"

#include "progress/progress_store.h"
#include "support/program_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QScreen>

namespace kelo::app {

namespace {

constexpr auto kSplashFile = "new.bmp";
constexpr QSize kDesignedClientSize(434, 251);
constexpr QPoint kTitlePlace(8, 56);
constexpr QPoint kSubtitlePlace(48, 91);
constexpr int kTitlePixelSize = 11;
constexpr int kSubtitlePixelSize = 12;
// The paint copies this square from the picture's top-left corner, whatever the picture's size.
constexpr int kBlockSize = 256;
constexpr QRgb kSeeThrough = qRgb(255, 0, 255);

QFont labelFont(int pixelSize) {
    QFont font;
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    return font;
}

QLabel* makeLabel(QWidget* parent, const QString& name, const QString& text, int pixelSize, QPoint place) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFont(labelFont(pixelSize));
    label->setAutoFillBackground(true);
    // A click on the text must not reach the window, which would close.
    label->setAttribute(Qt::WA_NoMousePropagation);
    label->adjustSize();
    label->move(place);
    return label;
}

// Signed division rounding toward zero, so that a label wider than the picture sticks out evenly.
int centredLeft(int clientWidth, int labelWidth) {
    return (clientWidth - labelWidth) / 2;
}

QRegion colourRegion(const QImage& image, QRgb colour) {
    QRegion region;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        int x = 0;
        while (x < image.width()) {
            if (row[x] != colour) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < image.width() && row[x] == colour) {
                ++x;
            }
            region += QRect(start, y, x - start, 1);
        }
    }
    return region;
}

bool isClosingKey(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape || key == Qt::Key_Space;
}

} // namespace

AboutWindow::AboutWindow(Dialogs& dialogs, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("aboutWindow"));
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);
    resize(kDesignedClientSize);
    createLabels();
    placeSplash(dialogs);
    updateMask();
}

void AboutWindow::createLabels() {
    m_title =
        makeLabel(this, QStringLiteral("title"), QStringLiteral("Kelomira"), kTitlePixelSize, kTitlePlace);
    m_subtitle = makeLabel(this, QStringLiteral("subtitle"), tr("Тренажёр иностранных слов"),
                           kSubtitlePixelSize, kSubtitlePlace);
}

void AboutWindow::placeSplash(Dialogs& dialogs) {
    m_splashBitmap = QImage();
    if (!loadSplashBitmap(dialogs)) {
        return;
    }
    resize(m_splashBitmap.width(), height());
    m_title->move(m_title->x(), m_splashBitmap.height());
    m_title->move(centredLeft(width(), m_title->width()), m_title->y());
    m_subtitle->move(m_subtitle->x(), m_title->y() + m_title->height());
    m_subtitle->move(centredLeft(width(), m_subtitle->width()), m_subtitle->y());
    resize(width(), m_subtitle->y() + m_subtitle->height());
}

bool AboutWindow::loadSplashBitmap(Dialogs& dialogs) {
    QFile file(findProgramFile(QString::fromLatin1(kSplashFile), QDir::currentPath(), exeFolder()));
    const QString shownPath = QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath());
    if (!file.open(QIODevice::ReadOnly)) {
        dialogs.error(nullptr, tr("Cannot open file \"%1\". %2").arg(shownPath, file.errorString()));
        return false;
    }
    // Only a real BMP will do, whatever else the file might be readable as.
    QImageReader reader(&file, "bmp");
    reader.setAutoDetectImageFormat(false);
    QImage picture = reader.read();
    if (picture.isNull()) {
        dialogs.error(nullptr,
                      tr("Bitmap image \"%1\" is not valid. %2").arg(shownPath, reader.errorString()));
        return false;
    }
    m_splashBitmap = picture.convertToFormat(QImage::Format_RGB32);
    return true;
}

int AboutWindow::blockLeft() const {
    return (width() - m_splashBitmap.width()) / 2;
}

// The window shows white wherever the block reaches beyond a smaller picture, and outside the block.
void AboutWindow::paintWindow(QPainter& painter) {
    const QRect source = QRect(0, 0, kBlockSize, kBlockSize).intersected(m_splashBitmap.rect());
    if (!source.isEmpty()) {
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        // Smoothing on a dense screen would blend the fuchsia outside into the outline as a pink fringe.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawImage(QPoint(blockLeft(), 0), m_splashBitmap, source);
    }
}

// The fuchsia pixels of the copied block are cut out of the window: neither shown nor clickable.
void AboutWindow::updateMask() {
    const QRect source = QRect(0, 0, kBlockSize, kBlockSize).intersected(m_splashBitmap.rect());
    QRegion seeThrough = colourRegion(m_splashBitmap.copy(source), kSeeThrough).translated(blockLeft(), 0);
    seeThrough -= QRegion(m_title->geometry()) + QRegion(m_subtitle->geometry());
    if (seeThrough.isEmpty()) {
        clearMask();
    } else {
        setMask(QRegion(rect()) - seeThrough);
    }
}

void AboutWindow::closeOnClick() {
    close();
}

void AboutWindow::closeOnKey(int key) {
    if (isClosingKey(key)) {
        close();
    }
}

void AboutWindow::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter painter(this);
    paintWindow(painter);
}

void AboutWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    m_leftPressed = false;
    const QScreen* target = parentWidget() != nullptr ? parentWidget()->screen() : screen();
    if (target != nullptr) {
        QRect placed(QPoint(), size());
        placed.moveCenter(target->geometry().center());
        move(placed.topLeft());
    }
}

void AboutWindow::mousePressEvent(QMouseEvent* event) {
    m_leftPressed = event->button() == Qt::LeftButton;
    event->accept();
}

// A click is a left press and release over the window's own surface.
void AboutWindow::mouseReleaseEvent(QMouseEvent* event) {
    const bool click =
        m_leftPressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_leftPressed = false;
    event->accept();
    if (click) {
        closeOnClick();
    }
}

// The closing keys act on release only, so their press must not reach the dialog's own Escape and Enter
// handling.
void AboutWindow::keyPressEvent(QKeyEvent* event) {
    if (isClosingKey(event->key())) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void AboutWindow::keyReleaseEvent(QKeyEvent* event) {
    if (event->isAutoRepeat()) {
        event->accept();
        return;
    }
    closeOnKey(event->key());
}

} // namespace kelo::app
