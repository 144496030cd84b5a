#include "compat/hot_key_holder.h"

namespace kavro {

ShortCut HotKeyHolder::hotKey() const {
    unsigned flags = 0;
    if (modifiers.contains(ShortCutModifier::Shift)) flags |= HotKeyShift;
    if (modifiers.contains(ShortCutModifier::Ctrl)) flags |= HotKeyControl;
    if (modifiers.contains(ShortCutModifier::Alt)) flags |= HotKeyAlt;
    return ShortCut::of(flags, m_keyCode & 0xFFu);
}

void HotKeyHolder::setHotKey(ShortCut value) {
    m_keyCode = static_cast<std::uint16_t>(value.key());
    const auto take = [&](ShortCutModifier modifier, unsigned flag) {
        if ((value.modifiers() & flag) != 0) {
            modifiers.include(modifier);
        } else {
            modifiers.exclude(modifier);
        }
    };
    take(ShortCutModifier::Shift, HotKeyShift);
    take(ShortCutModifier::Ctrl, HotKeyControl);
    take(ShortCutModifier::Alt, HotKeyAlt);
}

}  // namespace kavro
