/*
 * Sets the title from UTF-8, passing the length because views may lack a terminator.
 */
#include "platform/qt/qt_window_caption.h"

#include <QString>
#include <QWidget>

namespace kavro {

void QtWindowCaption::set(std::string_view text) {
    m_window.setWindowTitle(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

}  // namespace kavro
