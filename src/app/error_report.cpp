#include "app/error_report.h"

#include "platform/error_line.h"

namespace kavro {

void ErrorReport::report(const std::exception& error) { reportText(error.what()); }

void ErrorReport::reportText(const std::string& text) noexcept {
    if (m_unattended) {
        writeErrorLine(text);
        return;
    }
    try {
        m_messages.show(m_applicationTitle(), text, MessageIcon::Error);
    } catch (...) {
        // The report itself failed (out of memory, no display): the text must
        // still reach someone.
        writeErrorLine(text);
    }
}

}  // namespace kavro
