/*
 * Builds a dialog of nine hotkey rows, each with a label, a recording field and an Off button,
 * above a shared Cancel and Apply pair. The widgets are made on first use by controls(), which
 * connects them and then fills the fields from the host. Edits stay in the fields until
 * onApplyClicked() hands all the words to the host at once, while loadFromHost() overwrites the
 * fields with the host's words. Rows count from 1 in the dialog's methods and the host's
 * hotKeyOf(), but from 0 in the arrays.
 */
#include "ui/keys_dialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <stdexcept>
#include <string>

#include "ui/accessible_widgets.h"
#include "ui/balloon_hints.h"
#include "ui/bgr_color.h"
#include "ui/dialog_controls.h"
#include "ui/flat_button.h"
#include "ui/hot_key_field.h"
#include "ui/strip_label.h"
#include "ui/ui_texts.h"

namespace kavro {

namespace {

// The rows as the Option dialog sets its hotkey rows: the label, the field,
// then the button, a row every 30 pixels.
constexpr int kMargin = 16;
constexpr int kRowPitch = 30;
constexpr QRect kLabelPlace{kMargin, kMargin + 2, 110, 17};
constexpr QRect kFieldPlace{136, kMargin, 160, 21};
constexpr QRect kOffButtonPlace{308, kMargin - 2, 45, 25};
// Nine rows end at 16 + 9 * 30 = 286, and the gap of 8 puts the buttons at 294, which makes the
// client area 369 by 335.
constexpr int kButtonsTop = kMargin + kKeysDialogHotKeyCount * kRowPitch + 8;
constexpr QSize kClientSize{kOffButtonPlace.right() + 1 + kMargin, kButtonsTop + 25 + kMargin};

constexpr QColor kLabelText = bgrColor(0x287D64);
constexpr QColor kButtonText = bgrColor(0x334AA8);

// The row loops index the labels by the same count, so a label missing or left over stops the
// build.
static_assert(std::size(kKeysDialogRowLabels) == kKeysDialogHotKeyCount);

KeysDialogControls buildControlsOf(QWidget& dialog) {
    KeysDialogControls controls{};
    // Made in focus order, field after field.
    for (int row = 0; row < kKeysDialogHotKeyCount; ++row) {
        const int down = row * kRowPitch;
        controls.rows[static_cast<std::size_t>(row)].field =
            addDialogHotKeyField(dialog, kFieldPlace.translated(0, down));
    }
    // A second pass, because Qt's default Tab order is the order of creation: the Off buttons come
    // after all nine fields, not between them.
    for (int row = 0; row < kKeysDialogHotKeyCount; ++row) {
        const int down = row * kRowPitch;
        KeysDialogRow& r = controls.rows[static_cast<std::size_t>(row)];
        r.label = addDialogLabel(dialog, kLabelPlace.translated(0, down), kKeysDialogRowLabels[row],
                                 dialogTextFont(17, true), kLabelText);
        r.offButton =
            addDialogButton(dialog, kOffButtonPlace.translated(0, down), kHotKeyOffButtonCaption,
                            {dialogTextFont(15), kButtonText, 13});
        setHint(*r.offButton, kHotKeyOffButtonHint);
        setHintShown(*r.offButton, true);
        // A screen reader says which hotkey each field and Off button is of.
        setLabelFor(*r.label, *r.field);
        setAccessibleTexts(*r.field, kKeysDialogRowLabels[row] + kHotKeyFieldNameEnding, QString());
        setAccessibleTexts(*r.offButton, kHotKeyOffButtonCaption + ", " + kKeysDialogRowLabels[row],
                           kHotKeyOffButtonHint);
    }
    controls.cancelButton =
        addDialogButton(dialog, {kFieldPlace.left() + 8, kButtonsTop, 65, 25}, kCancelButtonCaption,
                        {dialogTextFont(15), kButtonText, 13});
    // QRect::right() is the last column inside the rectangle, hence the + 1: the button spans 288
    // to 352 and ends flush with the Off buttons.
    controls.applyButton =
        addDialogButton(dialog, {kOffButtonPlace.right() + 1 - 65, kButtonsTop, 65, 25},
                        kApplyButtonCaption, {dialogTextFont(17, true), kButtonText, 15});
    return controls;
}

}  // namespace

KeysDialog::KeysDialog(KeysDialogHost& host)
    : FixedWindow(Qt::Dialog, {kKeysDialogTitle, kClientSize, dialogTextFont(15)}), m_host(host) {}

// Later calls return the same set, so fields and handlers are set up once. m_controls has to be
// filled before loadFromHost() runs, since that comes back here through hotKeyField() and would
// otherwise build without end.
const KeysDialogControls& KeysDialog::controls() {
    if (m_controls) return *m_controls;
    m_controls = buildControlsOf(*this);
    // Wraps a handler so that a click runs it through the host's runHandler() instead of directly.
    const auto guarded = [this](std::function<void()> handler) {
        return [this, handler = std::move(handler)] { m_host.runHandler(handler); };
    };
    for (int index = 1; index <= kKeysDialogHotKeyCount; ++index) {
        const KeysDialogRow& row = m_controls->rows[static_cast<std::size_t>(index - 1)];
        row.field->installEventFilter(this);
        row.field->setPhysicalKeyLookup(
            [this](std::uint32_t scanCode) { return m_host.virtualKeyOfScanCode(scanCode); });
        row.offButton->onClick = guarded([this, index] { onOffClicked(index); });
    }
    m_controls->applyButton->onClick = guarded([this] { onApplyClicked(); });
    m_controls->cancelButton->onClick = guarded([this] { onCancelClicked(); });
    loadFromHost();
    return *m_controls;
}

HotKeyField& KeysDialog::hotKeyField(int index) {
    // Checked before controls(), so an index such as 0 or 10 throws without building anything.
    if (index < 1 || index > kKeysDialogHotKeyCount)
        throw std::out_of_range("no hotkey field " + std::to_string(index));
    return *controls().rows[static_cast<std::size_t>(index - 1)].field;
}

void KeysDialog::loadFromHost() {
    for (int index = 1; index <= kKeysDialogHotKeyCount; ++index)
        hotKeyField(index).setHotKey(m_host.hotKeyOf(index));
}

// Collects every field first and makes a single call, because the host releases all old hotkeys
// before it registers the new ones; two rows can so swap their combinations.
void KeysDialog::onApplyClicked() {
    KeysDialogHotKeys words;
    for (int index = 1; index <= kKeysDialogHotKeyCount; ++index)
        words[static_cast<std::size_t>(index - 1)] = hotKeyField(index).hotKey();
    m_host.setHotKeys(words);
}

// Empties the field only; the host's hotkey stays as it is until Apply, and Cancel brings the word
// back.
void KeysDialog::onOffClicked(int index) { hotKeyField(index).setHotKey(ShortCut(0)); }

void KeysDialog::closeEvent(QCloseEvent* event) {
    // Qt reads this attribute after the handler returns and then defers the deletion, so onClosed
    // still runs while the dialog exists.
    setAttribute(Qt::WA_DeleteOnClose, true);
    if (onClosed) onClosed();
    event->accept();
}

// The fields would record Escape; the dialog takes it first and closes.
bool KeysDialog::eventFilter(QObject* watched, QEvent* event) {
    if (isPlainEscape(*event)) {
        close();
        return true;
    }
    return FixedWindow::eventFilter(watched, event);
}

}  // namespace kavro
