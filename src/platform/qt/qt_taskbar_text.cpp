/*
 * Converts by explicit length, since a string view need not be null-terminated.
 */
#include "platform/qt/qt_taskbar_text.h"

#include <QString>
#include <QWidget>

namespace kavro {

void QtTaskbarText::set(std::string_view text) {
    m_window.setWindowIconText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

}  // namespace kavro
