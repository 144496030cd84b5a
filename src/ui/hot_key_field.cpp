#include "ui/hot_key_field.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <iterator>
#include <string>

#include "platform/virtual_keys.h"

namespace kavro {

namespace {

// The toolkit's column beside the key table: how each virtual key is typed,
// as runs of keys whose virtual-key codes and toolkit keys both count up
// together. The names the keys are shown by come from the key table. Where
// two rows give one code, the first is how it is typed.
struct ToolkitKeyRun {
    std::uint16_t firstVirtualKey;
    int firstKey;
    int count;
    bool keypad;
};

constexpr ToolkitKeyRun kToolkitKeyRuns[] = {
    {0x08, Qt::Key_Backspace, 1, false},  {0x09, Qt::Key_Tab, 1, false},
    {0x09, Qt::Key_Backtab, 1, false},                                      // Tab with Shift
    {0x0D, Qt::Key_Return, 1, false},     {0x0D, Qt::Key_Enter, 1, false},  // the keypad's
    {0x13, Qt::Key_Pause, 1, false},      {0x1B, Qt::Key_Escape, 1, false},
    {0x20, Qt::Key_Space, 1, false},      {0x21, Qt::Key_PageUp, 1, false},
    {0x22, Qt::Key_PageDown, 1, false},   {0x23, Qt::Key_End, 1, false},
    {0x24, Qt::Key_Home, 1, false},       {0x25, Qt::Key_Left, 1, false},
    {0x26, Qt::Key_Up, 1, false},         {0x27, Qt::Key_Right, 1, false},
    {0x28, Qt::Key_Down, 1, false},       {0x2C, Qt::Key_Print, 1, false},
    {0x2C, Qt::Key_SysReq, 1, false},  // Print with Alt
    {0x2D, Qt::Key_Insert, 1, false},     {0x2E, Qt::Key_Delete, 1, false},
    {0x30, Qt::Key_0, 10, false},         {0x41, Qt::Key_A, 26, false},
    {0x5D, Qt::Key_Menu, 1, false},       {0x60, Qt::Key_0, 10, true},
    {0x6A, Qt::Key_Asterisk, 1, true},    {0x6B, Qt::Key_Plus, 1, true},
    {0x6C, Qt::Key_Comma, 1, true},       {0x6D, Qt::Key_Minus, 1, true},
    {0x6E, Qt::Key_Period, 1, true},      {0x6F, Qt::Key_Slash, 1, true},
    {0x70, Qt::Key_F1, 24, false},        {0x91, Qt::Key_ScrollLock, 1, false},
    {0xBA, Qt::Key_Semicolon, 1, false},  {0xBB, Qt::Key_Equal, 1, false},
    {0xBC, Qt::Key_Comma, 1, false},      {0xBD, Qt::Key_Minus, 1, false},
    {0xBE, Qt::Key_Period, 1, false},     {0xBF, Qt::Key_Slash, 1, false},
    {0xC0, Qt::Key_QuoteLeft, 1, false},  {0xDB, Qt::Key_BracketLeft, 1, false},
    {0xDC, Qt::Key_Backslash, 1, false},  {0xDD, Qt::Key_BracketRight, 1, false},
    {0xDE, Qt::Key_Apostrophe, 1, false},
};

// The toolkit reports the character a key gives, so with Shift held the
// digit and punctuation keys report their shifted signs. Virtual-key codes
// name the key itself, and the US keyboard is the one they are named after.
struct ShiftedSign {
    int sign;
    int key;
};

constexpr ShiftedSign kShiftedSigns[] = {
    {Qt::Key_Exclam, Qt::Key_1},
    {Qt::Key_At, Qt::Key_2},
    {Qt::Key_NumberSign, Qt::Key_3},
    {Qt::Key_Dollar, Qt::Key_4},
    {Qt::Key_Percent, Qt::Key_5},
    {Qt::Key_AsciiCircum, Qt::Key_6},
    {Qt::Key_Ampersand, Qt::Key_7},
    {Qt::Key_Asterisk, Qt::Key_8},
    {Qt::Key_ParenLeft, Qt::Key_9},
    {Qt::Key_ParenRight, Qt::Key_0},
    {Qt::Key_Colon, Qt::Key_Semicolon},
    {Qt::Key_Plus, Qt::Key_Equal},
    {Qt::Key_Less, Qt::Key_Comma},
    {Qt::Key_Underscore, Qt::Key_Minus},
    {Qt::Key_Greater, Qt::Key_Period},
    {Qt::Key_Question, Qt::Key_Slash},
    {Qt::Key_AsciiTilde, Qt::Key_QuoteLeft},
    {Qt::Key_BraceLeft, Qt::Key_BracketLeft},
    {Qt::Key_Bar, Qt::Key_Backslash},
    {Qt::Key_BraceRight, Qt::Key_BracketRight},
    {Qt::Key_QuoteDbl, Qt::Key_Apostrophe},
};

const ToolkitKeyRun* runOfVirtualKey(unsigned virtualKey) {
    for (const ToolkitKeyRun& run : kToolkitKeyRuns) {
        if (virtualKey >= run.firstVirtualKey &&
            virtualKey - run.firstVirtualKey < static_cast<unsigned>(run.count)) {
            return &run;
        }
    }
    return nullptr;
}

std::optional<std::uint16_t> findVirtualKey(int key, bool keypad) {
    for (const ToolkitKeyRun& run : kToolkitKeyRuns) {
        if (run.keypad == keypad && key >= run.firstKey && key - run.firstKey < run.count)
            return static_cast<std::uint16_t>(run.firstVirtualKey + (key - run.firstKey));
    }
    return std::nullopt;
}

QString keyText(unsigned virtualKey) {
    if (const std::optional<std::string> name = keyName(virtualKey))
        return QString::fromStdString(*name);
    return QStringLiteral("0x") + QString::number(virtualKey, 16).rightJustified(2, u'0').toUpper();
}

// The rule of the dialog's fields: no modifier combination is accepted as
// typed, and Ctrl takes the place of whatever was held.
constexpr ShortCut recordedShortCut(std::uint16_t virtualKey) {
    return ShortCut::of(HotKeyControl, virtualKey);
}

}  // namespace

std::optional<std::uint16_t> virtualKeyOfKey(const TypedKey& typed) {
    if (typed.keypad) {
        if (const auto code = findVirtualKey(typed.key, true)) return code;
    } else {
        for (const ShiftedSign& shifted : kShiftedSigns) {
            if (shifted.sign == typed.key) return findVirtualKey(shifted.key, false);
        }
    }
    return findVirtualKey(typed.key, false);
}

std::optional<TypedKey> keyOfVirtualKey(std::uint16_t virtualKey) {
    const ToolkitKeyRun* run = runOfVirtualKey(virtualKey);
    if (run == nullptr) return std::nullopt;
    return TypedKey{run->firstKey + (virtualKey - run->firstVirtualKey), run->keypad};
}

QString shortCutText(ShortCut shortCut) {
    const unsigned key = shortCut.key();
    const QString text = QString::fromStdString(modifierNames(shortCut.modifiers()));
    if (key != 0) return text + keyText(key);
    // Modifiers without a key read as a combination still being typed.
    return text.isEmpty() ? QStringLiteral("None") : text;
}

HotKeyField::HotKeyField(QWidget& parent) : QWidget(&parent) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setAutoFillBackground(false);
}

