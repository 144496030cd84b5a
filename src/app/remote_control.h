#pragma once

#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QTimer>
#include <QVariantMap>
#include <cstdint>
#include <functional>
#include <vector>

namespace kavro {

// The program on the session bus, for scripts, status bars and the desktop's
// own shortcut settings: the commands of the strip as methods, and the watch
// as the properties Elapsed (milliseconds), Running and Laps, whose changes
// are announced with the standard PropertiesChanged signal. A running watch
// announces its time at most once a second, never once per tick.
//
// Laps holds the watch's total at each lap in milliseconds, oldest first, as
// unsigned 32-bit numbers (au): the watch counts in 32 bits and its totals
// wrap at 2^32, so a lap time is the difference of two totals modulo 2^32,
// which a 64-bit type would hide.
//
// The slots' names are the interface's method names as the bus spells them.
class RemoteControl final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "io.github.kavro.Kavro")
    Q_PROPERTY(qulonglong Elapsed READ elapsed)
    Q_PROPERTY(bool Running READ isRunning)
    Q_PROPERTY(QList<uint> Laps READ laps)

  public:
    // Each is called on the user-interface thread, and catches what it throws.
    struct Commands {
        std::function<void()> start;
        std::function<void()> stop;
        std::function<void()> restart;
        std::function<void()> clear;
        std::function<void()> toggleSecMode;
        std::function<void()> toggleKeyMode;
        std::function<void()> toggleSubwordMode;
        std::function<void()> showHelp;
        std::function<void()> quit;
        std::function<void()> lap;
        std::function<void()> showLaps;
        std::function<void()> copyTime;
    };
    struct Watch {
        std::function<std::uint32_t()> elapsedMs;
        std::function<bool()> isRunning;
        std::function<const std::vector<std::uint32_t>&()> lapTotals;
    };

    RemoteControl(Commands commands, Watch watch);

    // Offers the interface on the bus under the program's name. False where
    // there is no bus, or another program already has the name; the name is
    // never queued for, so a copy that does not get it now never gets it.
    bool publish(QDBusConnection bus);
    // To be called after anything that may have started, stopped or reset
    // the watch or taken a lap; announces what changed.
    void watchChanged();

    qulonglong elapsed() const;
    bool isRunning() const;
    QList<uint> laps() const;

  public Q_SLOTS:
    Q_SCRIPTABLE void Start();
    Q_SCRIPTABLE void Stop();
    Q_SCRIPTABLE void Restart();
    Q_SCRIPTABLE void Clear();
    Q_SCRIPTABLE void ToggleSecMode();
    Q_SCRIPTABLE void ToggleKeyMode();
    Q_SCRIPTABLE void ToggleSubwordMode();
    Q_SCRIPTABLE void ShowHelp();
    Q_SCRIPTABLE void Quit();
    Q_SCRIPTABLE void Lap();
    Q_SCRIPTABLE void ShowLaps();
    Q_SCRIPTABLE void CopyTime();

  private:
    void announce(const QVariantMap& changed);

    Commands m_commands;
    Watch m_watch;
    QDBusConnection m_bus{QString()};
    bool m_published{false};
    // What the bus was last told.
    std::uint32_t m_announcedElapsed{0};
    bool m_announcedRunning{false};
    std::vector<std::uint32_t> m_announcedLaps;
    // Announces a running watch's time once a second.
    QTimer m_secondTimer;
};

}  // namespace kavro
