#pragma once

#include <string>

namespace kavro {

// One store opened for one elementary access of the settings filer: a read,
// a write or a delete of one text under a section and a key.
class SettingsBackEnd {
  public:
    SettingsBackEnd() = default;
    SettingsBackEnd(const SettingsBackEnd&) = delete;
    SettingsBackEnd& operator=(const SettingsBackEnd&) = delete;
    virtual ~SettingsBackEnd() = default;

    virtual std::string read(const std::string& section, const std::string& ident,
                             const std::string& defaultValue) = 0;
    virtual void write(const std::string& section, const std::string& ident,
                       const std::string& value) = 0;
    virtual void remove(const std::string& section, const std::string& ident) = 0;
};

}  // namespace kavro
