#include "app/error_report.h"

#include <cstdio>

namespace kavro {

void ErrorReport::report(const std::exception& error) { reportText(error.what()); }

void ErrorReport::reportText(const std::string& text) noexcept {
    if (m_unattended) {
        std::fprintf(stderr, kErrorLineFormat, text.c_str());
        return;
    }
    try {
        m_messages.show(m_applicationTitle(), text, MessageIcon::Error);
    } catch (...) {
        // The report itself failed (out of memory, no display): the text must
        // still reach someone.
        std::fprintf(stderr, kErrorLineFormat, text.c_str());
    }
}

}  // namespace kavro
