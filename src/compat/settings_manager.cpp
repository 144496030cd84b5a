#include "compat/settings_manager.h"

#include <stdexcept>

#include "compat/ini_store.h"
#include "compat/settings_filer.h"
#include "compat/settings_texts.h"

namespace kavro {

SettingsManager::SettingsManager(MessageBox& messages, std::function<std::string()> caption)
    : m_messages(messages),
      m_caption(std::move(caption)),
      m_filer(std::make_unique<SettingsFiler>(*this)) {}

SettingsManager::~SettingsManager() = default;

SettingsFiler& SettingsManager::filerByName(std::string_view name) {
    SettingsItem* const item = m_items.findItem(name);
    if (item == nullptr) showMessage(invalidItemNameText(name));
    m_filer->m_item = item;
    return *m_filer;
}

void SettingsManager::showMessage(const std::string& text) const {
    m_messages.show(m_caption(), text, MessageIcon::Error);
}

IniBatch* SettingsManager::iniBatch() {
    if (!m_batch || m_storeKind != SettingsStoreKind::Ini || m_batch->file() != m_iniFileName)
        return nullptr;
    return m_batch.get();
}

SettingsBatch::SettingsBatch(SettingsManager& manager) : m_manager(manager) {
    if (m_manager.m_batch) throw std::logic_error("settings batches do not nest");
    m_manager.m_batch = std::make_unique<IniBatch>(m_manager.m_iniFileName);
}

SettingsBatch::~SettingsBatch() { m_manager.m_batch.reset(); }

void SettingsBatch::commit() { m_manager.m_batch->commit(); }

}  // namespace kavro
