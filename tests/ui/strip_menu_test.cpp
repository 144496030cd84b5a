/*
 * Checks the strip menu and the painter behind it pixel by pixel, along with the menu's geometry,
 * keyboard access and accessibility data. A table maps the menu's action members to the kind each
 * should be drawn as, and a shared pixel checker applies that kind's rules either to an image
 * painted directly or to a grab of the shown menu. The plain fixture needs no visible window; the
 * derived one shows the window and then the popup, because entry positions and grabs are taken
 * from the open menu. The last test builds a generic menu and compares its grab with direct
 * painter output.
 */
#include "ui/strip_menu.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/accessible_widgets.h"
#include "ui/menu_entry_painter.h"
#include "ui/owner_drawn_menu.h"

namespace kavro {
namespace {

// Colours the tests compare exactly. qRgb sets full alpha, and so does pixel() on a Format_RGB32
// image, so the two can be compared without masking.
constexpr QRgb kFill = qRgb(179, 179, 255);
constexpr QRgb kBlack = qRgb(0, 0, 0);
constexpr QRgb kGrooveUpper = qRgb(133, 145, 26);
constexpr QRgb kGrooveLower = qRgb(232, 239, 167);
// Marks pixels the painter has not touched. It has to differ from the fill, or an entry that
// painted too little or too far would go unnoticed.
constexpr QRgb kGround = qRgb(1, 2, 3);
// Counted from the left of the image, not of the entry: for an entry at x = 1 this is the entry's
// own column 14.
constexpr int kCaptionLeft = 15;

using Kind = MenuEntryKind;

// Holds a pointer to a member instead of an action, so the tables can be constants that exist
// before any menu does; a fixture's entryOf() resolves it against its own menu. The name is there
// for failure messages.
struct EntryCase {
    const char* name;
    QAction* const StripMenu::*entry;
    Kind kind;
};

// Listed in the order the entries are stacked, since the geometry test adds up heights while
// walking the table. Tests also pick rows by index, 0 for keyModeEntry and 6 for stopEntry, so
// inserting a row before those means changing the indices.
const EntryCase kEntries[] = {
    {"keyModeEntry", &StripMenu::keyModeEntry, Kind::Checkable},
    {"helpEntry", &StripMenu::helpEntry, Kind::Command},
    {"separatorAfterHelp", &StripMenu::separatorAfterHelp, Kind::Separator},
    {"secModeEntry", &StripMenu::secModeEntry, Kind::Checkable},
    {"separatorAfterSecMode", &StripMenu::separatorAfterSecMode, Kind::Separator},
    {"startEntry", &StripMenu::startEntry, Kind::Command},
    {"stopEntry", &StripMenu::stopEntry, Kind::Command},
    {"clearEntry", &StripMenu::clearEntry, Kind::Command},
    {"restartEntry", &StripMenu::restartEntry, Kind::Command},
    {"separatorAfterRestart", &StripMenu::separatorAfterRestart, Kind::Separator},
    {"clipHintEntry", &StripMenu::clipHintEntry, Kind::Checkable},
    {"separatorAfterClipHint", &StripMenu::separatorAfterClipHint, Kind::Separator},
    {"clipboardEntry", &StripMenu::clipboardEntry, Kind::Checkable},
    {"subwordEntry", &StripMenu::subwordEntry, Kind::Checkable},
    {"separatorAfterSubword", &StripMenu::separatorAfterSubword, Kind::Separator},
    {"optionEntry", &StripMenu::optionEntry, Kind::Command},
};

// The entries added below those, in a group of their own.
const EntryCase kAddedEntries[] = {
    {"separatorAfterOption", &StripMenu::separatorAfterOption, Kind::Separator},
    {"lapEntry", &StripMenu::lapEntry, Kind::Command},
    {"lapsEntry", &StripMenu::lapsEntry, Kind::Command},
    {"copyTimeEntry", &StripMenu::copyTimeEntry, Kind::Command},
};

int heightOf(Kind kind) { return kind == Kind::Separator ? 10 : 25; }

std::string at(int x, int y) { return "at " + std::to_string(x) + "," + std::to_string(y); }

// Returns the smallest rectangle around the pixels for which `counts` is true, by uniting
// one-pixel rectangles. Uniting with a null rectangle gives the other one, so the first hit starts
// the box; with no hit the result stays empty, which callers test before using its edges.
QRect boxOf(const QImage& image, const std::function<bool(QRgb)>& counts) {
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (counts(image.pixel(x, y))) box |= QRect(x, y, 1, 1);
    return box;
}

// Checks an entry's pixels within `entry` on `image`. Captions are left to
// themselves except that nothing of theirs may show left of column 15 of the
// image, and that they start there.
void expectEntryPixels(const QImage& image, const QRect& entry, Kind kind, bool marked,
                       const std::string& name) {
    // Adds the entry's name to each failure below, as the messages themselves give just a
    // position.
    SCOPED_TRACE(name);
    std::optional<int> firstInk;
    for (int y = entry.top(); y <= entry.bottom(); ++y) {
        for (int x = entry.left(); x <= entry.right(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            const int column = x - entry.left();
            const int row = y - entry.top();
            // A separator is fill apart from a two-row groove that stops one pixel short of both
            // sides: at a width of 72 it covers columns 1 to 70 of rows 5 and 6.
            if (kind == Kind::Separator) {
                const bool inGroove = column >= 1 && column < entry.width() - 1;
                const QRgb expected = inGroove && row == 5   ? kGrooveUpper
                                      : inGroove && row == 6 ? kGrooveLower
                                                             : kFill;
                EXPECT_EQ(pixel, expected) << at(column, row);
                continue;
            }
            // The mark is an outline 3 pixels wide and 9 high, so its inside, column 3 in rows 9
            // to 15, must still be fill. For an unmarked entry these pixels fall through to the
            // check below and have to be plain fill.
            if (marked && column >= 2 && column <= 4 && row >= 8 && row <= 16) {
                const bool edge = column == 2 || column == 4 || row == 8 || row == 16;
                EXPECT_EQ(pixel, edge ? kBlack : kFill) << "mark " << at(column, row);
                continue;
            }
            // Compares x and not column, because the caption's start is fixed on the image. From
            // there on, any colour but the fill counts as ink, so a highlighted caption passes as
            // well.
            if (x < kCaptionLeft) {
                EXPECT_EQ(pixel, kFill) << at(column, row);
            } else if (pixel != kFill && (!firstInk || x < *firstInk)) {
                firstInk = x;
            }
        }
    }
    if (kind != Kind::Separator) {
        // A fatal assertion returns from this helper alone; the calling test carries on with its
        // next entry.
        ASSERT_TRUE(firstInk.has_value()) << "no caption";
        // Glyphs may have a little blank space on their left, so ink may start at x = 15, 16 or
        // 17.
        EXPECT_LE(*firstInk - kCaptionLeft, 2) << "caption starts at " << *firstInk;
    }
}

class StripMenuTest : public testing::Test {
  protected:
    // The member access binds tighter than `.*`, so this reads as menu.*(entry.entry), which gives
    // the action pointer to dereference.
    QAction& entryOf(const EntryCase& entry) { return *(menu.*entry.entry); }

    // Paints one entry of the menu, with its own caption, on a fresh surface.
    QImage paint(const EntryCase& entry, const QRect& place, bool checked) {
        return paint({entry.kind, entryOf(entry).text(), menu.popup.font(), checked}, place);
    }
    // The surface is 100 by 60 pixels, so `place` must lie within that for the tests to read back
    // the whole entry. What is left in the ground colour afterwards was not painted.
    QImage paint(const MenuEntry& entry, const QRect& place) {
        QImage image(100, 60, QImage::Format_RGB32);
        image.fill(kGround);
        QPainter painter(&image);
        paintMenuEntry(painter, place, entry);
        return image;
    }

    // Must be declared before the menu, which takes a reference to it: members are constructed in
    // this order and destroyed in reverse.
    QWidget window;
    StripMenu menu{window};
};

TEST_F(StripMenuTest, ThePainterPaintsTheWholeEntryAndNothingElse) {
    // An entry below the frame, like the menu's second one.
    for (const bool checked : {false, true}) {
        for (const EntryCase& entry : kEntries) {
            // The menu's first entry fills rows 1 to 25, which puts the second at row 26. Height
            // follows the kind, so separators are painted 10 pixels high and the rest 25.
            const QRect place(1, 26, 72, heightOf(entry.kind));
            // Commands never show a mark, even when checked.
            const QImage image = paint(entry, place, checked);
            const std::string name = std::string(entry.name) + (checked ? " checked" : "");
            expectEntryPixels(image, place, entry.kind, checked && entry.kind == Kind::Checkable,
                              name);
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    if (place.contains(x, y)) continue;
                    // Fatal, so that a painter that spills over reports its first stray pixel
                    // rather than thousands.
                    ASSERT_EQ(image.pixel(x, y), kGround) << name << " " << at(x, y);
                }
            }
        }
    }
}

TEST_F(StripMenuTest, CaptionsStartAtColumn15OfTheSurfaceAndTheMarkKeepsToTheEntry) {
    const EntryCase& key = kEntries[0];
    // Moving the entry sideways separates the two rules: with left = 6 the mark's sides move to x
    // = 8 and x = 10, while the caption still starts between 15 and 17.
    for (const int left : {0, 1, 6}) {
        const QRect place(left, 3, 72, 25);
        const QImage image = paint(key, place, true);
        for (int y = place.top() + 8; y <= place.top() + 16; ++y) {
            EXPECT_EQ(image.pixel(left + 2, y), kBlack) << left;
            EXPECT_EQ(image.pixel(left + 4, y), kBlack) << left;
        }
        // Starts one past the right edge, so an entry without a caption fails the upper bound
        // below. The scan begins at left + 5, just after the mark's last column.
        int firstInk = place.right() + 1;
        for (int y = place.top(); y <= place.bottom(); ++y)
            for (int x = left + 5; x <= place.right(); ++x)
                if (image.pixel(x, y) != kFill) firstInk = std::min(firstInk, x);
        EXPECT_GE(firstInk, kCaptionLeft) << left;
        EXPECT_LE(firstInk, kCaptionLeft + 2) << left;
    }
    // The mark keeps to columns 2 to 4 however wide the entry is.
    const QImage wide = paint(key, QRect(0, 3, 80, 25), true);
    EXPECT_EQ(wide.pixel(4, 3 + 12), kBlack);
    EXPECT_EQ(wide.pixel(5, 3 + 12), kFill);
}

TEST_F(StripMenuTest, ACaptionIsOneLineCentredInTheEntryAndClippedToIt) {
    const auto isInk = [](QRgb pixel) { return pixel != kGround && pixel != kFill; };
    const QRect place(0, 4, 72, 25);
    const QRect ink = boxOf(paint({Kind::Command, "Key", menu.popup.font()}, place), isInk);
    ASSERT_FALSE(ink.isEmpty());
    // The entry covers rows 4 to 28 and its centre is row 16, so the ink's centre may lie between
    // 13 and 19. The margin allows for ascenders and descenders of unequal height.
    EXPECT_NEAR(ink.center().y(), place.center().y(), 3.0);

    const QImage clipped =
        paint({Kind::Command, "Restart Restart Restart", menu.popup.font()}, place);
    EXPECT_TRUE(place.contains(boxOf(clipped, [](QRgb pixel) { return pixel != kGround; })));
    // The long caption is wider than the entry. Had it wrapped, its ink would reach well below
    // that of the one-line caption; one pixel is allowed for differing letter shapes.
    EXPECT_LE(boxOf(clipped, isInk).bottom(), ink.bottom() + 1) << "a second line";
}

TEST_F(StripMenuTest, AnAmpersandUnderlinesTheNextLetterInsteadOfShowing) {
    const QRect place(0, 2, 72, 25);
    const auto render = [&](const QString& text) {
        return paint({Kind::Command, text, menu.popup.font()}, place);
    };
    const auto inkOf = [](const QImage& image) {
        return boxOf(image, [](QRgb pixel) { return pixel != kGround && pixel != kFill; });
    };
    // The two captions differ in the ampersand alone, so the pixels that differ between the
    // renderings are the underline.
    const QImage plain = render("Kx");
    const QImage marked = render("&Kx");
    const QRect glyphs = inkOf(plain);
    // Rendered alone to learn how far the K reaches to the right, which the box around both
    // letters cannot tell.
    const QRect letterK = inkOf(render("K"));
    QRect changed;
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x)
            if (plain.pixel(x, y) != marked.pixel(x, y)) changed |= QRect(x, y, 1, 1);
    ASSERT_FALSE(changed.isEmpty());
    // Only an underline beneath the K: below the letters' baseline, and not
    // under the x.
    EXPECT_GE(changed.top(), glyphs.bottom() - 1);
    // One pixel of slack on either side of the K still keeps the underline out from under the x.
    EXPECT_GE(changed.left(), letterK.left() - 1);
    EXPECT_LE(changed.right(), letterK.right() + 1);
    // A doubled "&" shows one, and underlines nothing.
    EXPECT_TRUE(render("A&&B") != render("AB"));
    // A single "&" underlines the B, so a doubled one must give a different picture from that too.
    EXPECT_TRUE(render("A&&B") != render("A&B"));
}

