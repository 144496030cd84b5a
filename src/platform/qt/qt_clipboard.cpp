/*
 * Hands UTF-8 text to the toolkit's clipboard by explicit length, so embedded null bytes survive.
 */
#include "platform/qt/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace kavro {

void QtClipboard::setText(const std::string& text) {
    QGuiApplication::clipboard()->setText(
        QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

}  // namespace kavro
