#include "platform/qt/hotkey_owner.h"

#include <QMetaObject>
#include <QWidget>
#include <utility>

namespace kavro {

HotKeyOwner::HotKeyOwner(QWidget& owner) : m_owner(&owner) {}

void HotKeyOwner::setOnHotKey(std::function<void(int index)> onHotKey) {
    m_onHotKey = std::move(onHotKey);
}

void HotKeyOwner::deliver(int index) {
    QMetaObject::invokeMethod(
        &m_calls,
        [this, index] {
            // A copy, since the command may set another handler. The handler
            // catches what its command throws: nothing may be thrown through
            // the event loop.
            const std::function<void(int)> onHotKey = m_onHotKey;
            if (onHotKey) onHotKey(index);
        },
        Qt::QueuedConnection);
}

void HotKeyOwner::activateOwnerWindow() {
    QWidget* window = ownerWindow();
    if (window == nullptr) return;
    window->raise();
    window->activateWindow();
}

QWidget* HotKeyOwner::ownerWindow() const { return m_owner.isNull() ? nullptr : m_owner->window(); }

}  // namespace kavro
