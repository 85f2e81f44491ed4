/*
 * Converts the printer's reported resolution, page size and margin from pixels to inches and
 * centimetres, then derives the printable area by taking the margin off both sides in each unit.
 */
#include "engine/util/print_out_info.h"

namespace sarn {

bool CPrintOutInfo::GetInfo(const TPrinterCaps& caps) {
  if (caps.dpiX < 1 || caps.dpiY < 1) return false;
  dpiX = caps.dpiX;
  dpiY = caps.dpiY;
  paperWidth = caps.paperWidth;
  paperHeight = caps.paperHeight;
  offsetX = caps.offsetX;
  offsetY = caps.offsetY;
  paperWidthInch = static_cast<double>(paperWidth) / dpiX;
  paperHeightInch = static_cast<double>(paperHeight) / dpiY;
  paperWidthCm = paperWidthInch * 2.54;
  paperHeightCm = paperHeightInch * 2.54;
  offsetXInch = static_cast<double>(offsetX) / dpiX;
  offsetYInch = static_cast<double>(offsetY) / dpiY;
  offsetXCm = offsetXInch * 2.54;
  offsetYCm = offsetYInch * 2.54;
  // Subtracted in 64 bits so that twice a large offset cannot overflow before the cast; for
  // example 5100 - 2 * 100 gives 4900 pixels.
  printWidth = static_cast<int32_t>(static_cast<int64_t>(paperWidth) - 2 * static_cast<int64_t>(offsetX));
  printHeight = static_cast<int32_t>(static_cast<int64_t>(paperHeight) - 2 * static_cast<int64_t>(offsetY));
  // Derived from the converted page and margin sizes, not from printWidth.
  printWidthInch = paperWidthInch - 2 * offsetXInch;
  printHeightInch = paperHeightInch - 2 * offsetYInch;
  printWidthCm = paperWidthCm - 2 * offsetXCm;
  printHeightCm = paperHeightCm - 2 * offsetYCm;
  return true;
}

}  // namespace sarn
