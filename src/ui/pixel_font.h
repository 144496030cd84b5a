#pragma once

#include <QFont>
#include <QString>

namespace kavro {

// Window fonts give the character height in pixels, not points, so that the
// layouts keep their size whatever the display's DPI.
inline QFont pixelFont(const QString& family, int pixelHeight, bool bold = false) {
    QFont font(family);
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    return font;
}

}  // namespace kavro
