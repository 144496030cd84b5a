#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "compat/settings_items.h"
#include "platform/message_box.h"

namespace kavro {

class IniBatch;
class SettingsFiler;

enum class SettingsStoreKind { Registry, Ini };

// Keeps the table of named settings and hands out the one filer, aimed at
// the item asked for. Code that loads or saves a setting names the item, never
// a section or key.
//
// Nothing is opened here: each access of the filer opens its store itself,
// so a change of iniFileName, registryKey or storeKind counts from the next access.
// Only while a SettingsBatch is open do the INI accesses share one copy of the
// file in memory.
class SettingsManager final {
  public:
    // Messages of the settings code go through `messages`, captioned with
    // what `caption` gives at that moment.
    SettingsManager(MessageBox& messages, std::function<std::string()> caption);
    ~SettingsManager();

    SettingsManager(const SettingsManager&) = delete;
    SettingsManager& operator=(const SettingsManager&) = delete;

    const std::string& iniFileName() const { return m_iniFileName; }
    void setIniFileName(std::string file) { m_iniFileName = std::move(file); }
    const std::string& registryKey() const { return m_registryKey; }
    void setRegistryKey(std::string key) { m_registryKey = std::move(key); }
    SettingsStoreKind storeKind() const { return m_storeKind; }
    void setStoreKind(SettingsStoreKind kind) { m_storeKind = kind; }
    // The file that stands in for the registry. Where it lives is the
    // program's choice, so it is set before the first registry access.
    const std::filesystem::path& registryFile() const { return m_registryFile; }
    void setRegistryFile(std::filesystem::path file) { m_registryFile = std::move(file); }

    SettingsItems& items() { return m_items; }
    const SettingsItems& items() const { return m_items; }

    // The filer aimed at the item of that name. A name no item has is
    // reported, and the filer is aimed at no item, which reads empty values
    // and writes nothing. Every lookup returns the same filer.
    SettingsFiler& filerByName(std::string_view name);

    // Shows a settings message with one OK button and waits for the user.
    void showMessage(const std::string& text) const;

    // The open batch, when there is one and it is on the INI file that the
    // accesses would open now; otherwise each access goes to the file alone.
    IniBatch* iniBatch();

  private:
    friend class SettingsBatch;

    MessageBox& m_messages;
    std::function<std::string()> m_caption;
    std::string m_iniFileName;
    std::string m_registryKey;
    SettingsStoreKind m_storeKind{SettingsStoreKind::Registry};
    std::filesystem::path m_registryFile;
    SettingsItems m_items;
    std::unique_ptr<SettingsFiler> m_filer;
    std::unique_ptr<IniBatch> m_batch;
};

// Groups the INI accesses of one sequence, the start's reads or the close's
// writes: the file is read once, at the first access, every access is served
// from memory with the same rules as on the file, and commit() writes all of
// the changes back in one replacement, or nothing when there are none. What
// another program writes meanwhile is seen by the next batch, not by this one.
// A batch that ends without commit(), after an error, leaves the file as it
// was. Registry accesses are not batched. Batches do not nest.
class SettingsBatch {
  public:
    explicit SettingsBatch(SettingsManager& manager);
    ~SettingsBatch();
    SettingsBatch(const SettingsBatch&) = delete;
    SettingsBatch& operator=(const SettingsBatch&) = delete;

    // Raises the INI writer's error when the file cannot be replaced; the
    // batch then stays open, unwritten, until it ends.
    void commit();

  private:
    SettingsManager& m_manager;
};

}  // namespace kavro
