#pragma once
// The user's brush list, its groups and the active brush in brush.xml. The file is
// untrusted on the way in: numbers are parsed strictly, every loaded brush is
// clamped into the ranges the brush engine expects, and a "file" attribute that is
// not a bare file name is dropped, so no brush can name a file outside its folder.

#include <string>
#include <vector>

#include "engine/brush/brush_info.h"
#include "engine/palettes/brush_list_group.h"

namespace sarn {

// Writes the whole list atomically (the old file survives a failed write). False
// when the file could not be written.
bool SaveBrush(const std::u16string& path, const std::vector<CBrushInfo>& brushes,
               const std::vector<CBrushListGroup>& groups, int active);

// The list as text (UTF-8 XML), as SaveBrush writes it.
std::string BrushListText(const std::vector<CBrushInfo>& brushes, const std::vector<CBrushListGroup>& groups,
                          int active);

// Reads the file: *active := 0 first. The brush list is replaced when the file has
// "Root" / "Brushes", the group list when it has "Root" / "Groups". True when at
// least one brush was read without a malformed number.
bool OpenBrush(const std::u16string& path, std::vector<CBrushInfo>& brushes,
               std::vector<CBrushListGroup>& groups, int* active);
// The same from text in memory (the fuzz target's entry).
bool OpenBrushText(const char* text, size_t length, std::vector<CBrushInfo>& brushes,
                   std::vector<CBrushListGroup>& groups, int* active);

// A name that stays inside its folder: not empty, no '/' or '\\', not "." or "..".
bool IsBareFileName(const std::u16string& name);

// The type names of the file; types used only while drawing are written "pen".
const char* BrushTypeName(TBrushType type);

// Every value of a loaded brush into the range the engine expects: widths 1..2000,
// minimum ratio and opacity 0..1, gamma 0.01..4, parameters into their ranges.
void ClampLoadedBrush(CBrushInfo* brush);

}  // namespace sarn
