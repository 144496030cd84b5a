/*
 * Finds the real user's home in the password database, not in HOME; no entry gives nullopt.
 */
#include "platform/user_account.h"

#include <pwd.h>
#include <unistd.h>

namespace kavro {

std::optional<std::filesystem::path> userDatabaseHomeFolder() {
    if (const passwd* user = ::getpwuid(::getuid()); user != nullptr && user->pw_dir != nullptr) {
        return user->pw_dir;
    }
    return std::nullopt;
}

}  // namespace kavro
