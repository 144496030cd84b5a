#include "settings/config_home.h"

#include <cstdlib>
#include <system_error>

#include "settings/stored_names.h"

#include "platform/user_account.h"

namespace kavro {

namespace {

std::filesystem::path homeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
    // A service or su -c may run us without HOME; the user database still knows the folder.
    return userDatabaseHomeFolder().value_or(".");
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

std::filesystem::path settingsFileFor(
    const std::filesystem::path& executable, const std::filesystem::path& configHome,
    const std::function<bool(const std::filesystem::path&)>& folderWritable) {
    std::filesystem::path beside = executable;
    beside.replace_extension(stored::kSettingsFileExtension);
    const std::filesystem::path perUser = configHome / stored::kConfigFolder / beside.filename();
    // An installed copy: nobody may write into a system folder on a user's
    // behalf, root included, and a user's own ~/.local/bin is no place for
    // data either.
    if (executable.parent_path().filename() == "bin") return perUser;
    std::error_code ignored;
    if (std::filesystem::exists(beside, ignored) || folderWritable(beside.parent_path()))
        return beside;
    return perUser;
}

}  // namespace kavro
