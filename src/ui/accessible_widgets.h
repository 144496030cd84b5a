#pragma once

#include <functional>

class QString;
class QWidget;

namespace kavro {

// What assistive technology (a screen reader, through the desktop's
// accessibility bus) learns of the program's own controls, which the toolkit
// knows only as plain widgets:
//   - a StripLabel is a label whose text is read when asked, and whose name is
//     that text unless it has a name of its own. No text it is given sends an
//     event: the time changes a hundred times a second, and announceText says
//     when a change matters;
//   - a FlatButton is a push button with a press action;
//   - a HotKeyField is a text field that reads out its combination;
//   - a HelpLabel with a click handler is a link with a press action;
//   - an on/off entry of the strip's menu is a check box, checked or not;
//   - the program's own windows are frames, the Option dialog a dialog; a
//     window given a name source is named by it.
// A label tied to a field with setLabelFor names it: the field is labelled by
// it, the label is the label for it.
//
// Installed after the application object is made, so that the toolkit's own
// interfaces stand behind these; a second call does nothing.
void installAccessibleInterfaces();

// Tells assistive technology once that the label's name (its text) has
// changed.
void announceText(QWidget& label);

// Gives a control its accessible name and description; each that changes
// sends one event, one that stays sends none.
void setAccessibleTexts(QWidget& control, const QString& name, const QString& description);

// Ties a label to the field it names.
void setLabelFor(QWidget& label, QWidget& field);

// Names a window by what the function gives when asked, where it gives
// anything: the strip's caption, which the program writes to the window
// system itself, a hundred times a second, and so sends no event for.
void setAccessibleNameSource(QWidget& window, std::function<QString()> name);

}  // namespace kavro
