#include "platform/x11/x11_window_images.h"

#include <xcb/xcb.h>

#include <QSysInfo>
#include <QWidget>
#include <cstring>
#include <vector>

#include "platform/x11/x11_toolkit.h"
#include "platform/x11/xcb_owned.h"

namespace kavro {

namespace {

// Whether the window's pixels are 32-bit words of 8-bit red, green and blue
// in the order of 0xffRRGGBB, as kept pictures are given.
bool takesRgbWords(xcb_connection_t* connection, xcb_window_t window, std::uint8_t depth) {
    const XcbOwned<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, window), nullptr));
    if (!attributes) return false;
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const bool hostOrder = (setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST) ==
                           (QSysInfo::ByteOrder == QSysInfo::LittleEndian);
    bool wordPixels = false;
    for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem;
         xcb_format_next(&formats)) {
        if (formats.data->depth == depth) wordPixels = formats.data->bits_per_pixel == 32;
    }
    if (!hostOrder || !wordPixels) return false;
    for (auto screens = xcb_setup_roots_iterator(setup); screens.rem; xcb_screen_next(&screens)) {
        for (auto depths = xcb_screen_allowed_depths_iterator(screens.data); depths.rem;
             xcb_depth_next(&depths)) {
            for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem;
                 xcb_visualtype_next(&visuals)) {
                const xcb_visualtype_t& visual = *visuals.data;
                if (visual.visual_id != attributes->visual) continue;
                return visual._class == XCB_VISUAL_CLASS_TRUE_COLOR &&
                       visual.red_mask == 0xff0000 && visual.green_mask == 0xff00 &&
                       visual.blue_mask == 0xff;
            }
        }
    }
    return false;
}

class X11WindowImages final : public WindowImages {
  public:
    X11WindowImages(QWidget& widget, xcb_connection_t* connection)
        : m_widget(widget), m_connection(connection) {}

    ~X11WindowImages() override {
        // The toolkit's connection goes with the application object; a
        // widget that outlives it has nothing left to free.
        if (toolkitX11() == nullptr) return;
        clear();
        if (m_gc != 0) xcb_free_gc(m_connection, m_gc);
    }

    std::optional<int> keep(const std::uint32_t* pixels, int width, int height,
                            int stride) override {
        if (width <= 0 || height <= 0 || !findWindow()) return {};
        const auto pixmap = static_cast<xcb_pixmap_t>(xcb_generate_id(m_connection));
        xcb_create_pixmap(m_connection, m_depth, pixmap, m_window,
                          static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height));
        if (m_gc == 0) {
            m_gc = xcb_generate_id(m_connection);
            const std::uint32_t noExposures = 0;
            xcb_create_gc(m_connection, m_gc, pixmap, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
        }
        m_rows.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        for (int row = 0; row < height; ++row) {
            std::memcpy(m_rows.data() + static_cast<std::size_t>(row) * width,
                        pixels + static_cast<std::size_t>(row) * stride,
                        static_cast<std::size_t>(width) * sizeof(std::uint32_t));
        }
        xcb_put_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, m_gc,
                      static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height), 0, 0,
                      0, m_depth, static_cast<std::uint32_t>(m_rows.size() * sizeof(std::uint32_t)),
                      reinterpret_cast<const std::uint8_t*>(m_rows.data()));
        m_images.push_back({pixmap, width, height});
        return m_firstNumber + static_cast<int>(m_images.size() - 1);
    }

    bool show(int image, int x, int y) override {
        // First the window, whose change lets every picture go.
        if (!findWindow()) return false;
        const int index = image - m_firstNumber;
        if (index < 0 || static_cast<std::size_t>(index) >= m_images.size()) return false;
        const Image& kept = m_images[static_cast<std::size_t>(index)];
        xcb_copy_area(m_connection, kept.pixmap, m_window, m_gc, 0, 0,
                      static_cast<std::int16_t>(x + m_offset.x()),
                      static_cast<std::int16_t>(y + m_offset.y()),
                      static_cast<std::uint16_t>(kept.width),
                      static_cast<std::uint16_t>(kept.height));
        return true;
    }

    void clear() override {
        for (const Image& image : m_images) xcb_free_pixmap(m_connection, image.pixmap);
        // The numbers of the pictures let go are never given again.
        m_firstNumber += static_cast<int>(m_images.size());
        m_images.clear();
    }

  private:
    struct Image {
        xcb_pixmap_t pixmap;
        int width;
        int height;
    };

    // The X window that holds the widget, itself or the nearest ancestor with
    // one, and the widget's place in it; learnt anew when that window
    // changes. False where there is none, or none that takes the pictures.
    bool findWindow() {
        QPoint offset;
        const QWidget* native = &m_widget;
        while (native->internalWinId() == 0) {
            if (native->isWindow()) return false;
            offset += native->pos();
            native = native->parentWidget();
        }
        m_offset = offset;
        const auto window = static_cast<xcb_window_t>(native->internalWinId());
        if (window == m_window) return m_usable;
        // Pixmaps and the graphics context are made for one depth.
        clear();
        if (m_gc != 0) xcb_free_gc(m_connection, std::exchange(m_gc, 0));
        m_window = window;
        const XcbOwned<xcb_get_geometry_reply_t> geometry(
            xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr));
        m_usable = geometry && takesRgbWords(m_connection, window, geometry->depth);
        if (m_usable) m_depth = geometry->depth;
        return m_usable;
    }

    QWidget& m_widget;
    xcb_connection_t* const m_connection;
    xcb_window_t m_window{XCB_WINDOW_NONE};
    bool m_usable{false};
    std::uint8_t m_depth{0};
    QPoint m_offset;
    xcb_gcontext_t m_gc{0};
    // The pictures kept, numbered from m_firstNumber up.
    std::vector<Image> m_images;
    int m_firstNumber{0};
    // A picture's rows without the gaps between them, as the server takes it.
    std::vector<std::uint32_t> m_rows;
};

}  // namespace

std::unique_ptr<WindowImages> createX11WindowImages(QWidget& widget) {
    const auto* x11 = toolkitX11();
    if (x11 == nullptr) return nullptr;
    return std::make_unique<X11WindowImages>(widget, x11->connection());
}

}  // namespace kavro
