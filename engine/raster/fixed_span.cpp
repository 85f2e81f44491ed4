/*
 * Turns doubles into clamped 16.16 values and, with exact 128-bit floor and ceiling division,
 * finds which steps of a row land inside a window.
 */
#include "engine/raster/fixed_span.h"

#include <cmath>

namespace sarn {

int64_t Fixed16(double v) {
  constexpr double kLimit = 4611686018427387904.0;  // 2^62
  if (std::isnan(v)) return 0;
  if (v >= kLimit) return int64_t(1) << 62;
  if (v <= -kLimit) return -(int64_t(1) << 62);
  return static_cast<int64_t>(v);
}

namespace {

__int128 FloorDiv(__int128 a, __int128 b) {
  __int128 q = a / b;
  // Division truncates towards zero, so a remainder with mixed signs leaves q one too high: -7 / 2
  // gives -3, which is lowered to -4.
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

__int128 CeilDiv(__int128 a, __int128 b) { return -FloorDiv(-a, b); }

}  // namespace

bool FixedSpan(__int128 a, int64_t c, int64_t lo, int64_t hi, int n, int* k0, int* k1) {
  if (n <= 0 || lo >= hi) return false;
  __int128 first = 0, last = n - 1;  // inclusive
  if (c == 0) {
    if (a < lo || a >= hi) return false;
  } else if (c > 0) {
    first = CeilDiv(static_cast<__int128>(lo) - a, c);
    last = FloorDiv(static_cast<__int128>(hi) - 1 - a, c);
  } else {
    // A negative step reverses the bounds, so hi - 1 gives the first k and lo gives the last.
    first = CeilDiv(static_cast<__int128>(hi) - 1 - a, c);
    last = FloorDiv(static_cast<__int128>(lo) - a, c);
  }
  if (first < 0) first = 0;
  if (last > n - 1) last = n - 1;
  if (first > last) return false;
  *k0 = static_cast<int>(first);
  *k1 = static_cast<int>(last) + 1;
  return true;
}

}  // namespace sarn
