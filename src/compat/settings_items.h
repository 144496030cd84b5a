#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kavro {

// One named setting: where its value lives and what a read gives when the
// value is missing.
struct SettingsItem {
    std::string name;
    std::string section;
    std::string ident;
    std::string defaultValue;
};

// The ordered table of items of one settings manager.
class SettingsItems {
  public:
    SettingsItem& add(SettingsItem item = {});
    std::size_t count() const { return m_items.size(); }

    // Throws std::out_of_range for an index outside the table.
    SettingsItem& at(std::size_t index);
    // Replaces the texts of the item at index; the stored item stays.
    void setItem(std::size_t index, const SettingsItem& item);

    // The first item whose name matches without regard to letter case, or null.
    SettingsItem* findItem(std::string_view name);

  private:
    // Items keep their address while the table grows: a filer points at one.
    std::vector<std::unique_ptr<SettingsItem>> m_items;
};

}  // namespace kavro
