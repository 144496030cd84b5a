// Another X client for the registrar's tests: grabs one key on the root
// window, prints whether it got it ("held", "taken" or "error"), and holds
// the grab until its standard input closes.
//
//     grab_helper KEYCODE MODIFIER_MASK

#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s KEYCODE MODIFIER_MASK\n", argv[0]);
        return 2;
    }
    const auto keycode = static_cast<xcb_keycode_t>(std::strtoul(argv[1], nullptr, 0));
    const auto modifiers = static_cast<std::uint16_t>(std::strtoul(argv[2], nullptr, 0));

    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "grab_helper: no X display\n");
        return 2;
    }
    xcb_screen_iterator_t roots = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (; screenNumber > 0 && roots.rem > 1; --screenNumber) xcb_screen_next(&roots);

    xcb_generic_error_t* error = xcb_request_check(
        connection, xcb_grab_key_checked(connection, 1, roots.data->root, modifiers, keycode,
                                         XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    std::puts(error == nullptr ? "held" : error->error_code == XCB_ACCESS ? "taken" : "error");
    std::fflush(stdout);
    std::free(error);

    char buffer[64];
    while (read(STDIN_FILENO, buffer, sizeof buffer) > 0) {
    }
    xcb_disconnect(connection);
    return 0;
}
