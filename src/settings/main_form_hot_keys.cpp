/*
 * Builds the main window's hot key holders from a table of starting values and finds them again by
 * name. MainFormHotKey fills a fresh holder from the row for its number and returns it by value;
 * MainFormHotKeyHolder asks an owner for the component with that name. Both form the name as
 * "HotKey" plus the number, and the lookup depends on the two staying alike.
 */
#include "settings/main_form_hot_keys.h"

#include <stdexcept>
#include <string>

namespace kavro {

namespace {

// Holds just the values that differ between holders; the shared size and flags are set in
// MainFormHotKey.
struct HolderLayout {
    TShortCut hotKey;
    std::int32_t left;
    std::int32_t top;
    std::int32_t tabOrder;
};

// The first four sit nowhere in particular: they are never shown nor stored.
constexpr HolderLayout kLayouts[kMainFormHotKeyCount] = {
    {scCtrl | 'K', 0, 0, 4},    {scCtrl | 'H', 0, 0, 5},     {scCtrl | 'B', 0, 0, 6},
    {scCtrl | 'A', 0, 0, 7},    {scCtrl | 0x74, 40, 0, 8},   {scCtrl | 0x75, 48, 5, 9},
    {scCtrl | 0x76, 41, 5, 10}, {scCtrl | 0x77, 49, -3, 11},
};

}  // namespace

THotKey MainFormHotKey(int number) {
    if (number < 1 || number > kMainFormHotKeyCount) {
        throw std::out_of_range("no HotKey" + std::to_string(number) + " on the main window");
    }
    // Numbers start at 1 and rows at 0, so number 5 takes row 4, with left 40 and tab order 8.
    const HolderLayout& layout = kLayouts[number - 1];
    THotKey holder;
    holder.Name = "HotKey" + std::to_string(number);
    holder.Left = layout.left;
    holder.Top = layout.top;
    holder.Width = 121;
    holder.Height = 21;
    holder.SetHotKey(layout.hotKey);
    holder.InvalidKeys = THKInvalidKeys{THKInvalidKey::hcNone,      THKInvalidKey::hcShift,
                                        THKInvalidKey::hcCtrl,      THKInvalidKey::hcAlt,
                                        THKInvalidKey::hcShiftCtrl, THKInvalidKey::hcShiftAlt,
                                        THKInvalidKey::hcCtrlAlt,   THKInvalidKey::hcShiftCtrlAlt};
    holder.TabOrder = layout.tabOrder;
    holder.Visible = false;
    return holder;
}

std::string MainFormHotKeyName(int number) { return "HotKey" + std::to_string(number); }

THotKey& MainFormHotKeyHolder(const TComponentOwner& owner, int number) {
    // A component of another class under this name also casts to null, so it ends in the same
    // exception as a missing one.
    auto* holder = dynamic_cast<THotKey*>(owner.FindComponent(MainFormHotKeyName(number)));
    if (holder == nullptr) throw std::logic_error("no " + MainFormHotKeyName(number) + " holder");
    return *holder;
}

}  // namespace kavro
