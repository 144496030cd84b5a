#include "ui/hints.h"

#include <QEvent>
#include <QVariant>
#include <QWidget>

namespace kavro {

namespace {
constexpr const char* kHintShown = "kavroHintShown";
constexpr const char* kHintText = "kavroHintText";
}  // namespace

void SetHint(QWidget& widget, const QString& text) {
    widget.setProperty(kHintText, text);
    // Tooltips take anything that looks like markup for markup; escaped and
    // with white space kept, the text shows literally.
    widget.setToolTip(text.isEmpty() ? QString()
                                     : QStringLiteral("<p style='white-space:pre'>") +
                                           text.toHtmlEscaped() + QStringLiteral("</p>"));
}

QString HintText(const QWidget& widget) { return widget.property(kHintText).toString(); }

void SetHintShown(QWidget& widget, bool shown) { widget.setProperty(kHintShown, shown); }

bool HintShown(const QWidget& widget) { return widget.property(kHintShown).toBool(); }

bool HintGate::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::ToolTip) return false;
    const QVariant shown = watched->property(kHintShown);
    return shown.isValid() && !shown.toBool();
}

}  // namespace kavro
