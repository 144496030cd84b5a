#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kavro {

// One named setting: where its value lives and what a read gives when the
// value is missing.
struct TRegItem {
    std::string Name;
    std::string Section;
    std::string Ident;
    std::string DefaultValue;
};

// The ordered table of items of one settings manager.
class TRegItems {
  public:
    TRegItem& Add(TRegItem item = {});
    std::size_t Count() const { return m_items.size(); }

    // Throws std::out_of_range for an index outside the table.
    TRegItem& GetItem(std::size_t index);
    // Replaces the texts of the item at index; the stored item stays.
    void SetItem(std::size_t index, const TRegItem& item);

    // The first item whose name matches without regard to letter case, or null.
    TRegItem* FindItem(std::string_view name);

  private:
    // Items keep their address while the table grows: a filer points at one.
    std::vector<std::unique_ptr<TRegItem>> m_items;
};

}  // namespace kavro
