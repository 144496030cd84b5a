#include "hotkeys/hot_key_service.h"

#include <stdexcept>
#include <utility>

#include "platform/error_line.h"
#include "platform/platform_texts.h"

namespace kavro {

namespace {

constexpr std::uint16_t kKeyBits = 0x1FFF;
constexpr std::uint16_t kShiftBit = 0x2000;
constexpr std::uint16_t kCtrlBit = 0x4000;
constexpr std::uint16_t kAltBit = 0x8000;

}  // namespace

HotKeyCombination combinationOfWord(std::uint16_t shortcutWord) {
    unsigned modifiers = 0;
    if (shortcutWord & kAltBit) modifiers += HotKeyAlt;
    if (shortcutWord & kShiftBit) modifiers += HotKeyShift;
    if (shortcutWord & kCtrlBit) modifiers += HotKeyControl;
    return {modifiers, static_cast<unsigned>(shortcutWord & kKeyBits)};
}

HotKeyService::HotKeyService(HotKeyRegistrar& registrar, ErrorReporter reportError)
    : m_registrar(registrar), m_reportError(std::move(reportError)) {
    m_registrar.setOnHotKey([this](int index) { receive(index); });
}

HotKeyService::~HotKeyService() { m_registrar.setOnHotKey(nullptr); }

bool HotKeyService::addHotKey(std::int32_t index, std::uint16_t shortcutWord) {
    const HotKeyCombination combination = combinationOfWord(shortcutWord);
    return m_registrar.registerHotKey(index, combination.modifiers, combination.virtualKey);
}

bool HotKeyService::removeHotKey(std::int32_t index) { return m_registrar.unregisterHotKey(index); }

bool HotKeyService::replaceHotKey(std::int32_t index, std::uint16_t shortcutWord) {
    const bool removed = removeHotKey(index);
    const bool added = addHotKey(index, shortcutWord);
    return removed && added;
}

void HotKeyService::notifyHotKey(std::int32_t index) {
    if (!onHotKey) return;
    if (activatesWindow) m_registrar.activateOwnerWindow();
    onHotKey(*this, index);
}

void HotKeyService::receive(int index) noexcept {
    // The registrar calls from the toolkit's event handling, which nothing
    // may be thrown through.
    try {
        notifyHotKey(index);
    } catch (const std::exception& error) {
        report(error);
    } catch (...) {
        report(std::runtime_error(kUnknownErrorText));
    }
}

void HotKeyService::report(const std::exception& error) noexcept {
    try {
        if (m_reportError) {
            m_reportError(error);
            return;
        }
    } catch (...) {
        // The report failed; the text goes where it still can.
    }
    writeErrorLine(error.what());
}

}  // namespace kavro
