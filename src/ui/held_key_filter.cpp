#include "ui/held_key_filter.h"

#include <QKeyEvent>

namespace kavro {

namespace {

// The physical key where the platform names it, else the key's meaning.
quint32 keyOf(const QKeyEvent& event) {
    return event.nativeScanCode() != 0 ? event.nativeScanCode() : static_cast<quint32>(event.key());
}

// Tab and Shift+Tab only move the focus, and may well be held to run through
// the controls.
bool movesFocusOnly(const QKeyEvent& event) {
    return event.key() == Qt::Key_Tab || event.key() == Qt::Key_Backtab;
}

}  // namespace

bool HeldKeyFilter::isRepeat(const QKeyEvent& press) const {
    if (press.isAutoRepeat()) return true;
    // Events made inside the program carry no time.
    return m_lastRelease && press.timestamp() != 0 && m_lastRelease->key == keyOf(press) &&
           m_lastRelease->time == press.timestamp();
}

bool HeldKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyRelease) {
        const auto& release = static_cast<const QKeyEvent&>(*event);
        if (!release.isAutoRepeat()) m_lastRelease = Release{keyOf(release), release.timestamp()};
    } else if (event->type() == QEvent::KeyPress) {
        const auto& press = static_cast<const QKeyEvent&>(*event);
        if (isRepeat(press) && !movesFocusOnly(press)) {
            event->accept();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace kavro
