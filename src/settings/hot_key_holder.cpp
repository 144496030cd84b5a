/*
 * Splits a shortcut word into a key code and modifier flags and joins them again, with the flags
 * kept only in the public modifiers set.
 */
#include "settings/hot_key_holder.h"

namespace kavro {

// Key code 0x170 with Alt gives 0x8070: the mask drops bit 8 of the code.
ShortCut HotKeyHolder::hotKey() const {
    unsigned word = m_keyCode & 0xFFu;
    if (modifiers.contains(ShortCutModifier::Shift)) word |= kShortCutShift;
    if (modifiers.contains(ShortCutModifier::Ctrl)) word |= kShortCutCtrl;
    if (modifiers.contains(ShortCutModifier::Alt)) word |= kShortCutAlt;
    return static_cast<ShortCut>(word);
}

// Setting 0 clears the key code and the Shift, Ctrl and Alt members, while Ext survives because no
// bit of the word stands for it.
void HotKeyHolder::setHotKey(ShortCut value) {
    m_keyCode = static_cast<std::uint16_t>(value & kShortCutKeyBits);
    const auto take = [&](ShortCutModifier modifier, ShortCut bit) {
        if ((value & bit) != 0) {
            modifiers.include(modifier);
        } else {
            modifiers.exclude(modifier);
        }
    };
    take(ShortCutModifier::Shift, kShortCutShift);
    take(ShortCutModifier::Ctrl, kShortCutCtrl);
    take(ShortCutModifier::Alt, kShortCutAlt);
}

}  // namespace kavro
