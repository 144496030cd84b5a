#include "ui/dialog_controls.h"

#include <QApplication>
#include <QPalette>

#include "ui/fixed_window.h"
#include "ui/flat_button.h"
#include "ui/hot_key_field.h"
#include "ui/pixel_font.h"
#include "ui/strip_label.h"

namespace kavro {

QFont dialogTextFont(int pixelHeight, bool bold) {
    return pixelFont(QStringLiteral("Times New Roman"), pixelHeight, bold);
}

StripLabel* addDialogLabel(QWidget& parent, QRect place, const QString& caption, const QFont& font,
                           const QColor& textColor) {
    auto* label = new StripLabel(parent, {kFixedWindowBackground, textColor});
    label->setFont(font);
    label->setGeometry(place);
    // The places give each label its font's pixel height, which leaves no
    // room below the baseline.
    label->fitHeightToFont();
    label->setText(caption);
    return label;
}

HotKeyField* addDialogHotKeyField(QWidget& parent, QRect place) {
    auto* field = new HotKeyField(parent);
    field->setGeometry(place);
    // The combination is written in the desktop's text colour, not in the
    // group's title colour.
    QPalette text = field->palette();
    text.setColor(QPalette::Text, QApplication::palette().color(QPalette::Text));
    field->setPalette(text);
    return field;
}

FlatButton* addDialogButton(QWidget& parent, QRect place, const QString& caption,
                            const DialogButtonText& text) {
    const QPalette system = QApplication::palette();
    const FlatButton::Look look{
        kFixedWindowButtonFace,
        system.color(QPalette::Light),  // the desktop's button highlight
        text.font,
        text.color,
        pixelFont(QStringLiteral("Arial"), text.activePixelHeight),
        // The desktop's accent, which is what colours an active title bar.
        system.color(QPalette::Active, QPalette::Highlight),
    };
    auto* button = new FlatButton(parent, caption, look);
    button->setGeometry(place);
    return button;
}

}  // namespace kavro
