#include "ui/option_dialog.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "clipboard/word_modes.h"
#include "platform/clipboard.h"
#include "platform/virtual_keys.h"
#include "support/fake_word_mode_parts.h"
#include "ui/accessible_widgets.h"
#include "ui/balloon_hints.h"
#include "ui/bgr_color.h"
#include "ui/flat_button.h"
#include "ui/hot_key_field.h"
#include "ui/strip_label.h"

namespace kavro {
namespace {

// A hotkey word is a virtual key in the low bits plus modifier bits: 0x4074 is 0x4000 for Ctrl and
// 0x74 for F5.
constexpr ShortCut kCtrlF5 = 0x4074;
constexpr ShortCut kCtrlQ = 0x4051;
constexpr QColor kBackground = bgrColor(0xE4EDEF);

std::string hex(ShortCut hotKey) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(hotKey.word()));
    return text;
}

// --- Keys and their names ------------------------------------------------

TEST(ShortCutTextTest, NamesTheKeysAndModifiersOfAWord) {
    // The modifier bits are 0x2000 for Shift, 0x4000 for Ctrl and 0x8000 for Alt, and the text
    // names them in that order whatever the word: 0xE05A is the three together, 0xE000, plus 0x5A
    // for Z. The last row shows that the key part is wider than a byte: 0x4174 must show 0x174,
    // not be cut to 0x74 and pass for Ctrl+F5.
    const struct {
        ShortCut word;
        const char* text;
    } cases[] = {
        {0x4074, "Ctrl+F5"},
        {0x6041, "Shift+Ctrl+A"},
        {0x8074, "Alt+F5"},
        {0xE05A, "Shift+Ctrl+Alt+Z"},
        {0x2030, "Shift+0"},
        {0x0039, "9"},
        {0x4070, "Ctrl+F1"},
        {0x4087, "Ctrl+F24"},
        {0x4025, "Ctrl+Left"},
        {0x4026, "Ctrl+Up"},
        {0x4027, "Ctrl+Right"},
        {0x4028, "Ctrl+Down"},
        {0x4024, "Ctrl+Home"},
        {0x4023, "Ctrl+End"},
        {0x4021, "Ctrl+PgUp"},
        {0x4022, "Ctrl+PgDn"},
        {0x402D, "Ctrl+Ins"},
        {0x402E, "Ctrl+Del"},
        {0x4060, "Ctrl+Num 0"},
        {0x4069, "Ctrl+Num 9"},
        {0x406A, "Ctrl+Num *"},
        {0x406B, "Ctrl+Num +"},
        {0x406C, "Ctrl+Num Separator"},
        {0x406D, "Ctrl+Num -"},
        {0x406E, "Ctrl+Num ."},
        {0x406F, "Ctrl+Num /"},
        {0x4020, "Ctrl+Space"},
        {0x400D, "Ctrl+Enter"},
        {0x401B, "Ctrl+Esc"},
        {0x4009, "Ctrl+Tab"},
        {0x4008, "Ctrl+Backspace"},
        {0x40BA, "Ctrl+;"},
        {0x40BB, "Ctrl+="},
        {0x40BC, "Ctrl+,"},
        {0x40BD, "Ctrl+-"},
        {0x40BE, "Ctrl+."},
        {0x40BF, "Ctrl+/"},
        {0x40C0, "Ctrl+`"},
        {0x40DB, "Ctrl+["},
        {0x40DC, "Ctrl+\\"},
        {0x40DD, "Ctrl+]"},
        {0x40DE, "Ctrl+'"},
        {0x4013, "Ctrl+Pause"},
        {0x402C, "Ctrl+Print"},
        {0x4091, "Ctrl+Scroll Lock"},
        {0x405D, "Ctrl+Menu"},
        // Words the program is given rather than makes are shown as they are.
        {0x0000, "None"},
        {0x4000, "Ctrl+"},
        {0x405B, "Ctrl+0x5B"},
        {0x4174, "Ctrl+0x174"},
    };
    // The word is printed in hex on failure, since several rows differ in one digit and the text
    // alone would not tell which row failed.
    for (const auto& c : cases) EXPECT_EQ(shortCutText(c.word), c.text) << hex(c.word);
}

// The function takes the toolkit's key together with a flag for the keypad, and gives nothing for
// a key that cannot stand in a hotkey word, such as a modifier by itself.
TEST(VirtualKeyOfKeyTest, NamesTheKeyNotTheCharacterItGives) {
    using Code = std::optional<std::uint16_t>;
    // A shifted character leads back to the key that types it on a US keyboard, so Minus and
    // Underscore both give 0xBD. The keypad flag separates keys that share a toolkit name:
    // Asterisk is 0x38, the 8 key, without it and 0x6A with it.
    const struct {
        int key;
        bool keypad;
        Code code;
    } cases[] = {
        {Qt::Key_Q, false, 0x51},
        {Qt::Key_5, false, 0x35},
        {Qt::Key_5, true, 0x65},  // the keypad's digits are keys of their own
        {Qt::Key_F12, false, 0x7B},
        {Qt::Key_Exclam, false, 0x31},  // Shift+1 on a US keyboard
        {Qt::Key_ParenRight, false, 0x30},
        {Qt::Key_Asterisk, false, 0x38},
        {Qt::Key_Asterisk, true, 0x6A},
        {Qt::Key_Plus, false, 0xBB},
        {Qt::Key_Plus, true, 0x6B},
        {Qt::Key_Minus, false, 0xBD},
        {Qt::Key_Minus, true, 0x6D},
        {Qt::Key_Underscore, false, 0xBD},
        {Qt::Key_QuoteDbl, false, 0xDE},
        {Qt::Key_Bar, false, 0xDC},
        {Qt::Key_AsciiTilde, false, 0xC0},
        {Qt::Key_Home, true, 0x24},  // keypad 7 with Num Lock off
        {Qt::Key_Enter, true, 0x0D},
        {Qt::Key_Backtab, false, 0x09},
        {Qt::Key_SysReq, false, 0x2C},  // Print with Alt
        {Qt::Key_Shift, false, std::nullopt},
        {Qt::Key_Control, false, std::nullopt},
        {Qt::Key_Alt, false, std::nullopt},
        {Qt::Key_Meta, false, std::nullopt},
        {Qt::Key_Eacute, false, std::nullopt},
        {Qt::Key_unknown, false, std::nullopt},
    };
    for (const auto& c : cases) {
        // The braces build the TypedKey argument in place. The message adds the keypad flag
        // because two rows may share one key value.
        EXPECT_EQ(virtualKeyOfKey({c.key, c.keypad}), c.code)
            << std::hex << c.key << (c.keypad ? " on the keypad" : "");
    }
}

// The toolkit's column stands beside the key table, keyed by virtual key: a
// key the table names and no row of the column types could never be typed
// into a field, and a row for a key the table lacks would record a word that
// shows as a bare number.
TEST(HotKeyFieldTest, TheToolkitColumnTypesEveryKeyOfTheKeyTable) {
    for (unsigned code = 0; code <= ShortCut::kMaxKey; ++code) {
        const auto virtualKey = static_cast<std::uint16_t>(code);
        EXPECT_EQ(keyOfVirtualKey(virtualKey).has_value(), keyName(virtualKey).has_value())
            << hex(virtualKey);
    }
}

