/*
 * Checks how X11WindowText divides its work between a property object that writes to the X server
 * and a fallback that sets the text on a QWidget. The property objects here are scripted: they
 * record each write and answer it as told, or report that they are not usable. What the fallback
 * did is read back from the widget itself. The same tests run for the caption and for the taskbar
 * text, with a small trait type naming the classes and the getter of each.
 */
#include "platform/x11/x11_window_text.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QString>
#include <QWidget>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/qt/qt_taskbar_text.h"
#include "platform/qt/qt_window_caption.h"
#include "platform/x11/x11_toolkit.h"

// The rule by which the caption and the taskbar text go through the toolkit
// instead of straight to the window's properties, with properties that take or
// refuse what is written. Runs in the program of property_relay_test.cpp, on
// its private Xvfb.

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
        : X11TextProperties(window, toolkitX11()->connection()), m_taken(taken), m_writes(writes) {}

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
        : X11TextProperties(window, x11.connection()) {}

    bool isUsable() const override { return false; }

  private:
    bool put(xcb_window_t, std::string_view, bool) override {
        ADD_FAILURE() << "written without names";
        return true;
    }
};

// Text is the parameter of X11WindowText, Toolkit the fallback, and shown() reads the widget
// property in which that fallback leaves its text.
struct Caption {
    using Text = WindowCaption;
    using Toolkit = QtWindowCaption;
    static QString shown(const QWidget& window) { return window.windowTitle(); }
};

struct Taskbar {
    using Text = TaskbarText;
    using Toolkit = QtTaskbarText;
    static QString shown(const QWidget& window) { return window.windowIconText(); }
};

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

}  // namespace
}  // namespace kavro
