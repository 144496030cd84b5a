#include "ui/option_dialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QFont>
#include <QGroupBox>
#include <QLineEdit>
#include <limits>
#include <stdexcept>
#include <string>

#include "clipboard/word_modes.h"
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

constexpr QSize kClientSize{346, 371};
constexpr int kFirstHotKey = 5;

constexpr QColor kHotKeyText = bgrColor(0x287D64);
constexpr QColor kButtonText = bgrColor(0x334AA8);
constexpr QColor kSubWordTitle = bgrColor(0x8596DA);
constexpr QColor kChangeText = bgrColor(0x3E9567);

// The controls as every fixed dialog makes them (dialog_controls.h), under
// the names this file has always used.
QFont textFont(int pixelHeight, bool bold = false) { return dialogTextFont(pixelHeight, bold); }

StripLabel* addLabel(QWidget& parent, QRect place, const QString& caption, const QFont& font,
                     const QColor& textColor) {
    return addDialogLabel(parent, place, caption, font, textColor);
}

// A square that shows only its colour, with the hint that names it.
StripLabel* addColorSquare(QWidget& parent, QRect place, std::uint32_t bgr) {
    auto* square = new StripLabel(parent, {bgrColor(bgr), bgrColor(bgr)});
    square->setGeometry(place);
    setHint(*square, kWordSquareHint);
    setHintShown(*square, true);
    return square;
}

QLineEdit* addEdit(QWidget& parent, QRect place) {
    auto* edit = new QLineEdit(&parent);
    edit->setGeometry(place);
    // The words have no length limit.
    edit->setMaxLength(std::numeric_limits<int>::max());
    return edit;
}

QGroupBox* addHotKeyGroup(QWidget& parent) {
    auto* group = new QGroupBox(kHotKeyGroupTitle, &parent);
    group->setGeometry(16, 16, 313, 202);
    group->setFont(textFont(15));
    // Styles draw the title in one role or the other.
    QPalette title = group->palette();
    title.setColor(QPalette::WindowText, kHotKeyText);
    title.setColor(QPalette::Text, kHotKeyText);
    group->setPalette(title);
    return group;
}

HotKeyField* addHotKeyField(QWidget& group, QRect place) {
    return addDialogHotKeyField(group, place);
}

using ButtonText = DialogButtonText;

FlatButton* addButton(QWidget& parent, QRect place, const QString& caption,
                      const ButtonText& text) {
    return addDialogButton(parent, place, caption, text);
}

QString wordText(const std::string& word) {
    return QString::fromUtf8(word.data(), static_cast<qsizetype>(word.size()));
}

// The word a field now holds. A field that still shows the word gives back
// its very bytes, so that a stored word which is not valid UTF-8 survives
// being shown.
std::string fieldWord(const QLineEdit& field, const std::string& shown) {
    if (field.text() == wordText(shown)) return shown;
    return field.text().toStdString();
}

// Made in focus order, as the toolkit follows the order of making.
OptionDialogControls buildControlsOf(QWidget& dialog) {
    QLineEdit* mainWordEdit = addEdit(dialog, {40, 256, 140, 20});
    QLineEdit* subWordEdit = addEdit(dialog, {40, 320, 140, 20});
    QGroupBox* group = addHotKeyGroup(dialog);
    return {
        .mainWordEdit = mainWordEdit,
        .subWordEdit = subWordEdit,
        .hotKeyGroup = group,
        .startHotKeyField = addHotKeyField(*group, {30, 24, 160, 21}),
        .stopHotKeyField = addHotKeyField(*group, {30, 56, 160, 22}),
        .restartHotKeyField = addHotKeyField(*group, {30, 88, 160, 21}),
        .clearHotKeyField = addHotKeyField(*group, {30, 120, 160, 21}),
        .startLabel =
            addLabel(*group, {207, 24, 40, 17}, kStartHotKeyLabel, textFont(17, true), kHotKeyText),
        .stopLabel =
            addLabel(*group, {207, 56, 36, 17}, kStopHotKeyLabel, textFont(17, true), kHotKeyText),
        .restartLabel = addLabel(*group, {207, 88, 57, 17}, kRestartHotKeyLabel, textFont(17, true),
                                 kHotKeyText),
        .clearLabel = addLabel(*group, {207, 120, 42, 17}, kClearHotKeyLabel, textFont(17, true),
                               kHotKeyText),
        .cancelButton = addButton(*group, {38, 156, 65, 25}, kCancelButtonCaption,
                                  {textFont(15), kButtonText, 13}),
        .applyButton = addButton(*group, {182, 156, 65, 25}, kApplyButtonCaption,
                                 {textFont(17, true), kButtonText, 15}),
        .mainWordTitle = addLabel(dialog, {40, 233, 207, 15}, kMainWordTitleText,
                                  textFont(15, true), kButtonText),
        .mainWordSquare = addColorSquare(dialog, {20, 260, 11, 11}, kMainWordColor),
        .mainWordOkButton = addButton(dialog, {200, 256, 45, 25}, kWordOkButtonCaption,
                                      {textFont(17, true), kButtonText, 15}),
        .swapWordsButton = addButton(dialog, {261, 256, 60, 25}, kSwapWordsButtonCaption,
                                     {textFont(13), kChangeText, 13}),
        .subWordTitle = addLabel(dialog, {40, 296, 247, 15}, kSubWordTitleText, textFont(15, true),
                                 kSubWordTitle),
        .subWordSquare = addColorSquare(dialog, {20, 324, 11, 11}, kSubWordColor),
        .subWordOkButton = addButton(dialog, {200, 320, 45, 25}, kWordOkButtonCaption,
                                     {textFont(15), kButtonText, 15}),
        .exitButton =
            addButton(dialog, {269, 320, 46, 25}, kOptionExitButtonCaption,
                      {textFont(15), QApplication::palette().color(QPalette::ButtonText), 15}),
        .keysButton = addButton(*group, {255, 156, 50, 25}, kKeysButtonCaption,
                                {textFont(15), kButtonText, 13}),
    };
}

