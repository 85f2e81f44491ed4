#pragma once
// The random dither table of the dab and disc fills: 512 x 512 random bytes that a
// dithered fill compares each pixel's weight with. The pattern repeats every 512
// pixels in both directions. The table holds random bytes from the first use on
// (filled from a private generator, leaving the shared one alone); DitherTableUpdate
// refills it between strokes so that the pattern changes from stroke to stroke.
//
// Reading is safe from the workers of a threaded fill; updating must not overlap
// with any fill.

#include <cstdint>

namespace sarn {

constexpr int kDitherTableSize = 512;

// Seeds the shared random generator with the tick and refills the table row by
// row, each byte the low 8 bits of one draw.
void DitherTableUpdate();
// The byte at column x & 511 of row y & 511 (negative coordinates wrap the same way).
int DitherTableGet(int x, int y);
// Row y & 511 of the table (512 bytes), for fills that read a run of pixels.
const uint8_t* DitherTableRow(int y);

}  // namespace sarn
