#pragma once

#include <exception>
#include <functional>
#include <string>
#include <utility>

#include "app/shown_texts.h"
#include "platform/message_box.h"
#include "platform/platform_texts.h"

namespace kavro {

// The application's standard error report: a message box with the error's
// text and an error icon, captioned with the application title. Every
// handler runs through it, so an error ends the handler and not the program;
// nothing is thrown through the toolkit's frames.
class ErrorReport final {
  public:
    ErrorReport(MessageBox& messages, std::function<std::string()> applicationTitle)
        : m_messages(messages), m_applicationTitle(std::move(applicationTitle)) {}

    void report(const std::exception& error);

    // Unattended, errors go to standard error instead of a message box that
    // nobody may be there to close.
    void setUnattended(bool unattended) { m_unattended = unattended; }
    bool isUnattended() const { return m_unattended; }

    // Runs a handler, reporting whatever escapes it.
    template <typename Handler>
    void run(Handler&& handler) noexcept {
        try {
            handler();
        } catch (const std::exception& error) {
            report(error);
        } catch (...) {
            reportText(kUnknownErrorText);
        }
    }

    // A handler that runs through the report, for binding to toolkit signals.
    template <typename Handler>
    auto guarded(Handler handler) {
        return [this, handler]() { run(handler); };
    }

  private:
    void reportText(const std::string& text) noexcept;

    MessageBox& m_messages;
    std::function<std::string()> m_applicationTitle;
    bool m_unattended{false};
};

}  // namespace kavro