// Every code that has a name is one a user can type, and typing it into a
// field records that very code; every other code shows as a number.
TEST(HotKeyFieldTest, EveryNamedKeyTypedIsRecordedWithCtrl) {
    QWidget window;
    HotKeyField field(window);
    field.resize(160, 21);
    int named = 0;
    for (unsigned code = 1; code <= 0xFF; ++code) {
        const auto virtualKey = static_cast<std::uint16_t>(code);
        const QString name = shortCutText(virtualKey);
        const std::optional<TypedKey> typed = keyOfVirtualKey(virtualKey);
        if (!typed) {
            EXPECT_TRUE(name.startsWith("0x")) << hex(virtualKey) << " " << name.toStdString();
            continue;
        }
        ++named;
        EXPECT_EQ(virtualKeyOfKey(*typed), virtualKey) << name.toStdString();
        field.setHotKey(0);
        // With Ctrl held, as users type them; Tab alone would move the focus.
        QTest::keyClick(
            &field, static_cast<Qt::Key>(typed->key),
            typed->keypad ? Qt::ControlModifier | Qt::KeypadModifier : Qt::ControlModifier);
        EXPECT_EQ(field.hotKey(), ShortCut::of(HotKeyControl, virtualKey)) << name.toStdString();
        EXPECT_EQ(field.hotKeyText(), "Ctrl+" + name);
    }
    // Letters, digits, F1-F24, the keypad, the cursor block, Space, Enter,
    // Esc, Tab, Backspace, the eleven punctuation keys, and Print, Pause,
    // Scroll Lock and Menu.
    EXPECT_EQ(named, 26 + 10 + 24 + 16 + 10 + 5 + 11 + 4);
}

// The modifiers held while typing do not reach the word: the field stores the key with the Ctrl
// bit and nothing else.
TEST(HotKeyFieldTest, AnyModifiersTypedBecomeCtrl) {
    QWidget window;
    HotKeyField field(window);
    // Rows with Shift also check that the key is recorded, not the character: Shift with Exclam
    // gives 0x4031, the 1 key, and Backtab gives the same 0x4009 as Tab. Plain Escape and Return
    // are recorded too, because the field stands on a bare window here; in the dialog a plain
    // Escape closes the dialog instead.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        ShortCut recorded;
    } cases[] = {
        {Qt::Key_Q, Qt::NoModifier, kCtrlQ},
        {Qt::Key_Q, Qt::AltModifier, kCtrlQ},
        {Qt::Key_Q, Qt::ShiftModifier, kCtrlQ},
        {Qt::Key_Q, Qt::ControlModifier, kCtrlQ},
        {Qt::Key_Q, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier, kCtrlQ},
        {Qt::Key_F5, Qt::AltModifier | Qt::ShiftModifier, kCtrlF5},
        {Qt::Key_Exclam, Qt::ShiftModifier, 0x4031},
        {Qt::Key_7, Qt::KeypadModifier, 0x4067},
        {Qt::Key_Tab, Qt::ControlModifier, 0x4009},
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 0x4009},
        {Qt::Key_Escape, Qt::NoModifier, 0x401B},
        {Qt::Key_Return, Qt::NoModifier, 0x400D},
    };
    for (const auto& c : cases) {
        // Ctrl+A is a word no row expects, so a key press that is ignored cannot pass by leaving
        // the right value behind.
        field.setHotKey(0x4041);
        QTest::keyClick(&field, c.key, c.modifiers);
        EXPECT_EQ(field.hotKey(), c.recorded) << std::hex << c.key << " " << c.modifiers;
    }
    // A modifier pressed alone, or a key no word names, changes nothing.
    for (const Qt::Key key : {Qt::Key_Shift, Qt::Key_Control, Qt::Key_Alt, Qt::Key_Eacute}) {
        // Alt+F5 is a word the field could not record from typing, as it has no Ctrl bit. Even a
        // rewrite that kept F5 would turn it into 0x4074 and be noticed.
        field.setHotKey(0x8074);
        QTest::keyClick(&field, key);
        EXPECT_EQ(field.hotKey(), 0x8074) << std::hex << key;
        EXPECT_EQ(field.hotKeyText(), "Alt+F5");
    }
}

// A key press as the toolkit reports it on X11, with the keycode of the
// physical key as its scan code.
void pressPhysicalKey(QWidget& widget, int key, Qt::KeyboardModifiers modifiers,
                      std::uint32_t scanCode, const QString& text = {}) {
    // QTest::keyClick cannot set a scan code, so the event is built by hand. The two zeros are the
    // native virtual key and native modifiers. The event may live on the stack because sendEvent
    // delivers it before returning. No release follows: the field must act on the press.
    QKeyEvent press(QEvent::KeyPress, key, modifiers, scanCode, 0, 0, text);
    QApplication::sendEvent(&widget, &press);
}

// The toolkit reports a letter outside Latin-1 by the code point of its capital, which matches no
// virtual key; the scan code is then the remaining clue to which key was pressed.
constexpr int kCyrillicEf = 0x424;    // what the key at A's place types under ru
constexpr int kCyrillicYeru = 0x42B;  // at S's place

// The field first tries the toolkit's key. When that names no virtual key it asks the lookup with
// the scan code, and when the lookup gives nothing too it keeps the word it had.
TEST(HotKeyFieldTest, AKeyTheToolkitNamesByNoVirtualKeyIsRecordedByItsPhysicalKey) {
    QWidget window;
    HotKeyField field(window);
    // The platform under a Russian layout: two letter keys and Pause.
    std::vector<std::uint32_t> asked;
    // Keeps a list of the scan codes asked for, so that the end of the test can prove that no
    // question was put at all.
    field.setPhysicalKeyLookup([&](std::uint32_t scanCode) -> std::optional<std::uint16_t> {
        asked.push_back(scanCode);
        if (scanCode == 38) return 0x41;
        if (scanCode == 39) return 0x53;
        if (scanCode == 127) return 0x13;
        return std::nullopt;
    });
    // Traced for the first row: 0x424 names no virtual key, the lookup turns 38 into 0x41, and the
    // Ctrl bit makes it 0x4041. Shift in the second row is dropped as for other keys. Rows
    // expecting 0x8074 are those where the word must stay as set before the press.
    const struct {
        const char* what;
        int key;
        Qt::KeyboardModifiers modifiers;
        std::uint32_t scanCode;
        ShortCut recorded;
    } cases[] = {
        {"Cyrillic ef at A's place", kCyrillicEf, Qt::NoModifier, 38, 0x4041},
        {"with Shift", kCyrillicYeru, Qt::ShiftModifier, 39, 0x4053},
        // Ctrl with Pause types Break, a keysym the toolkit has no key for.
        {"Ctrl+Break", 0, Qt::ControlModifier, 127, 0x4013},
        // A key the platform knows no virtual key for, such as Cyrillic ha at
        // '[', and a key event that comes from no physical key.
        {"a key of no virtual key", 0x425, Qt::NoModifier, 34, 0x8074},
        {"no scan code", kCyrillicEf, Qt::NoModifier, 0, 0x8074},
    };
    for (const auto& c : cases) {
        // Set anew for each row, so that a row expecting no change does not inherit the word
        // recorded by the row before it.
        field.setHotKey(0x8074);
        pressPhysicalKey(field, c.key, c.modifiers, c.scanCode);
        EXPECT_EQ(field.hotKey(), c.recorded) << c.what;
    }
    // A key the toolkit names is recorded as named, whatever its place: F is
    // typed at Q's place in Turkish F. The platform is not asked then.
    asked.clear();
    // The lookup has no answer for 24, so the result 0x4046 can come from the toolkit's key alone:
    // 0x46 for F with the Ctrl bit.
    pressPhysicalKey(field, Qt::Key_F, Qt::NoModifier, 24);
    EXPECT_EQ(field.hotKey(), 0x4046);
    EXPECT_EQ(field.hotKeyText(), "Ctrl+F");
    EXPECT_TRUE(asked.empty());
}

