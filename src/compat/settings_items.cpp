#include "compat/settings_items.h"

#include <stdexcept>

#include "compat/text_compare.h"

namespace kavro {

SettingsItem& SettingsItems::add(SettingsItem item) {
    m_items.push_back(std::make_unique<SettingsItem>(std::move(item)));
    return *m_items.back();
}

SettingsItem& SettingsItems::at(std::size_t index) {
    if (index >= m_items.size())
        throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
    return *m_items[index];
}

void SettingsItems::setItem(std::size_t index, const SettingsItem& item) { at(index) = item; }

SettingsItem* SettingsItems::findItem(std::string_view name) {
    for (const auto& item : m_items)
        if (equalsIgnoringCase(item->name, name)) return item.get();
    return nullptr;
}

}  // namespace kavro
