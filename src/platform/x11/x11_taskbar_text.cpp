#include "platform/x11/x11_taskbar_text.h"

#include <xcb/xcb.h>

#include "platform/qt/qt_taskbar_text.h"
#include "platform/x11/x11_window_text.h"
#include "platform/x11/xcb_owned.h"

namespace kavro {

namespace {

// WM_ICON_NAME and _NET_WM_ICON_NAME, as the caption writes WM_NAME and
// _NET_WM_NAME: taskbars and pagers that go by the older standard read the
// first. The toolkit's own copy of the icon text is left alone: the caption
// no longer goes through the toolkit, so nothing makes it write that copy
// again.
class IconNameProperties final : public X11TextProperties {
  public:
    IconNameProperties(QWidget& window, const QNativeInterface::QX11Application& x11)
        : X11TextProperties(window, x11) {
        internAtoms(x11.connection(),
                    {{&m_iconName, "_NET_WM_ICON_NAME"}, {&m_utf8String, "UTF8_STRING"}});
    }

    bool isUsable() const override {
        return m_iconName != XCB_ATOM_NONE && m_utf8String != XCB_ATOM_NONE;
    }

  private:
    bool put(xcb_window_t window, std::string_view text, bool checked) override {
        // Both go out in the same batch, with one flush after them.
        const bool legacyTaken = changeLegacyText(window, XCB_ATOM_WM_ICON_NAME, text, checked);
        const bool taken = change(window, m_iconName, m_utf8String, 8,
                                  static_cast<std::uint32_t>(text.size()), text.data(), checked);
        return legacyTaken && taken;
    }

    xcb_atom_t m_iconName{};
    xcb_atom_t m_utf8String{};
};

}  // namespace

std::unique_ptr<TaskbarText> createX11TaskbarText(QWidget& window) {
    return createX11WindowText<TaskbarText, QtTaskbarText, IconNameProperties>(window);
}

}  // namespace kavro
