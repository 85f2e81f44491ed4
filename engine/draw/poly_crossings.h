#pragma once
// The crossings of one sample row of a polygon fill, in a fixed buffer, and the spans
// they make under the even-odd and non-zero rules. Shared by the fills on flat and on
// tiled images.
//
// The span ends handed out are always finite and lie within +-kPolySpanLimit, so the
// integer conversions after them cannot overflow; a span with an undefined end (from
// NaN coordinates) is never handed out.

#include <array>
#include <cmath>
#include <cstdint>

#include "engine/draw/poly_sides.h"

namespace sarn {

// Far beyond any image width, and well inside the range of int.
inline constexpr double kPolySpanLimit = 1073741824.0;

// trunc, floor and ceil of a span end or a row height, saturated to
// +-kPolySpanLimit (NaN gives 0), so that untrusted coordinates convert safely.
inline int PolyTrunc(double v) {
  if (!(v == v)) return 0;
  if (v > kPolySpanLimit) v = kPolySpanLimit;
  if (v < -kPolySpanLimit) v = -kPolySpanLimit;
  return static_cast<int>(v);
}
inline int PolyFloor(double v) { return PolyTrunc(std::floor(v)); }
inline int PolyCeil(double v) { return PolyTrunc(std::ceil(v)); }

// The whole pixels x0 .. x1 of a span drawn without anti-aliasing: each end rounds
// to the nearest pixel boundary, and a span always keeps at least pixel x0 (2.4-5.6
// gives 2..5, 2.6-2.9 gives 3, 2.2-2.4 gives 2).
struct TPolySpanPixels {
  int x0 = 0;
  int x1 = 0;
};
inline TPolySpanPixels PolySpanPixels(double l, double r) {
  TPolySpanPixels p;
  p.x0 = PolyTrunc(l + 0.5);
  const int x1 = PolyTrunc(r + 0.5);
  p.x1 = x1 > p.x0 ? x1 - 1 : p.x0;
  return p;
}

class CPolyCrossings {
 public:
  // A row holds at most 255 crossings; finding one more makes the row unusable.
  static constexpr int kCapacity = 256;
  static constexpr int kMaxCount = kCapacity - 1;

  // Collects, in edge-list order, the crossings of every edge of sides (whose side
  // information must be valid) with the height base + kPolySampleOffset, each with
  // its edge's direction. False when a 256th crossing is found.
  bool Gather(const CPolySides& sides, double base);
  // Gather for four rows at once in one pass over the edges (each row as its own
  // Gather would leave it); false when any row overflows.
  static bool Gather4(CPolyCrossings (&rows)[4], const CPolySides& sides, const double (&bases)[4]);
  // Ascending by x; equal crossings keep their edge-list order and the directions
  // move with their crossings.
  void Sort();

  int Count() const { return count_; }
  double X(int i) const { return x_[static_cast<size_t>(i)]; }
  bool Downward(int i) const { return down_[static_cast<size_t>(i)] != 0; }
  void Clear() { count_ = 0; }

  // Even-odd spans of a sorted row: the pairs (x0, x1), (x2, x3), ...; a pair of
  // equal values is skipped and an unpaired last crossing ignored.
  template <class F>
  void ForEachEvenOdd(F&& draw) const {
    for (int i = 0; i + 1 < count_; i += 2) {
      const double l = X(i);
      const double r = X(i + 1);
      if (l == r) continue;
      Emit(l, r, draw);
    }
  }

  // Non-zero spans of a sorted row: every adjacent pair with distinct ends whose
  // winding number (downward +1, upward -1, summed over the crossings to its left)
  // is not zero. A span that starts exactly where the previous drawn span ended has
  // its left end truncated to a whole pixel, so the shared boundary pixel is not cut
  // in two partial shares.
  template <class F>
  void ForEachNonZero(F&& draw) const {
    double prevR = -999.9;
    int winding = 0;
    for (int i = 1; i < count_; ++i) {
      winding += Downward(i - 1) ? 1 : -1;
      double l = X(i - 1);
      const double r = X(i);
      if (l == r || winding == 0) continue;
      if (l == prevR) l = std::trunc(l);
      if (Emit(l, r, draw)) prevR = r;
    }
  }

 private:
  template <class F>
  static bool Emit(double l, double r, F& draw) {
    if (std::isnan(l) || std::isnan(r)) return false;
    draw(Limit(l), Limit(r));
    return true;
  }
  static double Limit(double v) {
    return v < -kPolySpanLimit ? -kPolySpanLimit : (v > kPolySpanLimit ? kPolySpanLimit : v);
  }

  std::array<double, kCapacity> x_;
  std::array<uint8_t, kCapacity> down_;
  int count_ = 0;
};

}  // namespace sarn
