/*
 * Looks up a setting by name and points the one shared filer at it, so a reference handed out
 * earlier is re-aimed by each later lookup.
 */
#include "settings/reg_manager.h"

#include "settings/reg_filer.h"
#include "settings/registry_store.h"

namespace kavro {

TRegManager::TRegManager(MessageBox& messages, std::function<std::string()> caption)
    : RegistryFile(DefaultRegistryFile()), m_messages(messages), m_caption(std::move(caption)) {}

// Defined here, where TRegFiler is complete, because the unique_ptr member needs the full type to
// delete it.
TRegManager::~TRegManager() = default;

TRegFiler& TRegManager::FilerByName(std::string_view Name) {
    TRegItem* const item = RegItems.FindItem(Name);
    if (item == nullptr) ShowMessage("[' " + std::string(Name) + " '] is invalid.");
    // Made on first use, so that a derived manager's own filer class counts.
    if (!Filer) Filer = CreateFiler();
    Filer->Item = item;
    return *Filer;
}

void TRegManager::ShowMessage(const std::string& text) const {
    m_messages.Show(m_caption(), text, MessageIcon::Error);
}

std::unique_ptr<TRegFiler> TRegManager::CreateFiler() { return std::make_unique<TRegFiler>(*this); }

}  // namespace kavro
