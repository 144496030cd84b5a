#include "platform/x11/key_grabs.h"

#include <algorithm>
#include <utility>

#include "platform/hotkey_registrar.h"
#include "platform/platform_texts.h"
#include "platform/virtual_keys.h"

namespace kavro::x11 {

namespace {

constexpr std::uint32_t kNumLockKeysym = 0xFF7F;
constexpr std::uint32_t kScrollLockKeysym = 0xFF14;
constexpr std::uint32_t kAltLeftKeysym = 0xFFE9;
constexpr std::uint32_t kAltRightKeysym = 0xFFEA;
constexpr unsigned kModifierCount = 8;
constexpr ModifierMask kAllModifiers = 0xFF;
// The release and the press of one repeat are stamped one after the other.
constexpr std::uint32_t kRepeatTimeSpread = 1;

// Where each Latin letter, A to Z, sits on a US keyboard, as X keycodes. The
// evdev driver and the older kbd driver agree on these keys.
constexpr std::array<Keycode, 26> kUsLetterKeycodes = {
    38, 56, 54, 40, 26, 41, 42, 43, 31, 44, 45, 46, 58,  // A to M
    57, 32, 33, 24, 27, 39, 28, 30, 55, 25, 53, 29, 52,  // N to Z
};

// A letter key may list only its capital; it gives the small letter too.
std::uint32_t folded(std::uint32_t keysym) {
    return keysym >= 'A' && keysym <= 'Z' ? keysym + ('a' - 'A') : keysym;
}

bool isLatinLetter(std::uint32_t keysym) {
    keysym = folded(keysym);
    return keysym >= 'a' && keysym <= 'z';
}

template <typename Range, typename Value>
bool contains(const Range& range, const Value& value) {
    return std::find(range.begin(), range.end(), value) != range.end();
}

// What each layout of a map types, unshifted and shifted, key by key. A map
// without layouts has one, the first group of its core map.
class LayoutView {
  public:
    explicit LayoutView(const KeyboardMap& map) : m_map(map) {
        const std::size_t keys =
            map.layouts.empty()
                ? (map.keysymsPerKeycode == 0 ? 0 : map.keysyms.size() / map.keysymsPerKeycode)
                : map.layouts.front().keysyms.size() / 2;
        m_keyCount = std::min<std::size_t>(keys, 256u - map.firstKeycode);
    }

    unsigned count() const {
        return m_map.layouts.empty() ? 1u : static_cast<unsigned>(m_map.layouts.size());
    }
    unsigned active() const { return m_map.activeLayout < count() ? m_map.activeLayout : 0u; }
    bool holds(Keycode key) const {
        return key >= m_map.firstKeycode && std::size_t{key} - m_map.firstKeycode < m_keyCount;
    }

    // Whether the key types the keysym, in either case, unshifted or shifted.
    bool types(unsigned layout, Keycode key, std::uint32_t keysym) const {
        return folded(typed(layout, key, 0)) == keysym || folded(typed(layout, key, 1)) == keysym;
    }
    std::uint32_t unshifted(Keycode key) const { return holds(key) ? typed(active(), key, 0) : 0; }
    bool typesALatinLetter(unsigned layout, Keycode key) const {
        return isLatinLetter(typed(layout, key, 0)) || isLatinLetter(typed(layout, key, 1));
    }

    std::vector<Keycode> keysTyping(unsigned layout, std::uint32_t keysym) const {
        std::vector<Keycode> keys;
        for (std::size_t at = 0; at < m_keyCount; ++at) {
            const auto key = static_cast<Keycode>(m_map.firstKeycode + at);
            if (types(layout, key, keysym)) keys.push_back(key);
        }
        return keys;
    }

  private:
    std::uint32_t typed(unsigned layout, Keycode key, unsigned level) const {
        const std::size_t at = key - m_map.firstKeycode;
        if (m_map.layouts.empty()) {
            if (level >= m_map.keysymsPerKeycode) return 0;
            return m_map.keysyms[at * m_map.keysymsPerKeycode + level];
        }
        const std::vector<std::uint32_t>& keysyms = m_map.layouts[layout].keysyms;
        return 2 * at + level < keysyms.size() ? keysyms[2 * at + level] : 0;
    }