// What a screen reader says of each control, and which label names which
// field. The titles and the hotkey labels name their fields; the buttons say
// what they do.
void describeControls(const OptionDialogControls& c) {
    const struct {
        QWidget* control;
        QString name;
        QString description;
    } controls[] = {
        {c.mainWordEdit, kMainWordFieldName, kMainWordTitleText},
        {c.subWordEdit, kSubWordFieldName, kSubWordTitleText},
        {c.startHotKeyField, kStartHotKeyFieldName, QString()},
        {c.stopHotKeyField, kStopHotKeyFieldName, QString()},
        {c.restartHotKeyField, kRestartHotKeyFieldName, QString()},
        {c.clearHotKeyField, kClearHotKeyFieldName, QString()},
        {c.cancelButton, QString(), kCancelButtonDescription},
        {c.applyButton, QString(), kApplyButtonDescription},
        {c.mainWordOkButton, kMainWordOkButtonName, kMainWordOkButtonDescription},
        {c.swapWordsButton, QString(), kSwapWordsButtonDescription},
        {c.subWordOkButton, kSubWordOkButtonName, kSubWordOkButtonDescription},
        {c.exitButton, QString(), kOptionExitButtonDescription},
        {c.keysButton, QString(), kKeysButtonDescription},
        {c.mainWordSquare, kMainWordSquareName, QString()},
        {c.subWordSquare, kSubWordSquareName, QString()},
    };
    for (const auto& control : controls)
        setAccessibleTexts(*control.control, control.name, control.description);
    setLabelFor(*c.mainWordTitle, *c.mainWordEdit);
    setLabelFor(*c.subWordTitle, *c.subWordEdit);
    setLabelFor(*c.startLabel, *c.startHotKeyField);
    setLabelFor(*c.stopLabel, *c.stopHotKeyField);
    setLabelFor(*c.restartLabel, *c.restartHotKeyField);
    setLabelFor(*c.clearLabel, *c.clearHotKeyField);
    // Keys... came last, but is reached after Set, beside which it stands.
    QWidget::setTabOrder(c.applyButton, c.keysButton);
    QWidget::setTabOrder(c.keysButton, c.mainWordOkButton);
}

}  // namespace

OptionDialog::OptionDialog(OptionDialogHost& host)
    : FixedWindow(Qt::Dialog, {kOptionDialogTitle, kClientSize, textFont(15)}), m_host(host) {}

const OptionDialogControls& OptionDialog::controls() {
    if (!m_controls) {
        m_controls = buildControlsOf(*this);
        setHint(*m_controls->swapWordsButton, kSwapWordsButtonHint);
        setHintShown(*m_controls->swapWordsButton, true);
        for (HotKeyField* field : m_controls->hotKeyFields()) field->installEventFilter(this);
        describeControls(*m_controls);
        bindHandlers();
        loadFromHost();
    }
    return *m_controls;
}

void OptionDialog::buildControls() { controls(); }

