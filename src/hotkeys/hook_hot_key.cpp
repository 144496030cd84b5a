/*
 * Turns shortcut words into registrar calls and carries presses back to OnHotKey. The constructor
 * hooks Receive into the registrar, which is held by reference and so must outlive this object. A
 * press runs from Receive through the virtual DoHotKey to the callback, and an exception thrown on
 * the way ends in Report.
 */
#include "hotkeys/hook_hot_key.h"

#include <cstdio>
#include <stdexcept>
#include <utility>

namespace kavro {

namespace {

constexpr std::uint16_t kKeyBits = 0x1FFF;
constexpr std::uint16_t kShiftBit = 0x2000;
constexpr std::uint16_t kCtrlBit = 0x4000;
constexpr std::uint16_t kAltBit = 0x8000;

}  // namespace

THookHotKey::THookHotKey(HotKeyRegistrar& registrar, ErrorReporter reportError)
    : m_registrar(registrar), m_reportError(std::move(reportError)) {
    m_registrar.SetOnHotKey([this](int index) { Receive(index); });
}

// The handler captures this, so the registrar must let go of it before the object is gone.
THookHotKey::~THookHotKey() { m_registrar.SetOnHotKey(nullptr); }

bool THookHotKey::AddHotKey(std::int32_t Index, std::uint16_t shortcutWord) {
    const unsigned key = shortcutWord & kKeyBits;
    // Each flag is added at most once, so the sum equals a bitwise or: 0x6041 gives key 0x41 with
    // MOD_SHIFT + MOD_CONTROL.
    unsigned modifiers = 0;
    if (shortcutWord & kAltBit) modifiers += MOD_ALT;
    if (shortcutWord & kShiftBit) modifiers += MOD_SHIFT;
    if (shortcutWord & kCtrlBit) modifiers += MOD_CONTROL;
    return m_registrar.RegisterHotKey(Index, modifiers, key);
}

bool THookHotKey::RemoveHotKey(std::int32_t Index) { return m_registrar.UnregisterHotKey(Index); }

bool THookHotKey::ReplaceHotKey(std::int32_t Index, std::uint16_t shortcutWord) {
    // Kept in a variable so that a failed removal does not skip the add.
    const bool removed = RemoveHotKey(Index);
    const bool added = AddHotKey(Index, shortcutWord);
    return removed && added;
}

void THookHotKey::DoHotKey(std::int32_t Index) {
    if (!OnHotKey) return;
    if (Activate) m_registrar.SetForegroundWindow();
    OnHotKey(*this, Index);
}

void THookHotKey::Receive(int index) noexcept {
    // The registrar calls from the toolkit's event handling, which nothing
    // may be thrown through.
    try {
        DoHotKey(index);
    } catch (const std::exception& error) {
        Report(error);
    } catch (...) {
        Report(std::runtime_error("Unknown error."));
    }
}

void THookHotKey::Report(const std::exception& error) noexcept {
    try {
        if (m_reportError) {
            m_reportError(error);
            return;
        }
    } catch (...) {
        // The report failed; the text goes where it still can.
    }
    std::fprintf(stderr, "kavro: %s\n", error.what());
}

}  // namespace kavro
