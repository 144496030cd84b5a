#include "ui/keys_dialog.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QPointer>
#include <QTest>
#include <string>
#include <vector>

#include "ui/accessible_widgets.h"
#include "ui/flat_button.h"
#include "ui/hot_key_field.h"
#include "ui/strip_label.h"

namespace kavro {
namespace {

// The main window's nine hotkey holders, and what Set gave them.
class FakeHost final : public KeysDialogHost {
  public:
    ShortCut hotKeyOf(int index) const override {
        return holders.at(static_cast<std::size_t>(index - 1));
    }
    void setHotKeys(const KeysDialogHotKeys& words) override {
        holders = words;
        ++sets;
    }
    void runHandler(const std::function<void()>& handler) override { handler(); }

    KeysDialogHotKeys holders{0x404B, 0x4048, 0x4042, 0x4041, 0x4074,
                              0x4075, 0x4076, 0x4077, 0x0000};
    int sets{0};
};

class KeysDialogTest : public testing::Test {
  protected:
    void SetUp() override {
        dialog->show();
        QApplication::setActiveWindow(dialog);
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    }
    void TearDown() override { delete dialog; }

    std::vector<QString> shown() {
        std::vector<QString> texts;
        for (const KeysDialogRow& row : dialog->controls().rows)
            texts.push_back(row.field->hotKeyText());
        return texts;
    }
    static void click(FlatButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    // Before any control is made: the toolkit keeps the first interface it
    // makes for one.
    const bool interfacesInstalled{(installAccessibleInterfaces(), true)};
    FakeHost host;
    QPointer<KeysDialog> dialog{new KeysDialog(host)};
};

TEST_F(KeysDialogTest, ListsTheNineHotKeysAsTheMainWindowHoldsThem) {
    std::vector<QString> labels;
    for (const KeysDialogRow& row : dialog->controls().rows) labels.push_back(row.label->text());
    EXPECT_EQ(labels, (std::vector<QString>{"Key mode", "help", "Subword mode", "sec mode", "start",
                                            "stop", "restart", "clear", "lap"}));
    EXPECT_EQ(shown(), (std::vector<QString>{"Ctrl+K", "Ctrl+H", "Ctrl+B", "Ctrl+A", "Ctrl+F5",
                                             "Ctrl+F6", "Ctrl+F7", "Ctrl+F8", "None"}));
    EXPECT_EQ(dialog->windowTitle(), "Keys");
    EXPECT_EQ(dialog->parentWidget(), nullptr);
}

// A screen reader finds a dialog and hears which hotkey each field and Off
// button is of, and the field's key.
TEST_F(KeysDialogTest, ScreenReadersHearEachRowsHotKey) {
    EXPECT_EQ(QAccessible::queryAccessibleInterface(dialog)->role(), QAccessible::Dialog);
    const KeysDialogRow& start = dialog->controls().rows[4];
    QAccessibleInterface* field = QAccessible::queryAccessibleInterface(start.field);
    EXPECT_EQ(field->text(QAccessible::Name), "start hotkey");
    EXPECT_EQ(field->textInterface()->text(0, -1), "Ctrl+F5");
    const auto labelledBy = field->relations(QAccessible::Label);
    ASSERT_EQ(labelledBy.size(), 1);
    EXPECT_EQ(labelledBy.front().first->object(), start.label);
    QAccessibleInterface* off = QAccessible::queryAccessibleInterface(start.offButton);
    EXPECT_EQ(off->role(), QAccessible::Button);
    EXPECT_EQ(off->text(QAccessible::Name), "Off, start");
}

// Keys typed are recorded with Ctrl, Off empties a field, and only Set hands
// them to the main window, all nine at once; Cancel shows its own again.
TEST_F(KeysDialogTest, SetGivesTheMainWindowWhatTheFieldsShowAndCancelTakesItBack) {
    QTest::keyClick(dialog->controls().rows[0].field, Qt::Key_J, Qt::AltModifier);
    QTest::keyClick(dialog->controls().rows[8].field, Qt::Key_L);
    click(dialog->controls().rows[3].offButton);
    EXPECT_EQ(host.sets, 0);
    click(dialog->controls().applyButton);
    EXPECT_EQ(host.sets, 1);
    EXPECT_EQ(host.holders, (KeysDialogHotKeys{0x404A, 0x4048, 0x4042, 0x0000, 0x4074, 0x4075,
                                               0x4076, 0x4077, 0x404C}));
    EXPECT_EQ(shown()[3], "None");

    click(dialog->controls().rows[4].offButton);
    QTest::keyClick(dialog->controls().rows[5].field, Qt::Key_F9);
    click(dialog->controls().cancelButton);
    EXPECT_EQ(host.sets, 1);
    EXPECT_EQ(shown()[4], "Ctrl+F5");
    EXPECT_EQ(shown()[5], "Ctrl+F6");
}

// Escape in a field closes the dialog rather than being recorded.
TEST_F(KeysDialogTest, EscapeClosesTheDialogWithoutSetting) {
    QTest::keyClick(dialog->controls().rows[0].field, Qt::Key_J);
    QTest::keyClick(dialog->controls().rows[0].field, Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(host.sets, 0);
}

}  // namespace
}  // namespace kavro