void HotKeyField::setHotKey(ShortCut hotKey) {
    if (hotKey == m_hotKey) return;
    const QString before = hotKeyText();
    m_hotKey = hotKey;
    update();
    // A screen reader reads out the new combination.
    QAccessibleTextUpdateEvent changed(this, 0, before, hotKeyText());
    QAccessible::updateAccessibility(&changed);
}

std::optional<std::uint16_t> HotKeyField::virtualKeyOf(const QKeyEvent& event) const {
    if (const auto virtualKey =
            virtualKeyOfKey({event.key(), event.modifiers().testFlag(Qt::KeypadModifier)})) {
        return virtualKey;
    }
    // The toolkit names the key by what it types, which may be a letter of
    // another alphabet or a keysym it has no name for (Pause with Ctrl is
    // Break); the physical key still has its virtual key.
    if (m_physicalKey && event.nativeScanCode() != 0) return m_physicalKey(event.nativeScanCode());
    return std::nullopt;
}

bool HotKeyField::event(QEvent* event) {
    // A key the field records must reach it as a key press, not as some
    // other control's shortcut.
    if (event->type() == QEvent::ShortcutOverride) {
        if (virtualKeyOf(*static_cast<QKeyEvent*>(event))) {
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

void HotKeyField::keyPressEvent(QKeyEvent* event) {
    const auto virtualKey = virtualKeyOf(*event);
    if (!virtualKey) {
        // Modifier keys on their own, and keys no word can name.
        event->ignore();
        return;
    }
    setHotKey(recordedShortCut(*virtualKey));
}

void HotKeyField::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QStyleOptionFrame frame;
    frame.initFrom(this);
    frame.rect = rect();
    frame.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, this);
    frame.midLineWidth = 0;
    frame.state |= QStyle::State_Sunken;
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &frame, &painter, this);

    const QRect textBox =
        style()->subElementRect(QStyle::SE_LineEditContents, &frame, this).adjusted(2, 0, -2, 0);
    const QString text = hotKeyText();
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    if (hasFocus()) {
        // The caret stands after the combination, where the next key goes.
        const int x = textBox.left() + fontMetrics().horizontalAdvance(text) + 1;
        const int height = fontMetrics().height();
        const int top = textBox.top() + (textBox.height() - height) / 2;
        painter.drawLine(x, top, x, top + height - 1);
    }
}

}  // namespace kavro
