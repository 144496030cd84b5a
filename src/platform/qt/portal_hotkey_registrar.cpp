#include "platform/qt/portal_hotkey_registrar.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QRandomGenerator>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "platform/desktop_triggers.h"
#include "platform/error_line.h"
#include "platform/platform_texts.h"
#include "platform/qt/hotkey_owner.h"
#include "platform/virtual_keys.h"

namespace kavro {

// One shortcut as the portal takes and returns them: an id and its
// properties, the D-Bus structure (sa{sv}).
struct PortalShortcut {
    QString id;
    QVariantMap properties;
};

// Found through the type's namespace, as Qt's D-Bus marshalling looks for them.
QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcut& shortcut) {
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcut& shortcut) {
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}

}  // namespace kavro

Q_DECLARE_METATYPE(kavro::PortalShortcut)

namespace kavro {

namespace {

const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kShortcutsInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString kRequestInterface = QStringLiteral("org.freedesktop.portal.Request");
const QString kSessionInterface = QStringLiteral("org.freedesktop.portal.Session");
const QString kPropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");

// The closing calls wait for the portal at most this long: they are made as
// the program ends, and must have reached the portal before it has.
constexpr int kCloseWaitMs = 500;

// Success in a Request's Response; anything else means the user cancelled or
// the interaction ended otherwise.
constexpr uint kResponseSuccess = 0;
constexpr uint kResponseFailed = 2;

void registerPortalTypes() {
    static const bool registered = [] {
        qDBusRegisterMetaType<PortalShortcut>();
        qDBusRegisterMetaType<QList<PortalShortcut>>();
        return true;
    }();
    (void)registered;
}

// The part of a request or session path the caller's unique name gives: the
// name without its ':' and with '_' for every '.'.
QString senderPathElement(const QDBusConnection& bus) {
    QString sender = bus.baseService();
    if (sender.startsWith(u':')) sender.remove(0, 1);
    return sender.replace(u'.', u'_');
}

// Tokens name the request objects; they must be valid object path elements
// and should not be guessed by other programs.
QString newToken() {
    static unsigned counter = 0;
    return QStringLiteral("kavro_%1_%2").arg(++counter).arg(QRandomGenerator::global()->generate());
}

// The session's token is the same at every start: KDE names the shortcuts'
// component after it and keeps the keys the user chose under that name, so
// a new token would leave every later start without them. One copy per
// display opens a session (the hotkey lock decides), so the name is never
// in use twice at once.
const QString kSessionToken = QStringLiteral("Kavro");

// A desktop that reports a press twice, or a held key's repeats, does so
// faster than a hand presses a key again.
constexpr std::chrono::milliseconds kSamePressWithin{250};

QString pathText(const QVariant& value) {
    if (value.canConvert<QDBusObjectPath>()) return value.value<QDBusObjectPath>().path();
    return value.toString();
}

class PortalProbe final : public QObject {
  public:
    PortalProbe(std::chrono::milliseconds limit, std::function<void(bool)> onAnswer)
        : m_onAnswer(std::move(onAnswer)) {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected()) {
            QMetaObject::invokeMethod(
                this, [this] { answer(false); }, Qt::QueuedConnection);
            return;
        }
        QDBusMessage get = QDBusMessage::createMethodCall(
            kPortalService, kPortalPath, kPropertiesInterface, QStringLiteral("Get"));
        get << kShortcutsInterface << QStringLiteral("version");
        // Only the answer is waited for, from the event loop; the limit is the
        // call's own timeout, after which it ends with an error.
        auto* watcher =
            new QDBusPendingCallWatcher(bus.asyncCall(get, static_cast<int>(limit.count())), this);
        connect(
            watcher, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* finished) {
                finished->deleteLater();
                const QDBusMessage reply = finished->reply();
                bool available = false;
                if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
                    const QVariant version =
                        reply.arguments().constFirst().value<QDBusVariant>().variant();
                    available = version.toUInt() >= 1;
                }
                answer(available);
            });
    }

  private:
    void answer(bool available) {
        // Once only; the handler may end this probe's owner.
        const std::function<void(bool)> onAnswer = std::exchange(m_onAnswer, nullptr);
        if (!onAnswer) return;
        try {
            onAnswer(available);
        } catch (const std::exception& error) {
            writeErrorLine(error.what());
        } catch (...) {
            writeErrorLine(kUnknownErrorText);
        }
    }

    std::function<void(bool)> m_onAnswer;
};