// No lookup is set here, so the field must cope with having none. The key and scan code are those
// that gave Ctrl+A in the test above; now the earlier word and its text have to survive.
TEST(HotKeyFieldTest, WithoutAPlatformToAskAKeyOfNoVirtualKeyChangesNothing) {
    QWidget window;
    HotKeyField field(window);
    field.setHotKey(0x4074);
    pressPhysicalKey(field, kCyrillicEf, Qt::NoModifier, 38);
    EXPECT_EQ(field.hotKeyText(), "Ctrl+F5");
}

// --- The dialog -------------------------------------------------------

struct FakeClipboard final : Clipboard {
    // Throws before anything is recorded, so a failed write leaves no entry behind.
    void setText(const std::string& text) override {
        if (broken) throw std::runtime_error("Cannot open clipboard");
        writes.push_back(text);
    }
    std::optional<std::string> text() const override { return std::nullopt; }
    // The texts in the order they were written, repeats included, which lets tests tell one write
    // from two.
    std::vector<std::string> writes;
    bool broken{false};
};

// The main window in miniature: its words, its hotkey holders 5 to 8, the
// word modes on their check marks and indicators, and a log of the hotkey
// calls the dialog makes.
class FakeHost final : public OptionDialogHost {
  public:
    ClipboardWords& words() override { return clipboardWords; }
    ShortCut hotKeyOf(int index) const override { return holders.at(slotOf(index)); }
    void setHotKeyOf(int index, ShortCut hotKey) override {
        log.push_back("set " + std::to_string(index) + " " + hex(hotKey));
        holders.at(slotOf(index)) = hotKey;
    }
    void removeHotKey(int index) override { log.push_back("remove " + std::to_string(index)); }
    void addHotKey(int index, ShortCut hotKey) override {
        log.push_back("add " + std::to_string(index) + " " + hex(hotKey));
    }
    std::optional<std::uint16_t> virtualKeyOfScanCode(std::uint32_t scanCode) const override {
        const auto found = physicalKeys.find(scanCode);
        if (found == physicalKeys.end()) return std::nullopt;
        return found->second;
    }
    void mainWordOk() override { modes.acceptMainWord(); }
    void subWordOk() override { modes.acceptSubWord(); }
    void runHandler(const std::function<void()>& handler) override {
        try {
            handler();
        } catch (const std::exception& error) {
            reported.push_back(error.what());
        }
    }
    void showKeys() override { log.push_back("keys"); }

    ClipboardWords clipboardWords{"Kavro", "sub"};
    // Ctrl+F5 to Ctrl+F8, for the indices 5 to 8 in that order.
    std::array<ShortCut, 4> holders{0x4074, 0x4075, 0x4076, 0x4077};
    // One line per call, such as "set 5 4051" or "remove 5", in the order the calls came.
    std::vector<std::string> log;
    std::vector<std::string> reported;
    // The physical keys the hotkeys see, by scan code.
    std::map<std::uint32_t, std::uint16_t> physicalKeys;
    FakeCheckMark clipboardMark, subwordMark, clipHintMark;
    FakeIndicator wordSquare, clipHintBar;
    FakeClipboard clipboard;
    // Declared after the parts it is built from, because members are initialised in the order of
    // their declaration. It works on these same objects, so a test can set a mark beforehand and
    // read the outcome from it afterwards.
    WordModes modes{{clipboardWords, clipboardMark, subwordMark, clipHintMark, wordSquare,
                     clipHintBar, clipboard}};

  private:
    // Index 5 is slot 0 and index 8 is slot 3. An index below 5 turns into a huge unsigned number,
    // which at() rejects like one above 8.
    static std::size_t slotOf(int index) { return static_cast<std::size_t>(index - 5); }
};

// The words in the order of hotKeyFields(): start, stop, restart, clear. This is also the order of
// the host's holders, so the two can be compared directly.
std::vector<ShortCut> fieldHotKeys(OptionDialog& dialog) {
    std::vector<ShortCut> hotKeys;
    for (const HotKeyField* field : dialog.controls().hotKeyFields())
        hotKeys.push_back(field->hotKey());
    return hotKeys;
}

// Presses and releases at the widget's centre. Both events are handled before the call returns, so
// results can be checked on the next line.
void click(QWidget* button) { QTest::mouseClick(button, Qt::LeftButton); }

// Types characters beyond ASCII too, each as the key press that gives it.
void typeText(QWidget* widget, const char* utf8) {
    // Goes by UTF-16 units, which is enough for characters up to U+FFFF. The key is that of the
    // capital and the text is the character itself: é is sent as key 0xC9 with the text "é", and a
    // line edit inserts the text.
    for (const QChar character : QString::fromUtf8(utf8)) {
        QTest::sendKeyEvent(QTest::Click, widget,
                            static_cast<Qt::Key>(character.toUpper().unicode()), QString(character),
                            Qt::NoModifier);
    }
}

// The sum of the differences in red, green and blue, from 0 for equal colours to 765 between black
// and white. Alpha is left out.
int distance(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
           std::abs(a.blue() - b.blue());
}

// Whether a part of a widget as drawn shows ink of a colour: a pixel of that
// colour, or, where glyphs are thin and smoothed into the background, one
// much nearer to it than to the background.
bool showsInk(QWidget& widget, const QColor& ink, const QColor& background, QRect part = {}) {
    // Draws the widget with its children into an image. The part is counted in that image's pixels
    // and has to lie inside it; a null part means the whole image.
    const QImage image = widget.grab().toImage();
    if (part.isNull()) part = image.rect();
    // An eighth of the way from ink to background: for black on white 765 / 8 = 95, so a dark grey
    // of 30, 30, 30 at distance 90 counts and one of 40, 40, 40 at 120 does not. If ink and
    // background were the same colour, the plain background would count as ink.
    const int nearEnough = distance(ink, background) / 8;
    for (int y = part.top(); y <= part.bottom(); ++y)
        for (int x = part.left(); x <= part.right(); ++x)
            if (distance(image.pixelColor(x, y), ink) <= nearEnough) return true;
    return false;
}

class OptionDialogTest : public testing::Test {
  protected:
    // The guarded pointer does not own the dialog, so it is deleted here, before the host it
    // refers to goes away. If the dialog has already destroyed itself the pointer is null and the
    // delete does nothing.
    void TearDown() override { delete dialog; }

    // Needed before checks of focus, since a widget has keyboard focus only in the active window.
    // A failed ASSERT here leaves this helper but not the test that called it; the test goes on
    // and is still marked as failed.
    void show() {
        dialog->show();
        QApplication::setActiveWindow(dialog);
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    }

