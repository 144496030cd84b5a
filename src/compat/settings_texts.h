#pragma once

#include <string>
#include <string_view>

// What the settings manager and its filer show in their message boxes. The
// errors the stores raise keep their texts where they are raised.
namespace kavro {

inline constexpr char kNoRegistryObjectText[] = "can not create Registry object.";
inline constexpr char kNoIniFileObjectText[] = "can not create Inifile object.";

// For a name that no settings item has: "[' name '] is invalid."
inline std::string invalidItemNameText(std::string_view name) {
    return "[' " + std::string(name) + " '] is invalid.";
}

}  // namespace kavro
