#pragma once

#include <filesystem>
#include <functional>

namespace kavro {

class SettingsItems;

// The eleven settings of the main window, in the order of its item table.
void addProgramItems(SettingsItems& items);

// The settings file: next to the executable and named after it, with its
// extension (if any) replaced by ".ini". An installed copy (one in a "bin"
// folder, as in /usr/bin, <prefix>/bin or ~/.local/bin) keeps it in the
// per-user configuration folder instead, configHome/kavro/<name>.ini; so does
// a copy whose folder is not writable and holds no settings file yet.
std::filesystem::path settingsFileFor(
    const std::filesystem::path& executable, const std::filesystem::path& configHome,
    const std::function<bool(const std::filesystem::path&)>& folderWritable);

}  // namespace kavro
