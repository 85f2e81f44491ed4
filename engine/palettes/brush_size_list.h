#pragma once
// The user's preferred brush diameters: the list itself, its file brush_size.xml,
// the editor's line form and the size steps. The list keeps the user's order;
// nothing sorts or de-duplicates it.

#include <string>
#include <vector>

namespace sarn {

// The 30 default sizes, 1 to 2000.
void InitSizeList(std::vector<double>& list);

// Writes the file atomically; false when it could not be written.
bool SaveBrushSize(const std::u16string& path, const std::vector<double>& list);
std::string BrushSizeText(const std::vector<double>& list);
// Reads the file; without a parsable "Root" / "Sizes" the list is left alone and
// the result is false. Otherwise the list is replaced: an empty "value" is 0, text
// that is not a number is dropped, every value is clamped to 1..2000. True when at
// least one value was read.
bool OpenBrushSize(const std::u16string& path, std::vector<double>& list);
bool OpenBrushSizeText(const char* text, size_t length, std::vector<double>& list);

// Index of the entry nearest to size (the first of equal distances); -1 when empty.
int NearestBrushSizeIndex(const std::vector<double>& list, double size);
// The next listed size above (up) or below (!up) width; width itself with an empty
// list. The result is clamped to 1..2000.
double StepBrushSize(const std::vector<double>& list, double width, bool up);

// The editor's text: one line per entry, whole numbers without decimals.
std::u16string SizeListToLines(const std::vector<double>& list);
// The editor's lines back into a list: lines that are not one number are dropped,
// values clamped to 1..2000; no number at all gives the defaults.
void SizeListFromLines(const std::u16string& text, std::vector<double>& list);

// The label of a size in the size picker: one decimal for a fractional size below
// 100, else the integer part.
std::u16string SizePickerLabel(double size);

}  // namespace sarn
