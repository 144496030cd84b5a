#pragma once

#include <filesystem>

namespace kavro {

// The per-user configuration folder: $XDG_CONFIG_HOME when it is set and absolute (the XDG base
// directory rules ignore a relative one), else the home folder's .config. The home folder is
// $HOME, or the user database's entry when HOME is unset or empty, or "." when there is none.
std::filesystem::path configHome();

// The program's file that stands in for the registry: kavro/registry.reg in configHome().
std::filesystem::path defaultRegistryFile();

}  // namespace kavro
