#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/x11/x11_toolkit.h"

class QWidget;

namespace kavro {

// Writes a window's text straight to its X11 properties, on the toolkit's own
// connection, without the toolkit's per-call conversions, events and copies.
class X11TextProperties {
  public:
    X11TextProperties(QWidget& window, const QNativeInterface::QX11Application& x11);
    X11TextProperties(const X11TextProperties&) = delete;
    X11TextProperties& operator=(const X11TextProperties&) = delete;
    virtual ~X11TextProperties() = default;

    // Whether the server has names for every property and type written.
    virtual bool isUsable() const = 0;

    // Writes the text. Checked, each request waits for the server's answer,
    // and the result says whether the server took them all; otherwise the
    // requests are sent at once and the result is true.
    bool write(std::string_view text, bool checked);

  protected:
    xcb_connection_t* connection() const { return m_connection; }
    // The toolkit's Xlib display, or null where it has none.
    Display* display() const { return m_display; }
    // One property of the window; false when a checked request was refused.
    bool change(xcb_window_t window, xcb_atom_t property, xcb_atom_t type, std::uint8_t format,
                std::uint32_t length, const void* data, bool checked);
    // One of the older text properties of the window (WM_NAME, WM_ICON_NAME),
    // which older taskbars, pagers and window managers read, written as the
    // toolkit writes WM_NAME: Latin-1 as STRING where the text allows it, the
    // compound text of the X11 standard otherwise, empty where neither can be
    // had.
    bool changeLegacyText(xcb_window_t window, xcb_atom_t property, std::string_view text,
                          bool checked);

  private:
    virtual bool put(xcb_window_t window, std::string_view text, bool checked) = 0;

    // Text beyond Latin-1 (a clock or weekday in another script) as compound
    // text, through the locale, into m_legacy.
    bool toCompoundText(std::string_view text, xcb_atom_t& type, std::uint8_t& format);

    QWidget& m_window;
    xcb_connection_t* const m_connection;
    Display* const m_display;
    // The texts are written up to a hundred times a second; the buffer keeps
    // its room, so that no write allocates.
    std::string m_legacy;
};

// The caption and the taskbar text on X11 follow one rule: the text goes
// straight to the window's properties, and through the toolkit's own text
// object where that cannot be done: off X11, without the names the properties
// need, or when the server refuses the first write. Only that write is
// checked: later writes are the same requests on the same window, and a
// check of each would cost a round trip a hundred times a second.
template <typename Text>
class X11WindowText final : public Text {
  public:
    X11WindowText(std::unique_ptr<X11TextProperties> properties, std::unique_ptr<Text> toolkit)
        : m_properties(std::move(properties)), m_toolkit(std::move(toolkit)) {}

    void set(std::string_view text) override {
        if (m_state == State::Direct) {
            m_properties->write(text, false);
            return;
        }
        if (m_state == State::Unchecked) {
            m_state = m_properties->write(text, true) ? State::Direct : State::Toolkit;
            if (m_state == State::Direct) return;
        }
        m_toolkit->set(text);
    }

  private:
    enum class State { Unchecked, Direct, Toolkit };

    // Kept when the server refuses the writes: what they set up beside them
    // (the caption's relay) still serves the toolkit's writes.
    const std::unique_ptr<X11TextProperties> m_properties;
    const std::unique_ptr<Text> m_toolkit;
    State m_state{State::Unchecked};
};

// The window's text by the rule above; Properties is made from the window
// and the toolkit's X11 connection.
template <typename Text, typename Toolkit, typename Properties>
std::unique_ptr<Text> createX11WindowText(QWidget& window) {
    auto toolkit = std::make_unique<Toolkit>(window);
    const auto* x11 = toolkitX11();
    if (x11 == nullptr) return toolkit;
    auto properties = std::make_unique<Properties>(window, *x11);
    if (!properties->isUsable()) return toolkit;
    return std::make_unique<X11WindowText<Text>>(std::move(properties), std::move(toolkit));
}

}  // namespace kavro
