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

#include "ui/owner_draw_menu.h"
#include "ui/strip_menu_items.h"

namespace kavro {
namespace {

constexpr QRgb kFill = qRgb(179, 179, 255);
constexpr QRgb kBlack = qRgb(0, 0, 0);
constexpr QRgb kGrooveUpper = qRgb(133, 145, 26);
constexpr QRgb kGrooveLower = qRgb(232, 239, 167);
constexpr QRgb kGround = qRgb(1, 2, 3);
constexpr int kCaptionLeft = 15;

enum class Kind { Command, Checkable, Separator };

using MeasureHandler = void (*)(QAction&, TCanvas&, int&, int&);
using DrawHandler = void (*)(QAction&, TCanvas&, const TRect&, bool);

struct EntryCase {
    const char* name;
    QAction* const TStripMenu::*entry;
    Kind kind;
    MeasureHandler measure;
    DrawHandler draw;
};

const EntryCase kEntries[] = {
    {"Key1", &TStripMenu::Key1, Kind::Checkable, Key1MeasureItem, Key1DrawItem},
    {"Help1", &TStripMenu::Help1, Kind::Command, Help1MeasureItem, Help1DrawItem},
    {"N1", &TStripMenu::N1, Kind::Separator, N1MeasureItem, N1DrawItem},
    {"sec1", &TStripMenu::sec1, Kind::Checkable, sec1MeasureItem, sec1DrawItem},
    {"N2", &TStripMenu::N2, Kind::Separator, N2MeasureItem, N2DrawItem},
    {"Start", &TStripMenu::Start, Kind::Command, StartMeasureItem, StartDrawItem},
    {"Stop1", &TStripMenu::Stop1, Kind::Command, Stop1MeasureItem, Stop1DrawItem},
    {"Clear1", &TStripMenu::Clear1, Kind::Command, Clear1MeasureItem, Clear1DrawItem},
    {"Restart1", &TStripMenu::Restart1, Kind::Command, Restart1MeasureItem, Restart1DrawItem},
    {"N3", &TStripMenu::N3, Kind::Separator, N3MeasureItem, N3DrawItem},
    {"ClipHint1", &TStripMenu::ClipHint1, Kind::Checkable, ClipHint1MeasureItem, ClipHint1DrawItem},
    {"N5", &TStripMenu::N5, Kind::Separator, N5MeasureItem, N5DrawItem},
    {"Clipboad1", &TStripMenu::Clipboad1, Kind::Checkable, Clipboad1MeasureItem, Clipboad1DrawItem},
    {"sub1", &TStripMenu::sub1, Kind::Checkable, sub1MeasureItem, sub1DrawItem},
    {"N4", &TStripMenu::N4, Kind::Separator, N4MeasureItem, N4DrawItem},
    {"Setup1", &TStripMenu::Setup1, Kind::Command, Setup1MeasureItem, Setup1DrawItem},
};

int HeightOf(Kind kind) { return kind == Kind::Separator ? 10 : 25; }

std::string At(int x, int y) { return "at " + std::to_string(x) + "," + std::to_string(y); }

// Checks an entry's pixels within `entry` on `image`. Captions are left to
// themselves except that nothing of theirs may show left of column 15 of the
// image, and that they start there.
void ExpectEntryPixels(const QImage& image, const TRect& entry, Kind kind, bool marked,
                       const std::string& name) {
    SCOPED_TRACE(name);
    std::optional<int> firstInk;
    for (int y = entry.Top; y < entry.Bottom; ++y) {
        for (int x = entry.Left; x < entry.Right; ++x) {
            const QRgb pixel = image.pixel(x, y);
            const int column = x - entry.Left;
            const int row = y - entry.Top;
            if (kind == Kind::Separator) {
                const bool inGroove = column >= 1 && column < entry.Width() - 1;
                const QRgb expected = inGroove && row == 5   ? kGrooveUpper
                                      : inGroove && row == 6 ? kGrooveLower
                                                             : kFill;
                EXPECT_EQ(pixel, expected) << At(column, row);
                continue;
            }
            if (marked && column >= 2 && column <= 4 && row >= 8 && row <= 16) {
                const bool edge = column == 2 || column == 4 || row == 8 || row == 16;
                EXPECT_EQ(pixel, edge ? kBlack : kFill) << "mark " << At(column, row);
                continue;
            }
            if (x < kCaptionLeft) {
                EXPECT_EQ(pixel, kFill) << At(column, row);
            } else if (pixel != kFill && (!firstInk || x < *firstInk)) {
                firstInk = x;
            }
        }
    }
    if (kind != Kind::Separator) {
        ASSERT_TRUE(firstInk.has_value()) << "no caption";
        EXPECT_LE(*firstInk - kCaptionLeft, 2) << "caption starts at " << *firstInk;
    }
}

class StripMenuTest : public testing::Test {
  protected:
    QAction& EntryOf(const EntryCase& entry) { return *(menu.*entry.entry); }

