#include "app/remote_command.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>

#include "app/shown_texts.h"

namespace kavro {

namespace {

// A copy that is busy with a message box still answers the bus from its
// event loop; one that does not answer within this is stuck.
constexpr int kReplyTimeoutMs = 5000;

RemoteCommandAnswer sendOn(const QDBusConnection& bus, const QString& method) {
    if (!bus.isConnected()) return {RemoteCommandAnswer::Outcome::NoCopy, {}};
    QDBusMessage call =
        QDBusMessage::createMethodCall(kBusServiceName, kBusObjectPath, kBusInterfaceName, method);
    // The program is started by its command, not by the bus.
    call.setAutoStartService(false);
    const QDBusMessage reply = bus.call(call, QDBus::Block, kReplyTimeoutMs);
    if (reply.type() == QDBusMessage::ReplyMessage)
        return {RemoteCommandAnswer::Outcome::Taken, {}};
    // The bus answers for a name nobody has with one of these.
    if (QDBusError(reply).type() == QDBusError::ServiceUnknown ||
        reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner")) {
        return {RemoteCommandAnswer::Outcome::NoCopy, {}};
    }
    return {RemoteCommandAnswer::Outcome::Failed,
            (kRemoteCommandFailedStart + reply.errorMessage()).toStdString()};
}

}  // namespace

RemoteCommandAnswer sendRemoteCommand(const QString& method) {
    // On a connection of its own, closed again at once: the bus's own
    // messages to a connection still open as the application object goes
    // (its name acquired, say) would be delivered to types already gone.
    const QString name = QStringLiteral("kavro-command");
    const RemoteCommandAnswer answer =
        sendOn(QDBusConnection::connectToBus(QDBusConnection::SessionBus, name), method);
    QDBusConnection::disconnectFromBus(name);
    return answer;
}

}  // namespace kavro
