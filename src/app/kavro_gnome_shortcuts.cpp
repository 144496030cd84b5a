#include "app/kavro_gnome_shortcuts.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "app/command_line.h"
#include "app/shown_texts.h"
#include "hotkeys/hot_key_table.h"
#include "hotkeys/short_cut.h"
#include "platform/desktop_triggers.h"

namespace kavro {

namespace {

// Characters that no shell, and not GLib's parser of command lines, reads
// as anything but themselves.
bool isPlainInShell(char character) {
    constexpr std::string_view kPlain = "/._+-";
    return (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z') ||
           (character >= '0' && character <= '9') ||
           kPlain.find(character) != std::string_view::npos;
}

// The text as a shell reads it back as one word: as it is where it can be,
// else in single quotes, each quote in it closed, escaped and reopened.
std::string shellWord(const std::string& text) {
    if (!text.empty() && std::all_of(text.begin(), text.end(), isPlainInShell)) return text;
    std::string word = "'";
    for (const char character : text)
        word += character == '\'' ? std::string("'\\''") : std::string(1, character);
    return word + "'";
}

}  // namespace

std::vector<GnomeShortcut> kavroGnomeShortcuts(
    const std::string& program, const std::array<ShortCut, kMainWindowHotKeyCount>& words) {
    std::vector<GnomeShortcut> shortcuts;
    for (int index = 1; index <= kMainWindowHotKeyCount; ++index) {
        const ShortCut word = words[static_cast<std::size_t>(index - 1)];
        const std::string_view option = commandOptionOfHotKey(index);
        if (word.word() == 0 || option.empty()) continue;
        shortcuts.push_back({.id = kOwnGnomeShortcutPrefix + hotKeyId(index),
                             .name = kGnomeShortcutNameStart + hotKeyDescription(index),
                             .command = shellWord(program) + " " + std::string(option),
                             .binding = gnomeBinding(word.modifiers(), word.key()).value_or("")});
    }
    return shortcuts;
}

int hotKeyOfGnomeShortcut(const std::string& id) {
    for (int index = 1; index <= kMainWindowHotKeyCount; ++index) {
        if (id == kOwnGnomeShortcutPrefix + hotKeyId(index)) return index;
    }
    return 0;
}

}  // namespace kavro
