/*
 * Tries a connection of its own to the display and turns the way it fails, or a missing screen,
 * into a sentence with the display's name filled in.
 */
#include "platform/x11/x11_display.h"

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>

#include "platform/platform_texts.h"
#include "platform/x11/xcb_owned.h"

namespace kavro {

namespace {

std::string withName(const char* format, const char* name) {
    const int length = std::snprintf(nullptr, 0, format, name);
    std::string text(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
    // The size counts the terminating zero, which lands on the string's own; without the + 1 the
    // last character would be cut off.
    std::snprintf(text.data(), text.size() + 1, format, name);
    return text;
}

}  // namespace

std::string x11DisplayProblem() {
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) return kNoDisplaySetText;
    int screen = 0;
    const XcbConnection connection(xcb_connect(nullptr, &screen));
    // xcb_connect hands back an object even when it fails, so only this call tells. With ":0.1" as
    // the name, screen is now 1.
    int error = xcb_connection_has_error(connection.get());
    // The connection opens whatever screen the name asks for.
    if (!error && screenOfNumber(connection.get(), screen) == nullptr)
        error = XCB_CONN_CLOSED_INVALID_SCREEN;
    switch (error) {
        case 0:
            return {};
        case XCB_CONN_CLOSED_PARSE_ERR:
            return withName(kUnreadableDisplayNameFormat, name);
        case XCB_CONN_CLOSED_INVALID_SCREEN:
            return withName(kNoSuchScreenFormat, name);
        case XCB_CONN_ERROR:
            return withName(kNoServerAnswersFormat, name);
        default:
            return withName(kConnectionBrokeFormat, name);
    }
}

}  // namespace kavro
