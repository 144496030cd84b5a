#include "ui/hints.h"

#include <QEvent>
#include <QVariant>
#include <QWidget>

namespace kavro {

namespace {
constexpr const char* kHintShown = "kavroHintShown";
}

void SetHint(QWidget& widget, const QString& text) { widget.setToolTip(text); }

void SetHintShown(QWidget& widget, bool shown) { widget.setProperty(kHintShown, shown); }

bool HintShown(const QWidget& widget) { return widget.property(kHintShown).toBool(); }

bool HintGate::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::ToolTip) return false;
    const QVariant shown = watched->property(kHintShown);
    return shown.isValid() && !shown.toBool();
}

}  // namespace kavro
