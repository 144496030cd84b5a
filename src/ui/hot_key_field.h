#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>

#include "hotkeys/short_cut.h"

class QKeyEvent;

namespace kavro {

// Keys as the toolkit reports them and as shortcut words name them, from one
// table, so that a key that converts one way converts back.

// A key as the user types it: the toolkit's key code, and whether the key is
// one of the numeric keypad.
struct TypedKey {
    int key;
    bool keypad;

    bool operator==(const TypedKey&) const = default;
};

// The virtual-key code of a typed key, or none for a key no shortcut word
// names here (modifier keys alone among them). The punctuation a key gives
// with Shift on a US keyboard names that key, as the key code does: "!" is
// the key 1. A keypad key that is not a digit or an operator (Home with
// Num Lock off) is the key it stands for.
std::optional<std::uint16_t> virtualKeyOfKey(const TypedKey& typed);

// How the key of a virtual-key code is typed, or none outside the table.
std::optional<TypedKey> keyOfVirtualKey(std::uint16_t virtualKey);

// A shortcut word as the user reads it: "Ctrl+F5", "Shift+Ctrl+A", "Alt+F5";
// "None" for the empty word. A key code outside the table shows as its number.
QString shortCutText(ShortCut shortCut);

// A field that records a key combination. Whatever the user types is
// recorded as Ctrl plus the key: every modifier combination, none at all
// included, is refused and Ctrl put in its place, so Alt+Q and Q both give
// Ctrl+Q. A word set by the program is kept and shown as it is. Tab and
// Shift+Tab alone move the focus, as in any window; with Ctrl they are
// recorded.
//
// A key the toolkit names by a character no virtual key stands for, such as
// a Cyrillic letter, is recorded as the virtual key the platform gives its
// physical key: under a Russian layout the key at A's place records Ctrl+A,
// the hotkey that key then presses.
class HotKeyField final : public QWidget {
  public:
    // The virtual key of a physical key, by the scan code of the toolkit's
    // key events; none for a key no virtual key names.
    using PhysicalKeyLookup = std::function<std::optional<std::uint16_t>(std::uint32_t scanCode)>;

    explicit HotKeyField(QWidget& parent);

    void setPhysicalKeyLookup(PhysicalKeyLookup lookup) { m_physicalKey = std::move(lookup); }

    ShortCut hotKey() const { return m_hotKey; }
    void setHotKey(ShortCut hotKey);
    QString hotKeyText() const { return shortCutText(m_hotKey); }

    QSize sizeHint() const override { return size(); }

  protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    std::optional<std::uint16_t> virtualKeyOf(const QKeyEvent& event) const;

    ShortCut m_hotKey{0};
    PhysicalKeyLookup m_physicalKey;
};

}  // namespace kavro
