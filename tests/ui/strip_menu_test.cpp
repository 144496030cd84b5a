/*
 * Checks a popup menu whose entries are measured and painted by handler functions, mostly by
 * comparing exact pixels. One table ties each action to its kind and its two handlers. The tests
 * walk that table either by calling the handlers directly on an offscreen image or by opening the
 * menu and grabbing it, and both routes share one pixel check. The table's order is the menu's
 * order from top to bottom, which the stacking test relies on. The last test instead registers
 * recording handlers on an OwnerDrawnMenu of its own to see what each call receives. Widgets are
 * created throughout, so a QApplication must already exist.
 */
#include "ui/strip_menu.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <optional>
#include <string>
#include <vector>

#include "ui/owner_drawn_menu.h"
#include "ui/strip_menu_entries.h"

namespace kavro {
namespace {

// Pixels are compared for equality with these values. qRgb gives full alpha, as does reading a
// pixel from a Format_RGB32 image, so the images under test are kept in that format.
constexpr QRgb kFill = qRgb(179, 179, 255);
constexpr QRgb kBlack = qRgb(0, 0, 0);
constexpr QRgb kGrooveUpper = qRgb(133, 145, 26);
constexpr QRgb kGrooveLower = qRgb(232, 239, 167);
// Surfaces are flooded with this before a handler draws. It differs from the other colours here,
// so a pixel that still has it was not painted over with one of them.
constexpr QRgb kGround = qRgb(1, 2, 3);
// Counted from the left of the whole image, not of the entry: an entry placed at 6 is still
// expected to have its caption at 15, which is then its own column 9.
constexpr int kCaptionLeft = 15;

enum class Kind { Command, Checkable, Separator };

using MeasureHandler = void (*)(QAction&, Canvas&, int&, int&);
using DrawHandler = void (*)(QAction&, Canvas&, const Rect&, bool);

// The entry is held as a pointer to a member, so this one static table serves the new StripMenu
// that each test's fixture builds.
struct EntryCase {
    const char* name;
    QAction* const StripMenu::*entry;
    Kind kind;
    MeasureHandler measure;
    DrawHandler draw;
};

// The order must match the menu's, since the stacking test adds up heights along it. Index 0
// (keyModeEntry) and index 6 (stopEntry) are also used directly, so a row inserted ahead of them
// means changing those numbers.
const EntryCase kEntries[] = {
    {"keyModeEntry", &StripMenu::keyModeEntry, Kind::Checkable, measureKeyModeEntry,
     drawKeyModeEntry},
    {"helpEntry", &StripMenu::helpEntry, Kind::Command, measureHelpEntry, drawHelpEntry},
    {"separatorAfterHelp", &StripMenu::separatorAfterHelp, Kind::Separator,
     measureSeparatorAfterHelp, drawSeparatorAfterHelp},
    {"secModeEntry", &StripMenu::secModeEntry, Kind::Checkable, measureSecModeEntry,
     drawSecModeEntry},
    {"separatorAfterSecMode", &StripMenu::separatorAfterSecMode, Kind::Separator,
     measureSeparatorAfterSecMode, drawSeparatorAfterSecMode},
    {"startEntry", &StripMenu::startEntry, Kind::Command, measureStartEntry, drawStartEntry},
    {"stopEntry", &StripMenu::stopEntry, Kind::Command, measureStopEntry, drawStopEntry},
    {"clearEntry", &StripMenu::clearEntry, Kind::Command, measureClearEntry, drawClearEntry},
    {"restartEntry", &StripMenu::restartEntry, Kind::Command, measureRestartEntry,
     drawRestartEntry},
    {"separatorAfterRestart", &StripMenu::separatorAfterRestart, Kind::Separator,
     measureSeparatorAfterRestart, drawSeparatorAfterRestart},
    {"clipHintEntry", &StripMenu::clipHintEntry, Kind::Checkable, measureClipHintEntry,
     drawClipHintEntry},
    {"separatorAfterClipHint", &StripMenu::separatorAfterClipHint, Kind::Separator,
     measureSeparatorAfterClipHint, drawSeparatorAfterClipHint},
    {"clipboardEntry", &StripMenu::clipboardEntry, Kind::Checkable, measureClipboardEntry,
     drawClipboardEntry},
    {"subwordEntry", &StripMenu::subwordEntry, Kind::Checkable, measureSubwordEntry,
     drawSubwordEntry},
    {"separatorAfterSubword", &StripMenu::separatorAfterSubword, Kind::Separator,
     measureSeparatorAfterSubword, drawSeparatorAfterSubword},
    {"optionEntry", &StripMenu::optionEntry, Kind::Command, measureOptionEntry, drawOptionEntry},
};

int heightOf(Kind kind) { return kind == Kind::Separator ? 10 : 25; }

std::string at(int x, int y) { return "at " + std::to_string(x) + "," + std::to_string(y); }

// Checks an entry's pixels within `entry` on `image`. Captions are left to
// themselves except that nothing of theirs may show left of column 15 of the
// image, and that they start there.
void expectEntryPixels(const QImage& image, const Rect& entry, Kind kind, bool marked,
                       const std::string& name) {
    // Adds the entry's name to each failure reported below, which otherwise gives only a position
    // within the entry.
    SCOPED_TRACE(name);
    std::optional<int> firstInk;
    for (int y = entry.top; y < entry.bottom; ++y) {
        for (int x = entry.left; x < entry.right; ++x) {
            const QRgb pixel = image.pixel(x, y);
            const int column = x - entry.left;
            const int row = y - entry.top;
            if (kind == Kind::Separator) {
                // The groove stops one pixel short of both ends: in an entry 72 wide it covers
                // columns 1 to 70, on rows 5 and 6 of the 10.
                const bool inGroove = column >= 1 && column < entry.width() - 1;
                const QRgb expected = inGroove && row == 5   ? kGrooveUpper
                                      : inGroove && row == 6 ? kGrooveLower
                                                             : kFill;
                EXPECT_EQ(pixel, expected) << at(column, row);
                continue;
            }
            // The mark is a hollow box with a black outline and fill inside: columns 2 and 4 and
            // rows 8 and 16 are black, leaving column 3 of rows 9 to 15 as fill. These columns
            // hold for entries 72 wide; a wider entry gets a wider mark and cannot be checked
            // here.
            if (marked && column >= 2 && column <= 4 && row >= 8 && row <= 16) {
                const bool edge = column == 2 || column == 4 || row == 8 || row == 16;
                EXPECT_EQ(pixel, edge ? kBlack : kFill) << "mark " << at(column, row);
                continue;
            }
            // This compares x, not column, because the caption's start is fixed on the image.
            // Further right, a pixel of another colour counts as caption ink whatever that colour
            // is, so black and highlighted text both pass.
            if (x < kCaptionLeft) {
                EXPECT_EQ(pixel, kFill) << at(column, row);
            } else if (pixel != kFill && (!firstInk || x < *firstInk)) {
                firstInk = x;
            }
        }
    }
    if (kind != Kind::Separator) {
        ASSERT_TRUE(firstInk.has_value()) << "no caption";
        // Glyphs may leave a little space before their first ink, so a start anywhere from 15 to
        // 17 is accepted.
        EXPECT_LE(*firstInk - kCaptionLeft, 2) << "caption starts at " << *firstInk;
    }
}

class StripMenuTest : public testing::Test {
  protected:
    // The inner entry.entry is evaluated first, giving the member pointer that .* then applies to
    // this fixture's menu.
    QAction& entryOf(const EntryCase& entry) { return *(menu.*entry.entry); }

