#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kavro {

// The INI writer's error: what() names the file and gives the system's
// reason, e.g. "Unable to write to /x/kavro.ini: Permission denied".
class IniFileError : public std::runtime_error {
  public:
    using runtime_error::runtime_error;
};

// Settings in one INI file, read and edited like the Windows private-profile
// calls. Every access opens the file, reads or edits it and closes it again;
// nothing is kept in between, so edits by hand or by another process are
// seen at once.
class IniStore {
  public:
    explicit IniStore(std::filesystem::path file);

    // The value, or the default when the section or key is absent, cut to its
    // first 2,047 bytes. A missing or unreadable file reads as empty.
    std::string read(std::string_view section, std::string_view key,
                     std::string_view defaultValue) const;

    // Sets the key, creating the file, section and key as needed. The file is
    // replaced atomically: on any failure it stays as it was.
    void write(std::string_view section, std::string_view key, std::string_view value);

    // Removes the key's line; an absent key leaves the file untouched.
    void remove(std::string_view section, std::string_view key);

    const std::filesystem::path& file() const { return m_filePath; }

  private:
    void checkNames(std::string_view section, std::string_view key) const;

    std::filesystem::path m_filePath;
};

}  // namespace kavro
