#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QWidget>

namespace kelo::app {

// The windows were designed for Tahoma. Where it is missing, a close sans-serif face of the same pixel
// height stands in, so that the designed places and sizes still hold the texts.
inline QFont DesignedFont(int pixelSize) {
    QFont font;
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    return font;
}

inline void SetTextLook(QWidget& widget, const QColor& color, bool bold, bool italic) {
    QFont font = widget.font();
    font.setBold(bold);
    font.setItalic(italic);
    widget.setFont(font);
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, color);
    widget.setPalette(palette);
}

} // namespace kelo::app
