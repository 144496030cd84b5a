#include "platform/x11/x11_window_text.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QString>
#include <QWidget>
#include <clocale>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/compound_text.h"
#include "platform/qt/qt_taskbar_text.h"
#include "platform/qt/qt_window_caption.h"
#include "platform/x11/x11_taskbar_text.h"
#include "platform/x11/x11_toolkit.h"
#include "platform/x11/x11_window_caption.h"
#include "platform/x11/xcb_owned.h"

// The rule by which the caption and the taskbar text go through the toolkit
// instead of straight to the window's properties, with properties that take or
// refuse what is written, and the properties they write. Runs in the program
// of property_relay_test.cpp, on its private Xvfb.

namespace kavro {
namespace {

struct Write {
    std::string text;
    bool checked{};
    // Lets whole vectors of writes be compared, which checks their number, order, text and flag at
    // once.
    bool operator==(const Write&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Write& write) {
    return out << '"' << write.text << (write.checked ? "\" checked" : "\"");
}

// Properties whose writes the server takes, or refuses, and that say what
// they were asked to write.
class ScriptedProperties final : public X11TextProperties {
  public:
    ScriptedProperties(QWidget& window, bool taken, std::vector<Write>& writes)
        : X11TextProperties(window, *toolkitX11()), m_taken(taken), m_writes(writes) {}

    bool isUsable() const override { return true; }

  private:
    bool put(xcb_window_t, std::string_view text, bool checked) override {
        m_writes.push_back({std::string(text), checked});
        return m_taken;
    }

    const bool m_taken;
    // A reference to the fixture's vector, because the text under test takes ownership of this
    // object and the test can then no longer ask it.
    std::vector<Write>& m_writes;
};

// Properties whose names the server does not have.
class NamelessProperties final : public X11TextProperties {
  public:
    NamelessProperties(QWidget& window, const QNativeInterface::QX11Application& x11)
        : X11TextProperties(window, x11) {}

    bool isUsable() const override { return false; }

  private:
    bool put(xcb_window_t, std::string_view, bool) override {
        ADD_FAILURE() << "written without names";
        return true;
    }
};

// Each text goes to two properties: the older one, which older taskbars,
// pagers and window managers read, and the newer one in UTF-8.
struct Caption {
    using Text = WindowCaption;
    using Toolkit = QtWindowCaption;
    static QString shown(const QWidget& window) { return window.windowTitle(); }
    static std::unique_ptr<Text> create(QWidget& window) { return createX11WindowCaption(window); }
    static constexpr std::string_view kLegacyProperty = "WM_NAME";
    static constexpr std::string_view kProperty = "_NET_WM_NAME";
};

struct Taskbar {
    using Text = TaskbarText;
    using Toolkit = QtTaskbarText;
    static QString shown(const QWidget& window) { return window.windowIconText(); }
    static std::unique_ptr<Text> create(QWidget& window) { return createX11TaskbarText(window); }
    static constexpr std::string_view kLegacyProperty = "WM_ICON_NAME";
    static constexpr std::string_view kProperty = "_NET_WM_ICON_NAME";
};

// A property of a window as the server holds it.
struct Property {
    xcb_atom_t type{};
    std::string bytes;
};

Property readProperty(xcb_window_t window, std::string_view name) {
    xcb_connection_t* connection = toolkitX11()->connection();
    const xcb_atom_t atom = internAtom(connection, name);
    const XcbOwned<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, window, atom, XCB_GET_PROPERTY_TYPE_ANY, 0, 256), nullptr));
    if (!reply || reply->format != 8) return {};
    return {reply->type,
            std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                        static_cast<std::size_t>(xcb_get_property_value_length(reply.get())))};
}

// The base class of each typed test depends on Kind, so the test bodies must reach these members
// through this->.
template <typename Kind>
class X11WindowTextTest : public testing::Test {
  protected:
    using Text = X11WindowText<typename Kind::Text>;

    std::unique_ptr<Text> textWithProperties(bool taken) {
        return std::make_unique<Text>(std::make_unique<ScriptedProperties>(window, taken, writes),
                                      std::make_unique<typename Kind::Toolkit>(window));
    }

    QWidget window;
    std::vector<Write> writes;
};

using Kinds = testing::Types<Caption, Taskbar>;
TYPED_TEST_SUITE(X11WindowTextTest, Kinds);

