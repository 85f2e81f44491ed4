#pragma once
// The run-length coded pixels of 8- and 4-bit bitmaps (RLE8, RLE4), expanded row by
// row into palette indices. The coding is a stream of two-byte codes: a run of one
// index (RLE4: two alternating indices), or an escape: end of row, end of bitmap, a
// jump right and up, or a literal run padded to a 16-bit boundary.

#include <cstddef>
#include <cstdint>
#include <functional>

namespace sarn {

constexpr uint32_t kBiRle8 = 1;
constexpr uint32_t kBiRle4 = 2;

// One finished row: its number in file order (0 is the bottom row of the usual
// bottom-up bitmap) and its `width` palette indices.
using TDibRleRow = std::function<void(int fileRow, const uint8_t* indices)>;

// Expands the coded pixels of a width x height bitmap, calling `row` once for every
// row in file order; pixels the coding jumps over or never reaches are index 0, and
// runs past the right edge are cut off. With an empty `row` the data is only checked.
// False when the data ends inside a code or before every row was closed without an
// end-of-bitmap mark: a truncated file.
bool DibRleDecode(const uint8_t* data, size_t size, int width, int height, bool rle4, const TDibRleRow& row);

}  // namespace sarn
