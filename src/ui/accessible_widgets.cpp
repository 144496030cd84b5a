#include "ui/accessible_widgets.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <utility>

#include "ui/flat_button.h"
#include "ui/help_window.h"
#include "ui/hot_key_field.h"
#include "ui/owner_drawn_menu.h"
#include "ui/strip_label.h"

namespace kavro {

namespace {

// The field a label names, as a guarded pointer in a property of the label.
constexpr char kLabelForProperty[] = "kavroLabelFor";

QWidget* fieldOfLabel(const QObject& label) {
    return label.property(kLabelForProperty).value<QPointer<QWidget>>().data();
}

using Relations = QList<QPair<QAccessibleInterface*, QAccessible::Relation>>;

// The labels of the field's window tied to it, as the field's Label relations.
void addLabelsOf(QWidget& field, Relations& relations) {
    for (QWidget* label : field.window()->findChildren<QWidget*>()) {
        if (fieldOfLabel(*label) != &field) continue;
        if (QAccessibleInterface* face = QAccessible::queryAccessibleInterface(label))
            relations.append({face, QAccessible::Label});
    }
}

// A control whose text is read, never edited or selected: a label, or a
// field that shows one, with the text interface.
class ReadOnlyText : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    ReadOnlyText(QWidget* control, QAccessible::Role role) : QAccessibleWidget(control, role) {}

    using QAccessibleWidget::text;
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    void selection(int, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override {
        const QString whole = shownText();
        if (endOffset < 0 || endOffset > whole.size()) endOffset = static_cast<int>(whole.size());
        if (startOffset < 0) startOffset = 0;
        return startOffset < endOffset ? whole.mid(startOffset, endOffset - startOffset)
                                       : QString();
    }
    int characterCount() const override { return static_cast<int>(shownText().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

  protected:
    // What the control shows at the moment it is asked.
    virtual QString shownText() const = 0;
};

// A StripLabel: its name is its text, unless it has a name of its own.
class StripLabelInterface final : public ReadOnlyText {
  public:
    explicit StripLabelInterface(StripLabel* label)
        : ReadOnlyText(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty()) return shownText();
        return QAccessibleWidget::text(kind);
    }
    using ReadOnlyText::text;

    Relations relations(QAccessible::Relation match) const override {
        Relations found = QAccessibleWidget::relations(match);
        if (match & QAccessible::Labelled) {
            if (QWidget* field = fieldOfLabel(*widget())) {
                if (QAccessibleInterface* face = QAccessible::queryAccessibleInterface(field))
                    found.append({face, QAccessible::Labelled});
            }
        }
        return found;
    }

  protected:
    QString shownText() const override { return static_cast<StripLabel*>(widget())->text(); }
};

// A HotKeyField: a field whose text is the combination it holds.
class HotKeyFieldInterface final : public ReadOnlyText {
  public:
    explicit HotKeyFieldInterface(HotKeyField* field)
        : ReadOnlyText(field, QAccessible::EditableText) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Value) return shownText();
        return QAccessibleWidget::text(kind);
    }
    using ReadOnlyText::text;

    Relations relations(QAccessible::Relation match) const override {
        Relations found = QAccessibleWidget::relations(match);
        if (match & QAccessible::Label) addLabelsOf(*widget(), found);
        return found;
    }

    int cursorPosition() const override { return characterCount(); }

  protected:
    QString shownText() const override { return static_cast<HotKeyField*>(widget())->hotKeyText(); }
};

// A control with a press action that runs its click. The click comes on the
// return to the event loop, as the toolkit's own buttons do it, so that the
// answer to the caller is not held up by what the click does (a message box,
// a window that closes).
template <typename Control>
class PressableInterface : public QAccessibleWidget {
  public:
    PressableInterface(Control* control, QAccessible::Role role)
        : QAccessibleWidget(control, role) {}

    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        if (isPressable()) names.prepend(pressAction());
        return names;
    }

    void doAction(const QString& action) override {
        if (action != pressAction() || !isPressable()) {
            QAccessibleWidget::doAction(action);
            return;
        }
        auto* control = static_cast<Control*>(widget());
        QTimer::singleShot(0, control, [control] { press(*control); });
    }

  protected:
    virtual bool isPressable() const { return true; }
    static void press(Control& control);
};

template <>
void PressableInterface<FlatButton>::press(FlatButton& button) {
    button.click();
}

template <>
void PressableInterface<HelpLabel>::press(HelpLabel& label) {
    label.activate();
}

// A FlatButton: a push button named by its caption, unless it has a name of
// its own.
class FlatButtonInterface final : public PressableInterface<FlatButton> {
  public:
    explicit FlatButtonInterface(FlatButton* button)
        : PressableInterface(button, QAccessible::Button) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<FlatButton*>(widget())->caption();
        return QAccessibleWidget::text(kind);
    }
};

// A HelpLabel: a link while it has a click handler, a static text otherwise;
// the toolkit may ask before the handler is given, so this is decided at
// each question.
class HelpLabelInterface final : public PressableInterface<HelpLabel> {
  public:
    explicit HelpLabelInterface(HelpLabel* label)
        : PressableInterface(label, QAccessible::StaticText) {}

    QAccessible::Role role() const override {
        return isPressable() ? QAccessible::Link : QAccessible::StaticText;
    }

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<HelpLabel*>(widget())->text();
        return QAccessibleWidget::text(kind);
    }

  protected:
    bool isPressable() const override { return static_cast<HelpLabel*>(widget())->isLink(); }
};