void OptionDialog::bindHandlers() {
    const auto guarded = [this](void (OptionDialog::*handler)()) {
        return [this, handler] { m_host.runHandler([this, handler] { (this->*handler)(); }); };
    };
    const OptionDialogControls& c = *m_controls;
    connect(c.mainWordEdit, &QLineEdit::textChanged, this,
            guarded(&OptionDialog::onMainWordChanged));
    connect(c.subWordEdit, &QLineEdit::textChanged, this, guarded(&OptionDialog::onSubWordChanged));
    c.applyButton->onClick = guarded(&OptionDialog::onApplyClicked);
    c.cancelButton->onClick = guarded(&OptionDialog::onCancelClicked);
    c.exitButton->onClick = guarded(&OptionDialog::onExitClicked);
    c.mainWordOkButton->onClick = guarded(&OptionDialog::onMainWordOkClicked);
    c.subWordOkButton->onClick = guarded(&OptionDialog::onSubWordOkClicked);
    c.swapWordsButton->onClick = guarded(&OptionDialog::onSwapWordsClicked);
    c.keysButton->onClick = guarded(&OptionDialog::onKeysClicked);
    for (HotKeyField* field : c.hotKeyFields()) {
        field->setPhysicalKeyLookup(
            [this](std::uint32_t scanCode) { return m_host.virtualKeyOfScanCode(scanCode); });
    }
}

HotKeyField& OptionDialog::hotKeyField(int index) {
    const std::array<HotKeyField*, 4> fields = controls().hotKeyFields();
    const int slot = index - kFirstHotKey;
    if (slot < 0 || slot >= static_cast<int>(fields.size()))
        throw std::out_of_range("no hotkey field " + std::to_string(index));
    return *fields[static_cast<std::size_t>(slot)];
}

void OptionDialog::loadFromHost() {
    // Setting the texts raises the change handlers, which write the same
    // words back.
    const OptionDialogControls& c = controls();
    c.mainWordEdit->setText(wordText(m_host.words().mainWord));
    c.subWordEdit->setText(wordText(m_host.words().subWord));
    for (int index = kFirstHotKey; index < kFirstHotKey + 4; ++index)
        hotKeyField(index).setHotKey(m_host.hotKeyOf(index));
}

void OptionDialog::finishClosing() {
    // A closed dialog is gone: the next Option request builds a fresh one
    // from the main window's values, and the main window's reference reads
    // null once this one is destroyed.
    setAttribute(Qt::WA_DeleteOnClose, true);
    if (onClosed) onClosed();
}

void OptionDialog::onMainWordChanged() {
    ClipboardWords& words = m_host.words();
    words.mainWord = fieldWord(*controls().mainWordEdit, words.mainWord);
}

void OptionDialog::onSubWordChanged() {
    ClipboardWords& words = m_host.words();
    words.subWord = fieldWord(*controls().subWordEdit, words.subWord);
}

void OptionDialog::onApplyClicked() {
    for (int index = kFirstHotKey; index < kFirstHotKey + 4; ++index)
        m_host.setHotKeyOf(index, hotKeyField(index).hotKey());
    // All four are released before any is registered again: replacing them
    // one by one refused a key that another of the four still held until its
    // own turn came, so swapping two keys left one index without a hotkey.
    // What is registered is what the holders now hold, read back from them.
    for (int index = kFirstHotKey; index < kFirstHotKey + 4; ++index) m_host.removeHotKey(index);
    for (int index = kFirstHotKey; index < kFirstHotKey + 4; ++index)
        m_host.addHotKey(index, m_host.hotKeyOf(index));
    m_host.hotKeysSet();
}

void OptionDialog::onCancelClicked() {
    for (int index = kFirstHotKey; index < kFirstHotKey + 4; ++index)
        hotKeyField(index).setHotKey(m_host.hotKeyOf(index));
}

void OptionDialog::onExitClicked() { close(); }

void OptionDialog::onMainWordOkClicked() { m_host.mainWordOk(); }

void OptionDialog::onSubWordOkClicked() { m_host.subWordOk(); }

void OptionDialog::onSwapWordsClicked() {
    const OptionDialogControls& c = controls();
    ClipboardWords& words = m_host.words();
    const ClipboardWords before = words;
    words.subWord = fieldWord(*c.mainWordEdit, before.mainWord);
    words.mainWord = fieldWord(*c.subWordEdit, before.subWord);
    c.mainWordEdit->setText(wordText(words.mainWord));
    c.subWordEdit->setText(wordText(words.subWord));
}

void OptionDialog::onKeysClicked() { m_host.showKeys(); }

void OptionDialog::closeEvent(QCloseEvent* event) {
    finishClosing();
    event->accept();
}

// Escape cancels the dialog: it closes as Exit does, and hotkeys typed but not
// set are dropped with it. The word fields leave Escape to the dialog; the
// hotkey fields would record it, so there the dialog takes it first, and
// Ctrl+Esc is typed as Escape with any modifier.
bool OptionDialog::eventFilter(QObject* watched, QEvent* event) {
    if (isPlainEscape(*event)) {
        close();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace kavro
