/*
 * Turns 8-bit or 1-bit ink into opaque greys in a 32-bit image: out is resized to ink's size, then
 * filled row by row.
 */
#include "engine/raster/ink_grey.h"

namespace sarn {

bool InkToGrey32(const CImage8& ink, CImage32* out) {
  // The size is checked again after Resize, because a different size would let the rows run past
  // out's.
  if (!out || !out->Resize(ink.width, ink.height) || out->width != ink.width || out->height != ink.height)
    return false;
  for (int y = 0; y < ink.height; ++y) {
    const TBpp8* s = ink.PixelAddress(0, y);
    TBpp32* d = out->PixelAddress(0, y);
    for (int x = 0; x < ink.width; ++x) {
      // For example, v = 0 gives white 255, v = 64 gives 191 and v = 255 gives black.
      const auto g = static_cast<uint8_t>(255 - s[x].v);
      d[x] = TBpp32(g, g, g, 255);
    }
  }
  return true;
}

bool InkToGrey32(const CImage1& ink, CImage32* out) {
  if (!out || !out->Resize(ink.width, ink.height) || out->width != ink.width || out->height != ink.height)
    return false;
  const TBpp32 black(0, 0, 0, 255);
  const TBpp32 white(255, 255, 255, 255);
  for (int y = 0; y < ink.height; ++y) {
    const auto* s = reinterpret_cast<const uint8_t*>(ink.PixelAddressY(y));
    TBpp32* d = out->PixelAddress(0, y);
    // Bits are counted from the least significant end: pixel 9 is bit 1 of byte 1.
    for (int x = 0; x < ink.width; ++x) d[x] = ((s[x >> 3] >> (x & 7)) & 1) ? black : white;
  }
  return true;
}

}  // namespace sarn
