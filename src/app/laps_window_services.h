#pragma once

#include "app/error_report.h"
#include "stopwatch/lap_list.h"
#include "ui/laps_window.h"

namespace kavro {

class Clipboard;

// What the Laps window needs of the program: the lap list, the desktop
// clipboard the words go to as well, the atomic replace of a file, and the
// error report its handlers run through.
class LapsWindowServices final : public LapsWindowHost {
  public:
    LapsWindowServices(const LapList& laps, Clipboard& clipboard, ErrorReport& errors)
        : m_laps(laps), m_clipboard(clipboard), m_errors(errors) {}

    const LapList& laps() const override { return m_laps; }
    void copyText(const std::string& text) override;
    void saveFile(const QString& path, const std::string& content) override;
    void runHandler(const std::function<void()>& handler) override { m_errors.run(handler); }

  private:
    const LapList& m_laps;
    Clipboard& m_clipboard;
    ErrorReport& m_errors;
};

}  // namespace kavro
