#include "settings/config_home.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "settings/stored_names.h"

namespace kavro {

namespace {

std::filesystem::path homeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
    // A service or su -c may run us without HOME; the user database still knows the folder.
    if (const passwd* user = ::getpwuid(::getuid()); user != nullptr && user->pw_dir != nullptr) {
        return user->pw_dir;
    }
    return ".";
}

}  // namespace

std::filesystem::path configHome() {
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME");
        xdg != nullptr && std::filesystem::path(xdg).is_absolute()) {
        return xdg;
    }
    return homeFolder() / ".config";
}

std::filesystem::path defaultRegistryFile() {
    return configHome() / stored::kConfigFolder / stored::kRegistryFileName;
}

}  // namespace kavro