class ShownStripMenuTest : public StripMenuTest {
  protected:
    // The window is exposed before the popup is opened over it. popup() returns at once, unlike
    // exec(), so the test body can go on while the menu is open. If either wait fails, the body is
    // skipped but TearDown still runs.
    void SetUp() override {
        window.resize(200, 40);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        menu.popup.popup(QPoint(20, 30));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu.popup));
    }
    void TearDown() override { menu.popup.hide(); }

    // Converted to RGB32 so that pixels compare with the constants and with painted images. Entry
    // rectangles can be used on the grab directly as long as one logical pixel is one device
    // pixel.
    QImage grabMenu() { return menu.popup.grab().toImage().convertToFormat(QImage::Format_RGB32); }
    QRect placeOf(const EntryCase& entry) { return menu.popup.actionGeometry(&entryOf(entry)); }
};

// The entries share the width of the widest caption, 72 pixels at least, so
// that "Copy time" shows whole; none of the first sixteen moves down.
TEST_F(ShownStripMenuTest, EntriesShareOneWidthAndTheFirstSixteenStackTo325Pixels) {
    const int width = placeOf(kEntries[0]).width();
    EXPECT_GE(width, 72);
    // Row 0 belongs to the frame. QRect::bottom() is the last row inside, so each following entry
    // starts at bottom() + 1.
    int top = 1;
    for (const EntryCase& entry : kEntries) {
        const QRect place = placeOf(entry);
        EXPECT_EQ(place, QRect(1, top, width, heightOf(entry.kind))) << entry.name;
        top = place.bottom() + 1;
    }
    // Eleven entries of 25 pixels and five separators of 10 make 325, and starting at row 1 the
    // last row is 325 as well. The added group brings 10 + 3 * 25 = 85 more, hence 410 below.
    EXPECT_EQ(top - 1, 325);
    for (const EntryCase& entry : kAddedEntries) {
        const QRect place = placeOf(entry);
        EXPECT_EQ(place, QRect(1, top, width, heightOf(entry.kind))) << entry.name;
        top = place.bottom() + 1;
    }
    EXPECT_EQ(top - 1, 410);
    EXPECT_EQ(menu.popup.size(), QSize(width + 2, 412));  // a one-pixel frame around them
    EXPECT_EQ(menu.popup.pos(), QPoint(20, 30));

    // Every caption ends clear of its entry's right edge.
    const QImage shot = grabMenu();
    const auto expectCaptionClear = [&](const EntryCase& entry) {
        if (entry.kind == Kind::Separator) return;
        const QRect place = placeOf(entry);
        // The copy makes the ink's position relative to the entry: at a width of 72 the last inked
        // column may be 69 at most.
        const QRect ink = boxOf(shot.copy(place), [](QRgb pixel) { return pixel != kFill; });
        EXPECT_LT(ink.right(), place.width() - 2) << entry.name;
    };
    for (const EntryCase& entry : kEntries) expectCaptionClear(entry);
    for (const EntryCase& entry : kAddedEntries) expectCaptionClear(entry);
}

