#include "ui/strip_widgets.h"

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QWidget>

#include "ui/bgr_color.h"
#include "ui/cute_button.h"
#include "ui/hints.h"
#include "ui/pixel_font.h"
#include "ui/strip_label.h"

namespace kavro {

namespace {

constexpr QColor kBlack = BgrColor(0x000000);
constexpr QColor kBigButtonFace = BgrColor(0xA6B9B7);
constexpr QColor kBigButtonCaption = BgrColor(0xCFEDC7);
constexpr QColor kBigButtonShadow = BgrColor(0x008080);  // olive
constexpr QColor kSmallButtonFace = BgrColor(0x66997E);

TCuteButton* AddButton(QWidget& window, QRect place, const TCuteButton::Look& look,
                       const QFont& font, const QString& caption, const QString& hint,
                       bool hintShown) {
    auto* button = new TCuteButton(window, look);
    button->setGeometry(place);
    button->setFont(font);
    button->SetCaption(caption);
    SetHint(*button, hint);
    SetHintShown(*button, hintShown);
    return button;
}

TStripLabel* AddLabel(QWidget& window, QRect place, const TStripLabel::Look& look,
                      const QFont& font) {
    auto* label = new TStripLabel(window, look);
    label->setFont(font);
    label->setGeometry(place);
    return label;
}

}  // namespace

StripWidgets BuildStrip(QWidget& window) {
    const QColor systemShadow = QApplication::palette().color(QPalette::Dark);
    const TCuteButton::Look bigButton{kBigButtonFace, kBigButtonCaption, kBigButtonShadow,
                                      Qt::AlignTop | Qt::AlignHCenter};
    const TCuteButton::Look smallButton{kSmallButtonFace, kSmallButtonFace, systemShadow};
    const QFont bigCaption = PixelFont(QStringLiteral("Times New Roman"), 22);
    const QFont smallCaption = PixelFont(QStringLiteral("Arial"), 15);

    StripWidgets strip{};
    // Created in focus order: the toolkit's Tab chain follows creation.
    strip.CuteButton1 = AddButton(window, {16, 0, 55, 25}, bigButton, bigCaption,
                                  QStringLiteral("start"), QStringLiteral("key is \"S\""), false);
    strip.CuteButton2 = AddButton(window, {212, 0, 55, 25}, bigButton, bigCaption,
                                  QStringLiteral("stop"), QStringLiteral("key is \"P\""), false);
    TCuteButton::Look clearLook = smallButton;
    clearLook.captionAlignment = Qt::AlignRight | Qt::AlignVCenter;
    strip.CuteButton3 = AddButton(window, {267, 0, 15, 25}, clearLook, smallCaption, QString(),
                                  QStringLiteral("clear"), true);
    strip.CuteButton4 = AddButton(window, {0, 0, 15, 25}, smallButton, smallCaption, QString(),
                                  QStringLiteral("restart"), true);

    // Created in paint order: where labels overlap, the later one is on top.
    strip.Label1 =
        AddLabel(window, {88, 6, 0, 19},
                 {kBlack, BgrColor(0xEFF9EA), TStripLabel::Sizing::AutoWidth, Qt::AlignCenter},
                 PixelFont(QStringLiteral("Times New Roman"), 17, true));
    SetHint(*strip.Label1, QStringLiteral("Click (R) Option (L) sec on/off"));
    SetHintShown(*strip.Label1, true);
    strip.Label2 = AddLabel(window, {72, 8, 3, 10},
                            {kBlack, BgrColor(0xEBF9A8), TStripLabel::Sizing::AutoWidth},
                            PixelFont(QStringLiteral("Times New Roman"), 10));
    strip.Label3 = AddLabel(window, {159, 5, 34, 19}, {kBlack, BgrColor(0x8792B8)},
                            PixelFont(QStringLiteral("Times New Roman"), 17, true));
    strip.Label3->hide();
    strip.Label4 = AddLabel(window, {196, 8, 11, 11}, {kBlack, kBlack}, window.font());
    SetHint(*strip.Label4, QStringLiteral("Main/SubWord"));
    SetHintShown(*strip.Label4, true);
    strip.Label5 = AddLabel(window, {196, 4, 11, 5}, {kBlack, kBlack}, window.font());
    SetHint(*strip.Label5, QStringLiteral("different"));
    SetHintShown(*strip.Label5, false);
    return strip;
}

}  // namespace kavro