    // Deleting a closed dialog waits for the event loop.
    static void runDeferredDeletes() {
        // Handles just the pending deleteLater() requests. Without it a closed dialog would still
        // exist when the test looks, as no event loop runs between the lines of a test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Before any control is made: the toolkit keeps the first interface it
    // makes for a control.
    const bool interfacesInstalled{(installAccessibleInterfaces(), true)};
    FakeHost host;
    QPointer<OptionDialog> dialog{new OptionDialog(host)};
};

// A dialog made hidden at start costs no controls until it is first shown;
// then they show with it, holding the main window's values.
TEST_F(OptionDialogTest, BuildsItsControlsWhenFirstShown) {
    // Counts children instead of calling controls(), because controls() has its answer on a hidden
    // dialog too, as the next test relies on.
    EXPECT_TRUE(dialog->findChildren<QWidget*>().isEmpty());
    show();
    ASSERT_FALSE(dialog->findChildren<QWidget*>().isEmpty());
    // A child widget added to a window that is already visible stays hidden until shown itself, so
    // controls built late could exist and not be seen. The direct children are checked; those in
    // the group box are left out.
    for (const QWidget* control : dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        EXPECT_TRUE(control->isVisible()) << control->metaObject()->className();
    EXPECT_EQ(dialog->controls().mainWordEdit->text(), "Kavro");
    EXPECT_EQ(dialog->controls().clearHotKeyField->hotKeyText(), "Ctrl+F8");
}

// Works without showing the dialog: controls() gives the filled controls while the window is still
// hidden.
TEST_F(OptionDialogTest, IsCreatedHiddenWithTheMainWindowsValues) {
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->controls().mainWordEdit->text(), "Kavro");
    EXPECT_EQ(dialog->controls().subWordEdit->text(), "sub");
    EXPECT_EQ(fieldHotKeys(*dialog), (std::vector<ShortCut>{0x4074, 0x4075, 0x4076, 0x4077}));
    EXPECT_EQ(dialog->controls().startHotKeyField->hotKeyText(), "Ctrl+F5");
    EXPECT_EQ(dialog->controls().clearHotKeyField->hotKeyText(), "Ctrl+F8");
    // Showing the words wrote them back unchanged, and nothing else was asked.
    EXPECT_EQ(host.clipboardWords.mainWord, "Kavro");
    EXPECT_EQ(host.clipboardWords.subWord, "sub");
    EXPECT_TRUE(host.log.empty());
    EXPECT_TRUE(host.clipboard.writes.empty());
}

TEST_F(OptionDialogTest, ShowsHotKeysSetByTheProgramAsTheyAre) {
    // One word with three modifiers, one that is empty, one without Ctrl and one with Shift. None
    // could come from typing in a field, so this shows that loading a word does not force Ctrl on
    // it as typing does.
    host.holders = {0xE05A, 0x0000, 0x8074, 0x6041};
    // A new dialog is made after the holders change, so the result does not depend on the moment
    // at which a dialog reads them.
    delete dialog;
    dialog = new OptionDialog(host);
    EXPECT_EQ(fieldHotKeys(*dialog), (std::vector<ShortCut>{0xE05A, 0x0000, 0x8074, 0x6041}));
    EXPECT_EQ(dialog->controls().startHotKeyField->hotKeyText(), "Shift+Ctrl+Alt+Z");
    EXPECT_EQ(dialog->controls().stopHotKeyField->hotKeyText(), "None");
    EXPECT_EQ(dialog->controls().restartHotKeyField->hotKeyText(), "Alt+F5");
    EXPECT_EQ(dialog->controls().clearHotKeyField->hotKeyText(), "Shift+Ctrl+A");
}

TEST_F(OptionDialogTest, IsAFixedModelessWindowCentredOnTheScreen) {
    EXPECT_EQ(dialog->windowTitle(), "Option");
    EXPECT_EQ(dialog->size(), QSize(346, 371));
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
    EXPECT_EQ(dialog->parentWidget(), nullptr);
    EXPECT_TRUE(dialog->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(dialog->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(dialog->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(dialog->windowModality(), Qt::NonModal);
    show();
    EXPECT_FALSE(QApplication::activeModalWidget());
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // One pixel of slack, since the centre of a rectangle with an even side falls between two
    // pixels and is rounded.
    EXPECT_LE((dialog->frameGeometry().center() - screen.center()).manhattanLength(), 1);
    // A point in the margin: the first control starts at 16, 16, so this is the dialog's own
    // background.
    EXPECT_EQ(dialog->grab().toImage().pixelColor(2, 2), bgrColor(0xE4EDEF));
}

TEST_F(OptionDialogTest, ControlsHaveTheirPlacesCaptionsAndFonts) {
    // Places are relative to the parent in the same row, so the fields and labels in the group box
    // count from its corner, not from the dialog's.
    const struct {
        const char* name;
        QWidget* control;
        QWidget* parent;
        QRect place;
        QString caption;
        int pixelHeight;  // 0: the dialog's font
        bool bold;
        // 0 means that no ink is looked for, as with the edits and hotkey fields, whose text is
        // not in a caption colour.
        std::uint32_t ink;
        // Rows that give no background get the dialog's; the flat buttons state their own face
        // colour, because the test for ink measures against what lies behind the text.
        std::uint32_t background = 0xE4EDEF;
    } cases[] = {
        // clang-format off
        {"hotKeyGroup", dialog->controls().hotKeyGroup, dialog, {16, 16, 313, 202}, "HotKey Set", 15, false, 0x287D64},
        {"startHotKeyField", dialog->controls().startHotKeyField, dialog->controls().hotKeyGroup, {30, 24, 160, 21}, "", 0, false, 0},
        {"startLabel", dialog->controls().startLabel, dialog->controls().hotKeyGroup, {207, 24, 40, 17}, "start", 17, true, 0x287D64},
        {"stopHotKeyField", dialog->controls().stopHotKeyField, dialog->controls().hotKeyGroup, {30, 56, 160, 22}, "", 0, false, 0},
        {"stopLabel", dialog->controls().stopLabel, dialog->controls().hotKeyGroup, {207, 56, 36, 17}, "stop", 17, true, 0x287D64},
        {"restartHotKeyField", dialog->controls().restartHotKeyField, dialog->controls().hotKeyGroup, {30, 88, 160, 21}, "", 0, false, 0},
        {"restartLabel", dialog->controls().restartLabel, dialog->controls().hotKeyGroup, {207, 88, 57, 17}, "restart", 17, true, 0x287D64},
        {"clearHotKeyField", dialog->controls().clearHotKeyField, dialog->controls().hotKeyGroup, {30, 120, 160, 21}, "", 0, false, 0},
        {"clearLabel", dialog->controls().clearLabel, dialog->controls().hotKeyGroup, {207, 120, 42, 17}, "clear", 17, true, 0x287D64},
        {"cancelButton", dialog->controls().cancelButton, dialog->controls().hotKeyGroup, {38, 156, 65, 25},
         "Cancel", 15, false, 0x334AA8, 0xAEC8E1},
        {"applyButton", dialog->controls().applyButton, dialog->controls().hotKeyGroup, {182, 156, 65, 25},
         "Set", 17, true, 0x334AA8, 0xAEC8E1},
        {"mainWordTitle", dialog->controls().mainWordTitle, dialog, {40, 233, 207, 15},
         "Exe run to clipboard in word", 15, true, 0x334AA8},
        {"mainWordSquare", dialog->controls().mainWordSquare, dialog, {20, 260, 11, 11}, "", 0, false, 0x746A65},
        {"mainWordEdit", dialog->controls().mainWordEdit, dialog, {40, 256, 140, 20}, "", 0, false, 0},
        {"mainWordOkButton", dialog->controls().mainWordOkButton, dialog, {200, 256, 45, 25},
         "Ok", 17, true, 0x334AA8, 0xAEC8E1},
        {"swapWordsButton", dialog->controls().swapWordsButton, dialog, {261, 256, 60, 25},
         "change", 13, false, 0x3E9567, 0xAEC8E1},
        {"subWordTitle", dialog->controls().subWordTitle, dialog, {40, 296, 247, 15},
         "sub word to clipboard (temporary)", 15, true, 0x8596DA},
        {"subWordSquare", dialog->controls().subWordSquare, dialog, {20, 324, 11, 11}, "", 0, false, 0x52875C},
        {"subWordEdit", dialog->controls().subWordEdit, dialog, {40, 320, 140, 20}, "", 0, false, 0},
        {"subWordOkButton", dialog->controls().subWordOkButton, dialog, {200, 320, 45, 25},
         "Ok", 15, false, 0x334AA8, 0xAEC8E1},
        {"exitButton", dialog->controls().exitButton, dialog, {269, 320, 46, 25},
         "Exit", 15, false, 0},
        // clang-format on
    };
    show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.control->parentWidget(), c.parent);
        // A label grows down to a line of its font, so that its descenders show.
        QRect place = c.place;
        // The table holds the least height. If the font's line were 20 pixels high, the start
        // label at 207, 24 would be 40 by 20 instead of 40 by 17. Controls without a caption, such
        // as the squares, keep the height of the table.
        if (dynamic_cast<StripLabel*>(c.control) != nullptr && !c.caption.isEmpty())
            place.setHeight(std::max(place.height(), QFontMetrics(c.control->font()).height()));
        EXPECT_EQ(c.control->geometry(), place);
        QString caption;
        // The three kinds keep their text under different names. A control of another kind leaves
        // the caption empty, which is what its row expects.
        if (auto* label = dynamic_cast<StripLabel*>(c.control)) caption = label->text();
        if (auto* button = dynamic_cast<FlatButton*>(c.control)) caption = button->caption();
        if (auto* group = dynamic_cast<QGroupBox*>(c.control)) caption = group->title();
        EXPECT_EQ(caption, c.caption);
        const QFont font = c.control->font();
        EXPECT_EQ(font.pixelSize(), c.pixelHeight != 0 ? c.pixelHeight : 15);
        EXPECT_EQ(font.bold(), c.bold);
        // QFontInfo tells which family is really used, whereas the font itself would repeat the
        // one asked for. The check therefore depends on that family being installed where the
        // tests run.
        EXPECT_EQ(QFontInfo(font).family(), "Liberation Serif");  // for Times New Roman
        // The caption, or a square's face, is drawn in its colour.
        if (c.ink != 0) {
            EXPECT_TRUE(showsInk(*c.control, bgrColor(c.ink), bgrColor(c.background)));
        }
    }
    // The flat buttons' face, and the captions' background.
    for (FlatButton* button : {dialog->controls().applyButton, dialog->controls().exitButton})
        EXPECT_EQ(button->grab().toImage().pixelColor(1, 1), bgrColor(0xAEC8E1));
    EXPECT_EQ(dialog->controls().mainWordTitle->faceColor(), bgrColor(0xE4EDEF));
    EXPECT_EQ(dialog->controls().subWordTitle->faceColor(), bgrColor(0xE4EDEF));
    // The group's title is in its colour, the combinations are not.
    EXPECT_TRUE(showsInk(*dialog->controls().hotKeyGroup, bgrColor(0x287D64), kBackground,
                         {0, 0, 120, 14}));
    const QColor fieldText = QApplication::palette().color(QPalette::Text);
    // The counterpart of the check after it: the combination is drawn in the palette's text colour
    // on white, so the group's title colour has not been passed on to the fields inside it.
    EXPECT_TRUE(showsInk(*dialog->controls().startHotKeyField, fieldText, QColor(Qt::white)));
    EXPECT_FALSE(
        showsInk(*dialog->controls().startHotKeyField, bgrColor(0x287D64), QColor(Qt::white)));
}

// The one way to the Keys dialog sits in the hotkey group, right of Set,
// where the group had room: nothing else moves.
TEST_F(OptionDialogTest, AKeysButtonBesideSetOpensTheKeysDialog) {
    show();
    FlatButton* keys = dialog->controls().keysButton;
    EXPECT_EQ(keys->parentWidget(), dialog->controls().hotKeyGroup);
    EXPECT_EQ(keys->geometry(), QRect(255, 156, 50, 25));
    EXPECT_EQ(keys->caption(), "Keys...");
    EXPECT_TRUE(keys->geometry().right() < dialog->controls().hotKeyGroup->width());
    click(keys);
    EXPECT_EQ(host.log, std::vector<std::string>{"keys"});
}

// The lowest row of an image that holds ink, a pixel much nearer to the ink
// than to the background; -1 for none.
int lowestInkRow(const QImage& image, const QColor& ink, const QColor& background) {
    // Half the distance, where showsInk allows an eighth, so that a row of smoothed pixels at the
    // tip of a letter still counts: 382 for black on white.
    const int nearEnough = distance(ink, background) / 2;
    // From the bottom up, so the first hit is the lowest row and the search can stop there.
    for (int y = image.height() - 1; y >= 0; --y)
        for (int x = 0; x < image.width(); ++x)
            if (distance(image.pixelColor(x, y), ink) < nearEnough) return y;
    return -1;
}

// The captions with descenders, 17 and 15 pixels high, against the same text
// drawn with room to spare below: the label shows every row of ink.
TEST_F(OptionDialogTest, LabelsDrawTheirDescendersWhole) {
    show();
    const QColor background = bgrColor(0xE4EDEF);
    for (StripLabel* label : {dialog->controls().stopLabel, dialog->controls().mainWordTitle,
                              dialog->controls().subWordTitle}) {
        SCOPED_TRACE(label->text().toStdString());
        const QColor ink = label == dialog->controls().subWordTitle ? bgrColor(0x8596DA)
                           : label == dialog->controls().stopLabel  ? bgrColor(0x287D64)
                                                                    : bgrColor(0x334AA8);
        // Three times the label's height, so nothing is cut off below. The width is the label's
        // own, and the comparison at the end holds because both drawings start at the top left.
        QImage reference(label->width(), 3 * label->height(), QImage::Format_RGB32);
        // A new QImage has undefined contents, and leftover pixels could be taken for ink.
        reference.fill(background);
        QPainter painter(&reference);
        painter.setFont(label->font());
        painter.setPen(ink);
        painter.drawText(reference.rect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                         label->text());
        // Painting has to be finished before the image is read.
        painter.end();
        const int deepest = lowestInkRow(reference, ink, background);
        // The text reaches below a box of its font's pixel height.
        ASSERT_GE(deepest, label->font().pixelSize());
        // The deepest row lies inside the label, and below it is found in the label's own drawing
        // too; a label tall enough but clipping its text would fail the second check.
        EXPECT_LT(deepest, label->height());
        EXPECT_EQ(lowestInkRow(label->grab().toImage(), ink, background), deepest);
    }
}

TEST_F(OptionDialogTest, HintsNameTheSquaresAndTheChangeButton) {
    const struct {
        QWidget* control;
        const char* hint;
    } cases[] = {
        {dialog->controls().mainWordSquare, "Main/SubWord"},
        {dialog->controls().subWordSquare, "Main/SubWord"},
        {dialog->controls().swapWordsButton, "word change"},
    };
    // The dialog is not shown in this test, so isHintShown tells whether the control has its hint
    // turned on, not whether a balloon is on the screen.
    for (const auto& c : cases) {
        EXPECT_EQ(hintText(*c.control), c.hint);
        EXPECT_TRUE(isHintShown(*c.control)) << c.hint;
    }
}

// What a screen reader finds: every control named, the hotkey fields reading
// out their keys, the labels tied to their fields, the buttons with a press
// action that clicks them (on the return to the event loop).
TEST_F(OptionDialogTest, ScreenReadersFindNamedControlsAndPressableButtons) {
    show();
    const OptionDialogControls& c = dialog->controls();
    const auto face = [](QWidget* control) {
        return QAccessible::queryAccessibleInterface(control);
    };
    EXPECT_EQ(face(dialog)->role(), QAccessible::Dialog);
    const struct {
        QWidget* control;
        QAccessible::Role role;
        const char* name;
        const char* text;  // the text interface's, where there is one
    } cases[] = {
        {c.mainWordEdit, QAccessible::EditableText, "main word", "Kavro"},
        {c.subWordEdit, QAccessible::EditableText, "sub word", "sub"},
        {c.startHotKeyField, QAccessible::EditableText, "start hotkey", "Ctrl+F5"},
        {c.stopHotKeyField, QAccessible::EditableText, "stop hotkey", "Ctrl+F6"},
        {c.restartHotKeyField, QAccessible::EditableText, "restart hotkey", "Ctrl+F7"},
        {c.clearHotKeyField, QAccessible::EditableText, "clear hotkey", "Ctrl+F8"},
        {c.cancelButton, QAccessible::Button, "Cancel", nullptr},
        {c.applyButton, QAccessible::Button, "Set", nullptr},
        {c.mainWordOkButton, QAccessible::Button, "Ok, main word", nullptr},
        {c.swapWordsButton, QAccessible::Button, "change", nullptr},
        {c.subWordOkButton, QAccessible::Button, "Ok, sub word", nullptr},
        {c.exitButton, QAccessible::Button, "Exit", nullptr},
        {c.startLabel, QAccessible::StaticText, "start", "start"},
        {c.mainWordTitle, QAccessible::StaticText, "Exe run to clipboard in word",
         "Exe run to clipboard in word"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        QAccessibleInterface* accessible = face(each.control);
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->role(), each.role);
        EXPECT_EQ(accessible->text(QAccessible::Name), each.name);
        if (each.text != nullptr) {
            QAccessibleTextInterface* text = accessible->textInterface();
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(text->text(0, text->characterCount()), each.text);
        }
        if (each.role == QAccessible::Button) {
            EXPECT_TRUE(accessible->state().focusable);
            ASSERT_NE(accessible->actionInterface(), nullptr);
            EXPECT_TRUE(accessible->actionInterface()->actionNames().contains(
                QAccessibleActionInterface::pressAction()));
        }
    }

    // A label names its field, and the field is labelled by it.
    const auto related = [&](QWidget* control, QAccessible::Relation relation) {
        std::vector<QObject*> objects;
        for (const auto& [other, kind] : face(control)->relations(relation))
            if (kind == relation) objects.push_back(other->object());
        return objects;
    };
    EXPECT_EQ(related(c.mainWordTitle, QAccessible::Labelled),
              std::vector<QObject*>{c.mainWordEdit});
    EXPECT_EQ(related(c.clearLabel, QAccessible::Labelled),
              std::vector<QObject*>{c.clearHotKeyField});
    const std::vector<QObject*> labels = related(c.clearHotKeyField, QAccessible::Label);
    EXPECT_NE(std::find(labels.begin(), labels.end(), c.clearLabel), labels.end());

    // A key typed into a field is read out at once; the press action clicks.
    QTest::keyClick(c.startHotKeyField, Qt::Key_Q);
    EXPECT_EQ(face(c.startHotKeyField)->textInterface()->text(0, -1), "Ctrl+Q");
    face(c.cancelButton)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(c.startHotKeyField->hotKeyText(), "Ctrl+Q");  // not yet: on the return
    QCoreApplication::processEvents();
    EXPECT_EQ(c.startHotKeyField->hotKeyText(), "Ctrl+F5");
    face(c.mainWordOkButton)
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    QCoreApplication::processEvents();
    EXPECT_EQ(host.clipboard.writes, std::vector<std::string>{"Kavro"});
}

TEST_F(OptionDialogTest, TabRunsThroughTheWordsThenTheHotKeysThenTheButtons) {
    show();
    EXPECT_TRUE(dialog->controls().mainWordEdit->hasFocus());
    const OptionDialogControls& c = dialog->controls();
    const QWidget* order[] = {c.subWordEdit,        c.startHotKeyField, c.stopHotKeyField,
                              c.restartHotKeyField, c.clearHotKeyField, c.cancelButton,
                              c.applyButton,        c.keysButton,       c.mainWordOkButton,
                              c.swapWordsButton,    c.subWordOkButton,  c.exitButton,
                              c.mainWordEdit};
    for (const QWidget* next : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next);
    }
    // Tab moved on without being recorded.
    EXPECT_EQ(fieldHotKeys(*dialog), (std::vector<ShortCut>{0x4074, 0x4075, 0x4076, 0x4077}));
    // A click on a flat button leaves the focus where it was.
    click(dialog->controls().cancelButton);
    EXPECT_TRUE(dialog->controls().mainWordEdit->hasFocus());
}

// Alt+Q and plain Q both record Ctrl+Q; the main window learns of it only on
// Set.
TEST_F(OptionDialogTest, TypedKeysAreRecordedWithCtrlAndAppliedOnlyBySet) {
    show();
    QTest::keyClick(dialog->controls().startHotKeyField, Qt::Key_Q, Qt::AltModifier);
    QTest::keyClick(dialog->controls().stopHotKeyField, Qt::Key_Q);
    EXPECT_EQ(dialog->controls().startHotKeyField->hotKeyText(), "Ctrl+Q");
    EXPECT_EQ(dialog->controls().stopHotKeyField->hotKeyText(), "Ctrl+Q");
    // Holder 0 belongs to the start field, which already shows Ctrl+Q: the edit lives in the field
    // alone until Set is clicked.
    EXPECT_EQ(host.holders[0], kCtrlF5);
    EXPECT_TRUE(host.log.empty());
}

// Under a Russian layout the key at S's place types a Cyrillic letter; each
// field records it as the main window's hotkeys see that key.
TEST_F(OptionDialogTest, AKeyOfAnotherAlphabetIsRecordedAsTheHotKeysSeeItsKey) {
    // The fields get their lookup from the dialog, which passes the question on to the host's
    // virtualKeyOfScanCode; 39 becomes 0x53 and is recorded as 0x4053. The loop covers the four
    // fields because each has to be connected by itself.
    host.physicalKeys = {{39, 0x53}};
    show();
    for (HotKeyField* field : dialog->controls().hotKeyFields()) {
        pressPhysicalKey(*field, kCyrillicYeru, Qt::NoModifier, 39, QStringLiteral("ы"));
        EXPECT_EQ(field->hotKeyText(), "Ctrl+S");
    }
}

enum class HotKeyButton { Set, Cancel };

TEST_F(OptionDialogTest, SetAndCancelMoveHotKeysBetweenTheFieldsAndTheMainWindow) {
    using HotKeys = std::vector<ShortCut>;
    // Ctrl with Q, W, E and R, different from the original words in every slot, so a value put in
    // the wrong slot shows.
    const HotKeys edited{kCtrlQ, 0x4057, 0x4045, 0x4052};
    const HotKeys original{0x4074, 0x4075, 0x4076, 0x4077};
    const std::vector<std::string> applied{"set 5 4051", "set 6 4057", "set 7 4045", "set 8 4052",
                                           "remove 5",   "remove 6",   "remove 7",   "remove 8",
                                           "add 5 4051", "add 6 4057", "add 7 4045", "add 8 4052"};
    // After Cancel the fields hold the original words, and Set still makes its twelve calls: it
    // does not skip hotkeys that have not changed.
    const std::vector<std::string> reapplied{
        "set 5 4074", "set 6 4075", "set 7 4076", "set 8 4077", "remove 5",   "remove 6",
        "remove 7",   "remove 8",   "add 5 4074", "add 6 4075", "add 7 4076", "add 8 4077"};
    // Cancel loads what the main window holds now, not what it held when the dialog opened. That
    // is why Set then Cancel leaves the edited words in the fields, and why Cancel alone makes no
    // entry in the log.
    const struct {
        const char* name;
        std::vector<HotKeyButton> clicks;
        HotKeys fields;
        HotKeys holders;
        std::vector<std::string> log;
    } cases[] = {
        // Every holder is set, then every hotkey released, before any is
        // registered again, so that four keys may change places in one Set.
        {"Set", {HotKeyButton::Set}, edited, edited, applied},
        {"Cancel", {HotKeyButton::Cancel}, original, original, {}},
        {"Set then Cancel", {HotKeyButton::Set, HotKeyButton::Cancel}, edited, edited, applied},
        {"Cancel then Set",
         {HotKeyButton::Cancel, HotKeyButton::Set},
         original,
         original,
         reapplied},
    };
    show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One dialog and one host serve the four cases, so the holders, the log and the fields are
        // put back before each.
        host.holders = {original[0], original[1], original[2], original[3]};
        host.log.clear();
        for (std::size_t i = 0; i < edited.size(); ++i)
            dialog->controls().hotKeyFields()[i]->setHotKey(edited[i]);
        for (const HotKeyButton button : c.clicks)
            click(button == HotKeyButton::Set ? dialog->controls().applyButton
                                              : dialog->controls().cancelButton);
        EXPECT_EQ(fieldHotKeys(*dialog), c.fields);
        EXPECT_EQ(HotKeys(host.holders.begin(), host.holders.end()), c.holders);
        EXPECT_EQ(host.log, c.log);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_TRUE(host.clipboard.writes.empty());
    }
}

