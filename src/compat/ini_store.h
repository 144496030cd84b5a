#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "compat/ini_text.h"

namespace kavro {

// The INI writer's error: what() names the file and gives the system's
// reason, e.g. "Unable to write to /x/kavro.ini: Permission denied".
class IniFileError : public std::runtime_error {
  public:
    using runtime_error::runtime_error;
};

// The largest settings file that is read. The program's own file holds a few
// kilobytes and one of 10 MB is still handled fast; a file far larger is no
// settings file of ours (a disk image, a log at the wrong path). It counts as
// a file that cannot be read, so that it neither fills the memory nor is
// written back.
inline constexpr std::size_t kIniFileSizeLimit = 64 * 1024 * 1024;

// One INI file read once and then read and edited in memory, with the rules
// of the Windows private-profile calls, and written back whole by commit():
// one replacement for any number of edits, so that a crash leaves either the
// old file or the new one, never a mix of both.
class IniBatch {
  public:
    explicit IniBatch(std::filesystem::path file);
    // The reads' parse points into the batch's own text.
    IniBatch(const IniBatch&) = delete;
    IniBatch& operator=(const IniBatch&) = delete;

    // The value, or the default when the section or key is absent, cut to its
    // first 2,047 bytes. A missing or unreadable file reads as empty, and so
    // does one larger than kIniFileSizeLimit.
    std::string read(std::string_view section, std::string_view key,
                     std::string_view defaultValue) const;

    // Sets the key in memory, creating the section and key as needed. Refused
    // names, and a file that exists but cannot be read (our few keys must not
    // take its place), raise the INI writer's error here.
    void write(std::string_view section, std::string_view key, std::string_view value);

    // Removes the key's line in memory; an absent key changes nothing.
    void remove(std::string_view section, std::string_view key);

    // Whether the edits so far give other bytes than the file had.
    bool hasChanges() const;

    // Replaces the file atomically with the edited text, creating it when it
    // was not there; with no changes it leaves the file alone. On failure the
    // file stays as it was and the error names it. The folder must be there.
    void commit();

    const std::filesystem::path& file() const { return m_filePath; }

  private:
    void load() const;
    void checkNames(std::string_view section, std::string_view key) const;
    void requireLoadedForEdit() const;

    std::filesystem::path m_filePath;
    // Read at the first access, so that a batch opened early still sees
    // what was written before its first use.
    mutable bool m_loaded{false};
    mutable std::string m_onDisk;
    mutable std::string m_text;  // the edited text, made by hasChanges
    mutable bool m_changed{false};
    mutable std::optional<std::string> m_loadError;
    // m_onDisk parsed once, with every edit made in it.
    mutable std::optional<IniDocument> m_document;
};

// Settings in one INI file, one access at a time: every read reads the file,
// every write or delete reads it and replaces it at once, so edits by hand
// or by another process are seen at once.
class IniStore {
  public:
    explicit IniStore(std::filesystem::path file);

    std::string read(std::string_view section, std::string_view key,
                     std::string_view defaultValue) const;

    // Sets the key, creating the file, section and key as needed. The file is
    // replaced atomically: on any failure it stays as it was.
    void write(std::string_view section, std::string_view key, std::string_view value);

    // Removes the key's line; an absent key leaves the file untouched.
    void remove(std::string_view section, std::string_view key);

    const std::filesystem::path& file() const { return m_filePath; }

  private:
    std::filesystem::path m_filePath;
};

}  // namespace kavro
