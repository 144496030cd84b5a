#include "settings/program_settings.h"

#include <string>
#include <string_view>

#include "compat/settings_items.h"
#include "settings/stored_names.h"

namespace kavro {

namespace {

void addItem(SettingsItems& items, std::string_view name, std::string_view section,
             std::string_view key, std::string_view defaultValue) {
    items.add(
        {std::string(name), std::string(section), std::string(key), std::string(defaultValue)});
}

}  // namespace

void addProgramItems(SettingsItems& items) {
    using namespace stored;
    addItem(items, kClipboardCheckedItem, kClipboardSection, kCheckedKey, kUncheckedDefault);
    addItem(items, kSecModeCheckedItem, kSecModeSection, kCheckedKey, kUncheckedDefault);
    addItem(items, kMainWordItem, kMainWordSection, kTextKey, kMainWordDefault);
    addItem(items, kHotKey5Item, kHotKey5Section, kComponentKey, kNoDefault);
    addItem(items, kHotKey6Item, kHotKey6Section, kComponentKey, kNoDefault);
    addItem(items, kHotKey7Item, kHotKey7Section, kComponentKey, kNoDefault);
    addItem(items, kHotKey8Item, kHotKey8Section, kComponentKey, kNoDefault);
    addItem(items, kSubWordItem, kSubWordSection, kTextKey, kNoDefault);
    addItem(items, kWindowTopItem, kWindowSection, kTopKey, kWindowPositionDefault);
    addItem(items, kWindowLeftItem, kWindowSection, kLeftKey, kWindowPositionDefault);
    addItem(items, kClipHintCheckedItem, kClipHintSection, kCheckedKey, kUncheckedDefault);
}

}  // namespace kavro
