#include "ui/kavro_icon.h"

#include <QImage>
#include <QPixmap>

#include "kavro_icon_pixels.h"

namespace kavro {

// Pixels compiled in, so that no picture file is read, and no image reader
// runs, at start.
QIcon kavroIcon() {
    const QImage picture(reinterpret_cast<const uchar*>(kIconPixels), kIconWidth, kIconHeight,
                         QImage::Format_ARGB32);
    return QIcon(QPixmap::fromImage(picture));
}

}  // namespace kavro
