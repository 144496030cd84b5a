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
}

// Holders 1 to 4 keep the window's own hotkeys; only 5 to 8 are stored.
constexpr int kFirstStoredHolder = 5;
constexpr int kLastStoredHolder = 8;
static_assert(stored::kStoredHotKeyItems.size() == kLastStoredHolder - kFirstStoredHolder + 1);

std::string_view holderItemName(int number) {
    return stored::kStoredHotKeyItems[static_cast<std::size_t>(number - kFirstStoredHolder)];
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
    for (int number = kFirstStoredHolder; number <= kLastStoredHolder; ++number) {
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
    for (int number = kFirstStoredHolder; number <= kLastStoredHolder; ++number) {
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
