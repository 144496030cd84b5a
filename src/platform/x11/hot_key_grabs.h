#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/x11/hot_key_lock.h"
#include "platform/x11/keyboard_map.h"

namespace kavro::x11 {

// The rules of X11 hotkeys, apart from the server: which keys and modifier
// masks a hotkey grabs, when a registration is refused, how grabs follow a
// new keyboard map and which presses are the keyboard repeating by itself.
// The server side is the narrow KeyGrabber below; what the keys type comes
// from the KeyboardMap.

struct KeyGrab {
    Keycode key;
    ModifierMask modifiers;
    bool operator==(const KeyGrab&) const = default;
};

// The server's passive grabs on the root window, for this program alone.
class KeyGrabber {
  public:
    enum class Outcome { Grabbed, Taken, Refused };

    KeyGrabber() = default;
    KeyGrabber(const KeyGrabber&) = delete;
    KeyGrabber& operator=(const KeyGrabber&) = delete;
    virtual ~KeyGrabber() = default;

    // One outcome for each grab, in their order. Taken: another program holds
    // the combination. Refused: any other error. Every grab is asked for
    // whatever becomes of the others, so that they can all be sent before
    // the first answer is waited for.
    virtual std::vector<Outcome> grabKeys(const std::vector<KeyGrab>& grabs) = 0;
    virtual void ungrabKey(KeyGrab grab) = 0;
};

// The hotkeys this program holds and their grabs. A hotkey grabs its key with
// every combination of the lock modifiers (Caps Lock, Num Lock, Scroll Lock),
// so it works whichever of them are on.
//
// Two copies of the program on one display never share the hotkeys out: the
// first registration takes the display's hotkey lock before anything is
// grabbed, and a copy that does not get it holds no hotkey for as long as it
// runs. Grabbing key by key, two copies started together would each win
// some of the keys.
class HotKeyGrabs final {
  public:
    // `complain` gets one line for each hotkey that is refused or, after a
    // new keyboard map, loses a key, such as "hotkey Ctrl+F5 is taken by
    // another program".
    HotKeyGrabs(KeyGrabber& grabber, HotKeyLock& lock,
                std::function<void(const std::string& line)> complain);
    HotKeyGrabs(const HotKeyGrabs&) = delete;
    HotKeyGrabs& operator=(const HotKeyGrabs&) = delete;
    // Releases every grab.
    ~HotKeyGrabs();

    // Takes a new keyboard map and moves every hotkey onto the keys that give
    // its keysym now, so that a layout switch keeps each hotkey on its key.
    // What no longer fits is released before anything new is grabbed. A
    // hotkey keeps what it can get: it is not dropped for a key it lost.
    void setKeyboardMap(KeyboardMap map);
    // Another layout of the same map comes into use (a group switch): the
    // letter hotkeys move onto the keys of their letters in it.
    void setActiveLayout(unsigned layout);
    const KeyboardMap& keyboardMap() const { return m_map; }

    // All or nothing: when any grab is refused, those already made for it
    // are released. A combination this program holds, under any index, is
    // refused without asking the server. An index may hold several
    // combinations; each is registered on its own.
    //
    // The first call asks for the hotkey lock. Without it every call is
    // refused, and only the first says why: the reason is the same for every
    // combination, and stays so while the copy runs, so one line tells all.
    bool registerHotKey(int index, unsigned modifiers, unsigned virtualKey);
    // Whether this copy holds the display's hotkey lock; the first call (of
    // this or of registerHotKey) asks for it, and says why where it does not.
    bool holdsHotKeyLock();
    // Releases every combination of the index; false when it has none.
    bool unregisterHotKey(int index);

    // A key event at the grab window. A press gives the index of the hotkey
    // it presses, unless the key is only repeating: the server repeats a held
    // key as a release and a press at the same time (give or take the
    // millisecond that may tick between the two), faster than any hand.
    std::optional<int> keyPressed(Keycode key, ModifierMask state, std::uint32_t time);
    void keyReleased(Keycode key, std::uint32_t time);

  private:
    struct Registration {
        int index;
        unsigned modifiers;
        unsigned virtualKey;
        std::vector<KeyGrab> grabs;
    };

    // Moves every hotkey onto the keys the map gives it now.
    void moveGrabs();
    std::vector<KeyGrab> wantedGrabs(unsigned modifiers, unsigned virtualKey) const;
    const Registration* holderOf(KeyGrab grab) const;
    void complain(unsigned modifiers, unsigned virtualKey, const char* problem) const;

    KeyGrabber& m_grabber;
    HotKeyLock& m_lock;
    std::function<void(const std::string&)> m_complain;
    KeyboardMap m_map;
    ModifierMask m_altMask{kMod1Mask};
    std::vector<ModifierMask> m_lockVariants{0};
    std::vector<Registration> m_registrations;
    // Unset until the first registration asks for the lock.
    std::optional<HotKeyLock::Outcome> m_hotKeyLock;
    // For each key whose last event was a release, the time of it.
    std::array<std::optional<std::uint32_t>, 256> m_releasedAt{};
};

}  // namespace kavro::x11
