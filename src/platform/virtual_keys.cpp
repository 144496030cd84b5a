/*
 * Converts between virtual-key codes, keysyms and shown names by searching one table of key runs
 * from its start. Inside a run, both directions add the same offset to the run's first value, so a
 * single entry serves codes, keysyms and labels alike. The hotkey texts build on those lookups:
 * the modifier names come first, then the key's name or its formatted code, then the problem. No
 * state is kept between calls.
 */
#include "platform/virtual_keys.h"

#include <cstdio>
#include <string_view>

#include "platform/hotkey_registrar.h"
#include "platform/platform_texts.h"

namespace kavro {

namespace {

// A run of keys whose codes and keysyms both count up together; most runs
// hold one key. A run's keys are named by its prefix and a letter or digit
// counting up from firstLabel, or counting from 1 when firstLabel is 0.
struct KeyRun {
    unsigned firstVirtualKey;
    std::uint32_t firstKeysym;
    unsigned count;
    std::string_view name;
    char firstLabel;
};

// The first run that matches wins, so runs must not overlap, neither in codes nor in keysyms. The
// "F" run covers codes 0x70 to 0x87 and keysyms 0xFFBE to 0xFFD5.
constexpr KeyRun kKeyRuns[] = {
    {0x08, 0xFF08, 1, "Backspace", 0},   {0x09, 0xFF09, 1, "Tab", 0},
    {0x0D, 0xFF0D, 1, "Enter", 0},       {0x13, 0xFF13, 1, "Pause", 0},
    {0x1B, 0xFF1B, 1, "Esc", 0},         {0x20, 0x0020, 1, "Space", 0},
    {0x21, 0xFF55, 1, "PgUp", 0},        {0x22, 0xFF56, 1, "PgDn", 0},
    {0x23, 0xFF57, 1, "End", 0},         {0x24, 0xFF50, 1, "Home", 0},
    {0x25, 0xFF51, 1, "Left", 0},        {0x26, 0xFF52, 1, "Up", 0},
    {0x27, 0xFF53, 1, "Right", 0},       {0x28, 0xFF54, 1, "Down", 0},
    {0x2C, 0xFF61, 1, "Print", 0},       {0x2D, 0xFF63, 1, "Ins", 0},
    {0x2E, 0xFFFF, 1, "Del", 0},         {0x30, 0x0030, 10, "", '0'},
    {0x41, 0x0061, 26, "", 'A'},         {0x5D, 0xFF67, 1, "Menu", 0},
    {0x60, 0xFFB0, 10, "Num ", '0'},     {0x6A, 0xFFAA, 1, "Num *", 0},
    {0x6B, 0xFFAB, 1, "Num +", 0},       {0x6C, 0xFFAC, 1, "Num Separator", 0},
    {0x6D, 0xFFAD, 1, "Num -", 0},       {0x6E, 0xFFAE, 1, "Num .", 0},
    {0x6F, 0xFFAF, 1, "Num /", 0},       {0x70, 0xFFBE, 24, "F", 0},
    {0x91, 0xFF14, 1, "Scroll Lock", 0}, {0xBA, 0x003B, 1, ";", 0},
    {0xBB, 0x003D, 1, "=", 0},           {0xBC, 0x002C, 1, ",", 0},
    {0xBD, 0x002D, 1, "-", 0},           {0xBE, 0x002E, 1, ".", 0},
    {0xBF, 0x002F, 1, "/", 0},           {0xC0, 0x0060, 1, "`", 0},
    {0xDB, 0x005B, 1, "[", 0},           {0xDC, 0x005C, 1, "\\", 0},
    {0xDD, 0x005D, 1, "]", 0},           {0xDE, 0x0027, 1, "'", 0},
};

const KeyRun* runOfVirtualKey(unsigned virtualKey) {
    for (const KeyRun& run : kKeyRuns) {
        if (virtualKey >= run.firstVirtualKey && virtualKey - run.firstVirtualKey < run.count) {
            return &run;
        }
    }
    return nullptr;
}

}  // namespace

std::optional<std::string> keyName(unsigned virtualKey) {
    const KeyRun* run = runOfVirtualKey(virtualKey);
    if (run == nullptr) return std::nullopt;
    std::string name(run->name);
    // A run of one key holds the full name already; going on would number it and turn "Tab" into
    // "Tab1".
    if (run->count == 1) return name;
    const unsigned offset = virtualKey - run->firstVirtualKey;
    // Code 0x74 is 4 past 0x70 in the "F" run, which gives "F5".
    if (run->firstLabel == 0) return name + std::to_string(offset + 1);
    // Code 0x63 is 3 past 0x60, so the label counts from '0' to '3' and the name is "Num 3".
    return name + static_cast<char>(static_cast<unsigned>(run->firstLabel) + offset);
}

std::optional<std::uint32_t> keysymOfVirtualKey(unsigned virtualKey) {
    const KeyRun* run = runOfVirtualKey(virtualKey);
    if (run == nullptr) return std::nullopt;
    return run->firstKeysym + (virtualKey - run->firstVirtualKey);
}

std::optional<unsigned> virtualKeyOfKeysym(std::uint32_t keysym) {
    // Capital Latin letters share their keys with the small ones.
    if (keysym >= 'A' && keysym <= 'Z') keysym += 'a' - 'A';
    // A capital 'C' (0x43) has become 0x63 by now, 2 past the run's first keysym 0x61, and so
    // gives virtual key 0x43.
    for (const KeyRun& run : kKeyRuns) {
        if (keysym >= run.firstKeysym && keysym - run.firstKeysym < run.count) {
            return run.firstVirtualKey + (keysym - run.firstKeysym);
        }
    }
    return std::nullopt;
}

std::string modifierNames(unsigned modifiers) {
    std::string names;
    // The order of these tests fixes the order of the names. Other flags add nothing, and no flags
    // give an empty text.
    if (modifiers & HotKeyShift) names += kShiftName;
    if (modifiers & HotKeyControl) names += kControlName;
    if (modifiers & HotKeyAlt) names += kAltName;
    return names;
}

std::string hotKeyName(unsigned modifiers, unsigned virtualKey) {
    if (const std::optional<std::string> name = keyName(virtualKey))
        return modifierNames(modifiers) + *name;
    // snprintf keeps to the buffer's size, so a longer text would be cut to 15 characters and its
    // ending zero.
    char code[16];
    std::snprintf(code, sizeof code, kUnlistedKeyFormat, virtualKey);
    return modifierNames(modifiers) + code;
}

std::string hotKeyProblemLine(unsigned modifiers, unsigned virtualKey, const char* problem) {
    return kHotKeyLineStart + hotKeyName(modifiers, virtualKey) + " " + problem;
}

}  // namespace kavro
