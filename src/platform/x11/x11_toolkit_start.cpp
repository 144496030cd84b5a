/*
 * Overrides environment variables from construction until restoreEnvironment, called directly or
 * by the destructor, puts the saved values back.
 */
#include "platform/x11/x11_toolkit_start.h"

#include <QtGlobal>
#include <utility>

namespace kavro {

namespace {

constexpr std::pair<const char*, const char*> kToolkitVariables[] = {
    {"QT_QPA_PLATFORM", "xcb"},
    {"QT_XCB_NO_MITSHM", "1"},
};

}  // namespace

X11ToolkitStart::X11ToolkitStart() {
    for (const auto& [name, value] : kToolkitVariables) {
        // qgetenv returns an empty value for unset and empty variables alike; wasSet tells them
        // apart.
        m_saved.push_back({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
        qputenv(name, value);
    }
}

void X11ToolkitStart::restoreEnvironment() {
    for (const SavedVariable& saved : m_saved) {
        if (saved.wasSet) {
            qputenv(saved.name, saved.value);
        } else {
            qunsetenv(saved.name);
        }
    }
    // A second call, such as the destructor's, then changes nothing.
    m_saved.clear();
}

}  // namespace kavro
