#pragma once
// Ordered dither for 1-bit output: decides, pixel by pixel, whether a grey level
// becomes ink. Offers a halftone screen of round dots, a fixed threshold, and 4 x 4
// ordered matrices. The application's settings own one shared instance.

#include <cstdint>
#include <vector>

#include "engine/draw/halftone_data.h"

namespace sarn {

// The dither kind. A plain integer, as settings store it.
using TDither = int32_t;
constexpr TDither kDitherHalftone = 0;       // round dots at lpi and dpi
constexpr TDither kDitherThreshold = 1;      // ink from level 128
constexpr TDither kDitherBayer = 2;          // 4 x 4 Bayer matrix
constexpr TDither kDitherSequentialRow = 3;  // 4 x 4, entry (x, y) = 4y + x
constexpr TDither kDitherSequentialCol = 4;  // 4 x 4, entry (x, y) = 4x + y

class CDither {
 public:
  // The largest matrix side SetSize accepts, so that a side from a settings file
  // cannot ask for an absurd allocation.
  static constexpr int kMaxMatrixSize = 1024;

  int32_t matrixSize = 0;
  TDither type = kDitherHalftone;
  // matrixSize^2 entries, entry (x, y) at x + y * matrixSize.
  std::vector<int32_t> matrix;
  CHalftoneData screen;
  int32_t lpi = 60;
  int32_t dpi = 600;

  // 60 lines at 600 dpi, halftone kind.
  CDither();

  // Stores the kind; the halftone kind rebuilds the screen from lpi and dpi, the
  // matrix kinds fill a 4 x 4 matrix.
  void SetType(TDither t);
  // Takes effect at the next SetType(kDitherHalftone).
  void SetHalftoneInfo(int newLpi, int newDpi);
  // matrixSize = n (limited to 0 .. kMaxMatrixSize), the matrix resized to n^2
  // entries; new entries are 0.
  void SetSize(int n);
  // Entry (x, y) = v inside the matrix; ignored outside.
  void Set(int x, int y, unsigned char v);
  // Every entry 0.
  void Clear();

  // True when pixel (x, y) of grey level `level` becomes ink. Negative coordinates
  // continue the pattern.
  bool Exists(int x, int y, unsigned char level) const;
};

}  // namespace sarn
