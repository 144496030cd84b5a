#include "ui/kavro_icon.h"

#include <QImage>
#include <QImageReader>
#include <QPixmap>

namespace kavro {

// Read as the PNG it is, by the toolkit's own reader: an icon made from the
// file's path, or a reader left to detect the format, asks every image plugin
// whether it can read the file, which loads them all, and the JPEG library
// with them.
QIcon kavroIcon() {
    QImageReader reader(QStringLiteral(":/kavro/kavro.png"), "png");
    reader.setAutoDetectImageFormat(false);
    return QIcon(QPixmap::fromImage(reader.read()));
}

}  // namespace kavro
