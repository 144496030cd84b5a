/*
 * Reads the arguments from left to right into one CommandLine, looking each up in two fixed
 * tables. Help and version end the walk at once, and so does a refusal. The command table also
 * serves backwards, from a hotkey's number to its option, so an option, its bus method and its
 * hotkey are kept in one row.
 */
#include "app/command_line.h"

#include <algorithm>
#include <array>

namespace kavro {

namespace {

struct CommandOption {
    std::string_view option;
    const char* method;
    // The main window's hotkey that runs the same command, or 0 for none.
    int hotKey;
};

// The options that send a command, and the bus methods they call.
constexpr std::array kCommandOptions{
    CommandOption{"--start", kStartCommand, 5},
    CommandOption{"--stop", "Stop", 6},
    CommandOption{"--restart", "Restart", 7},
    CommandOption{"--clear", "Clear", 8},
    CommandOption{"--sec-mode", "ToggleSecMode", 4},
    CommandOption{"--key-mode", "ToggleKeyMode", 1},
    CommandOption{"--subword-mode", "ToggleSubwordMode", 3},
    CommandOption{"--show-help", "ShowHelp", 2},
    CommandOption{"--lap", "Lap", 9},
    CommandOption{"--show-laps", "ShowLaps", 0},
    CommandOption{"--copy-time", "CopyTime", 0},
    CommandOption{"--quit", "Quit", 0},
};

struct ActionOption {
    std::string_view option;
    CommandLine::Action action;
};

// The options that do something on their own, with no copy running.
constexpr std::array kActionOptions{
    ActionOption{"--add-gnome-shortcuts", CommandLine::Action::AddGnomeShortcuts},
    ActionOption{"--remove-gnome-shortcuts", CommandLine::Action::RemoveGnomeShortcuts},
};

// Starts from a fresh CommandLine, so a command or display read earlier is dropped.
CommandLine answerOnly(CommandLine::Action action) {
    CommandLine line;
    line.action = action;
    return line;
}

CommandLine refusal(const std::string& argument, bool secondCommand) {
    CommandLine line = answerOnly(CommandLine::Action::Refuse);
    line.refused = argument;
    line.secondCommand = secondCommand;
    return line;
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    CommandLine line;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Tested before the check for a second command, so "--stop --help" prints the help and
        // sends nothing.
        if (argument == "-h" || argument == "--help")
            return answerOnly(CommandLine::Action::PrintHelp);
        if (argument == "--version" || argument == "-v")
            return answerOnly(CommandLine::Action::PrintVersion);
        // The ID is skipped unread, even if it looks like an option. As the last argument,
        // -session has no ID and ends up refused.
        if (argument == "-session" && i + 1 < arguments.size()) {
            ++i;
            continue;
        }
        if (argument == "-display" && i + 1 < arguments.size()) {
            line.display = arguments[++i];
            continue;
        }
        // One command or action per call: a second would make its order matter.
        if (line.action != CommandLine::Action::Run) {
            // Unknown options land here too: "--stop --bogus" is refused as a second command,
            // "--bogus" alone as no option.
            return refusal(argument, true);
        }
        const auto command =
            std::find_if(kCommandOptions.begin(), kCommandOptions.end(),
                         [&](const CommandOption& c) { return c.option == argument; });
        if (command != kCommandOptions.end()) {
            line.action = CommandLine::Action::SendCommand;
            line.command = command->method;
            continue;
        }
        const auto action =
            std::find_if(kActionOptions.begin(), kActionOptions.end(),
                         [&](const ActionOption& a) { return a.option == argument; });
        if (action == kActionOptions.end()) return refusal(argument, false);
        line.action = action->action;
    }
    // Still Run if there were no arguments or only the toolkit's own.
    return line;
}

std::string_view commandOptionOfHotKey(int index) {
    const auto command = std::find_if(kCommandOptions.begin(), kCommandOptions.end(),
                                      [&](const CommandOption& c) { return c.hotKey == index; });
    // 0 marks a row without a hotkey, so the search for index 0 finds "--show-laps"; the test on
    // index discards that match.
    if (index == 0 || command == kCommandOptions.end()) return {};
    return command->option;
}

}  // namespace kavro
