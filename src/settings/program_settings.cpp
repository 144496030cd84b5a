#include "settings/program_settings.h"

#include <cstddef>
#include <string_view>
#include <utility>

#include "compat/hot_key_holder.h"
#include "compat/settings_filer.h"
#include "compat/settings_items.h"
#include "platform/atomic_file.h"
#include "settings/stored_names.h"

namespace kavro {

namespace {

// Copies the views into strings, so the stored item does not depend on the life of the texts
// passed in.
void addItem(SettingsItems& items, std::string_view name, std::string_view section,
             std::string_view key, std::string_view defaultValue) {
    items.add(
        {std::string(name), std::string(section), std::string(key), std::string(defaultValue)});
}

// The table's order is the order in which a first write adds the sections.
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
    addItem(items, kHotKey1Item, kHotKey1Section, kComponentKey, kNoDefault);
    addItem(items, kHotKey2Item, kHotKey2Section, kComponentKey, kNoDefault);
    addItem(items, kHotKey3Item, kHotKey3Section, kComponentKey, kNoDefault);
    addItem(items, kHotKey4Item, kHotKey4Section, kComponentKey, kNoDefault);
    addItem(items, kHotKey9Item, kHotKey9Section, kComponentKey, kNoDefault);
}

static_assert(stored::kHotKeyItems.size() == kMainWindowHotKeyCount);

std::string_view holderItemName(int number) {
    return stored::kHotKeyItems[static_cast<std::size_t>(number - 1)];
}

}  // namespace

ProgramSettings::ProgramSettings(const std::filesystem::path& file, MessageBox& messages,
                                 std::function<std::string()> caption)
    : m_file(file), m_manager(messages, std::move(caption)) {
    m_manager.setStoreKind(SettingsStoreKind::Ini);
    m_manager.setIniFileName(file.string());
    addProgramItems(m_manager.items());
}

void ProgramSettings::removeStaleTemporaryFiles() { kavro::removeStaleTemporaryFiles(m_file); }

WindowSettings ProgramSettings::load(ComponentOwner& hotKeyHolders) {
    const SettingsBatch reading(m_manager);
    WindowSettings values;
    values.top = m_manager.filerByName(stored::kWindowTopItem).readInteger();
    values.left = m_manager.filerByName(stored::kWindowLeftItem).readInteger();
    for (int number = 1; number <= kMainWindowHotKeyCount; ++number) {
        HotKeyHolder& holder = mainWindowHotKeyHolder(hotKeyHolders, number);
        m_manager.filerByName(holderItemName(number)).readComponent(hotKeyHolders, holder);
    }
    values.mainWord = m_manager.filerByName(stored::kMainWordItem).readString();
    values.subWord = m_manager.filerByName(stored::kSubWordItem).readString();
    values.secMode = m_manager.filerByName(stored::kSecModeCheckedItem).readBool();
    values.clipboard = m_manager.filerByName(stored::kClipboardCheckedItem).readBool();
    values.clipHint = m_manager.filerByName(stored::kClipHintCheckedItem).readBool();
    return values;
}

void ProgramSettings::store(const WindowSettings& values, const ComponentOwner& hotKeyHolders) {
    SettingsBatch writing(m_manager);
    // The order of the writes is the order in which they add what a file
    // does not hold yet.
    for (int number = 1; number <= kMainWindowHotKeyCount; ++number) {
        if (!isAlwaysStoredHotKey(number)) continue;
        const HotKeyHolder& holder = mainWindowHotKeyHolder(hotKeyHolders, number);
        m_manager.filerByName(holderItemName(number)).writeComponent(holder);
    }
    m_manager.filerByName(stored::kMainWordItem).writeString(values.mainWord);
    m_manager.filerByName(stored::kSubWordItem).writeString(values.subWord);
    m_manager.filerByName(stored::kClipboardCheckedItem).writeBool(values.clipboard);
    m_manager.filerByName(stored::kSecModeCheckedItem).writeBool(values.secMode);
    m_manager.filerByName(stored::kClipHintCheckedItem).writeBool(values.clipHint);
    m_manager.filerByName(stored::kWindowTopItem).writeInteger(values.top);
    m_manager.filerByName(stored::kWindowLeftItem).writeInteger(values.left);
    // The other holders come last, so that a file of a program that never
    // changed them keeps its bytes, and one that did gains their sections at
    // its end. A holder back at its own hotkey takes its record away: an
    // empty stream writes nothing and removes what was there.
    for (int number = 1; number <= kMainWindowHotKeyCount; ++number) {
        if (isAlwaysStoredHotKey(number)) continue;
        const HotKeyHolder& holder = mainWindowHotKeyHolder(hotKeyHolders, number);
        SettingsFiler& filer = m_manager.filerByName(holderItemName(number));
        if (holder.hotKey() != mainWindowHotKey(number).hotKey()) {
            filer.writeComponent(holder);
        } else {
            const MemoryStream nothing;
            filer.writeStream(nothing);
        }
    }
    writing.commit();
}

std::array<ShortCut, kMainWindowHotKeyCount> readMainWindowHotKeys(
    const std::filesystem::path& settingsFile, MessageBox& messages) {
    ProgramSettings settings(settingsFile, messages, [] { return std::string(); });
    ComponentOwner owner({&HotKeyHolder::staticClass()});
    addMainWindowHotKeyHolders(owner);
    settings.load(owner);
    std::array<ShortCut, kMainWindowHotKeyCount> words{};
    for (int number = 1; number <= kMainWindowHotKeyCount; ++number)
        words[static_cast<std::size_t>(number - 1)] =
            mainWindowHotKeyHolder(owner, number).hotKey();
    return words;
}

}  // namespace kavro
