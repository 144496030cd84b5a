/*
 * Turns each hotkey into key grabs, one for each pair of keycode and lock-modifier mask, and finds
 * the hotkey again from the key and mask of a press. Registering takes the hotkey lock, compares
 * the combination with those held, and then grabs all or nothing. A new map or layout goes through
 * moveGrabs instead, which keeps whatever grabs it can get. Both work out their grabs in
 * wantedGrabs from the map, the Alt mask and the lock variants, so these must be up to date first.
 * The registrations list the grabs that were made, and releases and lookups rely on them.
 */
#include "platform/x11/hot_key_grabs.h"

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
// The state of an X key event also carries pointer buttons and the layout group above these eight
// bits, which would keep a press from matching its grab.
constexpr ModifierMask kAllModifiers = 0xFF;
// The release and the press of one repeat are stamped one after the other.
constexpr std::uint32_t kRepeatTimeSpread = 1;

template <typename Range, typename Value>
bool contains(const Range& range, const Value& value) {
    return std::find(range.begin(), range.end(), value) != range.end();
}

}  // namespace

HotKeyGrabs::HotKeyGrabs(KeyGrabber& grabber, HotKeyLock& lock,
                         std::function<void(const std::string&)> complain)
    : m_grabber(grabber), m_lock(lock), m_complain(std::move(complain)) {}

HotKeyGrabs::~HotKeyGrabs() {
    for (const Registration& registration : m_registrations) {
        for (const KeyGrab& grab : registration.grabs) m_grabber.ungrabKey(grab);
    }
}

void HotKeyGrabs::setKeyboardMap(KeyboardMap map) {
    m_map = std::move(map);
    // Alt is whichever modifier the map gives the left Alt key, else the right one, else Mod1. It
    // is settled before the locks are chosen, since they are checked against it.
    m_altMask = m_map.modifierOf(kAltLeftKeysym);
    if (m_altMask == 0) m_altMask = m_map.modifierOf(kAltRightKeysym);
    if (m_altMask == 0) m_altMask = kMod1Mask;

    // Num Lock and Scroll Lock sit on whichever ModN the map gives them. A
    // lock that shares its bit with a modifier of hotkeys, or with another
    // lock, is left out: its variants would be other combinations.
    std::vector<ModifierMask> locks;
    for (const ModifierMask lock :
         {kLockMask, m_map.modifierOf(kNumLockKeysym), m_map.modifierOf(kScrollLockKeysym)}) {
        // A lock that the map puts on no modifier comes as 0, and would only repeat the variants
        // already there.
        if (lock != 0 && (lock & (kShiftMask | kControlMask | m_altMask)) == 0 &&
            !contains(locks, lock)) {
            locks.push_back(lock);
        }
    }
    m_lockVariants.assign(1, 0);
    for (const ModifierMask lock : locks) {
        // The count is taken before the loop because the list grows inside it. Each lock doubles
        // the list: locks 0x02 and 0x10 turn {0} into {0, 0x02} and then {0, 0x02, 0x10, 0x12}.
        const std::size_t count = m_lockVariants.size();
        for (std::size_t i = 0; i < count; ++i) {
            m_lockVariants.push_back(static_cast<ModifierMask>(m_lockVariants[i] | lock));
        }
    }
    moveGrabs();
}

void HotKeyGrabs::setActiveLayout(unsigned layout) {
    // Moving the grabs for an unchanged layout would ask again for those refused before, and
    // repeat their complaints.
    if (layout == m_map.activeLayout) return;
    m_map.activeLayout = layout;
    moveGrabs();
}

