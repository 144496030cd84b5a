#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/x11/x11_own_connection.h"
#include "platform/x11/xcb_owned.h"
#include "support/xvfb_test_main.h"

// Atoms looked up together, against a private Xvfb.

namespace kavro {
namespace {

// Stands for "not written yet", so that a NONE is seen to be written.
constexpr xcb_atom_t kUnset = 0xFFFFFFFF;

std::string nameOf(xcb_connection_t* connection, xcb_atom_t atom) {
    const XcbOwned<xcb_get_atom_name_reply_t> reply(
        xcb_get_atom_name_reply(connection, xcb_get_atom_name(connection, atom), nullptr));
    if (!reply) return "(no name)";
    return {xcb_get_atom_name_name(reply.get()),
            static_cast<std::size_t>(xcb_get_atom_name_name_length(reply.get()))};
}

TEST(InternAtoms, EachNameGetsItsOwnAtom) {
    const XcbConnection connection(xcb_connect(nullptr, nullptr));
    ASSERT_EQ(xcb_connection_has_error(connection.get()), 0);
    // Atoms the protocol fixes, out of their order, among names that are new
    // to the server, one of them twice.
    xcb_atom_t string = kUnset, fresh = kUnset, primary = kUnset, other = kUnset,
               freshAgain = kUnset, wmName = kUnset;
    internAtoms(connection.get(), {{&string, "STRING"},
                                   {&fresh, "_KAVRO_TEST_FRESH"},
                                   {&primary, "PRIMARY"},
                                   {&other, "_KAVRO_TEST_OTHER"},
                                   {&freshAgain, "_KAVRO_TEST_FRESH"},
                                   {&wmName, "WM_NAME"}});
    EXPECT_EQ(string, XCB_ATOM_STRING);
    EXPECT_EQ(primary, XCB_ATOM_PRIMARY);
    EXPECT_EQ(wmName, XCB_ATOM_WM_NAME);
    EXPECT_EQ(nameOf(connection.get(), fresh), "_KAVRO_TEST_FRESH");
    EXPECT_EQ(nameOf(connection.get(), other), "_KAVRO_TEST_OTHER");
    EXPECT_EQ(freshAgain, fresh);
    // One name alone gives the same.
    EXPECT_EQ(internAtom(connection.get(), "_KAVRO_TEST_OTHER"), other);
}

// A connection that never opened answers nothing.
TEST(InternAtoms, WithoutAnAnswerEveryAtomIsNone) {
    const XcbConnection broken(xcb_connect("no-such-display", nullptr));
    ASSERT_NE(xcb_connection_has_error(broken.get()), 0);
    xcb_atom_t first = kUnset, second = kUnset;
    internAtoms(broken.get(), {{&first, "STRING"}, {&second, "_KAVRO_TEST_FRESH"}});
    EXPECT_EQ(first, XCB_ATOM_NONE);
    EXPECT_EQ(second, XCB_ATOM_NONE);

    try {
        requireAtoms(broken.get(), "tester", {{&first, "STRING"}, {&second, "WM_NAME"}});
        FAIL() << "atoms without a server";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "tester: cannot intern STRING");
    }
}

}  // namespace
}  // namespace kavro

int main(int argc, char* argv[]) { return kavro::runTestsOnXvfb(argc, argv, {}); }