// An on/off entry of the strip's menu. The toolkit's bridge (Qt 6.4) passes on
// neither a menu item's "checkable" nor a role for a check menu item, so an
// unchecked entry would read as a plain command; a check box in the menu
// tells on and off. Otherwise it is what the toolkit makes of an entry: named
// by its caption without the "&", its access letter as the accelerator, the
// highlighted entry focused, and a press action that chooses it.
class CheckEntryInterface final : public QAccessibleInterface, public QAccessibleActionInterface {
  public:
    CheckEntryInterface(QAction* entry, QMenu* menu) : m_entry(entry), m_menu(menu) {}

    bool isValid() const override { return m_entry && m_menu; }
    QObject* object() const override { return m_entry; }
    QWindow* window() const override {
        QAccessibleInterface* menu = parent();
        return menu != nullptr ? menu->window() : nullptr;
    }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(m_menu.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::CheckBox; }
    void setText(QAccessible::Text, const QString&) override {}

    QString text(QAccessible::Text kind) const override {
        if (!isValid()) return {};
        switch (kind) {
            case QAccessible::Name:
                return QString(m_entry->text()).remove(u'&');
            case QAccessible::Accelerator:
                return QKeySequence::mnemonic(m_entry->text()).toString();
            default:
                return {};
        }
    }

    QRect rect() const override {
        if (!isValid()) return {};
        return m_menu->actionGeometry(m_entry).translated(m_menu->mapToGlobal(QPoint(0, 0)));
    }

    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) return state;
        state.invisible = !m_menu->isVisible() || !m_entry->isVisible();
        state.focused = m_menu->activeAction() == m_entry;
        state.disabled = !m_entry->isEnabled();
        state.checkable = true;
        state.checked = m_entry->isChecked();
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    QStringList actionNames() const override {
        return isValid() && m_entry->isEnabled() ? QStringList{pressAction()} : QStringList{};
    }
    void doAction(const QString& action) override {
        if (action == pressAction() && isValid() && m_entry->isEnabled()) m_entry->trigger();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

  private:
    QPointer<QAction> m_entry;
    QPointer<QMenu> m_menu;
};

QAccessibleInterface* entryInterfaceOf(QAction& entry) {
    if (!entry.isCheckable()) return nullptr;
    for (QObject* owner : entry.associatedObjects()) {
        if (auto* menu = dynamic_cast<OwnerDrawnMenu*>(owner))
            return new CheckEntryInterface(&entry, menu);
    }
    return nullptr;
}

// A window's name as it shows now, kept by the window as a child.
class NameSource final : public QObject {
  public:
    NameSource(QObject& window, std::function<QString()> name)
        : QObject(&window), m_name(std::move(name)) {}
    QString name() const { return m_name(); }

  private:
    std::function<QString()> m_name;
};

// The program's own windows are widgets of no class the toolkit knows, which
// it would report as a plain client area.
class WindowInterface final : public QAccessibleWidget {
  public:
    WindowInterface(QWidget* window, QAccessible::Role role) : QAccessibleWidget(window, role) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name) {
            for (QObject* child : widget()->children()) {
                const auto* source = dynamic_cast<const NameSource*>(child);
                if (source == nullptr) continue;
                if (QString name = source->name(); !name.isEmpty()) return name;
            }
        }
        return QAccessibleWidget::text(kind);
    }
};

QAccessibleInterface* windowInterfaceOf(QWidget& window) {
    if (window.metaObject() != &QWidget::staticMetaObject) return nullptr;
    switch (window.windowType()) {
        case Qt::Window:
            return new WindowInterface(&window, QAccessible::Window);
        case Qt::Dialog:
            return new WindowInterface(&window, QAccessible::Dialog);
        default:
            return nullptr;
    }
}

QAccessibleInterface* interfaceOf(const QString&, QObject* object) {
    if (auto* entry = qobject_cast<QAction*>(object)) return entryInterfaceOf(*entry);
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr) return nullptr;
    if (auto* label = dynamic_cast<StripLabel*>(widget)) return new StripLabelInterface(label);
    if (auto* button = dynamic_cast<FlatButton*>(widget)) return new FlatButtonInterface(button);
    if (auto* field = dynamic_cast<HotKeyField*>(widget)) return new HotKeyFieldInterface(field);
    if (auto* label = dynamic_cast<HelpLabel*>(widget)) return new HelpLabelInterface(label);
    if (widget->isWindow()) return windowInterfaceOf(*widget);
    return nullptr;
}

}  // namespace

void installAccessibleInterfaces() {
    static const bool installed = (QAccessible::installFactory(interfaceOf), true);
    static_cast<void>(installed);
}

void announceText(QWidget& label) {
    QAccessibleEvent event(&label, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

void setAccessibleTexts(QWidget& control, const QString& name, const QString& description) {
    if (control.accessibleName() != name) control.setAccessibleName(name);
    if (control.accessibleDescription() != description)
        control.setAccessibleDescription(description);
}

void setAccessibleNameSource(QWidget& window, std::function<QString()> name) {
    new NameSource(window, std::move(name));
}

void setLabelFor(QWidget& label, QWidget& field) {
    label.setProperty(kLabelForProperty, QVariant::fromValue(QPointer<QWidget>(&field)));
}

}  // namespace kavro
