// A minimal X session manager (XSMP, on libSM and libICE) for the end-to-end
// tests: a real desktop session cannot run inside a test, but what a program
// sees of one is this protocol. It listens on a local ICE socket, prints
//
//   listening ADDRESS
//
// (the value for SESSION_MANAGER) and accepts one client. It then reads
// commands, one a line, from the file named on its command line (a FIFO the
// test writes to):
//
//   save TYPE SHUTDOWN INTERACT   SaveYourself; TYPE global, local or both,
//                                 SHUTDOWN yes or no, INTERACT none, errors
//                                 or any. A checkpoint is "save both no any",
//                                 the question at a logout "save global yes any".
//   cancel                        ShutdownCancelled: another program called the
//                                 logout off.
//   die                           Die: the session ends.
//
// and prints, one a line, what the client does:
//
//   registered ID
//   interact-request normal|errors   (granted at once)
//   interact-done cancel=yes|no
//   save-yourself-done success=yes|no
//   closed                           the client closed its connection
//   lost                             the connection broke without a close
//   refused another client           a second program asked to join
//
// A save without shutdown is a checkpoint, which the manager completes with
// SaveComplete once the client is done, as the protocol asks. A command it
// cannot read gets "error ..." and changes nothing.

#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

int g_stopPipe[2] = {-1, -1};

void onStop(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(g_stopPipe[1], &byte, 1);
}

void say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// The one client and what is left to do for it.
struct Session {
    IceConn ice{nullptr};  // set once the client has set up the session protocol
    SmsConn sms{nullptr};
    bool checkpointPending{false};  // a save without shutdown awaits its SaveComplete
    bool ended{false};              // the client is gone; nothing more is sent
};

Session g_session;
// Every ICE connection accepted and still open: the client's, and any other
// program's until it has been refused and has gone.
std::vector<IceConn> g_connections;

const char* yesNo(Bool value) { return value ? "yes" : "no"; }

void closeIce(IceConn ice) {
    IceSetShutdownNegotiation(ice, False);
    IceCloseConnection(ice);
}

void endSession(const char* report) {
    if (g_session.ended) return;
    g_session.ended = true;
    say(report);
    SmsCleanUp(g_session.sms);
    g_session.sms = nullptr;
}

Status registerClient(SmsConn sms, SmPointer, char* previousId) {
    char* id = SmsGenerateClientID(sms);
    if (id == nullptr) return 0;
    SmsRegisterClientReply(sms, id);
    say(std::string("registered ") + id + (previousId != nullptr ? " (again)" : ""));
    std::free(id);
    std::free(previousId);
    return 1;
}

void interactRequest(SmsConn sms, SmPointer, int dialogType) {
    say(std::string("interact-request ") + (dialogType == SmDialogError ? "errors" : "normal"));
    SmsInteract(sms);
}

void interactDone(SmsConn, SmPointer, Bool cancelShutdown) {
    say(std::string("interact-done cancel=") + yesNo(cancelShutdown));
}

void saveYourselfRequest(SmsConn, SmPointer, int, Bool, int, Bool, Bool) {
    say("save-yourself-request");
}

void phase2Request(SmsConn sms, SmPointer) {
    say("phase2-request");
    SmsSaveYourselfPhase2(sms);
}

void saveYourselfDone(SmsConn sms, SmPointer, Bool success) {
    say(std::string("save-yourself-done success=") + yesNo(success));
    if (g_session.checkpointPending) {
        g_session.checkpointPending = false;
        SmsSaveComplete(sms);
    }
}

void closeConnection(SmsConn, SmPointer, int count, char** reasons) {
    SmFreeReasons(count, reasons);
    endSession("closed");
    // Called while its messages are read: libICE frees it once they are done.
    closeIce(g_session.ice);
}

void setProperties(SmsConn, SmPointer, int count, SmProp** properties) {
    for (int i = 0; i < count; ++i) SmFreeProperty(properties[i]);
    std::free(properties);
}

void deleteProperties(SmsConn, SmPointer, int count, char** names) {
    for (int i = 0; i < count; ++i) std::free(names[i]);
    std::free(names);
}

void getProperties(SmsConn sms, SmPointer) { SmsReturnProperties(sms, 0, nullptr); }

Status newClient(SmsConn sms, SmPointer, unsigned long* mask, SmsCallbacks* callbacks,
                 char** failureReason) {
    if (g_session.sms != nullptr || g_session.ended) {
        say("refused another client");
        *failureReason = strdup("this session manager takes one client");
        return 0;
    }
    g_session.sms = sms;
    g_session.ice = SmsGetIceConnection(sms);
    *callbacks = {};
    callbacks->register_client.callback = registerClient;
    callbacks->interact_request.callback = interactRequest;
    callbacks->interact_done.callback = interactDone;
    callbacks->save_yourself_request.callback = saveYourselfRequest;
    callbacks->save_yourself_phase2_request.callback = phase2Request;
    callbacks->save_yourself_done.callback = saveYourselfDone;
    callbacks->close_connection.callback = closeConnection;
    callbacks->set_properties.callback = setProperties;
    callbacks->delete_properties.callback = deleteProperties;
    callbacks->get_properties.callback = getProperties;
    *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask |
            SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask |
            SmsSaveYourselfDoneProcMask | SmsCloseConnectionProcMask | SmsSetPropertiesProcMask |
            SmsDeletePropertiesProcMask | SmsGetPropertiesProcMask;
    return 1;
}

