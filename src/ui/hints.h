#pragma once

#include <QObject>
#include <QString>

class QWidget;

namespace kavro {

// A control's hint text and whether it is shown. A hint that is not shown
// keeps its text, so switching it on again needs no second copy. The text is
// shown as it stands, never as markup: hints may hold the clipboard's text.
void SetHint(QWidget& widget, const QString& text);
QString HintText(const QWidget& widget);
void SetHintShown(QWidget& widget, bool shown);
bool HintShown(const QWidget& widget);

// Keeps the desktop's tooltips away from controls whose hint is off.
class HintGate final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace kavro