// The states as pairs of marks, clipboard and sub word: WordOff has neither, MainPlaced the first,
// SubPlaced both and SubKept the second alone.
enum class State { WordOff, MainPlaced, SubPlaced, SubKept };

TEST_F(OptionDialogTest, OkButtonsPlaceTheirWordFromEveryState) {
    // Main Ok leads to the same result from the four states: Clipboard mode on, sub word mode off.
    // Sub Ok turns sub word mode on and keeps the other mark, so its results differ by where it
    // started.
    const struct {
        State from;
        bool mainOk;  // else the sub word's Ok
        bool clipboardMode, subwordMode;
        const char* placed;
        std::uint32_t square;
    } cases[] = {
        {State::WordOff, true, true, false, "Kavro", kMainWordColor},
        {State::MainPlaced, true, true, false, "Kavro", kMainWordColor},
        {State::SubPlaced, true, true, false, "Kavro", kMainWordColor},
        {State::SubKept, true, true, false, "Kavro", kMainWordColor},
        // The sub word's Ok leaves Clipboard mode as it was.
        {State::WordOff, false, false, true, "sub", kSubWordColor},
        {State::MainPlaced, false, true, true, "sub", kSubWordColor},
        {State::SubPlaced, false, true, true, "sub", kSubWordColor},
        {State::SubKept, false, false, true, "sub", kSubWordColor},
    };
    show();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "from state " << static_cast<int>(c.from)
                                        << (c.mainOk ? ", main Ok" : ", sub Ok"));
        // The state is set directly on the fakes instead of being reached by clicks, so a fault in
        // one Ok cannot disturb the start of the next row.
        host.clipboardMark.checked = c.from == State::MainPlaced || c.from == State::SubPlaced;
        host.subwordMark.checked = c.from == State::SubPlaced || c.from == State::SubKept;
        host.wordSquare.color = c.from == State::WordOff      ? kNoWordColor
                                : c.from == State::MainPlaced ? kMainWordColor
                                                              : kSubWordColor;
        host.clipboard.writes.clear();
        click(c.mainOk ? dialog->controls().mainWordOkButton : dialog->controls().subWordOkButton);
        EXPECT_EQ(host.clipboardMark.checked, c.clipboardMode);
        EXPECT_EQ(host.subwordMark.checked, c.subwordMode);
        // Exactly one write, even where the same word had been placed before: Ok places it again.
        EXPECT_EQ(host.clipboard.writes, std::vector<std::string>{c.placed});
        EXPECT_EQ(host.wordSquare.color, c.square);
        EXPECT_TRUE(dialog->isVisible());
    }
}

