#pragma once
// Whole small dabs at once: their weights laid out as a block of rows of a fixed
// width (16, 32 or 64 pixels, 0 where the dab does not reach), written into the rows
// of one tile with no per-row set-up. Each has a plain twin the tests hold it to.

#include <cstdint>

namespace sarn {

// dst[y * stride + x] = max(dst[y * stride + x], w[y * width + x]) for x < width,
// y < rows; width is 16, 32 or 64.
void MaxBlockRows8(uint8_t* dst, int stride, const uint8_t* w, int width, int rows);
void MaxBlockRows8Plain(uint8_t* dst, int stride, const uint8_t* w, int width, int rows);

}  // namespace sarn
