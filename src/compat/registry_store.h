#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "compat/reg_text.h"

namespace kavro {

class RegistryError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A section name under a base key. A leading backslash means "from HKEY_CURRENT_USER itself":
// ("Software\Kavro", "\Other") is "Other"; otherwise ("Software\Kavro", "Form") is
// "Software\Kavro\Form", with an empty base or section left out.
std::string joinRegistryPath(std::string_view base, std::string_view section);

// The registry below HKEY_CURRENT_USER, kept in one .reg text file of the user's own.
//
// Key paths are relative to HKEY_CURRENT_USER and backslash-separated; empty components are
// dropped, so "\A\\B\" is "A\B" and "" is HKEY_CURRENT_USER itself. Key and value names compare
// ASCII-case-insensitively and keep the spelling they were first written with. A value name ""
// is the key's default value. A parent key exists as soon as any key below it does.
//
// Each call is one access to the file: read it, do the one thing, write it back when that changed
// it. Nothing is cached, so other instances and other programs' edits are seen at once. A write
// replaces the file atomically (temporary file in the same folder, fsync, rename), keeps the old
// file's permission bits and, where permitted, its owner, creates a new file 0600 in folders
// created 0700, and writes through a symlink to its target.
//
// Lines of the file that cannot be read are skipped, and kept as they were when the file is
// written back. A file that cannot be read at all (no permission, a folder, not a regular file,
// over 16 MiB) makes every call throw, rather than be taken for empty and overwritten. See
// reg_text.h for the format.
class RegistryStore {
  public:
    explicit RegistryStore(std::filesystem::path file);

    const std::filesystem::path& file() const { return m_file; }

    bool keyExists(std::string_view keyPath) const;
    // An existing key is left alone. Throws when the key cannot be made: its name holds a line
    // break or NUL, or the file cannot be written.
    void createKey(std::string_view keyPath);

    std::optional<RegValue> readValue(std::string_view keyPath, std::string_view name) const;
    // REG_SZ or REG_EXPAND_SZ (unexpanded); any other type throws "Invalid data type for 'name'".
    std::optional<std::string> readString(std::string_view keyPath, std::string_view name) const;
    // REG_BINARY or REG_NONE; any other type throws "Invalid data type for 'name'".
    std::optional<std::vector<std::uint8_t>> readBinary(std::string_view keyPath,
                                                        std::string_view name) const;

    // Each creates the key as needed. Throws when the file cannot be written, or when a key or
    // value name holds a line break or NUL (the file has no way to spell those).
    void writeValue(std::string_view keyPath, std::string_view name, const RegValue& value);
    void writeString(std::string_view keyPath, std::string_view name, std::string_view text);
    void writeExpandString(std::string_view keyPath, std::string_view name, std::string_view text);
    void writeBinary(std::string_view keyPath, std::string_view name,
                     std::span<const std::uint8_t> bytes);

    // An absent value or key is no error and leaves the file as it is; the key itself stays.
    void deleteValue(std::string_view keyPath, std::string_view name);

  private:
    RegDocument load() const;
    void save(const RegDocument& document) const;

    std::filesystem::path m_file;
};

}  // namespace kavro
