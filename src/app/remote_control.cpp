/*
 * Connects the session bus to the program through two sets of callbacks: a bus call runs one of
 * the commands, and a property read asks the watch directly. News travels the other way by
 * comparison: the m_announced members hold what was last told, and watchChanged sends only what
 * differs from them. A successful publish takes the first snapshot, and until then nothing is
 * announced. While the watch runs, the timer makes the same comparison once a second.
 */
#include "app/remote_control.h"

#include <QDBusMessage>
#include <QMetaObject>
#include <utility>

#include "app/shown_texts.h"

namespace kavro {

namespace {

constexpr int kRunningAnnouncementInterval = 1000;

const QString kPropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");

}  // namespace

RemoteControl::RemoteControl(Commands commands, Watch watch)
    : m_commands(std::move(commands)), m_watch(std::move(watch)) {
    m_secondTimer.setInterval(kRunningAnnouncementInterval);
    m_secondTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_secondTimer, &QTimer::timeout, this, [this] { watchChanged(); });
}

bool RemoteControl::publish(QDBusConnection bus) {
    if (!bus.isConnected()) return false;
    if (!bus.registerObject(
            kBusObjectPath, this,
            QDBusConnection::ExportScriptableSlots | QDBusConnection::ExportAllProperties)) {
        return false;
    }
    // The object is registered before the name, so whoever sees the name appear can already call
    // the object. If the name is refused, the object is withdrawn again and nothing stays behind
    // on the bus.
    if (!bus.registerService(kBusServiceName)) {
        bus.unregisterObject(kBusObjectPath);
        return false;
    }
    m_bus = bus;
    m_published = true;
    m_announcedElapsed = m_watch.elapsedMs();
    m_announcedRunning = m_watch.isRunning();
    m_announcedLaps = m_watch.lapTotals();
    if (m_announcedRunning) m_secondTimer.start();
    return true;
}

qulonglong RemoteControl::elapsed() const { return m_watch.elapsedMs(); }

bool RemoteControl::isRunning() const { return m_watch.isRunning(); }

QList<uint> RemoteControl::laps() const {
    const std::vector<std::uint32_t>& totals = m_watch.lapTotals();
    return QList<uint>(totals.begin(), totals.end());
}

// With the watch running and 1000 announced, a call at 1500 ms sends Elapsed alone; Running and
// Laps are left out because they match what was told.
void RemoteControl::watchChanged() {
    if (!m_published) return;
    const std::uint32_t elapsedNow = m_watch.elapsedMs();
    const bool runningNow = m_watch.isRunning();
    QVariantMap changed;
    if (elapsedNow != m_announcedElapsed) {
        // Widened to the property's declared type, so that the signal carries the same bus type as
        // a read of Elapsed.
        changed.insert(QStringLiteral("Elapsed"), QVariant::fromValue(qulonglong{elapsedNow}));
    }
    if (runningNow != m_announcedRunning) changed.insert(QStringLiteral("Running"), runningNow);
    if (m_watch.lapTotals() != m_announcedLaps) {
        changed.insert(QStringLiteral("Laps"), QVariant::fromValue(laps()));
        m_announcedLaps = m_watch.lapTotals();
    }
    m_announcedElapsed = elapsedNow;
    m_announcedRunning = runningNow;
    // A timer already active is left alone: starting it again would begin its second anew, and
    // frequent calls would keep putting the next announcement off.
    if (runningNow && !m_secondTimer.isActive()) m_secondTimer.start();
    if (!runningNow) m_secondTimer.stop();
    if (!changed.isEmpty()) announce(changed);
}

void RemoteControl::announce(const QVariantMap& changed) {
    QDBusMessage signal = QDBusMessage::createSignal(kBusObjectPath, kPropertiesInterface,
                                                     QStringLiteral("PropertiesChanged"));
    // The standard signal's three arguments: the interface, the new values, and the names of
    // properties that changed without a value given, here none.
    signal << kBusInterfaceName << changed << QStringList();
    m_bus.send(signal);
}

void RemoteControl::Start() { m_commands.start(); }
void RemoteControl::Stop() { m_commands.stop(); }
void RemoteControl::Restart() { m_commands.restart(); }
void RemoteControl::Clear() { m_commands.clear(); }
void RemoteControl::ToggleSecMode() { m_commands.toggleSecMode(); }
void RemoteControl::ToggleKeyMode() { m_commands.toggleKeyMode(); }
void RemoteControl::ToggleSubwordMode() { m_commands.toggleSubwordMode(); }
void RemoteControl::ShowHelp() { m_commands.showHelp(); }
void RemoteControl::Lap() { m_commands.lap(); }
void RemoteControl::ShowLaps() { m_commands.showLaps(); }
void RemoteControl::CopyTime() { m_commands.copyTime(); }

void RemoteControl::Quit() {
    // The close may ask the user about a settings file it cannot write; the
    // caller has its answer before that.
    QMetaObject::invokeMethod(
        this, [this] { m_commands.quit(); }, Qt::QueuedConnection);
}

}  // namespace kavro
