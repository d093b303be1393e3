#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QWidget>

namespace kelo::app {

// The windows were designed for Tahoma. Where it is missing, a sans-serif face of about its width and the
// same pixel height stands in, so that the designed places and fixed sizes still hold the texts.
inline QFont designedFont(int pixelSize) {
    QFont font;
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                      QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    return font;
}

inline void setTextLook(QWidget& widget, const QColor& color, bool bold, bool italic) {
    QFont font = widget.font();
    font.setBold(bold);
    font.setItalic(italic);
    widget.setFont(font);
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, color);
    widget.setPalette(palette);
}

} // namespace kelo::app