    // Draws one entry with its handler on a fresh surface, the way the menu
    // framework prepares it.
    QImage draw(const EntryCase& entry, const Rect& place, bool selected = false) {
        QImage image(100, 60, QImage::Format_RGB32);
        image.fill(kGround);
        QPainter painter(&image);
        Canvas canvas(painter);
        canvas.font = menu.popup.font();
        // Selection reaches a handler in two ways, as this text colour and as the flag passed
        // below.
        canvas.textColor = selected ? Qt::white : Qt::black;
        entry.draw(entryOf(entry), canvas, place, selected);
        return image;
    }

    // Must stay ahead of menu, which is constructed from it; members are destroyed in reverse
    // order, so the menu also goes first.
    QWidget window;
    StripMenu menu{window};
};

TEST_F(StripMenuTest, MeasureHandlersAskFor60WideAnd25Or10High) {
    // A Canvas needs a painter and a painter needs a surface, but nothing is inspected on it, so
    // one pixel is enough.
    QImage scratch(1, 1, QImage::Format_RGB32);
    QPainter painter(&scratch);
    Canvas canvas(painter);
    for (const EntryCase& entry : kEntries) {
        // Neither starting value equals an expected result (60, 25 or 10), so a handler that
        // leaves one of them unset fails.
        int width = 33;  // whatever the framework proposes
        int height = 17;
        entry.measure(entryOf(entry), canvas, width, height);
        EXPECT_EQ(width, 60) << entry.name;
        EXPECT_EQ(height, heightOf(entry.kind)) << entry.name;
    }
}

TEST_F(StripMenuTest, DrawHandlersPaintTheWholeEntryAndNothingElse) {
    // An entry below the frame, like the menu's second one.
    for (const bool checked : {false, true}) {
        for (const EntryCase& entry : kEntries) {
            QAction& action = entryOf(entry);
            // Commands never show a mark, even when checked.
            action.setCheckable(true);
            action.setChecked(checked);
            // The top of 26 is the one-pixel frame plus a first entry of 25. Ending at 73 across
            // and at most 51 down, the entry leaves ground on all four sides of the 100 x 60
            // image, where stray painting would show.
            const Rect place{1, 26, 73, 26 + heightOf(entry.kind)};
            const QImage image = draw(entry, place);
            const std::string name = std::string(entry.name) + (checked ? " checked" : "");
            expectEntryPixels(image, place, entry.kind, checked && entry.kind == Kind::Checkable,
                              name);
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    if (place.toQRect().contains(x, y)) continue;
                    // An assertion that ends the test at the first stray pixel, instead of
                    // reporting thousands of them.
                    ASSERT_EQ(image.pixel(x, y), kGround) << name << " " << at(x, y);
                }
            }
        }
    }
}

