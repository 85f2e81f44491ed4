#pragma once
// A 32 x 32 x 32 lattice that turns an HSV conversion into one look-up, at 5 bits of
// precision per axis. It holds one direction at a time: whichever Create member ran
// last.
//
// The storage (384 KiB) is made by the first Create call. Until a Create call has
// succeeded the look-ups return false and leave their outputs alone, so a failed
// allocation is reported instead of read through.

#include <cstdint>
#include <memory>

#include "engine/raster/pixel.h"

namespace sarn {

class CColorTransformTable {
 public:
  static constexpr int kSide = 32;
  static constexpr int kEntries = kSide * kSide * kSide;

  CColorTransformTable();
  ~CColorTransformTable();
  CColorTransformTable(const CColorTransformTable&) = delete;
  CColorTransformTable& operator=(const CColorTransformTable&) = delete;

  // True once a Create call has filled the table.
  bool IsReady() const { return table_ != nullptr; }

  // Entry (i, j, k) becomes the HSV of the colour (trunc(i * 255 / 31), trunc(j * 255
  // / 31), trunc(k * 255 / 31)) in 16.16 fixed point: hue in degrees (-65536 for
  // grey), saturation and value 0..1. False when the table cannot be allocated.
  bool CreateRGB2HSV();
  // The HSV of the lattice colour whose cell holds c (the top five bits of each
  // channel), not of c itself. False when no table exists.
  bool RGB2HSV(const TBpp32& c, int* h, int* s, int* v) const;

  // Entry (i, j, k) becomes the red, green and blue of hue i * 360 / 32 degrees,
  // saturation j / 32 and value k / 32. False when the table cannot be allocated.
  bool CreateHSV2RGB();
  // h, s and v in 16.16 fixed point (hue in degrees, s and v 0..1); writes red, green
  // and blue of c. Hues outside 0..360 wrap round the colour circle and s and v are
  // clamped to the lattice, so no input reaches outside the table. False when no
  // table exists.
  bool HSV2RGB(int h, int s, int v, TBpp32& c) const;

 private:
  struct TEntry {
    int32_t x;
    int32_t y;
    int32_t z;
  };
  static_assert(sizeof(TEntry) == 12);

  static int Index(int i, int j, int k) { return i * kSide * kSide + j * kSide + k; }
  bool Allocate();

  std::unique_ptr<TEntry[]> table_;
};

}  // namespace sarn
