/*
 * Shows a modal message box and returns once the user has closed it.
 */
#include "platform/qt/qt_message_box.h"

#include <QMessageBox>

namespace kavro {

namespace {

// Information leaves the switch for the final return, which also covers values outside the
// enumeration.
QMessageBox::Icon toQtIcon(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Error:
            return QMessageBox::Critical;
        case MessageIcon::Warning:
            return QMessageBox::Warning;
        case MessageIcon::Information:
            break;
    }
    return QMessageBox::Information;
}

}  // namespace

void QtMessageBox::show(const std::string& caption, const std::string& text, MessageIcon icon) {
    QMessageBox box(toQtIcon(icon), QString::fromStdString(caption), QString::fromStdString(text),
                    QMessageBox::Ok, m_owner);
    // Error texts may quote outside input; they are never markup.
    box.setTextFormat(Qt::PlainText);
    // This runs a nested event loop, so timers and other events are still handled meanwhile.
    box.exec();
}

}  // namespace kavro