TEST_F(ShownStripMenuTest, TheMenuShowsWhatThePainterDrawsWithTheModesMarked) {
    menu.secModeEntry->setChecked(true);
    menu.clipboardEntry->setChecked(true);
    menu.popup.update();
    const QImage shot = grabMenu();
    for (const EntryCase& entry : kEntries)
        expectEntryPixels(shot, placeOf(entry), entry.kind, entryOf(entry).isChecked(), entry.name);
}

// The added entries, by the rules of their kinds, and pixel for pixel as
// they were first drawn; on a mismatch their picture is saved beside the
// temporary files for a look.
TEST_F(ShownStripMenuTest, TheAddedEntriesLookAsTheyAlwaysHave) {
    // Matched to kAddedEntries by index, with an empty caption for the separator. The loop runs
    // over that table, so a new entry there needs a caption here.
    const QString captions[] = {QString(), "Lap", "Laps...", "Copy time"};
    const QImage shot = grabMenu();
    QRect group;
    for (std::size_t i = 0; i < std::size(kAddedEntries); ++i) {
        const EntryCase& entry = kAddedEntries[i];
        EXPECT_EQ(entryOf(entry).text(), captions[i]) << entry.name;
        EXPECT_FALSE(entryOf(entry).isCheckable()) << entry.name;
        expectEntryPixels(shot, placeOf(entry), entry.kind, false, entry.name);
        // Grows into one rectangle around the whole group, the area the reference picture has to
        // match in size as well as in colour.
        group |= placeOf(entry);
    }
    const QImage drawn = shot.copy(group);
    const char* const name = "menu-added-entries.png";
    // A picture that cannot be loaded gives a null image, which differs from the drawn one and so
    // fails the test. The conversion is needed because images of different formats never compare
    // equal.
    const QImage reference = QImage(QStringLiteral(KAVRO_TEST_DATA "/") + name, "PNG")
                                 .convertToFormat(QImage::Format_RGB32);
    if (drawn != reference) {
        const QString saved = QDir::temp().filePath(QString::fromLatin1(name));
        drawn.save(saved, "PNG");
        ADD_FAILURE() << "the added entries differ from their reference; they are saved as "
                      << saved.toStdString();
    }
}