TEST_F(StripMenuTest, CaptionsStartAtColumn15OfTheSurfaceAndTheMarkKeepsToTheEntry) {
    const EntryCase& key = kEntries[0];
    entryOf(key).setChecked(true);
    // Moving the entry separates the two rules: at 6 the mark's edges move to 8 and 10, while the
    // caption must still start between 15 and 17.
    for (const int left : {0, 1, 6}) {
        const Rect place{left, 3, left + 72, 28};
        const QImage image = draw(key, place);
        for (int y = place.top + 8; y <= place.top + 16; ++y) {
            EXPECT_EQ(image.pixel(left + 2, y), kBlack) << left;
            EXPECT_EQ(image.pixel(left + 4, y), kBlack) << left;
        }
        // Starts at the far edge so that an entry without any caption fails the upper limit below.
        // The scan begins at left + 5, just past the mark, whose black pixels would otherwise
        // count as ink.
        int firstInk = place.right;
        for (int y = place.top; y < place.bottom; ++y)
            for (int x = left + 5; x < place.right; ++x)
                if (image.pixel(x, y) != kFill) firstInk = std::min(firstInk, x);
        EXPECT_GE(firstInk, kCaptionLeft) << left;
        EXPECT_LE(firstInk, kCaptionLeft + 2) << left;
    }
    // The mark's right edge follows the entry's width.
    const QImage wide = draw(key, {0, 3, 80, 28});
    // At 72 wide the mark's right edge is column 4; 8 pixels more of width move it to 12. Column
    // 13 is still short of the caption, so it must be plain fill.
    EXPECT_EQ(wide.pixel(12, 3 + 12), kBlack);
    EXPECT_EQ(wide.pixel(13, 3 + 12), kFill);
}

TEST_F(StripMenuTest, SelectedChangesNothingTheHandlersDraw) {
    for (const EntryCase& entry : kEntries) {
        const Rect place{1, 1, 73, 1 + heightOf(entry.kind)};
        QImage image(100, 60, QImage::Format_RGB32);
        // The copy shares its pixels with the first image only until one of them is filled, which
        // detaches it.
        QImage selectedImage = image;
        image.fill(kGround);
        selectedImage.fill(kGround);
        for (auto [target, selected] :
             {std::pair{&image, false}, std::pair{&selectedImage, true}}) {
            // The text colour is left alone in both passes, unlike in draw(), so the flag is the
            // only difference between them. The painter ends with each pass, before the images are
            // compared.
            QPainter painter(target);
            Canvas canvas(painter);
            canvas.font = menu.popup.font();
            entry.draw(entryOf(entry), canvas, place, selected);
        }
        EXPECT_TRUE(image == selectedImage) << entry.name;
    }
}

