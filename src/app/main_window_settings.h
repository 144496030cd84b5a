#pragma once

#include <QPoint>
#include <filesystem>

#include "clipboard/clipboard_words.h"
#include "compat/component_owner.h"
#include "compat/settings_manager.h"

class QAction;
class QWidget;

namespace kavro {

class HotKeyHolder;

// The main window's settings: read once while the window is created and
// written once while it closes, each value through its named item. The
// caller opens a SettingsBatch around each of the two sequences, so that the
// file is read once for the start and replaced once for the close.
class MainWindowSettings final {
  public:
    struct Parts {
        QWidget& window;
        ComponentOwner& hotKeyHolders;
        ClipboardWords& words;
        QAction& secModeEntry;
        QAction& clipboardEntry;
        QAction& clipHintEntry;
    };

    MainWindowSettings(SettingsManager& manager, const Parts& parts);

    // Also removes what a killed copy left of its last write of the file.
    void setFile(const std::filesystem::path& file);

    void restorePosition();
    void restoreHotKeyHolders();
    void restoreWords();
    void restoreCheckMarks();

    void storeHotKeyHolders();
    void storeWords();
    void storeCheckMarks();
    // The frame's top left corner, as the window manager placed it.
    void storePosition(QPoint framePosition);

  private:
    SettingsManager& m_manager;
    Parts m_parts;
};

}  // namespace kavro
