#pragma once

#include <cstdint>
#include <exception>
#include <functional>

#include "platform/hotkey_registrar.h"

namespace kavro {

// A shortcut word as a registrar takes it: the key of bits 0-12, and the
// Shift, Ctrl and Alt bits as HotKeyModifier flags.
struct HotKeyCombination {
    unsigned modifiers;
    unsigned virtualKey;
};
HotKeyCombination combinationOfWord(std::uint16_t shortcutWord);

// The hotkey service of a window: registers shortcut words as system-wide
// hotkeys and reports their presses through onHotKey. What is registered
// stays with the registrar until it is removed.
class HotKeyService {
  public:
    using ErrorReporter = std::function<void(const std::exception& error)>;

    // Whatever escapes a command goes to `reportError`, and the service goes
    // on serving the next press.
    HotKeyService(HotKeyRegistrar& registrar, ErrorReporter reportError);
    HotKeyService(const HotKeyService&) = delete;
    HotKeyService& operator=(const HotKeyService&) = delete;
    virtual ~HotKeyService();

    // Registers the word's key (bits 0-12) with its Shift, Ctrl and Alt bits.
    // Any word goes to the registrar as it is, 0 too; the registrar decides.
    bool addHotKey(std::int32_t index, std::uint16_t shortcutWord);
    bool removeHotKey(std::int32_t index);
    // Removes the index's hotkey and adds the word, always both: true only
    // when both succeed, so a false may still leave the new one registered.
    bool replaceHotKey(std::int32_t index, std::uint16_t shortcutWord);

    // A press: with activatesWindow set, the window comes forward before
    // onHotKey runs. Nothing happens while onHotKey is unset.
    virtual void notifyHotKey(std::int32_t index);

    bool activatesWindow{true};
    std::function<void(HotKeyService& service, std::int32_t index)> onHotKey;

  private:
    void receive(int index) noexcept;
    void report(const std::exception& error) noexcept;

    HotKeyRegistrar& m_registrar;
    ErrorReporter m_reportError;
};

}  // namespace kavro