// A flat button does not take the focus, so the edit gets no chance to hand over its text on
// losing it. The word must have been stored with the key press itself.
TEST_F(OptionDialogTest, OkPlacesTheWordAsEditedWithoutAnyOtherStep) {
    show();
    dialog->controls().mainWordEdit->setFocus();
    QTest::keyClicks(dialog->controls().mainWordEdit, "!");
    click(dialog->controls().mainWordOkButton);
    EXPECT_EQ(host.clipboard.writes, std::vector<std::string>{"Kavro!"});
}

// The click goes through the host's runHandler, which catches the exception. The order inside Ok
// can be read from the outcome: the mark is set, then the write fails, and the square's colour,
// which would follow, stays as it was.
TEST_F(OptionDialogTest, AnOkThatCannotWriteTheClipboardIsReportedAndStopsThere) {
    show();
    host.clipboard.broken = true;
    click(dialog->controls().mainWordOkButton);
    EXPECT_EQ(host.reported, std::vector<std::string>{"Cannot open clipboard"});
    EXPECT_TRUE(host.clipboardMark.checked);  // the step before the write stays done
    EXPECT_EQ(host.wordSquare.color, kNoWordColor);
    EXPECT_TRUE(dialog->isVisible());
}

enum class WordEdit { TypeInMainWord, TypeInSubWord, ClearMainWord, Change, ChangeTwice };