    // Draws one entry with its handler on a fresh surface, the way the menu
    // framework prepares it.
    QImage Draw(const EntryCase& entry, const TRect& place, bool selected = false) {
        QImage image(100, 60, QImage::Format_RGB32);
        image.fill(kGround);
        QPainter painter(&image);
        TCanvas canvas(painter);
        canvas.Font = menu.PopupMenu1.font();
        canvas.TextColor = selected ? Qt::white : Qt::black;
        entry.draw(EntryOf(entry), canvas, place, selected);
        return image;
    }

    QWidget window;
    TStripMenu menu{window};
};

TEST_F(StripMenuTest, MeasureHandlersAskFor60WideAnd25Or10High) {
    QImage scratch(1, 1, QImage::Format_RGB32);
    QPainter painter(&scratch);
    TCanvas canvas(painter);
    for (const EntryCase& entry : kEntries) {
        int width = 33;  // whatever the framework proposes
        int height = 17;
        entry.measure(EntryOf(entry), canvas, width, height);
        EXPECT_EQ(width, 60) << entry.name;
        EXPECT_EQ(height, HeightOf(entry.kind)) << entry.name;
    }
}

TEST_F(StripMenuTest, DrawHandlersPaintTheWholeEntryAndNothingElse) {
    // An entry below the frame, like the menu's second one.
    for (const bool checked : {false, true}) {
        for (const EntryCase& entry : kEntries) {
            QAction& action = EntryOf(entry);
            // Commands never show a mark, even when checked.
            action.setCheckable(true);
            action.setChecked(checked);
            const TRect place{1, 26, 73, 26 + HeightOf(entry.kind)};
            const QImage image = Draw(entry, place);
            const std::string name = std::string(entry.name) + (checked ? " checked" : "");
            ExpectEntryPixels(image, place, entry.kind, checked && entry.kind == Kind::Checkable,
                              name);
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    if (place.ToQRect().contains(x, y)) continue;
                    ASSERT_EQ(image.pixel(x, y), kGround) << name << " " << At(x, y);
                }
            }
        }
    }
}

TEST_F(StripMenuTest, CaptionsStartAtColumn15OfTheSurfaceAndTheMarkKeepsToTheEntry) {
    const EntryCase& key = kEntries[0];
    EntryOf(key).setChecked(true);
    for (const int left : {0, 1, 6}) {
        const TRect place{left, 3, left + 72, 28};
        const QImage image = Draw(key, place);
        for (int y = place.Top + 8; y <= place.Top + 16; ++y) {
            EXPECT_EQ(image.pixel(left + 2, y), kBlack) << left;
            EXPECT_EQ(image.pixel(left + 4, y), kBlack) << left;
        }
        int firstInk = place.Right;
        for (int y = place.Top; y < place.Bottom; ++y)
            for (int x = left + 5; x < place.Right; ++x)
                if (image.pixel(x, y) != kFill) firstInk = std::min(firstInk, x);
        EXPECT_GE(firstInk, kCaptionLeft) << left;
        EXPECT_LE(firstInk, kCaptionLeft + 2) << left;
    }
    // The mark's right edge follows the entry's width.
    const QImage wide = Draw(key, {0, 3, 80, 28});
    EXPECT_EQ(wide.pixel(12, 3 + 12), kBlack);
    EXPECT_EQ(wide.pixel(13, 3 + 12), kFill);
}