void HotKeyGrabs::moveGrabs() {
    std::vector<std::vector<KeyGrab>> wanted;
    std::vector<bool> hadKeys;
    // Every hotkey lets go of its old grabs before the second loop starts, as one hotkey may now
    // need a key that another is giving up.
    for (Registration& registration : m_registrations) {
        wanted.push_back(wantedGrabs(registration.modifiers, registration.virtualKey));
        // Noted before the erasing, so that a hotkey complains of having no key when it loses its
        // last grabs, not again at each later map.
        hadKeys.push_back(!registration.grabs.empty());
        std::erase_if(registration.grabs, [&](const KeyGrab& grab) {
            if (contains(wanted.back(), grab)) return false;
            m_grabber.ungrabKey(grab);
            return true;
        });
    }
    // Hotkeys ask in the order they were registered, so a free grab that two of them now want goes
    // to the earlier one.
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
            // The asked grabs stand in the order of the wanted ones, so one counter pairs them
            // with their answers. If the second of four is held by another hotkey, the first
            // answer belongs to the first grab and the second answer to the third.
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
        // The outcome is stored even when it is a refusal, so the lock is asked for only once.
        m_hotKeyLock = m_lock.take();
        const char* problem = nullptr;
        if (*m_hotKeyLock == HotKeyLock::Outcome::TakenByAnotherCopy) {
            problem = kHotKeysHeldByAnotherCopy;
        }
        if (*m_hotKeyLock == HotKeyLock::Outcome::Refused) problem = kHotKeyLockRefused;
        if (problem != nullptr && m_complain) m_complain(problem);
    }
    return *m_hotKeyLock == HotKeyLock::Outcome::Held;
}

bool HotKeyGrabs::registerHotKey(int index, unsigned modifiers, unsigned virtualKey) {
    if (!holdsHotKeyLock()) return false;
    // Other flags are dropped before the comparison, so combinations that differ only in those
    // count as the same.
    modifiers &= HotKeyAlt | HotKeyControl | HotKeyShift;
    for (const Registration& registration : m_registrations) {
        if (registration.modifiers == modifiers && registration.virtualKey == virtualKey) {
            complain(modifiers, virtualKey,
                     registration.index == index ? kHotKeyAlreadyRegistered
                                                 : kHotKeyHeldByAnotherHotKey);
            return false;
        }
    }
    // wantedGrabs gives an empty list both for a key outside the table and for one the keyboard
    // lacks; checking the table first tells the two apart.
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
    // The first failure gives the reason in the complaint, whatever the later outcomes are.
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
    // Recorded only once every grab is made, so holderOf finds no grab that the server refused.
    m_registrations.push_back({index, modifiers, virtualKey, std::move(wanted)});
    return true;
}

bool HotKeyGrabs::unregisterHotKey(int index) {
    // The predicate runs once for each registration, so its grabs are released once, while their
    // list still exists.
    const auto removed = std::erase_if(m_registrations, [&](const Registration& registration) {
        if (registration.index != index) return false;
        for (const KeyGrab& grab : registration.grabs) m_grabber.ungrabKey(grab);
        return true;
    });
    return removed != 0;
}

std::optional<int> HotKeyGrabs::keyPressed(Keycode key, ModifierMask state, std::uint32_t time) {
    // Taking the release out lets it mark one press at most as a repeat. After a release at 5000,
    // a press at 5001 is a repeat and one at 5002 is a new press.
    const std::optional<std::uint32_t> releasedAt = std::exchange(m_releasedAt[key], std::nullopt);
    // Unsigned, so a press stamped before the release is no repeat.
    if (releasedAt && time - *releasedAt <= kRepeatTimeSpread) return std::nullopt;
    // The mask must match exactly; a press with Num Lock on is found because that variant was
    // grabbed as well.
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
    // Letters are looked up by the letter, whose code is its ASCII capital, so that they follow
    // the active layout.
    const bool letter = virtualKey >= 'A' && virtualKey <= 'Z';
    const std::vector<Keycode> keys =
        letter ? m_map.keycodesOfLetter(static_cast<char>(virtualKey)) : m_map.keycodesOf(*keysym);
    // Two keycodes with four lock variants make eight grabs; no keycodes make an empty list.
    for (const Keycode key : keys) {
        for (const ModifierMask lock : m_lockVariants) {
            grabs.push_back({key, static_cast<ModifierMask>(base | lock)});
        }
    }
    return grabs;
}

// The pointer leads into m_registrations, so it holds only until that list next changes.
const HotKeyGrabs::Registration* HotKeyGrabs::holderOf(KeyGrab grab) const {
    for (const Registration& registration : m_registrations) {
        if (contains(registration.grabs, grab)) return &registration;
    }
    return nullptr;
}

void HotKeyGrabs::complain(unsigned modifiers, unsigned virtualKey, const char* problem) const {
    // Calling an empty std::function would throw, so without a receiver the line is dropped.
    if (m_complain) {
        m_complain(hotKeyProblemLine(modifiers, virtualKey, problem));
    }
}

}  // namespace kavro::x11
