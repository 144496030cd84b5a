// Another copy of the program, as far as its hotkeys go, for the registrar's
// tests: a registrar of its own on a connection of its own. It says "ready"
// once it is up, waits for the line "go" on standard input, then registers
// Ctrl plus each virtual key it is given (in hexadecimal) under the indices
// 1, 2, ... and says "registered COUNT". From then on it says "pressed INDEX"
// for every hotkey pressed, until its standard input closes. To the line
// "sync" it answers "synced" once it has handled every event the X server
// sent it until then, so after the presses of every key pressed before. Lines
// of the registrar itself go to standard error.
//
//     hotkey_copy VIRTUAL_KEY...

#include <unistd.h>

#include <QApplication>
#include <QSocketNotifier>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/x11/x11_hotkey_registrar.h"
#include "support/x11_event_sentinel.h"

namespace {

void say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char* argv[]) {
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    QApplication application(argc, argv);
    QWidget owner;
    const std::unique_ptr<kavro::HotKeyRegistrar> registrar =
        kavro::createX11HotKeyRegistrar(owner);
    if (!registrar) {
        std::fprintf(stderr, "hotkey_copy: no X11 registrar\n");
        return 2;
    }
    registrar->setOnHotKey([](int index) { say("pressed " + std::to_string(index)); });
    kavro::X11EventSentinel sentinel(
        application.nativeInterface<QNativeInterface::QX11Application>()->connection());
    sentinel.setOnCaughtUp([] { say("synced"); });

    bool registered = false;
    const auto command = [&](const std::string& line) {
        if (line == "sync") {
            sentinel.send();
        } else if (line == "go" && !registered) {
            registered = true;
            int count = 0;
            for (int index = 1; index < argc; ++index) {
                const auto key = static_cast<unsigned>(std::strtoul(argv[index], nullptr, 16));
                if (registrar->registerHotKey(index, kavro::HotKeyControl, key)) ++count;
            }
            say("registered " + std::to_string(count));
        }
    };
    std::string input;
    QSocketNotifier inputNotifier(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&inputNotifier, &QSocketNotifier::activated, [&] {
        char buffer[64];
        const ssize_t count = read(STDIN_FILENO, buffer, sizeof buffer);
        if (count <= 0) {
            inputNotifier.setEnabled(false);
            QCoreApplication::quit();
            return;
        }
        input.append(buffer, static_cast<std::size_t>(count));
        for (std::size_t end = input.find('\n'); end != std::string::npos; end = input.find('\n')) {
            command(input.substr(0, end));
            input.erase(0, end + 1);
        }
    });
    say("ready");
    return QApplication::exec();
}