TEST_F(ShownStripMenuTest, TheHighlightChangesOnlyTheCaptionsColour) {
    const QImage before = grabMenu();
    menu.popup.setActiveAction(menu.stopEntry);
    const QImage after = grabMenu();
    // Index 6 is stopEntry, the entry highlighted above.
    const QRect stop = placeOf(kEntries[6]);
    QRect changed;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            if (before.pixel(x, y) != after.pixel(x, y)) changed |= QRect(x, y, 1, 1);
    ASSERT_FALSE(changed.isEmpty());
    EXPECT_TRUE(stop.contains(changed)) << "changed " << changed.x() << "," << changed.y() << " "
                                        << changed.width() << "x" << changed.height();
    // With changes confined to the caption's columns, the check below then confirms that the fill
    // to their left is still the normal one.
    EXPECT_GE(changed.left(), kCaptionLeft);
    expectEntryPixels(after, placeOf(kEntries[6]), Kind::Command, false, "highlighted stopEntry");
}

TEST_F(ShownStripMenuTest, AccessLettersChooseEntriesWhileTheMenuIsOpen) {
    QSignalSpy stop(menu.stopEntry, &QAction::triggered);
    // Sent to the popup without Alt: in an open menu the letter alone triggers the entry and
    // closes the menu.
    QTest::keyClick(&menu.popup, Qt::Key_P);
    EXPECT_EQ(stop.count(), 1);
    EXPECT_FALSE(menu.popup.isVisible());
}

