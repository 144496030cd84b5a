#include "app/error_report.h"

#include <cstdio>

namespace kavro {

void ErrorReport::Report(const std::exception& error) { ReportText(error.what()); }

void ErrorReport::ReportText(const std::string& text) noexcept {
    if (m_unattended) {
        std::fprintf(stderr, "kavro: %s\n", text.c_str());
        return;
    }
    try {
        m_messages.Show(m_applicationTitle(), text, MessageIcon::Error);
    } catch (...) {
        // The report itself failed (out of memory, no display): the text must
        // still reach someone.
        std::fprintf(stderr, "kavro: %s\n", text.c_str());
    }
}

}  // namespace kavro
