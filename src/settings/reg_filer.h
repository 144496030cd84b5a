#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "settings/byte_stream.h"
#include "settings/font.h"

namespace kavro {

class TComponent;
class TComponentOwner;
class TRegManager;
struct TRegItem;
class SettingsBackEnd;
class IniBackEnd;
class RegistryBackEnd;

using TStrings = std::vector<std::string>;

// Reads and writes the value of one settings item, in the INI file or the
// registry store that the manager selects, as one of its value kinds. Every
// elementary access opens its store, does one read, write or delete and
// closes it again: nothing is kept open or cached.
//
// An operation on a filer aimed at no item, or given no object, does nothing;
// reads then give an empty text, 0 or false.
class TRegFiler {
  public:
    explicit TRegFiler(TRegManager& manager) : Manager(manager) {}
    virtual ~TRegFiler();

    TRegFiler(const TRegFiler&) = delete;
    TRegFiler& operator=(const TRegFiler&) = delete;

    TRegItem* Item{nullptr};
    TRegManager& Manager;

    virtual std::string ReadString();
    virtual void WriteString(const std::string& value);
    virtual std::int32_t ReadInteger();
    virtual void WriteInteger(std::int32_t value);
    virtual bool ReadBool();
    virtual void WriteBool(bool value);

    // The elementary accesses: they take section and key and ignore Item.
    virtual std::string ReadValue(const std::string& section, const std::string& ident,
                                  const std::string& defaultValue);
    virtual void WriteValue(const std::string& section, const std::string& ident,
                            const std::string& value);
    void DeleteValue(const std::string& section, const std::string& ident);

    virtual void ReadFont(TFont* font);
    virtual void WriteFont(const TFont* font);
    virtual void ReadStrings(TStrings* list);
    virtual void WriteStrings(const TStrings* list);
    // Appends what is stored at the stream's position.
    virtual void ReadStream(TMemoryStream* stream);
    // Stores the whole stream, whatever its position.
    virtual void WriteStream(const TMemoryStream* stream);

    // A control is stored as its component stream. Reading builds a new
    // control from the stored record and puts it in the old one's place with
    // its owner; damaged or foreign data leaves the old control as it was,
    // and nothing is reported.
    virtual void ReadComponent(TComponentOwner* owner, TComponent* control);
    virtual void WriteComponent(const TComponent* control);

    // Each opens one back end, or shows why it cannot and gives none.
    std::unique_ptr<RegistryBackEnd> CreateRegIniFile();
    std::unique_ptr<IniBackEnd> CreateIniFile();

  private:
    std::unique_ptr<SettingsBackEnd> OpenBackEnd();
    std::int32_t ReadCount(const std::string& ident);
    std::vector<std::string> ReadPresentEntries(const std::string& prefix, std::int32_t count);
    void DeleteSurplusEntries(const std::string& prefix, std::int32_t oldCount,
                              std::int32_t newCount);
    void WriteEntries(const std::string& countIdent, const std::string& prefix,
                      const std::vector<std::string>& entries);
};

}  // namespace kavro
