#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/message_box.h"
#include "settings/settings_items.h"

namespace kavro {

class SettingsFiler;

enum class SettingsStoreKind { Registry, Ini };

// Keeps the table of named settings and hands out the one filer, aimed at
// the item asked for. Code that loads or saves a setting names the item, never
// a section or key.
//
// Nothing is opened here: each access of the filer opens its store itself,
// so a change of iniFileName, registryKey or storeKind counts from the next access.
class SettingsManager {
  public:
    // Messages of the settings code go through `messages`, captioned with
    // what `caption` gives at that moment.
    SettingsManager(MessageBox& messages, std::function<std::string()> caption);
    virtual ~SettingsManager();

    SettingsManager(const SettingsManager&) = delete;
    SettingsManager& operator=(const SettingsManager&) = delete;

    std::string iniFileName;
    std::string registryKey;
    SettingsItems items;
    SettingsStoreKind storeKind{SettingsStoreKind::Registry};
    // The per-user file that stands in for the registry.
    std::filesystem::path registryFile;

    // The filer aimed at the item of that name. A name no item has is
    // reported, and the filer is aimed at no item, which reads empty values
    // and writes nothing. Every lookup returns the same filer.
    SettingsFiler& filerByName(std::string_view name);

    // Shows a settings message with one OK button and waits for the user.
    void showMessage(const std::string& text) const;

  protected:
    // A derived manager may hand out a filer class of its own.
    virtual std::unique_ptr<SettingsFiler> createFiler();

  private:
    MessageBox& m_messages;
    std::function<std::string()> m_caption;
    std::unique_ptr<SettingsFiler> m_filer;
};

}  // namespace kavro
