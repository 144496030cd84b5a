/*
 * Creates the strip's buttons and labels at fixed pixel places and gives them their starting
 * looks, hints and screen reader texts. Both helpers make each control a child of the window,
 * which owns it, so the struct returned holds plain pointers that must not be deleted or outlive
 * the window. The order of creation matters twice: for the buttons it sets the Tab chain, for the
 * labels which one lies on top.
 */
#include "ui/strip_widgets.h"

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QWidget>

#include "ui/accessible_widgets.h"
#include "ui/balloon_hints.h"
#include "ui/bevel_button.h"
#include "ui/bgr_color.h"
#include "ui/pixel_font.h"
#include "ui/strip_label.h"
#include "ui/ui_texts.h"

namespace kavro {

namespace {

constexpr QColor kBlack = bgrColor(0x000000);
// The bytes run blue, green, red from the high end: 0xA6B9B7 is red 0xB7, green 0xB9, blue 0xA6.
constexpr QColor kBigButtonFace = bgrColor(0xA6B9B7);
constexpr QColor kBigButtonShadow = bgrColor(0x008080);  // olive

// The hint's text and whether it shows are set apart, so a big button can be given its Key mode
// hint here with showing still off.
BevelButton* addButton(QWidget& window, QRect place, const BevelButton::Look& look,
                       const QFont& font, const QString& caption, const QString& hint,
                       bool hintShown) {
    auto* button = new BevelButton(window, look);
    button->setGeometry(place);
    button->setFont(font);
    button->setCaption(caption);
    setHint(*button, hint);
    setHintShown(*button, hintShown);
    return button;
}

// For an AutoWidth label the width in place is only a start, as a changed text resizes it using
// the font set here.
StripLabel* addLabel(QWidget& window, QRect place, const StripLabel::Look& look,
                     const QFont& font) {
    auto* label = new StripLabel(window, look);
    label->setFont(font);
    label->setGeometry(place);
    return label;
}

}  // namespace

StripWidgets buildStrip(QWidget& window) {
    const QColor systemShadow = QApplication::palette().color(QPalette::Dark);
    const BevelButton::Look bigButton{kBigButtonFace, kBigButtonCaption, kBigButtonShadow,
                                      Qt::AlignTop | Qt::AlignHCenter};
    // Face and caption share one colour, so a caption drawn in this look does not stand out.
    const BevelButton::Look smallButton{kSmallButtonFace, kSmallButtonFace, systemShadow};
    const QFont bigCaption = pixelFont(QStringLiteral("Times New Roman"), 22);
    const QFont smallCaption = pixelFont(QStringLiteral("Arial"), 15);

    StripWidgets strip{};
    // Created in focus order: the toolkit's Tab chain follows creation.
    strip.startButton = addButton(window, {16, 0, 55, 25}, bigButton, bigCaption,
                                  kStartButtonCaption, kStartButtonHint, false);
    strip.stopButton = addButton(window, {212, 0, 55, 25}, bigButton, bigCaption,
                                 kStopButtonCaption, kStopButtonHint, false);
    // A copy, so that the restart button keeps the default alignment.
    BevelButton::Look clearLook = smallButton;
    clearLook.captionAlignment = Qt::AlignRight | Qt::AlignVCenter;
    // Begins at 267, exactly where the stop button ends (212 + 55).
    strip.clearButton = addButton(window, {267, 0, 15, 25}, clearLook, smallCaption, QString(),
                                  kClearButtonHint, true);
    // Leftmost on the strip but last in the Tab chain. StripWidgets::buttons() lists the same
    // order, so change both together.
    strip.restartButton = addButton(window, {0, 0, 15, 25}, smallButton, smallCaption, QString(),
                                    kRestartButtonHint, true);
    // The big buttons are named by their captions; the small ones have none
    // outside Key mode and a single letter in it.
    setAccessibleTexts(*strip.restartButton, kRestartButtonName, kRestartButtonDescription);
    setAccessibleTexts(*strip.clearButton, kClearButtonName, kClearButtonDescription);

    // Created in paint order: where labels overlap, the later one is on top.
    strip.timeLabel =
        addLabel(window, {88, 6, 0, 19},
                 {kBlack, bgrColor(0xEFF9EA), StripLabel::Sizing::AutoWidth, Qt::AlignCenter, true},
                 pixelFont(QStringLiteral("Times New Roman"), 17, true));
    setHint(*strip.timeLabel, kTimeLabelHint);
    setHintShown(*strip.timeLabel, true);
    // Read as the time it shows when asked; it says nothing of the ticks
    // themselves, which would be a hundred announcements a second.
    setAccessibleTexts(*strip.timeLabel, QString(), kTimeLabelDescription);
    strip.keyModeMark = addLabel(window, {72, 8, 3, 10},
                                 {kBlack, bgrColor(0xEBF9A8), StripLabel::Sizing::AutoWidth},
                                 pixelFont(QStringLiteral("Times New Roman"), 10));
    // Lies over the time label where that grows wider than 71 pixels (159 - 88).
    strip.secModeMark = addLabel(window, {159, 5, 34, 19}, {kBlack, bgrColor(0x8792B8)},
                                 pixelFont(QStringLiteral("Times New Roman"), 17, true));
    // Hidden explicitly, since showing the window also shows the children that were not. This
    // agrees with the "off" name given below.
    strip.secModeMark->hide();
    setAccessibleTexts(*strip.keyModeMark, kKeyModeOffName, kKeyModeMarkDescription);
    setAccessibleTexts(*strip.secModeMark, kSecModeOffName, kSecModeMarkDescription);
    // Given no text here, so the face colour is all it shows.
    strip.wordSquare = addLabel(window, {196, 8, 11, 11}, {kBlack, kBlack}, window.font());
    setHint(*strip.wordSquare, kWordSquareHint);
    setHintShown(*strip.wordSquare, true);
    setAccessibleTexts(*strip.wordSquare, kNoWordPlacedName, kWordSquareDescription);
    // Covers rows 4 to 8, so its last row overlaps the word square's first, and being created
    // later it wins there.
    strip.clipHintBar = addLabel(window, {196, 4, 11, 5}, {kBlack, kBlack}, window.font());
    setHint(*strip.clipHintBar, kClipHintBarHint);
    // The hint reads "different", while the bar starts out named as showing no difference, so the
    // hint starts switched off.
    setHintShown(*strip.clipHintBar, false);
    setAccessibleTexts(*strip.clipHintBar, kNoDifferenceName, kClipHintBarDescription);
    return strip;
}

}  // namespace kavro