// A screen reader walks the open menu through the menu's own interface: the
// on/off entries are check boxes that tell their mark, the others commands.
TEST_F(ShownStripMenuTest, TheOnOffEntriesAreCheckBoxesForScreenReaders) {
    // Comes before the first query because Qt caches the interface it creates for an object, and a
    // factory installed later would not replace it.
    installAccessibleInterfaces();
    menu.secModeEntry->setChecked(true);
    menu.popup.setActiveAction(menu.secModeEntry);
    QAccessibleInterface* popup = QAccessible::queryAccessibleInterface(&menu.popup);
    ASSERT_NE(popup, nullptr);
    int checkBoxes = 0;
    for (int index = 0; index < popup->childCount(); ++index) {
        QAccessibleInterface* entry = popup->child(index);
        auto* action = qobject_cast<QAction*>(entry->object());
        // Each child must stand for an action, separators included; those take the branch for
        // entries that cannot be checked.
        ASSERT_NE(action, nullptr);
        SCOPED_TRACE(action->text().toStdString());
        if (!action->isCheckable()) {
            EXPECT_NE(entry->role(), QAccessible::CheckBox);
            continue;
        }
        ++checkBoxes;
        EXPECT_EQ(entry->role(), QAccessible::CheckBox);
        EXPECT_EQ(entry->parent()->object(), &menu.popup);
        EXPECT_EQ(entry->state().checked, action->isChecked());
        // The active entry is the one reported as focused, which is why secModeEntry was made
        // active before the walk.
        EXPECT_EQ(entry->state().focused, action == menu.secModeEntry);
        // Accessible rectangles are in screen coordinates, while actionGeometry() is relative to
        // the menu.
        EXPECT_EQ(entry->rect(), menu.popup.actionGeometry(action).translated(
                                     menu.popup.mapToGlobal(QPoint(0, 0))));
        // The spoken name leaves out the ampersand that marks the access letter.
        EXPECT_EQ(entry->text(QAccessible::Name), QString(action->text()).remove(u'&'));
    }
    // The five checkable rows of kEntries. Without this count the loop would also pass if no child
    // were checkable.
    EXPECT_EQ(checkBoxes, 5);
    QAccessibleInterface* sec = QAccessible::queryAccessibleInterface(menu.secModeEntry);
    EXPECT_EQ(sec->text(QAccessible::Accelerator), QKeySequence(Qt::ALT | Qt::Key_E).toString());

    // Its press action chooses the entry, as a click does.
    QSignalSpy chosen(menu.keyModeEntry, &QAction::triggered);
    QAccessibleInterface* key = QAccessible::queryAccessibleInterface(menu.keyModeEntry);
    key->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(chosen.count(), 1);
}

