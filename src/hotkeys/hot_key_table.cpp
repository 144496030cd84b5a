#include "hotkeys/hot_key_table.h"

#include <iterator>

#include "hotkeys/hot_key_texts.h"

namespace kavro {

void dispatchHotKey(int index, const HotKeyCommands& commands) {
    static constexpr std::function<void()> HotKeyCommands::*kByIndex[] = {
        &HotKeyCommands::toggleKeyMode, &HotKeyCommands::help,  &HotKeyCommands::toggleSubwordMode,
        &HotKeyCommands::toggleSecMode, &HotKeyCommands::start, &HotKeyCommands::stop,
        &HotKeyCommands::restart,       &HotKeyCommands::clear, &HotKeyCommands::lap,
    };
    if (index < 1 || index > static_cast<int>(std::size(kByIndex))) return;
    const std::function<void()>& command = commands.*kByIndex[index - 1];
    if (command) command();
}

namespace {

// Null stands for an index outside the table; both callers turn it into an empty string.
const HotKeyText* textOf(int index) {
    if (index < 1 || index > static_cast<int>(std::size(kMainWindowHotKeyTexts))) return nullptr;
    return &kMainWindowHotKeyTexts[index - 1];
}

}  // namespace

std::string hotKeyId(int index) {
    const HotKeyText* text = textOf(index);
    return text != nullptr ? text->id : std::string();
}

std::string hotKeyDescription(int index) {
    const HotKeyText* text = textOf(index);
    return text != nullptr ? text->description : std::string();
}

}  // namespace kavro
