#pragma once

#include <filesystem>
#include <functional>

namespace kavro {

// The per-user configuration folder: $XDG_CONFIG_HOME when it is set and absolute (the XDG base
// directory rules ignore a relative one), else the home folder's .config. The home folder is
// $HOME, or the user database's entry when HOME is unset or empty, or "." when there is none.
std::filesystem::path configHome();

// The program's file that stands in for the registry: kavro/registry.reg in configHome().
std::filesystem::path defaultRegistryFile();

// The settings file: next to the executable and named after it, with its
// extension (if any) replaced by ".ini". An installed copy (one in a "bin"
// folder, as in /usr/bin, <prefix>/bin or ~/.local/bin) keeps it in the
// per-user configuration folder instead, configHome/kavro/<name>.ini; so does
// a copy whose folder is not writable and holds no settings file yet.
std::filesystem::path settingsFileFor(
    const std::filesystem::path& executable, const std::filesystem::path& configHome,
    const std::function<bool(const std::filesystem::path&)>& folderWritable);

}  // namespace kavro
