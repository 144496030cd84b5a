#include "platform/x11/x11_keyboard_map_reader.h"

#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdlib>
#include <memory>

#include "platform/x11/xcb_owned.h"

namespace kavro {

namespace {

struct UnrefContext {
    void operator()(xkb_context* context) const { xkb_context_unref(context); }
};
struct UnrefKeymap {
    void operator()(xkb_keymap* keymap) const { xkb_keymap_unref(keymap); }
};
struct UnrefState {
    void operator()(xkb_state* state) const { xkb_state_unref(state); }
};

// Unshifted and shifted: the two levels whose letters name a key.
constexpr xkb_level_index_t kLevelsRead = 2;

}  // namespace

X11KeyboardMapReader::X11KeyboardMapReader(xcb_connection_t* connection)
    : m_connection(connection) {
    // The toolkit has set XKB up on this connection already; doing it again
    // only asks the server for the version once more, and gives the event
    // code.
    std::uint8_t firstEvent = 0;
    if (xkb_x11_setup_xkb_extension(
            connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
            XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, &firstEvent, nullptr) != 1) {
        return;
    }
    m_keyboard = xkb_x11_get_core_keyboard_device_id(connection);
    if (m_keyboard >= 0) m_xkbFirstEvent = firstEvent;
}

x11::KeyboardMap X11KeyboardMapReader::read() const {
    const xcb_setup_t* setup = xcb_get_setup(m_connection);
    x11::KeyboardMap map;
    map.firstKeycode = setup->min_keycode;
    const auto keyCount = static_cast<std::uint8_t>(setup->max_keycode - setup->min_keycode + 1);
    const xcb_get_keyboard_mapping_cookie_t keyboardCookie =
        xcb_get_keyboard_mapping(m_connection, setup->min_keycode, keyCount);
    const xcb_get_modifier_mapping_cookie_t modifierCookie = xcb_get_modifier_mapping(m_connection);

    xcb_generic_error_t* error = nullptr;
    const XcbOwned<xcb_get_keyboard_mapping_reply_t> keyboard(
        xcb_get_keyboard_mapping_reply(m_connection, keyboardCookie, &error));
    std::free(error);
    if (keyboard) {
        map.keysymsPerKeycode = keyboard->keysyms_per_keycode;
        const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(keyboard.get());
        map.keysyms.assign(keysyms,
                           keysyms + xcb_get_keyboard_mapping_keysyms_length(keyboard.get()));
    }
    error = nullptr;
    const XcbOwned<xcb_get_modifier_mapping_reply_t> modifiers(
        xcb_get_modifier_mapping_reply(m_connection, modifierCookie, &error));
    std::free(error);
    if (modifiers) {
        map.keycodesPerModifier = modifiers->keycodes_per_modifier;
        const xcb_keycode_t* keycodes = xcb_get_modifier_mapping_keycodes(modifiers.get());
        map.modifierKeycodes.assign(
            keycodes, keycodes + xcb_get_modifier_mapping_keycodes_length(modifiers.get()));
    }
    readLayouts(map);
    return map;
}

void X11KeyboardMapReader::readLayouts(x11::KeyboardMap& map) const {
    if (m_xkbFirstEvent == 0) return;
    // A context of its own for each reading, gone with the keymap: the toolkit
    // keeps its own keymap for typing, and this one is needed only until the
    // layouts are copied out, which happens again only when the keyboard
    // changes. Keymaps read from the server need no files, nor the
    // environment's defaults.
    const std::unique_ptr<xkb_context, UnrefContext> context(
        xkb_context_new(static_cast<xkb_context_flags>(XKB_CONTEXT_NO_DEFAULT_INCLUDES |
                                                       XKB_CONTEXT_NO_ENVIRONMENT_NAMES)));
    if (!context) return;
    const std::unique_ptr<xkb_keymap, UnrefKeymap> keymap(xkb_x11_keymap_new_from_device(
        context.get(), m_connection, m_keyboard, XKB_KEYMAP_COMPILE_NO_FLAGS));
    if (!keymap) return;
    const std::unique_ptr<xkb_state, UnrefState> state(
        xkb_x11_state_new_from_device(keymap.get(), m_connection, m_keyboard));
    if (!state) return;

    const xcb_setup_t* setup = xcb_get_setup(m_connection);
    const std::size_t keyCount = setup->max_keycode - setup->min_keycode + 1u;
    const xkb_layout_index_t layoutCount = xkb_keymap_num_layouts(keymap.get());
    map.layouts.assign(layoutCount, x11::KeyboardLayout{});
    for (xkb_layout_index_t layout = 0; layout < layoutCount; ++layout) {
        std::vector<std::uint32_t>& keysyms = map.layouts[layout].keysyms;
        keysyms.assign(kLevelsRead * keyCount, 0);
        for (std::size_t at = 0; at < keyCount; ++at) {
            const auto key = static_cast<xkb_keycode_t>(setup->min_keycode + at);
            // A key with fewer layouts than the keyboard, such as a function
            // key with one, wraps round to them, as the server's default says.
            const xkb_layout_index_t ownLayouts = xkb_keymap_num_layouts_for_key(keymap.get(), key);
            if (ownLayouts == 0) continue;
            for (xkb_level_index_t level = 0; level < kLevelsRead; ++level) {
                const xkb_keysym_t* syms = nullptr;
                if (xkb_keymap_key_get_syms_by_level(keymap.get(), key, layout % ownLayouts, level,
                                                     &syms) > 0) {
                    keysyms[kLevelsRead * at + level] = syms[0];
                }
            }
        }
    }
    map.activeLayout = xkb_state_serialize_layout(state.get(), XKB_STATE_LAYOUT_EFFECTIVE);
}

}  // namespace kavro
