#pragma once

namespace kavro {

class SettingsItems;

// The eleven settings of the main window, in the order of its item table.
void addProgramItems(SettingsItems& items);

}  // namespace kavro