// What the menu hands the painter for each entry, apart from the strip's own:
// the kind from the entry, its caption, mark and the menu's font, and the
// highlight-text colour for the highlighted entry. The toolkit adds nothing.
TEST(OwnerDrawnMenuTest, EachEntryIsPaintedByItsKindWithItsOwnCaptionAndMark) {
    OwnerDrawnMenu menu(nullptr);
    QAction* command = menu.addAction(QStringLiteral("&Command"));
    QAction* separator = menu.addSeparator();
    QAction* checked = menu.addAction(QStringLiteral("C&hecked"));
    QAction* unchecked = menu.addAction(QStringLiteral("Unchecked"));
    checked->setCheckable(true);
    checked->setChecked(true);
    unchecked->setCheckable(true);
    // Both colours come from the menu's own palette, so the test does not depend on the platform's
    // theme.
    const QColor text = menu.palette().color(QPalette::WindowText);
    const QColor highlighted = menu.palette().color(QPalette::HighlightedText);
    struct Expected {
        QAction* entry;
        MenuEntry look;
    };
    const Expected expected[] = {
        {command, {Kind::Command, "&Command", menu.font(), false, text}},
        {separator, {Kind::Separator, {}, menu.font(), false, text}},
        {checked, {Kind::Checkable, "C&hecked", menu.font(), true, highlighted}},
        {unchecked, {Kind::Checkable, "Unchecked", menu.font(), false, text}},
    };

    menu.popup(QPoint(10, 10));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    menu.setActiveAction(checked);
    const QImage shot = menu.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Starts as a copy of the grab and has the entries painted over it, so a difference inside an
    // entry comes from the menu drawing it otherwise than the painter does with the expected look.
    QImage painted = shot;
    {
        // The enclosing block ends the painter before the image is read below.
        QPainter painter(&painted);
        for (const Expected& entry : expected)
            paintMenuEntry(painter, menu.actionGeometry(entry.entry), entry.look);
    }
    for (const Expected& entry : expected) {
        const QRect place = menu.actionGeometry(entry.entry);
        // The menu has to give each entry the height the painter asks for; widths are not
        // compared, as a menu stretches its entries to a common one.
        EXPECT_EQ(place.height(), menuEntrySize(entry.look).height())
            << entry.look.text.toStdString();
        EXPECT_TRUE(shot.copy(place) == painted.copy(place)) << entry.look.text.toStdString();
    }
    menu.hide();
}

}  // namespace
}  // namespace kavro