    const KeyboardMap& m_map;
    std::size_t m_keyCount;
};

}  // namespace

std::vector<Keycode> KeyboardMap::keycodesOf(std::uint32_t keysym) const {
    std::vector<Keycode> found;
    if (keysymsPerKeycode == 0 || keysym == 0) return found;
    const std::uint32_t wanted = folded(keysym);
    const std::size_t keyCount =
        std::min<std::size_t>(keysyms.size() / keysymsPerKeycode, 256u - firstKeycode);
    const auto search = [&](unsigned columns) {
        columns = std::min(columns, keysymsPerKeycode);
        for (std::size_t key = 0; key < keyCount; ++key) {
            const auto first =
                keysyms.begin() + static_cast<std::ptrdiff_t>(key * keysymsPerKeycode);
            const auto gives = [wanted](std::uint32_t sym) { return folded(sym) == wanted; };
            if (std::any_of(first, first + columns, gives)) {
                found.push_back(static_cast<Keycode>(firstKeycode + key));
            }
        }
    };
    search(2);
    if (found.empty()) search(keysymsPerKeycode);
    return found;
}

std::vector<Keycode> KeyboardMap::keycodesOfLetter(char letter) const {
    if (letter < 'A' || letter > 'Z') return {};
    const std::uint32_t keysym = folded(static_cast<std::uint32_t>(letter));
    const LayoutView view(*this);
    const unsigned active = view.active();
    std::vector<Keycode> keys = view.keysTyping(active, keysym);
    if (!keys.empty()) return keys;

    // The layout in use lacks the letter. Its place elsewhere is free unless
    // the layout in use types a Latin letter there: Ctrl+A must not land on
    // the key of Ctrl+Q. Each place is tried in turn until one is free.
    const auto taken = [&](Keycode key) { return view.typesALatinLetter(active, key); };
    for (unsigned layout = 0; layout < view.count(); ++layout) {
        if (layout == active) continue;
        keys = view.keysTyping(layout, keysym);
        std::erase_if(keys, taken);
        if (!keys.empty()) return keys;
    }
    const Keycode usPlace = kUsLetterKeycodes[static_cast<std::size_t>(letter - 'A')];
    if (view.holds(usPlace) && !taken(usPlace)) return {usPlace};
    return {};
}

std::optional<char> KeyboardMap::letterOfKeycode(Keycode key) const {
    // The inverse of keycodesOfLetter by its own rule, so that a letter read
    // from a key is grabbed on that same key.
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        if (contains(keycodesOfLetter(letter), key)) return letter;
    }
    return std::nullopt;
}

std::uint32_t KeyboardMap::keysymOfKeycode(Keycode key) const {
    return LayoutView(*this).unshifted(key);
}

ModifierMask KeyboardMap::modifierOf(std::uint32_t keysym) const {
    const std::vector<Keycode> keys = keycodesOf(keysym);
    for (unsigned modifier = 0; modifier < kModifierCount; ++modifier) {
        for (unsigned slot = 0; slot < keycodesPerModifier; ++slot) {
            const std::size_t at = modifier * keycodesPerModifier + slot;
            if (at >= modifierKeycodes.size()) return 0;
            const Keycode key = modifierKeycodes[at];
            if (key != 0 && contains(keys, key)) return static_cast<ModifierMask>(1u << modifier);
        }
    }
    return 0;
}

HotKeyGrabs::HotKeyGrabs(KeyGrabber& grabber, std::function<void(const std::string&)> complain)
    : m_grabber(grabber), m_complain(std::move(complain)) {}

HotKeyGrabs::~HotKeyGrabs() {
    for (const Registration& registration : m_registrations) {
        for (const KeyGrab& grab : registration.grabs) m_grabber.ungrabKey(grab);
    }
}

