#pragma once
// Which file types the application offers and accepts: the extension tests of the
// recent-files menu and of saving, and the filter texts of the file dialogs.
// Extensions are lower-case with their dot; callers lower-case first.

#include <QStringList>

#include <string>

namespace sarn {

// Files the recent-files menu may open.
bool IsLoadableExt(const std::u16string& ext);
// Names a document may be saved under.
bool IsSavableExt(const std::u16string& ext);

// Filter texts in the "text|patterns|text|patterns" form, patterns joined by ';'.
// The display words come from the main window's message table.
std::u16string OpenImageFilter();
std::u16string ImportImageFilter();

// A filter text as Qt name filters: per pair the display text as it stands, then
// " (patterns)" with the patterns separated by spaces (Qt reads the last bracket).
// A dialog set to hide filter details then shows exactly the display text. A
// trailing unpaired text is dropped.
QStringList QtNameFilters(const std::u16string& filter);

// The lower-case extension of a path, dot included; empty without one.
std::u16string LowerExt(const std::u16string& path);

}  // namespace sarn
