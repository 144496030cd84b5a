#include "ui/option_dialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFont>
#include <QGroupBox>
#include <QLineEdit>
#include <QScreen>
#include <limits>
#include <stdexcept>
#include <string>

#include "clipboard/word_modes.h"
#include "ui/bgr_color.h"
#include "ui/hints.h"
#include "ui/hot_key_field.h"
#include "ui/pixel_font.h"
#include "ui/shine_speed_button.h"
#include "ui/strip_label.h"

namespace kavro {

namespace {

constexpr QSize kClientSize{346, 371};
constexpr int kFirstHotKey = 5;

constexpr QColor kBackground = BgrColor(0xE4EDEF);
constexpr QColor kHotKeyText = BgrColor(0x287D64);
constexpr QColor kButtonText = BgrColor(0x334AA8);
constexpr QColor kSubWordTitle = BgrColor(0x8596DA);
constexpr QColor kChangeText = BgrColor(0x3E9567);
constexpr QColor kButtonFace = BgrColor(0xAEC8E1);

// A fixed dialog frame: a title bar with a close box, nothing to minimise or
// maximise.
constexpr Qt::WindowFlags kDialogFlags = Qt::Dialog | Qt::CustomizeWindowHint |
                                         Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                         Qt::WindowCloseButtonHint;

QFont TextFont(int pixelHeight, bool bold = false) {
    return PixelFont(QStringLiteral("Times New Roman"), pixelHeight, bold);
}

TStripLabel* AddLabel(QWidget& parent, QRect place, const QString& caption, const QFont& font,
                      const QColor& textColor) {
    auto* label = new TStripLabel(parent, {kBackground, textColor});
    label->setFont(font);
    label->setGeometry(place);
    label->SetText(caption);
    return label;
}

// A square that shows only its colour, with the hint that names it.
TStripLabel* AddColorSquare(QWidget& parent, QRect place, std::uint32_t bgr) {
    auto* square = new TStripLabel(parent, {BgrColor(bgr), BgrColor(bgr)});
    square->setGeometry(place);
    SetHint(*square, QStringLiteral("Main/SubWord"));
    SetHintShown(*square, true);
    return square;
}

QLineEdit* AddEdit(QWidget& parent, QRect place) {
    auto* edit = new QLineEdit(&parent);
    edit->setGeometry(place);
    // The words have no length limit.
    edit->setMaxLength(std::numeric_limits<int>::max());
    return edit;
}

QGroupBox* AddGroup(QWidget& parent) {
    auto* group = new QGroupBox(QStringLiteral("HotKey Set"), &parent);
    group->setGeometry(16, 16, 313, 202);
    group->setFont(TextFont(15));
    // Styles draw the title in one role or the other.
    QPalette title = group->palette();
    title.setColor(QPalette::WindowText, kHotKeyText);
    title.setColor(QPalette::Text, kHotKeyText);
    group->setPalette(title);
    return group;
}

THotKeyField* AddHotKeyField(QWidget& group, QRect place) {
    auto* field = new THotKeyField(group);
    field->setGeometry(place);
    // The combination is written in the desktop's text colour, not in the
    // group's title colour.
    QPalette text = field->palette();
    text.setColor(QPalette::Text, QApplication::palette().color(QPalette::Text));
    field->setPalette(text);
    return field;
}

struct ButtonText {
    QFont font;
    QColor color;
    int activePixelHeight;
};

TShineSpeedButton* AddButton(QWidget& parent, QRect place, const QString& caption,
                             const ButtonText& text) {
    const QPalette system = QApplication::palette();
    const TShineSpeedButton::Look look{
        kButtonFace,
        system.color(QPalette::Light),  // the desktop's button highlight
        text.font,
        text.color,
        PixelFont(QStringLiteral("Arial"), text.activePixelHeight),
        // The desktop's accent, which is what colours an active title bar.
        system.color(QPalette::Active, QPalette::Highlight),
    };
    auto* button = new TShineSpeedButton(parent, caption, look);
    button->setGeometry(place);
    return button;
}

QString WordText(const std::string& word) {
    return QString::fromUtf8(word.data(), static_cast<qsizetype>(word.size()));
}

// The word a field now holds. A field that still shows the word gives back
// its very bytes, so that a stored word which is not valid UTF-8 survives
// being shown.
std::string FieldWord(const QLineEdit& field, const std::string& shown) {
    if (field.text() == WordText(shown)) return shown;
    return field.text().toStdString();
}

}  // namespace

TForm2::TForm2(OptionDialogHost& host)
    : QWidget(nullptr, kDialogFlags),
      Edit1(AddEdit(*this, {40, 256, 140, 20})),
      Edit2(AddEdit(*this, {40, 320, 140, 20})),
      GroupBox1(AddGroup(*this)),
      HotKey5(AddHotKeyField(*GroupBox1, {30, 24, 160, 21})),
      HotKey6(AddHotKeyField(*GroupBox1, {30, 56, 160, 22})),
      HotKey7(AddHotKeyField(*GroupBox1, {30, 88, 160, 21})),
      HotKey8(AddHotKeyField(*GroupBox1, {30, 120, 160, 21})),
      Label2(AddLabel(*GroupBox1, {207, 24, 40, 17}, QStringLiteral("start"), TextFont(17, true),
                      kHotKeyText)),
      Label3(AddLabel(*GroupBox1, {207, 56, 36, 17}, QStringLiteral("stop"), TextFont(17, true),
                      kHotKeyText)),
      Label4(AddLabel(*GroupBox1, {207, 88, 57, 17}, QStringLiteral("restart"), TextFont(17, true),
                      kHotKeyText)),
      Label5(AddLabel(*GroupBox1, {207, 120, 42, 17}, QStringLiteral("clear"), TextFont(17, true),
                      kHotKeyText)),
      ShineSpeedButton2(AddButton(*GroupBox1, {38, 156, 65, 25}, QStringLiteral("Cancel"),
                                  {TextFont(15), kButtonText, 13})),
      ShineSpeedButton1(AddButton(*GroupBox1, {182, 156, 65, 25}, QStringLiteral("Set"),
                                  {TextFont(17, true), kButtonText, 15})),
      Label1(AddLabel(*this, {40, 233, 207, 15}, QStringLiteral("Exe run to clipboard in word"),
                      TextFont(15, true), kButtonText)),
      Label8(AddColorSquare(*this, {20, 260, 11, 11}, kMainWordColor)),
      ShineSpeedButton4(AddButton(*this, {200, 256, 45, 25}, QStringLiteral("Ok"),
                                  {TextFont(17, true), kButtonText, 15})),
      ShineSpeedButton6(AddButton(*this, {261, 256, 60, 25}, QStringLiteral("change"),
                                  {TextFont(13), kChangeText, 13})),
      Label6(AddLabel(*this, {40, 296, 247, 15},
                      QStringLiteral("sub word to clipboard (temporary)"), TextFont(15, true),
                      kSubWordTitle)),
      Label7(AddColorSquare(*this, {20, 324, 11, 11}, kSubWordColor)),
      ShineSpeedButton5(AddButton(*this, {200, 320, 45, 25}, QStringLiteral("Ok"),
                                  {TextFont(15), kButtonText, 15})),
      ShineSpeedButton3(
          AddButton(*this, {269, 320, 46, 25}, QStringLiteral("Exit"),
                    {TextFont(15), QApplication::palette().color(QPalette::ButtonText), 15})),
      m_host(host) {
    setWindowTitle(QStringLiteral("Option"));
    setFixedSize(kClientSize);
    setFont(TextFont(15));
    QPalette background = palette();
    background.setColor(QPalette::Window, kBackground);
    setPalette(background);
    setAutoFillBackground(true);
    // The program ends with the main window, whether or not this is open.
    setAttribute(Qt::WA_QuitOnClose, false);

    SetHint(*ShineSpeedButton6, QStringLiteral("word change"));
    SetHintShown(*ShineSpeedButton6, true);

    BindHandlers();
    FormCreate();
}

void TForm2::BindHandlers() {
    const auto guarded = [this](void (TForm2::*handler)()) {
        return [this, handler] { m_host.RunHandler([this, handler] { (this->*handler)(); }); };
    };
    connect(Edit1, &QLineEdit::textChanged, this, guarded(&TForm2::Edit1Change));
    connect(Edit2, &QLineEdit::textChanged, this, guarded(&TForm2::Edit2Change));
    ShineSpeedButton1->OnClick = guarded(&TForm2::ShineSpeedButton1Click);
    ShineSpeedButton2->OnClick = guarded(&TForm2::ShineSpeedButton2Click);
    ShineSpeedButton3->OnClick = guarded(&TForm2::ShineSpeedButton3Click);
    ShineSpeedButton4->OnClick = guarded(&TForm2::ShineSpeedButton4Click);
    ShineSpeedButton5->OnClick = guarded(&TForm2::ShineSpeedButton5Click);
    ShineSpeedButton6->OnClick = guarded(&TForm2::ShineSpeedButton6Click);
}

THotKeyField& TForm2::HotKeyField(int index) const {
    const int slot = index - kFirstHotKey;
    if (slot < 0 || slot >= static_cast<int>(HotKeyFields().size()))
        throw std::out_of_range("no hotkey field " + std::to_string(index));
    return *HotKeyFields()[static_cast<std::size_t>(slot)];
}

void TForm2::FormCreate() {
    // Setting the texts raises the change handlers, which write the same
    // words back.
    Edit1->setText(WordText(m_host.Words().MainWord));
    Edit2->setText(WordText(m_host.Words().SubWord));
    for (int index = kFirstHotKey; index < kFirstHotKey + 4; ++index)
        HotKeyField(index).SetHotKey(m_host.HotKeyOf(index));
}

void TForm2::FormClose() {
    // Closed is gone: the next Option builds a fresh dialog from the main
    // window's values, and the main window's reference reads none once this
    // one is destroyed.
    setAttribute(Qt::WA_DeleteOnClose, true);
    if (OnClosed) OnClosed();
}

void TForm2::Edit1Change() {
    ClipboardWords& words = m_host.Words();
    words.MainWord = FieldWord(*Edit1, words.MainWord);
}

void TForm2::Edit2Change() {
    ClipboardWords& words = m_host.Words();
    words.SubWord = FieldWord(*Edit2, words.SubWord);
}

void TForm2::ShineSpeedButton1Click() {
    for (int index = kFirstHotKey; index < kFirstHotKey + 4; ++index)
        m_host.SetHotKeyOf(index, HotKeyField(index).HotKey());
    // What is registered is what the holders now hold, read back from them.
    for (int index = kFirstHotKey; index < kFirstHotKey + 4; ++index)
        m_host.ReplaceHotKey(index, m_host.HotKeyOf(index));
}

void TForm2::ShineSpeedButton2Click() {
    for (int index = kFirstHotKey; index < kFirstHotKey + 4; ++index)
        HotKeyField(index).SetHotKey(m_host.HotKeyOf(index));
}

void TForm2::ShineSpeedButton3Click() { close(); }

void TForm2::ShineSpeedButton4Click() { m_host.MainWordOk(); }

void TForm2::ShineSpeedButton5Click() { m_host.SubWordOk(); }

void TForm2::ShineSpeedButton6Click() {
    ClipboardWords& words = m_host.Words();
    const ClipboardWords before = words;
    words.SubWord = FieldWord(*Edit1, before.MainWord);
    words.MainWord = FieldWord(*Edit2, before.SubWord);
    Edit1->setText(WordText(words.MainWord));
    Edit2->setText(WordText(words.SubWord));
}

void TForm2::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
}

void TForm2::showEvent(QShowEvent* event) {
    // Centred on the screen the first time it is shown; after that it stays
    // where the user puts it.
    if (!m_placed) {
        m_placed = true;
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            // The whole window, frame included, as far as the frame is known
            // yet: on X11 it is known only once the window manager has
            // framed the window.
            const QRect area = screen->geometry();
            const QSize outer = frameGeometry().size();
            move(area.x() + (area.width() - outer.width()) / 2,
                 area.y() + (area.height() - outer.height()) / 2);
        }
    }
    QWidget::showEvent(event);
}

}  // namespace kavro
