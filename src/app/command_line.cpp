/*
 * Reads the arguments from left to right; the first help, version or unknown one decides the
 * result, and the rest go unread.
 */
#include "app/command_line.h"

namespace kavro {

CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "-h" || argument == "--help") return {CommandLine::Action::PrintHelp, {}};
        if (argument == "--version") return {CommandLine::Action::PrintVersion, {}};
        // A trailing -session without an ID is refused.
        if (argument == "-session" && i + 1 < arguments.size()) {
            ++i;
            continue;
        }
        return {CommandLine::Action::Refuse, argument};
    }
    return {};
}

}  // namespace kavro