class ShownStripMenuTest : public StripMenuTest {
  protected:
    // popup() returns at once, where exec() would block until the menu closed, so the wait is
    // needed before geometry or pixels are read. If an assertion here fails, the test body is
    // skipped but TearDown still runs.
    void SetUp() override {
        window.resize(200, 40);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        menu.popup.popup(QPoint(20, 30));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu.popup));
    }
    void TearDown() override { menu.popup.hide(); }

    // The image shares the menu's own coordinates, so rectangles from placeOf() index it directly.
    // That holds at a device pixel ratio of 1, because a grab is sized in device pixels.
    QImage grabMenu() { return menu.popup.grab().toImage().convertToFormat(QImage::Format_RGB32); }
    Rect placeOf(const EntryCase& entry) {
        return Rect::fromQRect(menu.popup.actionGeometry(&entryOf(entry)));
    }
};

TEST_F(ShownStripMenuTest, EntriesAre72WideAndStackTo325Pixels) {
    // Starts below the frame and carries each bottom on as the next top: 1 to 26, then 26 to 51,
    // and so on. Eleven entries of 25 and five separators of 10 make 325, and the frame's two rows
    // bring the menu to 327.
    int top = 1;
    for (const EntryCase& entry : kEntries) {
        const Rect place = placeOf(entry);
        EXPECT_EQ(place, (Rect{1, top, 73, top + heightOf(entry.kind)})) << entry.name;
        top = place.bottom;
    }
    EXPECT_EQ(top - 1, 325);
    EXPECT_EQ(menu.popup.size(), QSize(74, 327));  // a one-pixel frame around them
    EXPECT_EQ(menu.popup.pos(), QPoint(20, 30));
}

TEST_F(ShownStripMenuTest, TheMenuShowsWhatTheHandlersDrawWithTheModesMarked) {
    menu.secModeEntry->setChecked(true);
    menu.clipboardEntry->setChecked(true);
    menu.popup.update();
    const QImage shot = grabMenu();
    // Marks are expected from each action's current state, so entries not set above are checked as
    // well, in whatever state they start.
    for (const EntryCase& entry : kEntries)
        expectEntryPixels(shot, placeOf(entry), entry.kind, entryOf(entry).isChecked(), entry.name);
}

TEST_F(ShownStripMenuTest, TheHighlightChangesOnlyTheCaptionsColour) {
    const QImage before = grabMenu();
    menu.popup.setActiveAction(menu.stopEntry);
    const QImage after = grabMenu();
    const QRect stop = placeOf(kEntries[6]).toQRect();
    // Grows into the bounding box of all differing pixels. It starts out null, and uniting a null
    // rectangle with another gives just the other.
    QRect changed;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            if (before.pixel(x, y) != after.pixel(x, y)) changed |= QRect(x, y, 1, 1);
    ASSERT_FALSE(changed.isEmpty());
    EXPECT_TRUE(stop.contains(changed)) << "changed " << changed.x() << "," << changed.y() << " "
                                        << changed.width() << "x" << changed.height();
    EXPECT_GE(changed.left(), kCaptionLeft);
    expectEntryPixels(after, placeOf(kEntries[6]), Kind::Command, false, "highlighted stopEntry");
}

TEST_F(ShownStripMenuTest, AccessLettersChooseEntriesWhileTheMenuIsOpen) {
    // The spy has to be connected before the key is sent, as it counts only signals emitted after
    // it is created.
    QSignalSpy stop(menu.stopEntry, &QAction::triggered);
    QTest::keyClick(&menu.popup, Qt::Key_P);
    EXPECT_EQ(stop.count(), 1);
    EXPECT_FALSE(menu.popup.isVisible());
}

