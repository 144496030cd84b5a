#pragma once

#include <cstdint>
#include <exception>
#include <functional>

#include "platform/hotkey_registrar.h"

namespace kavro {

// The hotkey service of a window: registers shortcut words as system-wide
// hotkeys and reports their presses through OnHotKey. What is registered
// stays with the registrar until it is removed.
class THookHotKey {
  public:
    using ErrorReporter = std::function<void(const std::exception& error)>;

    // Whatever escapes a command goes to `reportError`, and the service goes
    // on serving the next press.
    THookHotKey(HotKeyRegistrar& registrar, ErrorReporter reportError);
    THookHotKey(const THookHotKey&) = delete;
    THookHotKey& operator=(const THookHotKey&) = delete;
    virtual ~THookHotKey();

    // Registers the word's key (bits 0-12) with its Shift, Ctrl and Alt bits.
    // Any word goes to the registrar as it is, 0 too; the registrar decides.
    bool AddHotKey(std::int32_t Index, std::uint16_t shortcutWord);
    bool RemoveHotKey(std::int32_t Index);
    // Removes the index's hotkey and adds the word, always both: true only
    // when both succeed, so a false may still leave the new one registered.
    bool ReplaceHotKey(std::int32_t Index, std::uint16_t shortcutWord);

    // A press: with Activate set, the window comes forward before OnHotKey
    // runs. Nothing happens while OnHotKey is unset.
    virtual void DoHotKey(std::int32_t Index);

    bool Activate{true};
    std::function<void(THookHotKey& sender, std::int32_t Index)> OnHotKey;

  private:
    void Receive(int index) noexcept;
    void Report(const std::exception& error) noexcept;

    HotKeyRegistrar& m_registrar;
    ErrorReporter m_reportError;
};

}  // namespace kavro
