#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <string>

#include "stopwatch/lap_list.h"
#include "ui/fixed_window.h"

class QTableWidget;

namespace kavro {

class FlatButton;

// What the Laps window needs of the main window.
class LapsWindowHost {
  public:
    virtual ~LapsWindowHost() = default;

    virtual const LapList& laps() const = 0;
    // Puts the text on the desktop clipboard, the way the program places its
    // words there.
    virtual void copyText(const std::string& text) = 0;
    // Replaces the file with the content whole, or throws with a message that
    // names the file and the reason.
    virtual void saveFile(const QString& path, const std::string& content) = 0;
    // Runs a handler through the program's error report.
    virtual void runHandler(const std::function<void()>& handler) = 0;
};

struct LapsWindowControls {
    QTableWidget* table;  // number, lap time and total time, newest at the bottom
    FlatButton* copyButton;
    FlatButton* saveButton;
    FlatButton* exitButton;
};

// The laps taken, in a fixed ordinary window in the Help window's colours,
// kept up to date while it is open. Copy (also Ctrl+C) puts every row on the
// clipboard as tab-separated text; Save writes them as CSV to a file that the
// desktop's file dialog names. The table takes no focus and Tab reaches only
// the buttons, which pass every key but Enter and Space on, so Ctrl+C and
// Escape reach the window wherever the focus is; closing it by any means
// destroys it, as with the Help window.
class LapsWindow final : public FixedWindow {
  public:
    explicit LapsWindow(LapsWindowHost& host);

    // Shows the window and brings it to the front; the first showing centres
    // it on the screen.
    void showInFront();
    // Brings the rows in line with the lap list: new laps are added below, and
    // an emptied list empties the table.
    void refresh();

    const LapsWindowControls& controls();

    void onCopyClicked();
    void onSaveClicked();
    // Writes the CSV to the file; a failure is reported and changes nothing,
    // the laps and the window included.
    void saveTo(const QString& path);

    // Asks for the file to save to, empty when the user cancels: the
    // desktop's own file dialog unless a test puts something else here.
    std::function<QString(QWidget& parent)> askForSaveFile;

    std::function<void()> onClosed;

    // Every lap as a line of number, lap time and total time, separated by
    // tabs, each line ended by a line feed.
    static std::string copiedText(const LapList& laps);
    // A heading line, then one line per lap: RFC 4180, lines ended by CR LF.
    static std::string csvText(const LapList& laps);

  protected:
    void buildControls() override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    LapsWindowHost& m_host;
    std::optional<LapsWindowControls> m_controls;
};

}  // namespace kavro
