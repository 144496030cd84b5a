#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kavro::x11 {

// The rules of X11 hotkeys, apart from the server: which keys and modifier
// masks a hotkey grabs, when a registration is refused, how grabs follow a
// new keyboard map and which presses are the keyboard repeating by itself.
// The server side is the narrow KeyGrabber below.

using Keycode = std::uint8_t;
// X modifier bits: Shift 1, Lock 2, Control 4, Mod1 to Mod5 8 to 128.
using ModifierMask = std::uint16_t;
inline constexpr ModifierMask kShiftMask = 0x01;
inline constexpr ModifierMask kLockMask = 0x02;
inline constexpr ModifierMask kControlMask = 0x04;
inline constexpr ModifierMask kMod1Mask = 0x08;

// One layout of the keyboard (an XKB group): what its keys type.
struct KeyboardLayout {
    // Two keysyms for each keycode from KeyboardMap::firstKeycode on, the key
    // unshifted and shifted; 0 where it types nothing.
    std::vector<std::uint32_t> keysyms;
};

// The core keyboard map and modifier map as the server sends them, with the
// keyboard's layouts and the one in use.
struct KeyboardMap {
    Keycode firstKeycode{8};
    unsigned keysymsPerKeycode{0};
    // keysymsPerKeycode keysyms for each keycode from firstKeycode on.
    std::vector<std::uint32_t> keysyms;
    unsigned keycodesPerModifier{0};
    // Shift, Lock, Control, Mod1 to Mod5: keycodesPerModifier keycodes each,
    // 0 where a modifier has fewer keys.
    std::vector<Keycode> modifierKeycodes;
    // In the server's order of groups. A server without XKB gives none, and
    // the core map's first group is then the one layout.
    std::vector<KeyboardLayout> layouts;
    // The index of the layout in use, among layouts.
    unsigned activeLayout{0};

    // The keys that give the keysym unshifted or shifted in the first group;
    // when none does, the keys that give it anywhere. Another group's letters
    // would otherwise put one hotkey on two keys of a two-layout keyboard.
    // Letters follow the layout in use instead, see keycodesOfLetter.
    std::vector<Keycode> keycodesOf(std::uint32_t keysym) const;
    // The keys of a Latin letter ('A' to 'Z'), as a virtual key names it: the
    // keys that type it in the layout in use. When none does (a Russian or
    // Greek layout), its place in the first other layout that types it, and
    // failing that its place on a US keyboard. A key that types another Latin
    // letter in the layout in use never stands in for this one, so that one
    // key never carries two letters.
    std::vector<Keycode> keycodesOfLetter(char letter) const;
    // The Latin letter a key stands for in the layout in use: the one whose
    // keys keycodesOfLetter gives it among. None for a key of no letter.
    std::optional<char> letterOfKeycode(Keycode key) const;
    // What the key types unshifted in the layout in use; 0 for nothing.
    std::uint32_t keysymOfKeycode(Keycode key) const;
    // The modifier bit a key of the keysym sets, 0 when no modifier has one.
    ModifierMask modifierOf(std::uint32_t keysym) const;
};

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
    // Takes the display's lock on the hotkeys, which one copy of the program
    // holds at a time, from the moment it takes it until it ends. Grabbed:
    // this copy holds it now. Taken: another copy holds it. Refused: the
    // server did not let it be taken.
    virtual Outcome takeHotKeyLock() = 0;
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
    HotKeyGrabs(KeyGrabber& grabber, std::function<void(const std::string& line)> complain);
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
    std::function<void(const std::string&)> m_complain;
    KeyboardMap m_map;
    ModifierMask m_altMask{kMod1Mask};
    std::vector<ModifierMask> m_lockVariants{0};
    std::vector<Registration> m_registrations;
    // Unset until the first registration asks for the lock.
    std::optional<KeyGrabber::Outcome> m_hotKeyLock;
    // For each key whose last event was a release, the time of it.
    std::array<std::optional<std::uint32_t>, 256> m_releasedAt{};
};

}  // namespace kavro::x11