struct Combination {
    unsigned modifiers;
    unsigned virtualKey;
    bool operator==(const Combination&) const = default;
};

class PortalHotKeyRegistrar final : public QObject, public HotKeyRegistrar {
    Q_OBJECT

  public:
    PortalHotKeyRegistrar(QWidget& owner, std::function<PortalShortcutText(int)> textOf,
                          std::function<void()> onGiveUp)
        : m_owner(owner),
          m_textOf(std::move(textOf)),
          m_onGiveUp(std::move(onGiveUp)),
          m_bus(QDBusConnection::sessionBus()) {
        registerPortalTypes();
        m_bus.connect(kPortalService, kPortalPath, kShortcutsInterface, QStringLiteral("Activated"),
                      this, SLOT(onActivated(QDBusMessage)));
        m_bus.connect(kPortalService, kPortalPath, kShortcutsInterface,
                      QStringLiteral("Deactivated"), this, SLOT(onDeactivated(QDBusMessage)));
        auto* watcher = new QDBusServiceWatcher(kPortalService, m_bus,
                                                QDBusServiceWatcher::WatchForUnregistration, this);
        connect(watcher, &QDBusServiceWatcher::serviceUnregistered, this, [this] { portalGone(); });
    }

    ~PortalHotKeyRegistrar() override { closeAll(); }

    bool registerHotKey(int index, unsigned modifiers, unsigned virtualKey) override {
        if (m_disabled) return false;
        modifiers &= HotKeyAlt | HotKeyControl | HotKeyShift;
        const Combination combination{modifiers, virtualKey};
        for (const auto& [held, heldCombination] : m_wanted) {
            if (held == index || heldCombination == combination) {
                complain(combination, heldCombination == combination && held != index
                                          ? kHotKeyHeldByAnotherHotKey
                                          : kHotKeyAlreadyRegistered);
                return false;
            }
        }
        if (!portalTrigger(modifiers, virtualKey)) {
            complain(combination, kHotKeyNotRegistrable);
            return false;
        }
        m_wanted.emplace(index, combination);
        scheduleBinding();
        return true;
    }

    bool unregisterHotKey(int index) override {
        if (m_wanted.erase(index) == 0) return false;
        // The last one goes as the program closes, when there is no event
        // loop left to wait for: the session is closed at once.
        if (m_wanted.empty()) {
            closeAll();
        } else {
            scheduleBinding();
        }
        return true;
    }

    void setOnHotKey(std::function<void(int index)> onHotKey) override {
        m_owner.setOnHotKey(std::move(onHotKey));
    }

    void activateOwnerWindow() override { m_owner.activateOwnerWindow(); }

  private slots:
    void onResponse(const QDBusMessage& message) {
        if (message.path() != m_requestPath) return;
        const QList<QVariant> arguments = message.arguments();
        const uint response = arguments.value(0).toUInt();
        const QVariantMap results = qdbus_cast<QVariantMap>(arguments.value(1));
        const Step step = std::exchange(m_step, Step::Idle);
        stopListening();
        if (step == Step::CreatingSession) {
            sessionCreated(response, results);
        } else if (step == Step::Listing) {
            shortcutsListed(response, results);
        } else if (step == Step::Binding) {
            shortcutsBound(response, results);
        }
    }

    void onActivated(const QDBusMessage& message) {
        const std::optional<int> index = shortcutOf(message);
        if (!index) return;
        // A held key may be reported again before its release; it is one
        // press, and runs its command once. Some desktops never report the
        // release (KDE's own invocation of a shortcut does not), so a press
        // that comes later than any repeat is a press of its own, released
        // or not.
        const auto now = std::chrono::steady_clock::now();
        const auto held = m_held.find(*index);
        const bool repeat = held != m_held.end() && now - held->second < kSamePressWithin;
        m_held.insert_or_assign(*index, now);
        if (repeat) return;
        // From the event loop, as an X press is, and not inside the bus's
        // signal delivery.
        m_owner.deliver(*index);
    }

