/*
 * Builds the export dialog's texts from plain integers, with the ASCII digits widened to UTF-16.
 */
#include "app/canvas/export_model.h"

namespace sarn {

namespace {
std::u16string Num(int v) {
  const std::string s = std::to_string(v);
  return std::u16string(s.begin(), s.end());
}
}  // namespace

std::u16string ExportCaption(int width, int height) { return Num(width) + u" * " + Num(height) + u" (32bpp)"; }
std::u16string JpegQualityText(int quality) { return Num(quality) + u"%"; }
// Qualities of 79 and below warn; 80, the dialog's start value, does not.
bool JpegQualityWarn(int quality) { return quality < 80; }

}  // namespace sarn
