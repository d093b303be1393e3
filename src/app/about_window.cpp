#include "app/about_window.h"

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
constexpr QPoint kLabel1Place(8, 56);
constexpr QPoint kLabel2Place(48, 91);
constexpr int kLabel1PixelSize = 11;
constexpr int kLabel2PixelSize = 12;
// The paint copies this square from the picture's top-left corner, whatever the picture's size.
constexpr int kBlockSize = 256;
constexpr QRgb kSeeThrough = qRgb(255, 0, 255);

QFont LabelFont(int pixelSize) {
    QFont font;
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    return font;
}

QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text, int pixelSize, QPoint place) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFont(LabelFont(pixelSize));
    label->setAutoFillBackground(true);
    // A click on the text must not reach the window, which would close.
    label->setAttribute(Qt::WA_NoMousePropagation);
    label->adjustSize();
    label->move(place);
    return label;
}

// Signed division rounding toward zero, so that a label wider than the picture sticks out evenly.
int CentredLeft(int clientWidth, int labelWidth) {
    return (clientWidth - labelWidth) / 2;
}

QRegion ColourRegion(const QImage& image, QRgb colour) {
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

bool IsClosingKey(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape || key == Qt::Key_Space;
}

} // namespace

TForm2::TForm2(Dialogs& dialogs, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("Form2"));
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);
    resize(kDesignedClientSize);
    CreateLabels();
    FormCreate(dialogs);
    UpdateMask();
}

void TForm2::CreateLabels() {
    Label1 =
        MakeLabel(this, QStringLiteral("Label1"), QStringLiteral("Kelomira"), kLabel1PixelSize, kLabel1Place);
    Label2 = MakeLabel(this, QStringLiteral("Label2"), QString::fromUtf8("Тренажёр иностранных слов"),
                       kLabel2PixelSize, kLabel2Place);
}

void TForm2::FormCreate(Dialogs& dialogs) {
    m_splashBitmap = QImage();
    if (!LoadSplashBitmap(dialogs)) {
        return;
    }
    resize(m_splashBitmap.width(), height());
    Label1->move(Label1->x(), m_splashBitmap.height());
    Label1->move(CentredLeft(width(), Label1->width()), Label1->y());
    Label2->move(Label2->x(), Label1->y() + Label1->height());
    Label2->move(CentredLeft(width(), Label2->width()), Label2->y());
    resize(width(), Label2->y() + Label2->height());
}

bool TForm2::LoadSplashBitmap(Dialogs& dialogs) {
    QFile file(QString::fromLatin1(kSplashFile));
    const QString shownPath = QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath());
    if (!file.open(QIODevice::ReadOnly)) {
        dialogs.Error(nullptr,
                      QStringLiteral("Cannot open file \"%1\". %2").arg(shownPath, file.errorString()));
        return false;
    }
    // Only a real BMP will do, whatever else the file might be readable as.
    QImageReader reader(&file, "bmp");
    reader.setAutoDetectImageFormat(false);
    QImage picture = reader.read();
    if (picture.isNull()) {
        dialogs.Error(
            nullptr,
            QStringLiteral("Bitmap image \"%1\" is not valid. %2").arg(shownPath, reader.errorString()));
        return false;
    }
    m_splashBitmap = picture.convertToFormat(QImage::Format_RGB32);
    return true;
}

int TForm2::BlockLeft() const {
    return (width() - m_splashBitmap.width()) / 2;
}

// The window shows white wherever the block reaches beyond a smaller picture, and outside the block.
void TForm2::FormPaint(QPainter& painter) {
    const QRect source = QRect(0, 0, kBlockSize, kBlockSize).intersected(m_splashBitmap.rect());
    if (!source.isEmpty()) {
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(QPoint(BlockLeft(), 0), m_splashBitmap, source);
    }
}

// The fuchsia pixels of the copied block are cut out of the window: neither shown nor clickable.
void TForm2::UpdateMask() {
    const QRect source = QRect(0, 0, kBlockSize, kBlockSize).intersected(m_splashBitmap.rect());
    QRegion seeThrough = ColourRegion(m_splashBitmap.copy(source), kSeeThrough).translated(BlockLeft(), 0);
    seeThrough -= QRegion(Label1->geometry()) + QRegion(Label2->geometry());
    if (seeThrough.isEmpty()) {
        clearMask();
    } else {
        setMask(QRegion(rect()) - seeThrough);
    }
}

void TForm2::FormClick() {
    close();
}

void TForm2::FormKeyUp(int key) {
    if (IsClosingKey(key)) {
        close();
    }
}

void TForm2::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter painter(this);
    FormPaint(painter);
}

void TForm2::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    m_leftPressed = false;
    const QScreen* target = parentWidget() != nullptr ? parentWidget()->screen() : screen();
    if (target != nullptr) {
        QRect placed(QPoint(), size());
        placed.moveCenter(target->geometry().center());
        move(placed.topLeft());
    }
}

void TForm2::mousePressEvent(QMouseEvent* event) {
    m_leftPressed = event->button() == Qt::LeftButton;
    event->accept();
}

// A click is a left press and release over the window's own surface.
void TForm2::mouseReleaseEvent(QMouseEvent* event) {
    const bool click =
        m_leftPressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_leftPressed = false;
    event->accept();
    if (click) {
        FormClick();
    }
}

// The closing keys act on release only, so their press must not reach the dialog's own Escape and Enter
// handling.
void TForm2::keyPressEvent(QKeyEvent* event) {
    if (IsClosingKey(event->key())) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TForm2::keyReleaseEvent(QKeyEvent* event) {
    if (event->isAutoRepeat()) {
        event->accept();
        return;
    }
    FormKeyUp(event->key());
}

} // namespace kelo::app