// What the menu framework hands the handlers, apart from the strip's own.
TEST(OwnerDrawnMenuTest, EachEntryIsMeasuredAndDrawnByItsOwnHandlersOnAPreparedSurface) {
    OwnerDrawnMenu menu(nullptr);
    QAction* first = menu.addAction(QStringLiteral("&First"));
    QAction* separatorA = menu.addSeparator();
    QAction* checked = menu.addAction(QStringLiteral("Checked, with a long caption"));
    QAction* separatorB = menu.addSeparator();
    QAction* last = menu.addAction(QStringLiteral("Last"));
    // A check mark and a long caption give the toolkit something of its own to paint or to widen
    // the menu for; the checks below expect neither to happen.
    checked->setCheckable(true);
    checked->setChecked(true);

    // One record serves both kinds of call. Measuring has no rectangle, selection or colours to
    // report, so those fields stay at their defaults in measured.
    struct Call {
        std::string handler;
        QAction* entry;
        Rect rect;
        bool selected;
        QFont font;
        QColor text;
        QColor pen;
    };
    std::vector<Call> measured;
    std::vector<Call> drawn;
    // The name and sizes are captured by value because these parameters are gone by the time the
    // menu calls the handlers. The two vectors are captured by reference so that the calls collect
    // in one place.
    const auto bind = [&](QAction* entry, const std::string& name, int width, int height) {
        menu.setEntryHandlers(
            *entry,
            [&measured, name, width, height](QAction& action, Canvas& canvas, int& w, int& h) {
                measured.push_back({name, &action, {}, false, canvas.font, {}, {}});
                w = width;
                h = height;
            },
            [&drawn, name](QAction& action, Canvas& canvas, const Rect& rect, bool selected) {
                drawn.push_back({name, &action, rect, selected, canvas.font, canvas.textColor,
                                 canvas.penColor});
                canvas.penColor = Qt::red;  // the next call gets its own black pen
            });
    };
    bind(first, "first", 40, 20);
    bind(separatorA, "separator A", 50, 6);
    bind(checked, "checked", 60, 25);
    bind(separatorB, "separator B", 30, 7);
    bind(last, "last", 20, 21);

    menu.popup(QPoint(10, 10));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    const QList<QAction*> entries = menu.actions();
    const std::vector<std::string> names = {"first", "separator A", "checked", "separator B",
                                            "last"};
    const std::vector<int> heights = {20, 6, 25, 7, 21};
    // The toolkit may measure more than once; each time every entry in turn.
    ASSERT_FALSE(measured.empty());
    ASSERT_EQ(measured.size() % names.size(), 0u);
    for (size_t i = 0; i < measured.size(); ++i) {
        // Position within a round of five: call 7 is index 2 of the second round and must be
        // "checked".
        const size_t index = i % names.size();
        EXPECT_EQ(measured[i].handler, names[index]) << i;
        EXPECT_EQ(measured[i].entry, entries[static_cast<qsizetype>(index)]) << i;
        EXPECT_EQ(measured[i].font, menu.font()) << i;
    }
    for (size_t i = 0; i < names.size(); ++i) {
        // The widest entry, plus the margin, sets every entry's width.
        EXPECT_EQ(menu.actionGeometry(entries[static_cast<qsizetype>(i)]).size(),
                  QSize(60 + OwnerDrawnMenu::kWidthMargin, heights[i]))
            << names[i];
    }

    // Grabbing renders the menu and so runs the draw handlers, which fills drawn before it is
    // examined.
    const QImage blank = menu.grab().toImage();
    ASSERT_GE(drawn.size(), 5u);
    for (const Call& call : drawn) {
        EXPECT_EQ(Rect::fromQRect(menu.actionGeometry(call.entry)), call.rect) << call.handler;
        EXPECT_EQ(call.font, menu.font()) << call.handler;
        EXPECT_EQ(call.text, menu.palette().color(QPalette::WindowText)) << call.handler;
        EXPECT_EQ(call.pen, QColor(Qt::black)) << call.handler;
        EXPECT_FALSE(call.selected) << call.handler;
        // The handlers painted nothing, and neither did the toolkit: no
        // caption and no check mark, only the ground beneath.
        const QRect place = call.rect.toQRect();
        // QRect's bottom() and right() are the last pixels inside, hence <= here where the loops
        // over a Rect use <. Comparing with the corner pixel asks only for one even colour,
        // whatever the style's ground is.
        for (int y = place.top(); y <= place.bottom(); ++y)
            for (int x = place.left(); x <= place.right(); ++x)
                ASSERT_EQ(blank.pixel(x, y), blank.pixel(place.topLeft()))
                    << call.handler << " " << at(x, y);
    }

    // Drops the unselected calls, so the search below can find only calls made after the
    // highlight.
    drawn.clear();
    menu.setActiveAction(checked);
    // The image is not needed; the grab is made for the handler calls it causes.
    menu.grab();
    const auto highlighted = std::find_if(drawn.begin(), drawn.end(),
                                          [&](const Call& call) { return call.entry == checked; });
    ASSERT_NE(highlighted, drawn.end());
    EXPECT_TRUE(highlighted->selected);
    EXPECT_EQ(highlighted->text, menu.palette().color(QPalette::HighlightedText));
    menu.hide();
}

}  // namespace
}  // namespace kavro
