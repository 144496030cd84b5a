/*
 * Packs a key code and the modifier set into one shortcut word and unpacks it again. The flags
 * live only in Modifiers, so both directions go through that set.
 */
#include "settings/hot_key.h"

namespace kavro {

namespace {
constexpr TShortCut kKeyCodeBits = 0x1FFF;
}  // namespace

TShortCut THotKey::HotKey() const {
    unsigned word = KeyCode_ & 0xFFu;
    if (Modifiers.Contains(THKModifier::hkShift)) word |= scShift;
    if (Modifiers.Contains(THKModifier::hkCtrl)) word |= scCtrl;
    if (Modifiers.Contains(THKModifier::hkAlt)) word |= scAlt;
    return static_cast<TShortCut>(word);
}

// 0x6041 stores key code 0x41, includes hkShift and hkCtrl and excludes hkAlt. Clear bits must
// exclude, or flags of the previous shortcut would linger.
void THotKey::SetHotKey(TShortCut value) {
    KeyCode_ = static_cast<std::uint16_t>(value & kKeyCodeBits);
    const auto take = [&](THKModifier modifier, TShortCut bit) {
        if ((value & bit) != 0) {
            Modifiers.Include(modifier);
        } else {
            Modifiers.Exclude(modifier);
        }
    };
    take(THKModifier::hkShift, scShift);
    take(THKModifier::hkCtrl, scCtrl);
    take(THKModifier::hkAlt, scAlt);
}

}  // namespace kavro