TYPED_TEST(X11WindowTextTest, TakenFirstWriteLeavesTheToolkitOutAndLaterWritesUnchecked) {
    const auto text = this->textWithProperties(true);
    text->set("00:00:01:000");
    text->set("00:00:02:000");
    // Only the first write is checked: once the server has taken it, later ones go out without
    // waiting for an answer.
    EXPECT_EQ(this->writes, (std::vector<Write>{{"00:00:01:000", true}, {"00:00:02:000", false}}));
    EXPECT_EQ(TypeParam::shown(this->window), QString());
}

TYPED_TEST(X11WindowTextTest, RefusedFirstWriteLeavesThatTextAndEveryLaterOneToTheToolkit) {
    const auto text = this->textWithProperties(false);
    text->set("00:00:01:000");
    EXPECT_EQ(TypeParam::shown(this->window), "00:00:01:000");
    text->set("00:00:02:000");
    EXPECT_EQ(TypeParam::shown(this->window), "00:00:02:000");
    // A single entry shows that the second text went to the toolkit without the server being tried
    // again.
    EXPECT_EQ(this->writes, (std::vector<Write>{{"00:00:01:000", true}}));
}

TYPED_TEST(X11WindowTextTest, PropertiesWithoutNamesLeaveTheTextToTheToolkit) {
    // Goes through the factory rather than textWithProperties(), since the factory is handed only
    // the type of the properties and has to deal with an unusable one itself.
    const auto text = createX11WindowText<typename TypeParam::Text, typename TypeParam::Toolkit,
                                          NamelessProperties>(this->window);
    text->set("00:00:01:000");
    EXPECT_EQ(TypeParam::shown(this->window), "00:00:01:000");
}

// A clock in another script makes the older property compound text, which
// Xlib writes by the locale's character set, as in the program's own UTF-8
// locales.
class LocaleOfUtf8 {
  public:
    LocaleOfUtf8() : m_before(std::setlocale(LC_CTYPE, nullptr)) {
        m_set = std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr;
    }
    ~LocaleOfUtf8() { std::setlocale(LC_CTYPE, m_before.c_str()); }
    bool isSet() const { return m_set; }

  private:
    const std::string m_before;
    bool m_set{false};
};

TYPED_TEST(X11WindowTextTest, TheTextGoesToTheOlderPropertyAndTheNewerOne) {
    const LocaleOfUtf8 locale;
    ASSERT_TRUE(locale.isSet());
    const auto text = TypeParam::create(this->window);
    const auto windowId = static_cast<xcb_window_t>(this->window.winId());
    const xcb_atom_t compoundText = internAtom(toolkitX11()->connection(), "COMPOUND_TEXT");
    const xcb_atom_t utf8String = internAtom(toolkitX11()->connection(), "UTF8_STRING");
    struct Case {
        const char* name;
        std::string text;
        // The older property's bytes in Latin-1, where the text has that form.
        std::optional<std::string> latin1;
    };
    const Case cases[] = {
        {"ASCII", "00:00:01:000 :: 12:00:00", "00:00:01:000 :: 12:00:00"},
        {"Latin-1", "00:00:01 :: 12:00:00 mi\xC3\xA9.", "00:00:01 :: 12:00:00 mi\xE9."},
        {"beyond Latin-1", "00:00:01 :: 12:00:00 \xD0\x9F\xD0\xBD", std::nullopt},
    };
    for (const Case& c : cases) {
        text->set(c.text);
        const Property legacy = readProperty(windowId, TypeParam::kLegacyProperty);
        if (c.latin1) {
            EXPECT_EQ(legacy.type, XCB_ATOM_STRING) << c.name;
            EXPECT_EQ(legacy.bytes, *c.latin1) << c.name;
        } else {
            EXPECT_EQ(legacy.type, compoundText) << c.name;
            EXPECT_EQ(compoundTextToUtf8Prefix(legacy.bytes, 256, true), c.text) << c.name;
        }
        const Property utf8 = readProperty(windowId, TypeParam::kProperty);
        EXPECT_EQ(utf8.type, utf8String) << c.name;
        EXPECT_EQ(utf8.bytes, c.text) << c.name;
    }
}

}  // namespace
}  // namespace kavro
