// Another copy of the program, as far as its hotkeys go, for the registrar's
// tests: a registrar of its own on a connection of its own. It says "ready"
// once it is up, waits for a line on standard input, then registers
// Ctrl plus each virtual key it is given (in hexadecimal) under the indices
// 1, 2, ... and says "registered COUNT". From then on it says "pressed INDEX"
// for every hotkey pressed, until its standard input closes. Lines of the
// registrar itself go to standard error.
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

    bool registered = false;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[64];
        if (read(STDIN_FILENO, buffer, sizeof buffer) <= 0) {
            input.setEnabled(false);
            QCoreApplication::quit();
            return;
        }
        if (registered) return;
        registered = true;
        int count = 0;
        for (int index = 1; index < argc; ++index) {
            const auto key = static_cast<unsigned>(std::strtoul(argv[index], nullptr, 16));
            if (registrar->registerHotKey(index, kavro::HotKeyControl, key)) ++count;
        }
        say("registered " + std::to_string(count));
    });
    say("ready");
    return QApplication::exec();
}