TEST_F(OptionDialogTest, WordFieldsWriteTheWordsAtOnce) {
    // The words before and after each edit. In the last row the bytes themselves change places,
    // which shows that the swap does not work from the texts in the fields.
    const struct {
        const char* name;
        ClipboardWords before;
        WordEdit edit;
        ClipboardWords after;
    } cases[] = {
        {"typing in the main word", {"Kavro", "sub"}, WordEdit::TypeInMainWord, {"Kavro é", "sub"}},
        {"typing in the sub word", {"Kavro", "sub"}, WordEdit::TypeInSubWord, {"Kavro", "sub é"}},
        {"emptying the main word", {"Kavro", "sub"}, WordEdit::ClearMainWord, {"", "sub"}},
        {"change", {"Kavro", "sub"}, WordEdit::Change, {"sub", "Kavro"}},
        {"change with an empty sub word", {"Kavro", ""}, WordEdit::Change, {"", "Kavro"}},
        {"change twice", {"Kavro", "sub"}, WordEdit::ChangeTwice, {"Kavro", "sub"}},
        // A stored word that is not UTF-8 keeps its bytes while only shown.
        {"change of words that are not UTF-8",
         {"caf\xE9", "\xFF"},
         WordEdit::Change,
         {"\xFF", "caf\xE9"}},
    };
    show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the new dialog is made, so that it loads these words and not those of the row
        // before.
        host.clipboardWords = c.before;
        delete dialog;
        dialog = new OptionDialog(host);
        show();
        // Showing a word must not store it again from the field. The lone byte E9 in "caf\xE9" is
        // no valid UTF-8, so going through a QString and back would replace it by the three bytes
        // EF BF BD.
        EXPECT_EQ(host.clipboardWords.mainWord, c.before.mainWord);
        EXPECT_EQ(host.clipboardWords.subWord, c.before.subWord);
        switch (c.edit) {
            case WordEdit::TypeInMainWord:
                dialog->controls().mainWordEdit->setFocus();
                typeText(dialog->controls().mainWordEdit, " \u00E9");
                break;
            case WordEdit::TypeInSubWord:
                dialog->controls().subWordEdit->setFocus();
                typeText(dialog->controls().subWordEdit, " \u00E9");
                break;
            case WordEdit::ClearMainWord:
                dialog->controls().mainWordEdit->setFocus();
                // Selecting the text first lets a single Delete empty the field, which gives one
                // change from "Kavro" to the empty word.
                dialog->controls().mainWordEdit->selectAll();
                QTest::keyClick(dialog->controls().mainWordEdit, Qt::Key_Delete);
                break;
            case WordEdit::Change:
                click(dialog->controls().swapWordsButton);
                break;
            case WordEdit::ChangeTwice:
                // The second swap undoes the first, provided that neither loses anything on the
                // way.
                click(dialog->controls().swapWordsButton);
                click(dialog->controls().swapWordsButton);
                break;
        }
        EXPECT_EQ(host.clipboardWords.mainWord, c.after.mainWord);
        EXPECT_EQ(host.clipboardWords.subWord, c.after.subWord);
        // The fields show the decoded form, with replacement characters for invalid bytes, while
        // the words checked above keep the bytes as they were.
        EXPECT_EQ(dialog->controls().mainWordEdit->text(), QString::fromUtf8(c.after.mainWord));
        EXPECT_EQ(dialog->controls().subWordEdit->text(), QString::fromUtf8(c.after.subWord));
        // Neither the clipboard nor the modes hear of it.
        EXPECT_TRUE(host.clipboard.writes.empty());
        EXPECT_FALSE(host.clipboardMark.checked);
        EXPECT_FALSE(host.subwordMark.checked);
        EXPECT_EQ(host.wordSquare.color, kNoWordColor);
    }
}

