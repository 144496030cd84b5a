#include "settings/program_settings.h"

#include "settings/reg_items.h"

namespace kavro {

void AddProgramItems(TRegItems& items) {
    items.Add({"Clipboad1Checked", "Form\\Clipboad1", "Checked", "False"});
    items.Add({"sec1Checked", "Form\\sec1", "Checked", "False"});
    items.Add({"pword", "pword", "AsString", "Kavro"});
    items.Add({"HotKey5Component", "Form\\HotKey5", "prop", ""});
    items.Add({"HotKey6Component", "Form\\HotKey6", "prop", ""});
    items.Add({"HotKey7Component", "Form\\HotKey7", "prop", ""});
    items.Add({"HotKey8Component", "Form\\HotKey8", "prop", ""});
    items.Add({"subwd", "subwd", "AsString", ""});
    items.Add({"Form1Top", "Form\\Form1", "Top", "250"});
    items.Add({"Form1Left", "Form\\Form1", "Left", "250"});
    items.Add({"ClipHint1Checked", "Form\\ClipHint1", "Checked", "False"});
}

std::filesystem::path SettingsFileFor(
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
