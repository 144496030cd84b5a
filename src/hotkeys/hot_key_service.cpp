#include "hotkeys/hot_key_service.h"

#include <stdexcept>
#include <utility>

#include "platform/error_line.h"
#include "platform/platform_texts.h"

namespace kavro {

HotKeyService::HotKeyService(HotKeyRegistrar& registrar, ErrorReporter reportError)
    : m_registrar(registrar), m_reportError(std::move(reportError)) {
    m_registrar.setOnHotKey([this](int index) { receive(index); });
}

HotKeyService::~HotKeyService() { m_registrar.setOnHotKey(nullptr); }

bool HotKeyService::addHotKey(std::int32_t index, ShortCut shortCut) {
    return m_registrar.registerHotKey(index, shortCut.modifiers(), shortCut.key());
}

bool HotKeyService::removeHotKey(std::int32_t index) { return m_registrar.unregisterHotKey(index); }

bool HotKeyService::replaceHotKey(std::int32_t index, ShortCut shortCut) {
    const bool removed = removeHotKey(index);
    const bool added = addHotKey(index, shortCut);
    return removed && added;
}

void HotKeyService::receive(int index) noexcept {
    if (!m_onHotKey) return;
    // The registrar calls from the toolkit's event handling, which nothing
    // may be thrown through.
    try {
        if (m_activatesWindow) m_registrar.activateOwnerWindow();
        m_onHotKey(index);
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
    // Reached when no reporter is set or when the reporter itself threw.
    writeErrorLine(error.what());
}

}  // namespace kavro
