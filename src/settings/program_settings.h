#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "compat/component_owner.h"
#include "compat/settings_manager.h"
#include "hotkeys/short_cut.h"
#include "platform/message_box.h"
#include "settings/main_window_hot_key_holders.h"

namespace kavro {

// What the settings keep of the main window besides its hotkey holders, as
// plain values: the window applies them at its start and gathers them at
// its close.
struct WindowSettings {
    // The frame's top left corner.
    std::int32_t left{0};
    std::int32_t top{0};
    bool secMode{false};
    bool clipboard{false};
    bool clipHint{false};
    std::string mainWord;
    std::string subWord;
};

// The program's settings in its settings file: the window's place, the Sec,
// Clipboard and ClipHint check marks, the main word and the sub word, the
// hotkey holders 5 to 8, and the holders 1 to 4 and 9 where they differ from
// the window's own. load() reads the file once and store()
// replaces it once with every value, so that a kill leaves the old file or
// the new one, never a mix.
class ProgramSettings final {
  public:
    // Messages of the settings code go through `messages`, captioned with
    // what `caption` gives at that moment.
    ProgramSettings(const std::filesystem::path& file, MessageBox& messages,
                    std::function<std::string()> caption);

    // Removes the temporary file that a copy killed while it wrote the file
    // left behind; copies that still run keep theirs.
    void removeStaleTemporaryFiles();

    // Reads the stored holders into those of `hotKeyHolders` (which replaces
    // them), and the rest into the values returned; what the file does not
    // hold comes from the item table's defaults.
    WindowSettings load(ComponentOwner& hotKeyHolders);
    // Reads the file afresh, so that what others wrote since the start stays
    // wherever these values go nowhere, and replaces it once with all of
    // them; when nothing changed, it replaces nothing. Raises the writer's
    // error when the file cannot be replaced, and leaves the file as it was.
    void store(const WindowSettings& values, const ComponentOwner& hotKeyHolders);

  private:
    std::filesystem::path m_file;
    SettingsManager m_manager;
};

// The shortcut words of the main window's hotkeys 1 to 9, at index 0 to 8,
// as a copy that starts with `settingsFile` registers them: as stored there,
// or as laid out where the file holds none.
// Messages of the settings code go through `messages`.
std::array<ShortCut, kMainWindowHotKeyCount> readMainWindowHotKeys(
    const std::filesystem::path& settingsFile, MessageBox& messages);

}  // namespace kavro
