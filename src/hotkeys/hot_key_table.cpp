#include "hotkeys/hot_key_table.h"

#include <iterator>

namespace kavro {

void dispatchHotKey(int index, const HotKeyCommands& commands) {
    static constexpr std::function<void()> HotKeyCommands::*kByIndex[] = {
        &HotKeyCommands::toggleKeyMode, &HotKeyCommands::help,  &HotKeyCommands::toggleSubwordMode,
        &HotKeyCommands::toggleSecMode, &HotKeyCommands::start, &HotKeyCommands::stop,
        &HotKeyCommands::restart,       &HotKeyCommands::clear,
    };
    if (index < 1 || index > static_cast<int>(std::size(kByIndex))) return;
    const std::function<void()>& command = commands.*kByIndex[index - 1];
    if (command) command();
}

}  // namespace kavro
