/*
 * Decides per pixel whether a grey level becomes ink, in one of three ways: a fixed threshold, a
 * halftone screen built from lpi and dpi, or a square matrix tiled over the image. SetType fills
 * the 4 x 4 matrix for the matrix kinds. SetSize, Set and Clear let a caller lay out another
 * matrix, which Exists reads the same way.
 */
#include "engine/draw/dither.h"

#include <algorithm>

namespace sarn {
namespace {

// The Bayer ordering row by row, entry (x, y) at index y * 4 + x.
constexpr int32_t kBayer4[16] = {0, 8, 2, 10, 12, 4, 14, 6, 3, 11, 1, 9, 15, 7, 13, 5};

// v modulo m in [0, m), also for negative v.
inline int FloorMod(int v, int m) {
  // C++ % keeps the sign of v, so FloorMod(-1, 4) gets r = -1 and returns 3.
  const int r = v % m;
  return r < 0 ? r + m : r;
}

}  // namespace

CDither::CDither() { SetType(kDitherHalftone); }

void CDither::SetType(TDither t) {
  type = t;
  switch (t) {
    case kDitherHalftone:
      // The screen is built from the current lpi and dpi, so SetHalftoneInfo has to be called
      // before this.
      screen.Create(kHalftoneCircle, lpi, dpi);
      break;
    case kDitherBayer:
    case kDitherSequentialRow:
    case kDitherSequentialCol:
      SetSize(4);
      for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
          int32_t v = kBayer4[y * 4 + x];
          // The sequential kinds overwrite the Bayer entry; for the row kind, (x, y) = (1, 2) gets
          // 9.
          if (t == kDitherSequentialRow) v = 4 * y + x;
          if (t == kDitherSequentialCol) v = 4 * x + y;
          matrix[static_cast<size_t>(x + y * 4)] = v;
        }
      }
      break;
    default:
      break;
  }
}

void CDither::SetHalftoneInfo(int newLpi, int newDpi) {
  lpi = newLpi;
  dpi = newDpi;
}

void CDither::SetSize(int n) {
  n = std::clamp(n, 0, kMaxMatrixSize);
  matrixSize = n;
  matrix.resize(static_cast<size_t>(n) * static_cast<size_t>(n), 0);
}

void CDither::Set(int x, int y, unsigned char v) {
  if (x < 0 || y < 0 || x >= matrixSize || y >= matrixSize) return;
  matrix[static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(matrixSize)] = v;
}

void CDither::Clear() { std::fill(matrix.begin(), matrix.end(), 0); }

bool CDither::Exists(int x, int y, unsigned char level) const {
  switch (type) {
    case kDitherThreshold:
      return level >= 128;
    case kDitherHalftone:
      return (screen.DitherPixel(x, y, level).v & 1) != 0;
    default: {
      // An empty matrix acts as one whose entries are all 0.
      const int n = matrixSize;
      int64_t m = 0;
      if (n > 0 && matrix.size() >= static_cast<size_t>(n) * static_cast<size_t>(n)) {
        m = matrix[static_cast<size_t>(FloorMod(x, n)) + static_cast<size_t>(FloorMod(y, n)) * static_cast<size_t>(n)];
      }
      // The threshold is n^2 times the entry, capped at 255: with n = 4 and an entry of 3, the
      // level must exceed 48.
      const int64_t threshold = std::min<int64_t>(static_cast<int64_t>(n) * n * m, 255);
      return level > threshold;
    }
  }
}

}  // namespace sarn
