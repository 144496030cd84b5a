#pragma once

#include <string>
#include <vector>

namespace kavro {

// What the command line asks of the program. It has no options that change
// what it does; the toolkit's own -session ID, which a session manager adds
// when it restarts the program, is let through for the toolkit.
struct CommandLine {
    enum class Action { Run, PrintHelp, PrintVersion, Refuse };

    Action action{Action::Run};
    // With Refuse: the argument that is no option of the program's.
    std::string refused;
};

// The arguments after the program's name.
CommandLine parseCommandLine(const std::vector<std::string>& arguments);

}  // namespace kavro
