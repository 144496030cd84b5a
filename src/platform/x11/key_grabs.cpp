#include "platform/x11/key_grabs.h"

#include <algorithm>
#include <utility>

#include "platform/hotkey_registrar.h"
#include "platform/platform_texts.h"
#include "platform/x11/virtual_keys.h"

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

// A letter key may list only its capital; it gives the small letter too.
std::uint32_t folded(std::uint32_t keysym) {
    return keysym >= 'A' && keysym <= 'Z' ? keysym + ('a' - 'A') : keysym;
}

template <typename Range, typename Value>
bool contains(const Range& range, const Value& value) {
    return std::find(range.begin(), range.end(), value) != range.end();
}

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
        for (const KeyGrab& grab : wanted[i]) {
            if (contains(registration.grabs, grab)) continue;
            if (holderOf(grab) != nullptr) {
                problem = kHotKeyHeldByAnotherHotKey;
                continue;
            }
            switch (m_grabber.grabKey(grab)) {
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
    for (std::size_t made = 0; made < wanted.size(); ++made) {
        const KeyGrabber::Outcome outcome = m_grabber.grabKey(wanted[made]);
        if (outcome == KeyGrabber::Outcome::Grabbed) continue;
        for (std::size_t undo = 0; undo < made; ++undo) m_grabber.ungrabKey(wanted[undo]);
        complain(modifiers, virtualKey,
                 outcome == KeyGrabber::Outcome::Taken ? kHotKeyTakenByAnotherProgram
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
    for (const Keycode key : m_map.keycodesOf(*keysym)) {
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
        m_complain(kHotKeyLineStart + hotKeyName(modifiers, virtualKey) + " " + problem);
    }
}

}  // namespace kavro::x11
