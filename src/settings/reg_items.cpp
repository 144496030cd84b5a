/*
 * Keeps the settings table in the order of adding; Add, GetItem and FindItem hand out the stored
 * items themselves, so a change made through them changes the table.
 */
#include "settings/reg_items.h"

#include <stdexcept>

#include "settings/text_compare.h"

namespace kavro {

TRegItem& TRegItems::Add(TRegItem item) {
    m_items.push_back(std::make_unique<TRegItem>(std::move(item)));
    return *m_items.back();
}

TRegItem& TRegItems::GetItem(std::size_t index) {
    if (index >= m_items.size())
        throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
    return *m_items[index];
}

// Going through GetItem applies the same index check, and a filer pointing at this item sees the
// new texts.
void TRegItems::SetItem(std::size_t index, const TRegItem& item) { GetItem(index) = item; }

TRegItem* TRegItems::FindItem(std::string_view name) {
    for (const auto& item : m_items)
        if (EqualsIgnoringCase(item->Name, name)) return item.get();
    return nullptr;
}

}  // namespace kavro
