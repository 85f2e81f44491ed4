#include "engine/util/dib_rle.h"

#include <algorithm>
#include <vector>

namespace sarn {

bool DibRleDecode(const uint8_t* data, size_t size, int width, int height, bool rle4, const TDibRleRow& row) {
  if (!data || width <= 0 || height <= 0) return false;
  const bool emit = static_cast<bool>(row);
  std::vector<uint8_t> indices;
  if (emit) indices.assign(static_cast<size_t>(width), 0);
  int y = 0;
  int x = 0;  // never beyond width: pixels past the edge are dropped
  size_t p = 0;
  auto endRow = [&]() {
    if (emit) {
      row(y, indices.data());
      std::fill(indices.begin(), indices.end(), uint8_t(0));
    }
    ++y;
  };
  // Index i of a run whose two nibbles (RLE4) or single byte (RLE8) is v.
  auto nibble = [rle4](uint8_t v, int i) -> uint8_t {
    if (!rle4) return v;
    return (i & 1) ? uint8_t(v & 15) : uint8_t(v >> 4);
  };
  while (y < height) {
    if (size - p < 2) return false;
    const int n = data[p];
    const int c = data[p + 1];
    p += 2;
    if (n > 0) {
      const int take = std::min(n, width - x);
      if (emit)
        for (int i = 0; i < take; ++i) indices[static_cast<size_t>(x + i)] = nibble(static_cast<uint8_t>(c), i);
      x += take;
    } else if (c == 0) {
      endRow();
      x = 0;
    } else if (c == 1) {
      break;
    } else if (c == 2) {
      if (size - p < 2) return false;
      x = std::min(x + data[p], width);
      int dy = data[p + 1];
      p += 2;
      // The column is kept across the rows jumped over.
      for (; dy > 0 && y < height; --dy) endRow();
    } else {
      const size_t bytes = rle4 ? static_cast<size_t>((c + 1) / 2) : static_cast<size_t>(c);
      if (size - p < bytes) return false;
      const int take = std::min(c, width - x);
      if (emit) {
        for (int i = 0; i < take; ++i) {
          const uint8_t v = rle4 ? data[p + static_cast<size_t>(i / 2)] : data[p + static_cast<size_t>(i)];
          indices[static_cast<size_t>(x + i)] = rle4 ? nibble(v, i) : v;
        }
      }
      x += take;
      // Literal runs end on a 16-bit boundary; a missing pad byte at the very end of
      // the data is forgiven.
      p += std::min(bytes + (bytes & 1), size - p);
    }
  }
  if (!emit) return true;
  while (y < height) endRow();
  return true;
}

}  // namespace sarn
