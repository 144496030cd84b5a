#include "platform/x11/keyboard_map.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace kavro::x11 {

namespace {

constexpr unsigned kModifierCount = 8;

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

}  // namespace kavro::x11
