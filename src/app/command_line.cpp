#include "app/command_line.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace kavro {

namespace {

struct CommandOption {
    std::string_view option;
    const char* method;
};

// The options that send a command, and the bus methods they call.
constexpr std::array kCommandOptions{
    CommandOption{"--start", kStartCommand},
    CommandOption{"--stop", "Stop"},
    CommandOption{"--restart", "Restart"},
    CommandOption{"--clear", "Clear"},
    CommandOption{"--sec-mode", "ToggleSecMode"},
    CommandOption{"--key-mode", "ToggleKeyMode"},
    CommandOption{"--subword-mode", "ToggleSubwordMode"},
    CommandOption{"--show-help", "ShowHelp"},
    CommandOption{"--quit", "Quit"},
};

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    CommandLine line;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "-h" || argument == "--help")
            return {CommandLine::Action::PrintHelp, {}, {}};
        if (argument == "--version") return {CommandLine::Action::PrintVersion, {}, {}};
        if (argument == "-session" && i + 1 < arguments.size()) {
            ++i;
            continue;
        }
        const auto command =
            std::find_if(kCommandOptions.begin(), kCommandOptions.end(),
                         [&](const CommandOption& c) { return c.option == argument; });
        // One command per call: a second would make its order matter.
        if (command == kCommandOptions.end() || line.action == CommandLine::Action::SendCommand) {
            return {CommandLine::Action::Refuse, argument, {}};
        }
        line.action = CommandLine::Action::SendCommand;
        line.command = command->method;
    }
    return line;
}

}  // namespace kavro
