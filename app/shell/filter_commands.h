#pragma once
// The Filter menu's commands: each stores its last-filter number in the main window
// and runs the filter's entry; Last Filter runs the entry of the stored number again.

namespace sarn {

class TMainForm;

// The menu item of last-filter number 1 .. 19, or null.
const char* FilterItemName(int number);
// Whether the command of this menu item has an entry to run.
bool FilterCommandBuilt(const char* itemName);

// A filter command: the number is stored, the entry runs, then the menu's refresh.
void RunFilterCommand(TMainForm* form, int number);
// Last Filter: with an active canvas, the entry of the stored number (none: nothing).
void FilterRetry(TMainForm* form);

// Registers the shell's own filters (greyscale, cloud, sand), points the filter
// dialogs at the main window and connects the Filter menu's items.
void ConnectFilterMenus(TMainForm* form);

}  // namespace sarn
