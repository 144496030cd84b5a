#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "hotkeys/short_cut.h"
#include "platform/hotkey_registrar.h"

namespace kavro {

// The hotkey service of a window: registers shortcut words as system-wide
// hotkeys and reports their presses through onHotKey. What is registered
// stays with the registrar until it is removed.
class HotKeyService final {
  public:
    using ErrorReporter = std::function<void(const std::exception& error)>;

    // Whatever escapes a command goes to `reportError`, and the service goes
    // on serving the next press.
    HotKeyService(HotKeyRegistrar& registrar, ErrorReporter reportError);
    HotKeyService(const HotKeyService&) = delete;
    HotKeyService& operator=(const HotKeyService&) = delete;
    ~HotKeyService();

    // Registers the shortcut's key with its modifiers. Any shortcut goes to
    // the registrar as it is, the empty one too; the registrar decides.
    bool addHotKey(std::int32_t index, ShortCut shortCut);
    bool removeHotKey(std::int32_t index);
    // Removes the index's hotkey and adds the word, always both: true only
    // when both succeed, so a false may still leave the new one registered.
    bool replaceHotKey(std::int32_t index, ShortCut shortCut);

    // Whether a press brings the window forward before onHotKey runs; it
    // does unless told otherwise.
    void setActivatesWindow(bool activatesWindow) { m_activatesWindow = activatesWindow; }
    // Runs with the index of each press; nothing happens while it is unset.
    void setOnHotKey(std::function<void(std::int32_t index)> onHotKey) {
        m_onHotKey = std::move(onHotKey);
    }

  private:
    void receive(int index) noexcept;
    void report(const std::exception& error) noexcept;

    HotKeyRegistrar& m_registrar;
    ErrorReporter m_reportError;
    bool m_activatesWindow{true};
    std::function<void(std::int32_t index)> m_onHotKey;
};

}  // namespace kavro