void HotKeyGrabs::setKeyboardMap(KeyboardMap map) {
    m_map = std::move(map);
    m_altMask = m_map.modifierOf(kAltLeftKeysym);
    if (m_altMask == 0) m_altMask = m_map.modifierOf(kAltRightKeysym);
    if (m_altMask == 0) m_altMask = kMod1Mask;

    // Num Lock and Scroll Lock sit on whichever ModN the map gives them. A
    // lock that shares its bit with a modifier of hotkeys, or with another
    // lock, is left out: its variants would be other combinations.
    std::vector<ModifierMask> locks;
    for (const ModifierMask lock :
         {kLockMask, m_map.modifierOf(kNumLockKeysym), m_map.modifierOf(kScrollLockKeysym)}) {
        if (lock != 0 && (lock & (kShiftMask | kControlMask | m_altMask)) == 0 &&
            !contains(locks, lock)) {
            locks.push_back(lock);
        }
    }
    m_lockVariants.assign(1, 0);
    for (const ModifierMask lock : locks) {
        const std::size_t count = m_lockVariants.size();
        for (std::size_t i = 0; i < count; ++i) {
            m_lockVariants.push_back(static_cast<ModifierMask>(m_lockVariants[i] | lock));
        }
    }
    moveGrabs();
}

void HotKeyGrabs::setActiveLayout(unsigned layout) {
    if (layout == m_map.activeLayout) return;
    m_map.activeLayout = layout;
    moveGrabs();
}

void HotKeyGrabs::moveGrabs() {
    std::vector<std::vector<KeyGrab>> wanted;
    std::vector<bool> hadKeys;
    for (Registration& registration : m_registrations) {
        wanted.push_back(wantedGrabs(registration.modifiers, registration.virtualKey));
        hadKeys.push_back(!registration.grabs.empty());
        std::erase_if(registration.grabs, [&](const KeyGrab& grab) {
            if (contains(wanted.back(), grab)) return false;
            m_grabber.ungrabKey(grab);
            return true;
        });
    }
    for (std::size_t i = 0; i < m_registrations.size(); ++i) {
        Registration& registration = m_registrations[i];
        const char* problem = nullptr;
        if (wanted[i].empty() && hadKeys[i]) problem = kHotKeyWithoutKey;
        // The grabs the hotkey lacks and no other hotkey holds are asked for
        // together. The answers are then taken in the order of the grabs, with
        // the grabs other hotkeys hold among them, and of several problems
        // the line names the last.
        std::vector<KeyGrab> asked;
        for (const KeyGrab& grab : wanted[i]) {
            if (!contains(registration.grabs, grab) && holderOf(grab) == nullptr) {
                asked.push_back(grab);
            }
        }
        const std::vector<KeyGrabber::Outcome> outcomes = m_grabber.grabKeys(asked);
        std::size_t answer = 0;
        for (const KeyGrab& grab : wanted[i]) {
            if (answer == asked.size() || grab != asked[answer]) {
                if (!contains(registration.grabs, grab)) problem = kHotKeyHeldByAnotherHotKey;
                continue;
            }
            switch (outcomes[answer++]) {
                case KeyGrabber::Outcome::Grabbed:
                    registration.grabs.push_back(grab);
                    break;
                case KeyGrabber::Outcome::Taken:
                    problem = kHotKeyTakenByAnotherProgram;
                    break;
                case KeyGrabber::Outcome::Refused:
                    problem = kHotKeyRefusedByServer;
                    break;
            }
        }
        if (problem != nullptr) complain(registration.modifiers, registration.virtualKey, problem);
    }
}

bool HotKeyGrabs::holdsHotKeyLock() {
    if (!m_hotKeyLock) {
        m_hotKeyLock = m_grabber.takeHotKeyLock();
        const char* problem = nullptr;
        if (*m_hotKeyLock == KeyGrabber::Outcome::Taken) problem = kHotKeysHeldByAnotherCopy;
        if (*m_hotKeyLock == KeyGrabber::Outcome::Refused) problem = kHotKeyLockRefused;
        if (problem != nullptr && m_complain) m_complain(problem);
    }
    return *m_hotKeyLock == KeyGrabber::Outcome::Grabbed;
}

