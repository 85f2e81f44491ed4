#pragma once
// The edge list of a polygon fill: pairs of pointers into the caller's point lists,
// with the per-edge slope and direction that the scan conversion needs. The list
// never owns the points; they must stay in place while the list is in use.
//
// Insertion order matters: it is the order in which equal crossings of a sample row
// end up after the (stable) sort.

#include <cstddef>
#include <vector>

#include "engine/raster/vector2.h"

namespace sarn {

// Added to every sample height, so that a row is never sampled exactly at the
// integer or half-integer heights where polygon vertices usually lie.
inline constexpr double kPolySampleOffset = 0.00123456789;

class CPolySides {
 public:
  using V = CVector2<double>;

  struct TPolySide {
    const V* p0 = nullptr;
    const V* p1 = nullptr;
    // The side information: zero until CalcSideInfo runs.
    double dxdy = 0.0;      // (p1.x - p0.x) / (p1.y - p0.y); 0 for a horizontal edge
    bool xMajor = false;    // |dx| > |dy|; kept for callers, no fill reads it
    bool downward = false;  // p1.y > p0.y: the edge's sign for the winding rule
    // The upper end (smaller y) and the vertical extent, kept beside the slope so
    // that a sample row tests each edge without reaching into the point lists.
    bool flat = true;  // p0.y == p1.y (also until CalcSideInfo runs)
    double top = 0.0;
    double bottom = 0.0;
    double topX = 0.0;
  };

  CPolySides() = default;

  // Size 0; the storage is kept for the next use.
  void Clear() { sides_.clear(); }
  // Appends the edge p0 -> p1 with zero side information. Always true.
  bool Add(const V* p0, const V* p1);
  void CalcSideInfo();
  // Appends to out the end points of every edge whose vertical extent meets the
  // closed interval [y, y + h]. out's side information stays zero until its own
  // CalcSideInfo.
  void AddInside(CPolySides& out, double y, double h) const;

  int Size() const { return static_cast<int>(sides_.size()); }
  void Reserve(int n) {
    if (n > 0) sides_.reserve(static_cast<size_t>(n));
  }
  const std::vector<TPolySide>& Sides() const { return sides_; }

  // Edge i's end points and slope, or end points and direction. False (outputs
  // untouched) when i is not an index of the list.
  bool Get(const V** p0, const V** p1, double* dxdy, int i) const;
  bool Get(const V** p0, const V** p1, bool* downward, int i) const;

  // Where edge i crosses the height y + kPolySampleOffset. False for a horizontal
  // edge, an edge that does not reach that height, or an index outside the list.
  bool FindIntersection(int i, double y, double* x) const;

  // The crossing rule for one edge (with valid side information) and the exact
  // sample height s: both ends count as reaching it, horizontal edges never cross.
  static bool Crossing(const TPolySide& side, double s, double* x) {
    // Written so that a NaN height or end fails the test (a NaN end leaves top or
    // bottom NaN, and a horizontal edge has top == bottom with flat set).
    if (side.flat || !(s >= side.top && s <= side.bottom)) return false;
    *x = side.topX + (s - side.top) * side.dxdy;
    return true;
  }

 private:
  std::vector<TPolySide> sides_;
};

}  // namespace sarn
