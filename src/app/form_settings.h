#pragma once

#include <filesystem>

#include "clipboard/clipboard_words.h"
#include "settings/component_owner.h"
#include "settings/reg_manager.h"

class QAction;
class QWidget;

namespace kavro {

class THotKey;

// The main window's settings: read once while the window is created and
// written once while it closes, each value through its named item.
class FormSettings final {
  public:
    struct Parts {
        QWidget& window;
        TComponentOwner& hotKeyHolders;
        ClipboardWords& words;
        QAction& sec1;
        QAction& Clipboad1;
        QAction& ClipHint1;
    };

    FormSettings(TRegManager& manager, const Parts& parts);

    void SetFile(const std::filesystem::path& file);

    void RestorePosition();
    void RestoreHotKeyHolders();
    void RestoreWords();
    void RestoreCheckMarks();

    void StoreHotKeyHolders();
    void StoreWords();
    void StoreCheckMarks();
    void StorePosition();

  private:
    TRegManager& m_manager;
    Parts m_parts;
};

}  // namespace kavro