bool HotKeyGrabs::registerHotKey(int index, unsigned modifiers, unsigned virtualKey) {
    if (!holdsHotKeyLock()) return false;
    modifiers &= HotKeyAlt | HotKeyControl | HotKeyShift;
    for (const Registration& registration : m_registrations) {
        if (registration.modifiers == modifiers && registration.virtualKey == virtualKey) {
            complain(modifiers, virtualKey,
                     registration.index == index ? kHotKeyAlreadyRegistered
                                                 : kHotKeyHeldByAnotherHotKey);
            return false;
        }
    }
    if (!keysymOfVirtualKey(virtualKey)) {
        complain(modifiers, virtualKey, kHotKeyNotRegistrable);
        return false;
    }
    std::vector<KeyGrab> wanted = wantedGrabs(modifiers, virtualKey);
    if (wanted.empty()) {
        complain(modifiers, virtualKey, kHotKeyWithoutKey);
        return false;
    }
    // Another combination may come out on the same keys, such as two keys of
    // one keysym; the server would let this program grab them twice.
    if (std::any_of(wanted.begin(), wanted.end(),
                    [this](const KeyGrab& grab) { return holderOf(grab) != nullptr; })) {
        complain(modifiers, virtualKey, kHotKeyHeldByAnotherHotKey);
        return false;
    }
    const std::vector<KeyGrabber::Outcome> outcomes = m_grabber.grabKeys(wanted);
    const auto failed = std::find_if(outcomes.begin(), outcomes.end(), [](KeyGrabber::Outcome o) {
        return o != KeyGrabber::Outcome::Grabbed;
    });
    if (failed != outcomes.end()) {
        // The server was asked for all of them at once, so grabs after the
        // refused one may have been made too.
        for (std::size_t made = 0; made < wanted.size(); ++made) {
            if (outcomes[made] == KeyGrabber::Outcome::Grabbed) m_grabber.ungrabKey(wanted[made]);
        }
        complain(modifiers, virtualKey,
                 *failed == KeyGrabber::Outcome::Taken ? kHotKeyTakenByAnotherProgram
                                                       : kHotKeyRefusedByServer);
        return false;
    }
    m_registrations.push_back({index, modifiers, virtualKey, std::move(wanted)});
    return true;
}

bool HotKeyGrabs::unregisterHotKey(int index) {
    const auto removed = std::erase_if(m_registrations, [&](const Registration& registration) {
        if (registration.index != index) return false;
        for (const KeyGrab& grab : registration.grabs) m_grabber.ungrabKey(grab);
        return true;
    });
    return removed != 0;
}

std::optional<int> HotKeyGrabs::keyPressed(Keycode key, ModifierMask state, std::uint32_t time) {
    const std::optional<std::uint32_t> releasedAt = std::exchange(m_releasedAt[key], std::nullopt);
    // Unsigned, so a press stamped before the release is no repeat.
    if (releasedAt && time - *releasedAt <= kRepeatTimeSpread) return std::nullopt;
    const Registration* holder = holderOf({key, static_cast<ModifierMask>(state & kAllModifiers)});
    if (holder == nullptr) return std::nullopt;
    return holder->index;
}

void HotKeyGrabs::keyReleased(Keycode key, std::uint32_t time) { m_releasedAt[key] = time; }

std::vector<KeyGrab> HotKeyGrabs::wantedGrabs(unsigned modifiers, unsigned virtualKey) const {
    std::vector<KeyGrab> grabs;
    const std::optional<std::uint32_t> keysym = keysymOfVirtualKey(virtualKey);
    if (!keysym) return grabs;
    ModifierMask base = 0;
    if (modifiers & HotKeyShift) base |= kShiftMask;
    if (modifiers & HotKeyControl) base |= kControlMask;
    if (modifiers & HotKeyAlt) base |= m_altMask;
    const bool letter = virtualKey >= 'A' && virtualKey <= 'Z';
    const std::vector<Keycode> keys =
        letter ? m_map.keycodesOfLetter(static_cast<char>(virtualKey)) : m_map.keycodesOf(*keysym);
    for (const Keycode key : keys) {
        for (const ModifierMask lock : m_lockVariants) {
            grabs.push_back({key, static_cast<ModifierMask>(base | lock)});
        }
    }
    return grabs;
}

const HotKeyGrabs::Registration* HotKeyGrabs::holderOf(KeyGrab grab) const {
    for (const Registration& registration : m_registrations) {
        if (contains(registration.grabs, grab)) return &registration;
    }
    return nullptr;
}

void HotKeyGrabs::complain(unsigned modifiers, unsigned virtualKey, const char* problem) const {
    if (m_complain) {
        m_complain(hotKeyProblemLine(modifiers, virtualKey, problem));
    }
}

}  // namespace kavro::x11
