#pragma once

#include <filesystem>
#include <optional>

namespace kavro {

// The home folder that the user database gives the user the program runs as, or nothing when
// the database has no entry or no folder for that user.
std::optional<std::filesystem::path> userDatabaseHomeFolder();

}  // namespace kavro
