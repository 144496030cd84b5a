#pragma once

#include <QString>
#include <string>

namespace kavro {

// What became of a command sent to the running copy over the session bus.
struct RemoteCommandAnswer {
    enum class Outcome {
        // The running copy took the command.
        Taken,
        // No copy answers on this desktop's bus, or there is no bus.
        NoCopy,
        // A copy is there but the call failed; `problem` says why.
        Failed,
    };
    Outcome outcome;
    std::string problem;
};

// Calls the method of the program's bus interface in the copy that holds
// the program's name on the session bus, never starting one. Needs the
// application object.
RemoteCommandAnswer sendRemoteCommand(const QString& method);

}  // namespace kavro
