#include "platform/qt/accessibility_bus.h"

#include <QAccessible>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QString>
#include <QtGlobal>

namespace kavro {

namespace {

constexpr char kAlwaysOnVariable[] = "QT_LINUX_ACCESSIBILITY_ALWAYS_ON";
// The service on the session bus that hands out the accessibility bus.
const QString kAccessibilityBusService = QStringLiteral("org.a11y.Bus");

}  // namespace

AccessibilityBusJoin::AccessibilityBusJoin() {
    if (qEnvironmentVariableIsSet(kAlwaysOnVariable)) return;
    qputenv(kAlwaysOnVariable, "1");
    m_setHere = true;
}

AccessibilityBusJoin::~AccessibilityBusJoin() {
    if (m_observing) QAccessible::removeActivationObserver(this);
    restoreEnvironment();
}

void AccessibilityBusJoin::toolkitStarted() {
    if (!m_setHere) return;
    // Asking makes the toolkit's bridge, which looks at once where the
    // accessibility bus is there already.
    static_cast<void>(QAccessible::isActive());
    QDBusConnection session = QDBusConnection::sessionBus();
    if (!session.isConnected() ||
        session.interface()->isServiceRegistered(kAccessibilityBusService)) {
        restoreEnvironment();
        return;
    }
    // Otherwise the toolkit looks when the service appears, and has read the
    // variable once it has joined.
    QAccessible::installActivationObserver(this);
    m_observing = true;
}

void AccessibilityBusJoin::accessibilityActiveChanged(bool active) {
    if (active) restoreEnvironment();
}

void AccessibilityBusJoin::restoreEnvironment() {
    if (!m_setHere) return;
    qunsetenv(kAlwaysOnVariable);
    m_setHere = false;
}

}  // namespace kavro