TEST_F(StripMenuTest, SelectedChangesNothingTheHandlersDraw) {
    for (const EntryCase& entry : kEntries) {
        const TRect place{1, 1, 73, 1 + HeightOf(entry.kind)};
        QImage image(100, 60, QImage::Format_RGB32);
        QImage selectedImage = image;
        image.fill(kGround);
        selectedImage.fill(kGround);
        for (auto [target, selected] :
             {std::pair{&image, false}, std::pair{&selectedImage, true}}) {
            QPainter painter(target);
            TCanvas canvas(painter);
            canvas.Font = menu.PopupMenu1.font();
            entry.draw(EntryOf(entry), canvas, place, selected);
        }
        EXPECT_TRUE(image == selectedImage) << entry.name;
    }
}

class ShownStripMenuTest : public StripMenuTest {
  protected:
    void SetUp() override {
        window.resize(200, 40);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        menu.PopupMenu1.popup(QPoint(20, 30));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu.PopupMenu1));
    }
    void TearDown() override { menu.PopupMenu1.hide(); }

    QImage Shot() { return menu.PopupMenu1.grab().toImage().convertToFormat(QImage::Format_RGB32); }
    TRect PlaceOf(const EntryCase& entry) {
        return TRect::FromQRect(menu.PopupMenu1.actionGeometry(&EntryOf(entry)));
    }
};

TEST_F(ShownStripMenuTest, EntriesAre72WideAndStackTo325Pixels) {
    int top = 1;
    for (const EntryCase& entry : kEntries) {
        const TRect place = PlaceOf(entry);
        EXPECT_EQ(place, (TRect{1, top, 73, top + HeightOf(entry.kind)})) << entry.name;
        top = place.Bottom;
    }
    EXPECT_EQ(top - 1, 325);
    EXPECT_EQ(menu.PopupMenu1.size(), QSize(74, 327));  // a one-pixel frame around them
    EXPECT_EQ(menu.PopupMenu1.pos(), QPoint(20, 30));
}

TEST_F(ShownStripMenuTest, TheMenuShowsWhatTheHandlersDrawWithTheModesMarked) {
    menu.sec1->setChecked(true);
    menu.Clipboad1->setChecked(true);
    menu.PopupMenu1.update();
    const QImage shot = Shot();
    for (const EntryCase& entry : kEntries)
        ExpectEntryPixels(shot, PlaceOf(entry), entry.kind, EntryOf(entry).isChecked(), entry.name);
}

TEST_F(ShownStripMenuTest, TheHighlightChangesOnlyTheCaptionsColour) {
    const QImage before = Shot();
    menu.PopupMenu1.setActiveAction(menu.Stop1);
    const QImage after = Shot();
    const QRect stop = PlaceOf(kEntries[6]).ToQRect();
    QRect changed;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            if (before.pixel(x, y) != after.pixel(x, y)) changed |= QRect(x, y, 1, 1);
    ASSERT_FALSE(changed.isEmpty());
    EXPECT_TRUE(stop.contains(changed)) << "changed " << changed.x() << "," << changed.y() << " "
                                        << changed.width() << "x" << changed.height();
    EXPECT_GE(changed.left(), kCaptionLeft);
    ExpectEntryPixels(after, PlaceOf(kEntries[6]), Kind::Command, false, "highlighted Stop1");
}

