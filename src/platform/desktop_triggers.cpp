#include "platform/desktop_triggers.h"

#include <cstdint>
#include <iterator>

#include "platform/hotkey_registrar.h"
#include "platform/virtual_keys.h"

namespace kavro {

namespace {

// Keysyms whose XKB name is not the character itself or a numbered series.
struct KeysymName {
    std::uint32_t keysym;
    const char* name;
};

constexpr KeysymName kKeysymNames[] = {
    {0x0020, "space"},      {0x0027, "apostrophe"},   {0x002C, "comma"},
    {0x002D, "minus"},      {0x002E, "period"},       {0x002F, "slash"},
    {0x003B, "semicolon"},  {0x003D, "equal"},        {0x005B, "bracketleft"},
    {0x005C, "backslash"},  {0x005D, "bracketright"}, {0x0060, "grave"},
    {0xFF08, "BackSpace"},  {0xFF09, "Tab"},          {0xFF0D, "Return"},
    {0xFF13, "Pause"},      {0xFF14, "Scroll_Lock"},  {0xFF61, "Print"},
    {0xFF67, "Menu"},       {0xFF1B, "Escape"},       {0xFF50, "Home"},
    {0xFF51, "Left"},       {0xFF52, "Up"},           {0xFF53, "Right"},
    {0xFF54, "Down"},       {0xFF55, "Page_Up"},      {0xFF56, "Page_Down"},
    {0xFF57, "End"},        {0xFF63, "Insert"},       {0xFFAA, "KP_Multiply"},
    {0xFFAB, "KP_Add"},     {0xFFAC, "KP_Separator"}, {0xFFAD, "KP_Subtract"},
    {0xFFAE, "KP_Decimal"}, {0xFFAF, "KP_Divide"},    {0xFFFF, "Delete"},
};

constexpr std::uint32_t kFirstKeypadDigit = 0xFFB0;
constexpr std::uint32_t kFirstFunctionKey = 0xFFBE;
constexpr std::uint32_t kFunctionKeyCount = 35;

std::optional<std::string> keysymName(std::uint32_t keysym) {
    // Digits and small letters are named by themselves.
    if ((keysym >= '0' && keysym <= '9') || (keysym >= 'a' && keysym <= 'z')) {
        return std::string(1, static_cast<char>(keysym));
    }
    if (keysym >= kFirstKeypadDigit && keysym < kFirstKeypadDigit + 10) {
        return "KP_" + std::to_string(keysym - kFirstKeypadDigit);
    }
    if (keysym >= kFirstFunctionKey && keysym < kFirstFunctionKey + kFunctionKeyCount) {
        return "F" + std::to_string(keysym - kFirstFunctionKey + 1);
    }
    for (const KeysymName& entry : kKeysymNames) {
        if (entry.keysym == keysym) return std::string(entry.name);
    }
    return std::nullopt;
}

// How one desktop spells each modifier ahead of the key.
struct ModifierSpelling {
    const char* shift;
    const char* control;
    const char* alt;
};

std::optional<std::string> spelt(unsigned modifiers, unsigned virtualKey,
                                 const ModifierSpelling& spelling) {
    const std::optional<std::uint32_t> keysym = keysymOfVirtualKey(virtualKey);
    if (!keysym) return std::nullopt;
    std::optional<std::string> key = keysymName(*keysym);
    if (!key) return std::nullopt;
    std::string combination;
    if (modifiers & HotKeyShift) combination += spelling.shift;
    if (modifiers & HotKeyControl) combination += spelling.control;
    if (modifiers & HotKeyAlt) combination += spelling.alt;
    return combination + *key;
}

}  // namespace

std::optional<std::string> portalTrigger(unsigned modifiers, unsigned virtualKey) {
    return spelt(modifiers, virtualKey, {"SHIFT+", "CTRL+", "ALT+"});
}

std::optional<std::string> gnomeBinding(unsigned modifiers, unsigned virtualKey) {
    return spelt(modifiers, virtualKey, {"<Shift>", "<Control>", "<Alt>"});
}

}  // namespace kavro