// Only programs of this machine's user reach the socket, and the test wants
// no ICEauthority file: any host the socket admits is accepted.
Bool acceptAnyHost(char*) { return True; }

// libICE's default exits the whole process on an I/O error; here it only
// marks the connection, which the loop then ends.
void onIoError(IceConn) {}

void runCommand(const std::string& line) {
    std::istringstream words(line);
    std::string command;
    words >> command;
    if (command.empty()) return;
    if (g_session.sms == nullptr || g_session.ended) {
        say("error no client for: " + line);
        return;
    }
    if (command == "save") {
        static const std::map<std::string, int> kTypes = {
            {"global", SmSaveGlobal}, {"local", SmSaveLocal}, {"both", SmSaveBoth}};
        static const std::map<std::string, Bool> kShutdown = {{"yes", True}, {"no", False}};
        static const std::map<std::string, int> kStyles = {{"none", SmInteractStyleNone},
                                                           {"errors", SmInteractStyleErrors},
                                                           {"any", SmInteractStyleAny}};
        std::string type, shutdown, style;
        words >> type >> shutdown >> style;
        if (!kTypes.count(type) || !kShutdown.count(shutdown) || !kStyles.count(style)) {
            say("error usage: save global|local|both yes|no none|errors|any");
            return;
        }
        g_session.checkpointPending = !kShutdown.at(shutdown);
        SmsSaveYourself(g_session.sms, kTypes.at(type), kShutdown.at(shutdown), kStyles.at(style),
                        False);
    } else if (command == "cancel") {
        SmsShutdownCancelled(g_session.sms);
    } else if (command == "die") {
        SmsDie(g_session.sms);
    } else {
        say("error unknown command: " + line);
        return;
    }
    IceFlush(g_session.ice);
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s COMMAND_FIFO\n", argv[0]);
        return 2;
    }
    // Read and write, so that the FIFO never reads as ended between writers.
    const int commands = open(argv[1], O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (commands < 0) {
        std::fprintf(stderr, "session manager: %s: %s\n", argv[1], std::strerror(errno));
        return 1;
    }
    if (pipe(g_stopPipe) != 0) return 1;
    signal(SIGTERM, onStop);
    signal(SIGINT, onStop);
    signal(SIGPIPE, SIG_IGN);

    char error[256] = "";
    if (!SmsInitialize("kavro-tests", "1", newClient, nullptr, acceptAnyHost, sizeof error,
                       error)) {
        std::fprintf(stderr, "session manager: %s\n", error);
        return 1;
    }
    IceSetIOErrorHandler(onIoError);
    int listenCount = 0;
    IceListenObj* listeners = nullptr;
    if (!IceListenForConnections(&listenCount, &listeners, sizeof error, error)) {
        std::fprintf(stderr, "session manager: %s\n", error);
        return 1;
    }
    // Only the local socket is offered, so the test reaches nothing outside
    // this machine.
    IceListenObj local = nullptr;
    std::string address;
    for (int i = 0; i < listenCount; ++i) {
        IceSetHostBasedAuthProc(listeners[i], acceptAnyHost);
        char* id = IceGetListenConnectionString(listeners[i]);
        if (local == nullptr && std::strncmp(id, "local/", 6) == 0) {
            local = listeners[i];
            address = id;
        }
        std::free(id);
    }
    if (local == nullptr) {
        std::fprintf(stderr, "session manager: no local ICE socket\n");
        IceFreeListenObjs(listenCount, listeners);
        return 1;
    }
    say("listening " + address);

    std::string pending;
    for (;;) {
        std::vector<pollfd> fds = {{g_stopPipe[0], POLLIN, 0},
                                   {commands, POLLIN, 0},
                                   {IceGetListenConnectionNumber(local), POLLIN, 0}};
        for (IceConn ice : g_connections) fds.push_back({IceConnectionNumber(ice), POLLIN, 0});
        if (poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (fds[0].revents != 0) break;
        if (fds[1].revents & POLLIN) {
            char bytes[256];
            ssize_t count;
            while ((count = read(commands, bytes, sizeof bytes)) > 0)
                pending.append(bytes, static_cast<std::size_t>(count));
            std::size_t end;
            while ((end = pending.find('\n')) != std::string::npos) {
                runCommand(pending.substr(0, end));
                pending.erase(0, end + 1);
            }
        }
        // Connections that became readable, read in the order they were accepted.
        std::vector<IceConn> readable;
        for (std::size_t i = 3; i < fds.size(); ++i)
            if (fds[i].revents != 0) readable.push_back(g_connections[i - 3]);
        for (IceConn ice : readable) {
            const IceProcessMessagesStatus status = IceProcessMessages(ice, nullptr, nullptr);
            if (status == IceProcessMessagesSuccess) continue;
            if (ice == g_session.ice) endSession("lost");  // no report if it closed in order
            if (status == IceProcessMessagesIOError) closeIce(ice);  // else libICE freed it
            if (ice == g_session.ice) g_session.ice = nullptr;
            g_connections.erase(std::find(g_connections.begin(), g_connections.end(), ice));
        }
        if (fds[2].revents & POLLIN) {
            IceAcceptStatus status;
            IceConn ice = IceAcceptConnection(local, &status);
            if (ice != nullptr && status == IceAcceptSuccess)
                g_connections.push_back(ice);
            else
                say("error a connection was not accepted");
        }
    }
    if (g_session.sms != nullptr) SmsCleanUp(g_session.sms);
    for (IceConn ice : g_connections) closeIce(ice);
    IceFreeListenObjs(listenCount, listeners);
    return 0;
}
