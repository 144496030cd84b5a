#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "compat/byte_stream.h"
#include "compat/stored_font.h"

namespace kavro {

class Component;
class ComponentOwner;
class SettingsManager;
struct SettingsItem;
class SettingsBackEnd;
class IniBackEnd;
class RegistryBackEnd;

using StringList = std::vector<std::string>;

// Reads and writes the value of one settings item, in the INI file or the
// registry store that the manager selects, as one of its value kinds. Every
// elementary access opens its store, does one read, write or delete and
// closes it again: nothing is kept open or cached, except in the memory of a
// SettingsBatch that the caller has opened around a sequence of accesses.
//
// An operation on a filer aimed at no item does nothing; reads then give an
// empty text, 0 or false.
class SettingsFiler final {
  public:
    explicit SettingsFiler(SettingsManager& manager) : m_manager(manager) {}

    SettingsFiler(const SettingsFiler&) = delete;
    SettingsFiler& operator=(const SettingsFiler&) = delete;

    // The item the latest lookup aimed the filer at; none for a name no item
    // has.
    const SettingsItem* item() const { return m_item; }

    std::string readString();
    void writeString(const std::string& value);
    std::int32_t readInteger();
    void writeInteger(std::int32_t value);
    bool readBool();
    void writeBool(bool value);

    // The elementary accesses: they take section and key and ignore item.
    std::string readValue(const std::string& section, const std::string& ident,
                          const std::string& defaultValue);
    void writeValue(const std::string& section, const std::string& ident, const std::string& value);
    void deleteValue(const std::string& section, const std::string& ident);

    void readFont(StoredFont& font);
    void writeFont(const StoredFont& font);
    void readStrings(StringList& list);
    void writeStrings(const StringList& list);
    // Appends what is stored at the stream's position.
    void readStream(MemoryStream& stream);
    // Stores the whole stream, whatever its position.
    void writeStream(const MemoryStream& stream);

    // A control is stored as its component stream. Reading builds a new
    // control from the stored record and puts it in the old one's place with
    // its owner; damaged or foreign data leaves the old control as it was,
    // and nothing is reported.
    void readComponent(ComponentOwner& owner, Component& control);
    void writeComponent(const Component& control);

    // Each opens one back end, or shows why it cannot and gives none.
    std::unique_ptr<RegistryBackEnd> openRegistryBackEnd();
    std::unique_ptr<IniBackEnd> openIniBackEnd();

  private:
    friend class SettingsManager;

    SettingsManager& m_manager;
    const SettingsItem* m_item{nullptr};

    std::unique_ptr<SettingsBackEnd> openBackEnd();
    std::int32_t readCount(const std::string& ident);
    std::vector<std::string> readPresentEntries(const std::string& prefix, std::int32_t count);
    void deleteSurplusEntries(const std::string& prefix, std::int32_t oldCount,
                              std::int32_t newCount);
    void writeEntries(const std::string& countIdent, const std::string& prefix,
                      const std::vector<std::string>& entries);
};

}  // namespace kavro