    void onDeactivated(const QDBusMessage& message) {
        if (const std::optional<int> index = shortcutOf(message)) m_held.erase(*index);
    }

  private:
    enum class Step { Idle, CreatingSession, Listing, Binding };

    // The index of a bound shortcut that a signal of this program's own
    // session names; signals of other sessions name none.
    std::optional<int> shortcutOf(const QDBusMessage& message) const {
        const QList<QVariant> arguments = message.arguments();
        if (m_session.isEmpty() || pathText(arguments.value(0)) != m_session) return std::nullopt;
        const auto bound = m_boundIds.find(arguments.value(1).toString());
        if (bound == m_boundIds.end()) return std::nullopt;
        return bound->second;
    }

    // Changes made in one go, such as the Option dialog's release of four
    // hotkeys and registration of four others, are bound once, when control
    // is back in the event loop.
    void scheduleBinding() {
        if (m_bindingScheduled || m_disabled) return;
        m_bindingScheduled = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_bindingScheduled = false;
                bringUpToDate();
            },
            Qt::QueuedConnection);
    }

    // One step towards a session bound with what is wanted; the answer to
    // each request calls for the next.
    void bringUpToDate() {
        if (m_disabled || m_step != Step::Idle) return;
        if (m_wanted.empty()) {
            closeSession();
            return;
        }
        if (!m_session.isEmpty() && m_sessionBound) {
            if (m_bound == m_wanted) return;
            // The portal binds a session's shortcuts once; new combinations
            // need a new session.
            closeSession();
        }
        if (m_session.isEmpty()) {
            createSession();
        } else {
            bindShortcuts();
        }
    }

    // A request's object path is known before the call, from the token, so
    // its Response is listened for before the call is made: the portal may
    // answer before its reply to the call arrives.
    QString listenForResponse(const QString& token) {
        m_requestPath = QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2")
                            .arg(senderPathElement(m_bus), token);
        m_bus.connect(kPortalService, m_requestPath, kRequestInterface, QStringLiteral("Response"),
                      this, SLOT(onResponse(QDBusMessage)));
        return m_requestPath;
    }

    void stopListening() {
        if (m_requestPath.isEmpty()) return;
        m_bus.disconnect(kPortalService, m_requestPath, kRequestInterface,
                         QStringLiteral("Response"), this, SLOT(onResponse(QDBusMessage)));
        m_requestPath.clear();
    }

    void call(QDBusMessage message, Step step, const QString& token) {
        m_step = step;
        const QString expected = listenForResponse(token);
        auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(message), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this,
                [this, step, expected](QDBusPendingCallWatcher* finished) {
                    finished->deleteLater();
                    // The Response may have come first, or the request may
                    // have been given up since.
                    if (m_step != step || m_requestPath != expected) return;
                    const QDBusMessage reply = finished->reply();
                    if (reply.type() == QDBusMessage::ErrorMessage) {
                        m_step = Step::Idle;
                        stopListening();
                        requestFailed(step, reply.errorMessage());
                        return;
                    }
                    // Portals older than the token convention choose the
                    // path themselves.
                    const QString handle = pathText(reply.arguments().value(0));
                    if (!handle.isEmpty() && handle != expected) {
                        stopListening();
                        m_requestPath = handle;
                        m_bus.connect(kPortalService, m_requestPath, kRequestInterface,
                                      QStringLiteral("Response"), this,
                                      SLOT(onResponse(QDBusMessage)));
                    }
                });
    }

    // The shortcuts as the portal takes them: every hotkey wanted, with what
    // it does and its combination as the desktop would like it.
    QList<PortalShortcut> wantedShortcuts() const {
        QList<PortalShortcut> shortcuts;
        for (const auto& [index, combination] : m_wanted) {
            const PortalShortcutText text = textOf(index);
            shortcuts.append(
                {QString::fromStdString(text.id),
                 {{QStringLiteral("description"), QString::fromStdString(text.description)},
                  {QStringLiteral("preferred_trigger"),
                   QString::fromStdString(
                       portalTrigger(combination.modifiers, combination.virtualKey)
                           .value_or(""))}}});
        }
        return shortcuts;
    }

    // The session is asked for with the shortcuts already: KDE Plasma 5.27
    // takes them only from here, and its portal passes back what it bound.
    // Portals that follow the documented flow ignore them and bind in
    // BindShortcuts.
    void createSession() {
        m_expectedSession = QStringLiteral("/org/freedesktop/portal/desktop/session/%1/%2")
                                .arg(senderPathElement(m_bus), kSessionToken);
        m_sent = m_wanted;
        // A desktop keeps the key it has for an id whatever a new session
        // prefers, so an index given another combination since it was last
        // bound is bound again: the desktop takes the new one, or asks the
        // user (KDE opens its shortcut settings).
        m_rebind.clear();
        for (const auto& [index, combination] : m_wanted) {
            const auto bound = m_lastBound.find(index);
            if (bound != m_lastBound.end() && bound->second != combination) m_rebind.insert(index);
        }
        const QString token = newToken();
        QDBusMessage message = QDBusMessage::createMethodCall(
            kPortalService, kPortalPath, kShortcutsInterface, QStringLiteral("CreateSession"));
        message << QVariantMap{
            {QStringLiteral("handle_token"), token},
            {QStringLiteral("session_handle_token"), kSessionToken},
            {QStringLiteral("shortcuts"), QVariant::fromValue(wantedShortcuts())}};
        call(message, Step::CreatingSession, token);
    }

    void sessionCreated(uint response, const QVariantMap& results) {
        const QString session = pathText(results.value(QStringLiteral("session_handle")));
        if (response != kResponseSuccess || session.isEmpty()) {
            m_expectedSession.clear();
            giveUp(kPortalSessionRefusedText);
            return;
        }
        m_session = session;
        m_expectedSession.clear();
        m_sessionBound = false;
        m_held.clear();
        const QVariant shortcuts = results.value(QStringLiteral("shortcuts"));
        if (shortcuts.isValid()) {
            shortcutsKnown(qdbus_cast<QList<PortalShortcut>>(shortcuts));
        } else {
            listShortcuts();
        }
    }

    void listShortcuts() {
        const QString token = newToken();
        QDBusMessage message = QDBusMessage::createMethodCall(
            kPortalService, kPortalPath, kShortcutsInterface, QStringLiteral("ListShortcuts"));
        message << QVariant::fromValue(QDBusObjectPath(m_session))
                << QVariantMap{{QStringLiteral("handle_token"), token}};
        call(message, Step::Listing, token);
    }

    void shortcutsListed(uint response, const QVariantMap& results) {
        shortcutsKnown(
            response == kResponseSuccess
                ? qdbus_cast<QList<PortalShortcut>>(results.value(QStringLiteral("shortcuts")))
                : QList<PortalShortcut>{});
    }

    // What the desktop has for the session once it is open. Only where it
    // lacks some of the shortcuts are they bound: KDE Plasma 5.27 opens its
    // shortcut settings at every BindShortcuts, which must not happen at
    // every start.
    void shortcutsKnown(const QList<PortalShortcut>& shortcuts) {
        for (const auto& [index, combination] : m_sent) {
            const QString id = QString::fromStdString(textOf(index).id);
            const bool listed = std::any_of(shortcuts.begin(), shortcuts.end(),
                                            [&](const PortalShortcut& s) { return s.id == id; });
            if (!listed || m_rebind.contains(index)) {
                bindShortcuts();
                return;
            }
        }
        settleBinding(shortcuts);
    }

    void bindShortcuts() {
        m_sent = m_wanted;
        const QString token = newToken();
        QDBusMessage message = QDBusMessage::createMethodCall(
            kPortalService, kPortalPath, kShortcutsInterface, QStringLiteral("BindShortcuts"));
        message << QVariant::fromValue(QDBusObjectPath(m_session))
                << QVariant::fromValue(wantedShortcuts()) << parentWindow()
                << QVariantMap{{QStringLiteral("handle_token"), token}};
        call(message, Step::Binding, token);
    }

    void shortcutsBound(uint response, const QVariantMap& results) {
        settleBinding(response == kResponseSuccess ? qdbus_cast<QList<PortalShortcut>>(
                                                         results.value(QStringLiteral("shortcuts")))
                                                   : QList<PortalShortcut>{});
    }

    // The session is bound with what the desktop reports. A shortcut it
    // lists without a trigger has no key: the desktop holds the combination
    // itself or the user took the key away.
    void settleBinding(const QList<PortalShortcut>& shortcuts) {
        m_sessionBound = true;
        m_bound = m_sent;
        for (const auto& [index, combination] : m_sent)
            m_lastBound.insert_or_assign(index, combination);
        m_rebind.clear();
        m_boundIds.clear();
        m_keyless.clear();
        for (const auto& [index, combination] : m_sent) {
            const QString id = QString::fromStdString(textOf(index).id);
            for (const PortalShortcut& shortcut : shortcuts) {
                if (shortcut.id != id) continue;
                m_boundIds.emplace(id, index);
                if (shortcut.properties.value(QStringLiteral("trigger_description"))
                        .toString()
                        .isEmpty()) {
                    m_keyless.insert(index);
                }
            }
        }
        if (m_boundIds.size() == m_keyless.size()) {
            giveUp(kPortalBoundNothingText);
            return;
        }
        reportUnbound();
        bringUpToDate();
    }

    // An index without an id of its own is called by its number.
    PortalShortcutText textOf(int index) const {
        PortalShortcutText text = m_textOf ? m_textOf(index) : PortalShortcutText{};
        if (text.id.empty()) text.id = std::to_string(index);
        return text;
    }

    // Each index the desktop did not bind is named once for its combination,
    // as a refused X grab is, and not again at every new binding of the
    // others.
    void reportUnbound() {
        std::set<int> bound;
        for (const auto& [id, index] : m_boundIds) {
            if (!m_keyless.contains(index)) bound.insert(index);
        }
        for (const auto& [index, combination] : m_sent) {
            if (bound.contains(index)) {
                m_reported.erase(index);
                continue;
            }
            const auto reported = m_reported.find(index);
            if (reported != m_reported.end() && reported->second == combination) continue;
            m_reported.insert_or_assign(index, combination);
            complain(combination, kHotKeyNotBoundByDesktop);
        }
    }

    void requestFailed(Step step, const QString& error) {
        char line[512];
        std::snprintf(line, sizeof line, kPortalCallFailedFormat, error.toUtf8().constData());
        if (step == Step::CreatingSession) {
            m_expectedSession.clear();
            giveUp(line);
            return;
        }
        writeErrorLine(line);
        if (step == Step::Listing) {
            shortcutsListed(kResponseFailed, {});
        } else {
            shortcutsBound(kResponseFailed, {});
        }
    }

    // The desktop's dialog, if it shows one, belongs to the strip.
    QString parentWindow() const {
        const QWidget* window = m_owner.ownerWindow();
        if (window == nullptr || QGuiApplication::platformName() != QLatin1String("xcb")) {
            return QString();
        }
        if (!window->testAttribute(Qt::WA_WState_Created)) return QString();
        return QStringLiteral("x11:%1").arg(window->winId(), 0, 16);
    }

    void closeSession() {
        if (m_session.isEmpty()) return;
        closeObject(m_session, kSessionInterface);
        m_session.clear();
        m_sessionBound = false;
        m_boundIds.clear();
        m_held.clear();
    }

    void closeObject(const QString& path, const QString& interface) {
        const QDBusMessage close = QDBusMessage::createMethodCall(kPortalService, path, interface,
                                                                  QStringLiteral("Close"));
        m_bus.asyncCall(close);
    }

    // Everything this program has open at the portal, waiting until the
    // portal has it: the program may end right after.
    void closeAll() {
        if (m_step != Step::Idle && !m_requestPath.isEmpty()) {
            closeBlocking(m_requestPath, kRequestInterface);
            stopListening();
            m_step = Step::Idle;
        }
        if (!m_expectedSession.isEmpty()) closeBlocking(m_expectedSession, kSessionInterface);
        m_expectedSession.clear();
        if (!m_session.isEmpty()) closeBlocking(m_session, kSessionInterface);
        m_session.clear();
        m_sessionBound = false;
        m_boundIds.clear();
        m_held.clear();
        m_bound.clear();
    }

    void closeBlocking(const QString& path, const QString& interface) {
        if (m_disabled) return;
        const QDBusMessage close = QDBusMessage::createMethodCall(kPortalService, path, interface,
                                                                  QStringLiteral("Close"));
        m_bus.call(close, QDBus::Block, kCloseWaitMs);
    }

    void portalGone() {
        if (m_disabled) return;
        giveUp(kPortalGoneText);
    }

    // No hotkeys through the portal from now on; whoever made this registrar
    // is told, from the event loop, so that it may grab them otherwise.
    void giveUp(const char* line) {
        writeErrorLine(line);
        m_disabled = true;
        if (m_onGiveUp) {
            QMetaObject::invokeMethod(&m_calls, m_onGiveUp, Qt::QueuedConnection);
        }
        stopListening();
        m_step = Step::Idle;
        m_session.clear();
        m_sessionBound = false;
        m_boundIds.clear();
        m_held.clear();
    }

    void complain(Combination combination, const char* problem) const {
        writeErrorLine(hotKeyProblemLine(combination.modifiers, combination.virtualKey, problem));
    }

    HotKeyOwner m_owner;
    std::function<PortalShortcutText(int)> m_textOf;
    std::function<void()> m_onGiveUp;
    QDBusConnection m_bus;

    // What is registered, and what the open session was bound with.
    std::map<int, Combination> m_wanted;
    std::map<int, Combination> m_bound;
    // What the BindShortcuts under way carries.
    std::map<int, Combination> m_sent;
    // The shortcuts the desktop bound in the open session, by id.
    std::map<QString, int> m_boundIds;
    // Indexes bound without a key.
    std::set<int> m_keyless;
    // The combination each index was last bound with, in any session; it
    // outlives the sessions, which a change of every hotkey closes.
    std::map<int, Combination> m_lastBound;
    // Indexes given another combination since their last binding.
    std::set<int> m_rebind;
    // Indexes whose key is down, between Activated and Deactivated, with the
    // time of the last Activated.
    std::map<int, std::chrono::steady_clock::time_point> m_held;
    // Indexes reported as not bound, with the combination they were refused.
    std::map<int, Combination> m_reported;

    Step m_step{Step::Idle};
    QString m_requestPath;
    // The session a CreateSession under way opens, from its token, so that it
    // can be closed before its Response has come.
    QString m_expectedSession;
    QString m_session;
    bool m_sessionBound{false};
    bool m_bindingScheduled{false};
    // The portal refused a session, bound nothing or went away: no hotkeys
    // from it from now on.
    bool m_disabled{false};
    // Calls from the event loop, dropped when the registrar goes first.
    QObject m_calls;
};

}  // namespace

std::shared_ptr<void> askForGlobalShortcutsPortal(std::chrono::milliseconds limit,
                                                  std::function<void(bool available)> onAnswer) {
    return std::make_shared<PortalProbe>(limit, std::move(onAnswer));
}

std::unique_ptr<HotKeyRegistrar> createPortalHotKeyRegistrar(
    QWidget& owner, std::function<PortalShortcutText(int index)> textOf,
    std::function<void()> onGiveUp) {
    if (!QDBusConnection::sessionBus().isConnected()) return nullptr;
    return std::make_unique<PortalHotKeyRegistrar>(owner, std::move(textOf), std::move(onGiveUp));
}

}  // namespace kavro

#include "portal_hotkey_registrar.moc"
