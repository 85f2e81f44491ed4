#pragma once
// The printer's page geometry in printer pixels, inches and centimetres, worked
// out from the six device capabilities that the print code reads from the printer.

#include <cstdint>

namespace sarn {

// The capabilities as the printer reports them, in printer pixels.
struct TPrinterCaps {
  int32_t dpiX = 0;
  int32_t dpiY = 0;
  int32_t paperWidth = 0;    // the physical page
  int32_t paperHeight = 0;
  int32_t offsetX = 0;       // the unprintable margin at the left and top
  int32_t offsetY = 0;
};

class CPrintOutInfo {
 public:
  int32_t dpiX = 0;
  int32_t dpiY = 0;
  int32_t paperWidth = 0;
  int32_t paperHeight = 0;
  double paperWidthInch = 0.0;
  double paperHeightInch = 0.0;
  double paperWidthCm = 0.0;
  double paperHeightCm = 0.0;
  int32_t offsetX = 0;
  int32_t offsetY = 0;
  double offsetXInch = 0.0;
  double offsetYInch = 0.0;
  double offsetXCm = 0.0;
  double offsetYCm = 0.0;
  int32_t printWidth = 0;   // paper - 2 * offset: the margin is taken as equal on both sides
  int32_t printHeight = 0;
  double printWidthInch = 0.0;
  double printHeightInch = 0.0;
  double printWidthCm = 0.0;
  double printHeightCm = 0.0;

  // Fills the table. False (the table left as it was) for a resolution below 1,
  // which no real printer reports and which would divide by zero.
  bool GetInfo(const TPrinterCaps& caps);
};

}  // namespace sarn
