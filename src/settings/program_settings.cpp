#include "settings/program_settings.h"

#include "settings/settings_items.h"

namespace kavro {

void addProgramItems(SettingsItems& items) {
    items.add({"Clipboad1Checked", "Form\\Clipboad1", "Checked", "False"});
    items.add({"sec1Checked", "Form\\sec1", "Checked", "False"});
    items.add({"pword", "pword", "AsString", "Kavro"});
    items.add({"HotKey5Component", "Form\\HotKey5", "prop", ""});
    items.add({"HotKey6Component", "Form\\HotKey6", "prop", ""});
    items.add({"HotKey7Component", "Form\\HotKey7", "prop", ""});
    items.add({"HotKey8Component", "Form\\HotKey8", "prop", ""});
    items.add({"subwd", "subwd", "AsString", ""});
    items.add({"Form1Top", "Form\\Form1", "Top", "250"});
    items.add({"Form1Left", "Form\\Form1", "Left", "250"});
    items.add({"ClipHint1Checked", "Form\\ClipHint1", "Checked", "False"});
}

std::filesystem::path settingsFileFor(
    const std::filesystem::path& executable, const std::filesystem::path& configHome,
    const std::function<bool(const std::filesystem::path&)>& folderWritable) {
    std::filesystem::path beside = executable;
    beside.replace_extension(".ini");
    std::error_code ignored;
    if (std::filesystem::exists(beside, ignored) || folderWritable(beside.parent_path()))
        return beside;
    return configHome / "kavro" / beside.filename();
}

}  // namespace kavro
