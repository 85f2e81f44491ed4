/*
 * Answers HSV conversions with one look-up in a 32 x 32 x 32 lattice that a Create call fills by
 * running the exact conversions of color_model.h at every lattice point. CreateRGB2HSV stores
 * 16.16 fixed-point HSV per RGB cell, and CreateHSV2RGB stores red, green and blue bytes per HSV
 * cell. Both write into the one block that Allocate makes, so the later Create overwrites the
 * other direction. A look-up checks only that the block exists, so the caller must pair it with
 * the Create of the same direction.
 */
#include "engine/raster/color_transform_table.h"

#include <algorithm>
#include <new>

#include "engine/raster/color_model.h"

namespace sarn {

CColorTransformTable::CColorTransformTable() = default;

CColorTransformTable::~CColorTransformTable() = default;

bool CColorTransformTable::Allocate() {
  // The block is made only once: a second Create reuses it and rewrites every entry. The nothrow
  // new gives null on failure, which is returned as false.
  if (table_ == nullptr) table_.reset(new (std::nothrow) TEntry[kEntries]);
  return table_ != nullptr;
}

bool CColorTransformTable::CreateRGB2HSV() {
  if (!Allocate()) return false;
  for (int i = 0; i < kSide; ++i) {
    for (int j = 0; j < kSide; ++j) {
      for (int k = 0; k < kSide; ++k) {
        // The steps n * 255 / 31 spread 32 steps over 0..255, truncated: step 1 gives 8, step 16
        // gives 131 and step 31 gives 255.
        const TBpp32 c(static_cast<uint8_t>(k * 255 / 31), static_cast<uint8_t>(j * 255 / 31),
                       static_cast<uint8_t>(i * 255 / 31), 255);
        double h, s, v;
        sarn::RGB2HSV(c, &h, &s, &v);
        // A fraction of 1/65536 is truncated. Hue 120 is stored as 7864320, and the grey hue -1 as
        // -65536.
        table_[Index(i, j, k)] = {static_cast<int32_t>(h * 65536.0), static_cast<int32_t>(s * 65536.0),
                                  static_cast<int32_t>(v * 65536.0)};
      }
    }
  }
  return true;
}

bool CColorTransformTable::RGB2HSV(const TBpp32& c, int* h, int* s, int* v) const {
  if (table_ == nullptr) return false;
  // trunc(channel * 0.125): the top five bits.
  const TEntry& e = table_[Index(c.r >> 3, c.g >> 3, c.b >> 3)];
  *h = e.x;
  *s = e.y;
  *v = e.z;
  return true;
}

bool CColorTransformTable::CreateHSV2RGB() {
  if (!Allocate()) return false;
  for (int i = 0; i < kSide; ++i) {
    // Hue steps are 11.25 degrees. Saturation and value are j / 32 and k / 32, so the top cell is
    // 31/32 and never 1.
    const double hue = i * 360.0 / 32.0;
    for (int j = 0; j < kSide; ++j) {
      const double sat = j / 32.0;
      for (int k = 0; k < kSide; ++k) {
        const double val = k / 32.0;
        TBpp32 c;
        if (j == 0) {
          // A saturation of 0 with a real hue is refused by HSV2RGB; the lattice
          // wants the grey there.
          const uint8_t grey = static_cast<uint8_t>(val * 255.0);
          c = TBpp32(grey, grey, grey, 255);
        } else {
          // The result is not checked, because j > 0 here gives a saturation above 0, the one case
          // HSV2RGB refuses.
          sarn::HSV2RGB(hue, sat, val, &c);
        }
        // The bytes go into the 32-bit fields, and HSV2RGB masks them back to 8 bits.
        table_[Index(i, j, k)] = {c.r, c.g, c.b};
      }
    }
  }
  return true;
}

bool CColorTransformTable::HSV2RGB(int h, int s, int v, TBpp32& c) const {
  if (table_ == nullptr) return false;
  // 64-bit so that no input overflows; divisions truncate toward zero, so the grey
  // hue -65536 lands in hue cell 0.
  int64_t i = static_cast<int64_t>(h) * kSide / (360 * 65536LL);
  const int64_t j = static_cast<int64_t>(s) * kSide / 65536;
  const int64_t k = static_cast<int64_t>(v) * kSide / 65536;
  // 400 degrees gives cell 35, and 35 % 32 = 3. -90 degrees gives -8, and the correction below
  // adds 32 to give 24, which is 270 degrees.
  i %= kSide;
  if (i < 0) i += kSide;
  const TEntry& e = table_[Index(static_cast<int>(i), static_cast<int>(std::clamp<int64_t>(j, 0, kSide - 1)),
                                 static_cast<int>(std::clamp<int64_t>(k, 0, kSide - 1)))];
  c.r = static_cast<uint8_t>(e.x & 0xFF);
  c.g = static_cast<uint8_t>(e.y & 0xFF);
  c.b = static_cast<uint8_t>(e.z & 0xFF);
  return true;
}

}  // namespace sarn
