#pragma once
// Fills a window's list from its message table at translation. A list that a dialog
// fills from its table when it is made shows the language of that moment, which may
// come before the language of the run is chosen; its translator fills it again.

#include <string>

namespace sarn {

// The combo box named component in the window registered under instanceName gets
// the table's texts of ids 0 .. count-1 in the current language; the selected item
// stays selected and the box emits no change. Nothing happens while the window or
// the box does not exist.
void FillListFromTable(const char* instanceName, const char* component, std::u16string (*table)(int id),
                       int count);

}  // namespace sarn
