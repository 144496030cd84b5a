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
// An operation on a filer aimed at no item, or given no object, does nothing;
// reads then give an empty text, 0 or false.
class SettingsFiler {
  public:
    explicit SettingsFiler(SettingsManager& manager) : settingsManager(manager) {}
    virtual ~SettingsFiler();

    SettingsFiler(const SettingsFiler&) = delete;
    SettingsFiler& operator=(const SettingsFiler&) = delete;

    SettingsItem* item{nullptr};
    SettingsManager& settingsManager;

    virtual std::string readString();
    virtual void writeString(const std::string& value);
    virtual std::int32_t readInteger();
    virtual void writeInteger(std::int32_t value);
    virtual bool readBool();
    virtual void writeBool(bool value);

    // The elementary accesses: they take section and key and ignore item.
    virtual std::string readValue(const std::string& section, const std::string& ident,
                                  const std::string& defaultValue);
    virtual void writeValue(const std::string& section, const std::string& ident,
                            const std::string& value);
    void deleteValue(const std::string& section, const std::string& ident);

    virtual void readFont(StoredFont* font);
    virtual void writeFont(const StoredFont* font);
    virtual void readStrings(StringList* list);
    virtual void writeStrings(const StringList* list);
    // Appends what is stored at the stream's position.
    virtual void readStream(MemoryStream* stream);
    // Stores the whole stream, whatever its position.
    virtual void writeStream(const MemoryStream* stream);

    // A control is stored as its component stream. Reading builds a new
    // control from the stored record and puts it in the old one's place with
    // its owner; damaged or foreign data leaves the old control as it was,
    // and nothing is reported.
    virtual void readComponent(ComponentOwner* owner, Component* control);
    virtual void writeComponent(const Component* control);

    // Each opens one back end, or shows why it cannot and gives none.
    std::unique_ptr<RegistryBackEnd> openRegistryBackEnd();
    std::unique_ptr<IniBackEnd> openIniBackEnd();

  private:
    std::unique_ptr<SettingsBackEnd> openBackEnd();
    std::int32_t readCount(const std::string& ident);
    std::vector<std::string> readPresentEntries(const std::string& prefix, std::int32_t count);
    void deleteSurplusEntries(const std::string& prefix, std::int32_t oldCount,
                              std::int32_t newCount);
    void writeEntries(const std::string& countIdent, const std::string& prefix,
                      const std::vector<std::string>& entries);
};

}  // namespace kavro