TEST_F(OptionDialogTest, WordsHaveNoLengthLimit) {
    // Far above 32767, the length at which a QLineEdit cuts its text unless told otherwise. The
    // stored word is checked too, since a cut text written back would shorten it.
    const std::string longWord(100000, 'w');
    host.clipboardWords.mainWord = longWord;
    delete dialog;
    dialog = new OptionDialog(host);
    EXPECT_EQ(dialog->controls().mainWordEdit->text().size(), 100000);
    EXPECT_EQ(host.clipboardWords.mainWord, longWord);
}

// Closed by Exit, by the window's close box or cancelled by Escape (in a word
// field or in a hotkey field, which records every other key), the dialog is
// destroyed with its unapplied hotkeys; the words typed stay in force, and a
// new dialog shows the main window's values.
TEST_F(OptionDialogTest, ClosingDestroysTheDialogAndItsUnappliedHotKeys) {
    // Each way acts on the dialog it is given, so the checks after it can be shared by the four.
    const std::pair<const char*, std::function<void(OptionDialog&)>> ways[] = {
        {"Exit", [](OptionDialog& shown) { click(shown.controls().exitButton); }},
        {"close box", [](OptionDialog& shown) { shown.close(); }},
        {"Escape in a word field",
         [](OptionDialog& shown) {
             QTest::keyClick(shown.controls().mainWordEdit, Qt::Key_Escape);
         }},
        {"Escape in a hotkey field",
         [](OptionDialog& shown) {
             shown.controls().stopHotKeyField->setFocus();
             // Inside the dialog, Escape closes even though the same key is recorded by a field on
             // a bare window.
             QTest::keyClick(shown.controls().stopHotKeyField, Qt::Key_Escape);
         }},
    };
    for (const auto& [name, closeIt] : ways) {
        SCOPED_TRACE(name);
        // The main word is typed into below, so without this the second round would start from
        // "Kavro2".
        host.clipboardWords = {"Kavro", "sub"};
        delete dialog;
        dialog = new OptionDialog(host);
        show();
        // Leaves Ctrl+Q in the start field without Set, the edit that has to be lost on closing.
        QTest::keyClick(dialog->controls().startHotKeyField, Qt::Key_Q);
        dialog->controls().mainWordEdit->setFocus();
        QTest::keyClicks(dialog->controls().mainWordEdit, "2");
        closeIt(*dialog);
        // The dialog is hidden at once but still exists here, as its deletion waits for the event
        // loop. That makes it valid to ask it; after the next line it is gone.
        EXPECT_FALSE(dialog->isVisible());
        runDeferredDeletes();
        EXPECT_TRUE(dialog.isNull());
        // The typed hotkey was dropped, while the typed word below was kept: words go to the host
        // with each key press, hotkeys with Set.
        EXPECT_EQ(host.holders[0], kCtrlF5);
        EXPECT_TRUE(host.log.empty());
        EXPECT_EQ(host.clipboardWords.mainWord, "Kavro2");
        EXPECT_TRUE(host.clipboard.writes.empty());

        // Starts from the host's state, so it shows the old hotkey beside the new word. The next
        // round deletes this dialog before making its own, and TearDown deletes the last one.
        dialog = new OptionDialog(host);
        EXPECT_EQ(dialog->controls().startHotKeyField->hotKeyText(), "Ctrl+F5");
        EXPECT_EQ(dialog->controls().mainWordEdit->text(), "Kavro2");
    }
}

}  // namespace
}  // namespace kavro
