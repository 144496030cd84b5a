// The floor of bench/run: the least an X client can do to show a running
// millisecond stopwatch the way Kavro shows it. Raw xcb, no toolkit: a black
// 282 x 26 window, the elapsed time drawn with a server font, and every 10 ms
// the caption (WM_NAME and _NET_WM_NAME, "elapsed/clock") written, every
// 150 ms the taskbar text (_NET_WM_ICON_NAME, "elapsed :: clock"). It selects
// no events but Expose, so the window manager's answers never wake it.
#include <poll.h>
#include <time.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr std::uint16_t kWidth = 282;
constexpr std::uint16_t kHeight = 26;
constexpr long kTickNs = 10'000'000;
// Every 15th tick, 150 ms.
constexpr int kTaskbarTicks = 15;

xcb_atom_t internAtom(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr);
    if (reply == nullptr) {
        std::fprintf(stderr, "floor: cannot intern %s\n", name);
        std::exit(1);
    }
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    return atom;
}

std::int64_t nowNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

int formatElapsed(char* text, std::size_t size, std::int64_t elapsedMs) {
    const std::int64_t seconds = elapsedMs / 1000;
    return std::snprintf(
        text, size, "%02lld:%02lld:%02lld:%03lld", static_cast<long long>(seconds / 3600),
        static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60),
        static_cast<long long>(elapsedMs % 1000));
}

int clockText(char* text, std::size_t size) {
    const time_t now = time(nullptr);
    tm local{};
    localtime_r(&now, &local);
    return static_cast<int>(strftime(text, size, "%X", &local));
}

}  // namespace

int main() {
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "floor: cannot open the display\n");
        return 1;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber; ++i) xcb_screen_next(&screens);
    const xcb_screen_t* screen = screens.data;

    const xcb_window_t window = xcb_generate_id(connection);
    const std::uint32_t windowValues[] = {screen->black_pixel, XCB_EVENT_MASK_EXPOSURE};
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, kWidth, kHeight,
                      0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, windowValues);

    const xcb_font_t font = xcb_generate_id(connection);
    constexpr char kFontName[] = "fixed";
    xcb_void_cookie_t opened =
        xcb_open_font_checked(connection, font, sizeof kFontName - 1, kFontName);
    if (xcb_generic_error_t* error = xcb_request_check(connection, opened)) {
        std::fprintf(stderr, "floor: the server has no font \"fixed\" (error %d)\n",
                     error->error_code);
        std::free(error);
        return 1;
    }
    const xcb_gcontext_t gc = xcb_generate_id(connection);
    // Kavro's digit colour, #EAF9EF, on black.
    const std::uint32_t gcValues[] = {0xEAF9EF, screen->black_pixel, font};
    xcb_create_gc(connection, gc, window, XCB_GC_FOREGROUND | XCB_GC_BACKGROUND | XCB_GC_FONT,
                  gcValues);

    const xcb_atom_t netWmName = internAtom(connection, "_NET_WM_NAME");
    const xcb_atom_t netWmIconName = internAtom(connection, "_NET_WM_ICON_NAME");
    const xcb_atom_t utf8String = internAtom(connection, "UTF8_STRING");
    // Found by its process, as the benchmark finds every program's window.
    const std::uint32_t pid = static_cast<std::uint32_t>(getpid());
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window,
                        internAtom(connection, "_NET_WM_PID"), XCB_ATOM_CARDINAL, 32, 1, &pid);
    xcb_map_window(connection, window);
    xcb_flush(connection);

    char elapsed[32];
    char text[96];
    char clock[32];
    const std::int64_t start = nowNs();
    std::int64_t due = start;
    for (long tick = 0;; ++tick) {
        due += kTickNs;
        // Events until the tick is due; only Expose is selected.
        for (;;) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
                std::free(event);  // the next tick draws the whole text again
            }
            if (xcb_connection_has_error(connection)) return 0;
            const std::int64_t left = due - nowNs();
            if (left <= 0) break;
            pollfd socket{xcb_get_file_descriptor(connection), POLLIN, 0};
            const timespec wait{0, static_cast<long>(left)};
            ppoll(&socket, 1, &wait, nullptr);
        }
        const int elapsedLength =
            formatElapsed(elapsed, sizeof elapsed, (nowNs() - start) / 1'000'000);
        const int clockLength = clockText(clock, sizeof clock);
        xcb_image_text_8(connection, static_cast<std::uint8_t>(elapsedLength), window, gc, 88, 19,
                         elapsed);
        int length = std::snprintf(text, sizeof text, "%s/%.*s", elapsed, clockLength, clock);
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME,
                            XCB_ATOM_STRING, 8, static_cast<std::uint32_t>(length), text);
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, netWmName, utf8String, 8,
                            static_cast<std::uint32_t>(length), text);
        if (tick % kTaskbarTicks == 0) {
            length = std::snprintf(text, sizeof text, "%s :: %.*s", elapsed, clockLength, clock);
            xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, netWmIconName,
                                utf8String, 8, static_cast<std::uint32_t>(length), text);
        }
        xcb_flush(connection);
    }
}