TEST_F(ShownStripMenuTest, AccessLettersChooseEntriesWhileTheMenuIsOpen) {
    QSignalSpy stop(menu.Stop1, &QAction::triggered);
    QTest::keyClick(&menu.PopupMenu1, Qt::Key_P);
    EXPECT_EQ(stop.count(), 1);
    EXPECT_FALSE(menu.PopupMenu1.isVisible());
}

// What the menu framework hands the handlers, apart from the strip's own.
TEST(OwnerDrawMenuTest, EachEntryIsMeasuredAndDrawnByItsOwnHandlersOnAPreparedSurface) {
    TOwnerDrawMenu menu(nullptr);
    QAction* first = menu.addAction(QStringLiteral("&First"));
    QAction* separatorA = menu.addSeparator();
    QAction* checked = menu.addAction(QStringLiteral("Checked, with a long caption"));
    QAction* separatorB = menu.addSeparator();
    QAction* last = menu.addAction(QStringLiteral("Last"));
    checked->setCheckable(true);
    checked->setChecked(true);

    struct Call {
        std::string handler;
        QAction* sender;
        TRect rect;
        bool selected;
        QFont font;
        QColor text;
        QColor pen;
    };
    std::vector<Call> measured;
    std::vector<Call> drawn;
    const auto bind = [&](QAction* entry, const std::string& name, int width, int height) {
        menu.SetItemHandlers(
            *entry,
            [&measured, name, width, height](QAction& sender, TCanvas& canvas, int& w, int& h) {
                measured.push_back({name, &sender, {}, false, canvas.Font, {}, {}});
                w = width;
                h = height;
            },
            [&drawn, name](QAction& sender, TCanvas& canvas, const TRect& rect, bool selected) {
                drawn.push_back({name, &sender, rect, selected, canvas.Font, canvas.TextColor,
                                 canvas.PenColor});
                canvas.PenColor = Qt::red;  // the next call gets its own black pen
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
        const size_t index = i % names.size();
        EXPECT_EQ(measured[i].handler, names[index]) << i;
        EXPECT_EQ(measured[i].sender, entries[static_cast<qsizetype>(index)]) << i;
        EXPECT_EQ(measured[i].font, menu.font()) << i;
    }
    for (size_t i = 0; i < names.size(); ++i) {
        // The widest entry, plus the margin, sets every entry's width.
        EXPECT_EQ(menu.actionGeometry(entries[static_cast<qsizetype>(i)]).size(),
                  QSize(60 + TOwnerDrawMenu::kWidthMargin, heights[i]))
            << names[i];
    }

    const QImage blank = menu.grab().toImage();
    ASSERT_GE(drawn.size(), 5u);
    for (const Call& call : drawn) {
        EXPECT_EQ(TRect::FromQRect(menu.actionGeometry(call.sender)), call.rect) << call.handler;
        EXPECT_EQ(call.font, menu.font()) << call.handler;
        EXPECT_EQ(call.text, menu.palette().color(QPalette::WindowText)) << call.handler;
        EXPECT_EQ(call.pen, QColor(Qt::black)) << call.handler;
        EXPECT_FALSE(call.selected) << call.handler;
        // The handlers painted nothing, and neither did the toolkit: no
        // caption and no check mark, only the ground beneath.
        const QRect place = call.rect.ToQRect();
        for (int y = place.top(); y <= place.bottom(); ++y)
            for (int x = place.left(); x <= place.right(); ++x)
                ASSERT_EQ(blank.pixel(x, y), blank.pixel(place.topLeft()))
                    << call.handler << " " << At(x, y);
    }

    drawn.clear();
    menu.setActiveAction(checked);
    menu.grab();
    const auto highlighted = std::find_if(drawn.begin(), drawn.end(),
                                          [&](const Call& call) { return call.sender == checked; });
    ASSERT_NE(highlighted, drawn.end());
    EXPECT_TRUE(highlighted->selected);
    EXPECT_EQ(highlighted->text, menu.palette().color(QPalette::HighlightedText));
    menu.hide();
}

}  // namespace
}  // namespace kavro
