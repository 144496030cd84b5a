#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "hotkeys/short_cut.h"
#include "ui/fixed_window.h"

namespace kavro {

class FlatButton;
class HotKeyField;
class StripLabel;

// The hotkeys the Keys dialog lists, by index 1 to 9.
inline constexpr int kKeysDialogHotKeyCount = 9;
using KeysDialogHotKeys = std::array<ShortCut, kKeysDialogHotKeyCount>;

// What the Keys dialog needs of the main window. The main window implements
// it and outlives every dialog.
class KeysDialogHost {
  public:
    virtual ~KeysDialogHost() = default;

    // The main window's hotkey holder of index 1 to 9; 0 for a hotkey
    // switched off.
    virtual ShortCut hotKeyOf(int index) const = 0;
    // Gives the holders these words, at index 0 for hotkey 1, and registers
    // them at once, releasing every old one first; a word of 0 switches its
    // hotkey off.
    virtual void setHotKeys(const KeysDialogHotKeys& words) = 0;
    // As OptionDialogHost's.
    virtual std::optional<std::uint16_t> virtualKeyOfScanCode(std::uint32_t scanCode) const {
        static_cast<void>(scanCode);
        return std::nullopt;
    }
    virtual void runHandler(const std::function<void()>& handler) = 0;
};

// A row of the Keys dialog: what the hotkey does, the field that records its
// combination, and the button that switches it off.
struct KeysDialogRow {
    StripLabel* label;
    HotKeyField* field;
    FlatButton* offButton;
};

struct KeysDialogControls {
    std::array<KeysDialogRow, kKeysDialogHotKeyCount> rows;
    FlatButton* cancelButton;
    FlatButton* applyButton;
};

// The Keys dialog: every hotkey of the main window, each with a field that
// records a combination as the Option dialog's do (Ctrl and the key typed)
// and an Off button that leaves it without a key, which switches it off. Set
// gives the main window all of them at once; Cancel shows the main window's
// again. Modeless, a window of its own, made when the Option dialog asks for
// it and destroyed when it closes, by Escape or the close box; combinations
// not set are lost then.
class KeysDialog final : public FixedWindow {
  public:
    explicit KeysDialog(KeysDialogHost& host);

    // Runs once the dialog has accepted closing, before its deferred deletion.
    std::function<void()> onClosed;

    const KeysDialogControls& controls();
    HotKeyField& hotKeyField(int index);

    void loadFromHost();
    void onApplyClicked();  // Set
    void onCancelClicked() { loadFromHost(); }
    void onOffClicked(int index);

  protected:
    void buildControls() override { controls(); }
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    KeysDialogHost& m_host;
    std::optional<KeysDialogControls> m_controls;
};

}  // namespace kavro
