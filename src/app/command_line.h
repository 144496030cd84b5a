#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kavro {

// What the command line asks of the program: to run, to answer with its
// help or version, to send one command to the copy that runs already, or to
// hand its hotkeys to GNOME as GNOME's own custom shortcuts or take them
// back. The toolkit's own -session ID, which a session manager adds when it
// restarts the program, and -display NAME are let through for the toolkit;
// -v is --version.
struct CommandLine {
    enum class Action {
        Run,
        PrintHelp,
        PrintVersion,
        Refuse,
        SendCommand,
        AddGnomeShortcuts,
        RemoveGnomeShortcuts
    };

    Action action{Action::Run};
    // With Refuse: the argument refused, and whether it is a command that
    // came after another (each call sends one) rather than no option at all.
    std::string refused;
    // With SendCommand: the method of the program's bus interface.
    std::string command;
    bool secondCommand{false};
    // The toolkit's -display NAME: the X display in place of $DISPLAY.
    std::string display;
};

// The bus method that starts the watch: sent where no copy runs, it starts
// one with its watch running instead.
inline constexpr char kStartCommand[] = "Start";

// The arguments after the program's name.
CommandLine parseCommandLine(const std::vector<std::string>& arguments);

// The option that sends the command of the main window's hotkey `index`, 1
// to 8, such as "--start" for 5; empty for other indexes.
std::string_view commandOptionOfHotKey(int index);

}  // namespace kavro
