#pragma once
// The page size the project dialogs show: the paper templates' sizes in
// centimetres and the pixel size text of their status lines.

#include <string>

namespace sarn {

// The texts of template index 0 ("25.8" x "36.4") and 1 ("21.0" x "29.8"); any other
// index leaves both texts unchanged.
void GetTemplateSize(std::u16string* width, std::u16string* height, int index);

// "W * H pixel", each size rounded to the nearest integer, halves away from zero.
std::u16string PixelSizeCaption(double widthPx, double heightPx);

}  // namespace sarn
