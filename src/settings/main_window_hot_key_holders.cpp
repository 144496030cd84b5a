#include "settings/main_window_hot_key_holders.h"

#include <memory>
#include <stdexcept>
#include <string>

#include "settings/stored_names.h"

namespace kavro {

namespace {

// Holds just the values that differ between holders; the shared size and flags are set in
// mainWindowHotKey.
struct HolderLayout {
    ShortCut hotKey;
    std::int32_t left;
    std::int32_t top;
    std::int32_t tabOrder;
};

// The first four and the ninth sit nowhere in particular: they are never
// shown, and were never stored before they could be changed.
constexpr HolderLayout kLayouts[kMainWindowHotKeyCount] = {
    {ShortCut::of(HotKeyControl, 'K'), 0, 0, 4},
    {ShortCut::of(HotKeyControl, 'H'), 0, 0, 5},
    {ShortCut::of(HotKeyControl, 'B'), 0, 0, 6},
    {ShortCut::of(HotKeyControl, 'A'), 0, 0, 7},
    {ShortCut::of(HotKeyControl, 0x74), 40, 0, 8},
    {ShortCut::of(HotKeyControl, 0x75), 48, 5, 9},
    {ShortCut::of(HotKeyControl, 0x76), 41, 5, 10},
    {ShortCut::of(HotKeyControl, 0x77), 49, -3, 11},
    {ShortCut(0), 0, 0, 12},
};

}  // namespace

HotKeyHolder mainWindowHotKey(int number) {
    if (number < 1 || number > kMainWindowHotKeyCount) {
        throw std::out_of_range("no " + mainWindowHotKeyName(number) + " on the main window");
    }
    // The range check above must come first, since the number indexes the table directly: 1 takes
    // row 0 and 8 takes row 7.
    const HolderLayout& layout = kLayouts[number - 1];
    HotKeyHolder holder;
    holder.name = mainWindowHotKeyName(number);
    holder.left = layout.left;
    holder.top = layout.top;
    holder.width = 121;
    holder.height = 21;
    holder.setHotKey(layout.hotKey);
    holder.invalidKeys = InvalidKeyCombinations{
        InvalidKeyCombination::None,      InvalidKeyCombination::Shift,
        InvalidKeyCombination::Ctrl,      InvalidKeyCombination::Alt,
        InvalidKeyCombination::ShiftCtrl, InvalidKeyCombination::ShiftAlt,
        InvalidKeyCombination::CtrlAlt,   InvalidKeyCombination::ShiftCtrlAlt};
    holder.tabOrder = layout.tabOrder;
    holder.visible = false;
    return holder;
}

std::string mainWindowHotKeyName(int number) {
    return std::string(stored::kHotKeyHolderNamePrefix) + std::to_string(number);
}

// The number itself is not range-checked here; one without a matching component fails the lookup.
// A component of another class under that name casts to null and throws as well.
HotKeyHolder& mainWindowHotKeyHolder(const ComponentOwner& owner, int number) {
    auto* holder = dynamic_cast<HotKeyHolder*>(owner.findComponent(mainWindowHotKeyName(number)));
    if (holder == nullptr) throw std::logic_error("no " + mainWindowHotKeyName(number) + " holder");
    return *holder;
}

void addMainWindowHotKeyHolders(ComponentOwner& owner) {
    for (int number = 1; number <= kMainWindowHotKeyCount; ++number)
        owner.add(std::make_unique<HotKeyHolder>(mainWindowHotKey(number)));
}

}  // namespace kavro
