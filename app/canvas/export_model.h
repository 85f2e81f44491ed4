#pragma once
// The export settings dialog's texts: the document size in the status line and the
// JPEG quality label, red below 80.

#include <string>

namespace sarn {

std::u16string ExportCaption(int width, int height);
std::u16string JpegQualityText(int quality);
bool JpegQualityWarn(int quality);

}  // namespace sarn
