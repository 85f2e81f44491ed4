#include "engine/raster/rect.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace sarn {
namespace {

// Rectangles accept any field values, so edge sums are done in 64 bits and the
// results narrowed back (two's-complement wrap, never undefined behaviour).
int32_t Narrow(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }

// Truncation toward zero that stays defined for huge or non-finite values.
int TruncToInt(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return std::numeric_limits<int>::max();
  if (v <= -2147483648.0) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

int64_t FloorAlign64(int64_t v, int64_t step) {
  int64_t q = v >= 0 ? v / step : (v + 1) / step - 1;
  return q * step;
}

int64_t CeilAlign64(int64_t v, int64_t step) { return (v + step - 1) / step * step; }

}  // namespace

void NRECT::SetMargin(int ax, int ay, int w, int h, int m) {
  x = Narrow(static_cast<int64_t>(ax) + m);
  y = Narrow(static_cast<int64_t>(ay) + m);
  width = Narrow(static_cast<int64_t>(w) - 2 * static_cast<int64_t>(m));
  height = Narrow(static_cast<int64_t>(h) - 2 * static_cast<int64_t>(m));
}

bool NRECT::Inside(int px, int py) const {
  return x <= px && px < Right() && y <= py && py < Bottom();
}

bool NRECT::Inside(const NRECT* r) const {
  return r->x >= x && r->y >= y && r->Right() <= Right() && r->Bottom() <= Bottom();
}

void NRECT::GetAnd(const NRECT* a, const NRECT* b) {
  // Per axis: the span that starts later begins the overlap, which ends at the
  // nearer of the two ends.
  auto axis = [](int64_t s0, int64_t e0, int64_t s1, int64_t e1, int64_t* start, int64_t* len) {
    if (s0 > s1) {
      std::swap(s0, s1);
      std::swap(e0, e1);
    }
    if (s1 <= e0) {
      *start = s1;
      *len = std::min(e0, e1) - s1;
    } else {
      *start = 0;
      *len = 0;
    }
  };
  int64_t nx = 0, nw = 0, ny = 0, nh = 0;
  axis(a->x, a->Right(), b->x, b->Right(), &nx, &nw);
  axis(a->y, a->Bottom(), b->y, b->Bottom(), &ny, &nh);
  if (nw == 0 || nh == 0) {
    SetNull();
    return;
  }
  Set(Narrow(nx), Narrow(ny), Narrow(nw), Narrow(nh));
}

void NRECT::Clip(int w, int h) {
  int64_t nx = x, ny = y, nw = width, nh = height;
  if (nx < 0) {
    nw += nx;
    nx = 0;
  }
  if (ny < 0) {
    nh += ny;
    ny = 0;
  }
  if (nx >= w) nw = 0;
  if (ny >= h) nh = 0;
  if (nx + nw > w) nw = w - nx;
  if (ny + nh > h) nh = h - ny;
  if (nw < 0) nw = 0;
  if (nh < 0) nh = 0;
  Set(Narrow(nx), Narrow(ny), Narrow(nw), Narrow(nh));
}

bool NRECT::HitTest(int w, int h) const { return Right() > 0 && Bottom() > 0 && x < w && y < h; }

void NRECT::Align(int sx, int sy) {
  if (IsNull()) return;
  int64_t nx = FloorAlign64(x, sx);
  int64_t ny = FloorAlign64(y, sy);
  int64_t nw = CeilAlign64(Right() - nx, sx);
  int64_t nh = CeilAlign64(Bottom() - ny, sy);
  Set(Narrow(nx), Narrow(ny), Narrow(nw), Narrow(nh));
}

void NRECT::Extend(int dx, int dy) {
  if (IsNull()) return;
  Set(Narrow(static_cast<int64_t>(x) - dx), Narrow(static_cast<int64_t>(y) - dy),
      Narrow(static_cast<int64_t>(width) + 2 * static_cast<int64_t>(dx)),
      Narrow(static_cast<int64_t>(height) + 2 * static_cast<int64_t>(dy)));
}

void NRECT::Div(int n) {
  // INT_MIN / -1 overflows; done in 64 bits it wraps back like the 32-bit hardware result.
  Set(Narrow(static_cast<int64_t>(x) / n), Narrow(static_cast<int64_t>(y) / n),
      Narrow(static_cast<int64_t>(width) / n), Narrow(static_cast<int64_t>(height) / n));
}

void NRECT::Add(const NRECT* r) {
  if (r->IsNull()) return;
  if (IsNull()) {
    *this = *r;
    return;
  }
  int64_t l = std::min<int64_t>(x, r->x);
  int64_t t = std::min<int64_t>(y, r->y);
  int64_t rr = std::max(Right(), r->Right());
  int64_t bb = std::max(Bottom(), r->Bottom());
  Set(Narrow(l), Narrow(t), Narrow(rr - l), Narrow(bb - t));
}

void NRECT::Add(int px, int py) {
  NRECT r(px, py, 1, 1);
  Add(&r);
}

void FRECT::Add(double px, double py) {
  if (IsNull()) {
    Set(px, py, 0.0, 0.0);
    return;
  }
  if (px < x) {
    width += x - px;
    x = px;
  } else if (px > x + width) {
    width = px - x;
  }
  if (py < y) {
    height += y - py;
    y = py;
  } else if (py > y + height) {
    height = py - y;
  }
}

int RectPosAlign(int v, int step) { return Narrow(FloorAlign64(v, step)); }

int RectSizeAlign(int v, int step) { return Narrow(CeilAlign64(v, step)); }

void FitRect(int boxW, int boxH, int w, int h, NRECT* out) {
  double f = h == 0 ? 1.0 : static_cast<double>(w) / static_cast<double>(h);
  double g = boxH == 0 ? 1.0 : static_cast<double>(boxW) / static_cast<double>(boxH);
  if (g > f) {
    out->Set(0, 0, TruncToInt(f * boxH), boxH);
  } else {
    // Content of zero width: boxW / 0 would be infinite, so the width-limited
    // form has no meaningful height; the box height is the most it can take.
    out->Set(0, 0, boxW, f == 0.0 ? boxH : TruncToInt(boxW / f));
  }
}

void MinRotRect(const NRECT* r, double angle, double* outW, double* outH) {
  double c = std::cos(angle);
  double s = std::sin(angle);
  double hw = r->width / 2.0;
  double hh = r->height / 2.0;
  double w = 0.0, h = 0.0;
  const double corners[4][2] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
  for (const auto& p : corners) {
    double xr = p[0] * c - p[1] * s;
    double yr = p[0] * s + p[1] * c;
    w = std::max(w, 2.0 * std::fabs(xr));
    h = std::max(h, 2.0 * std::fabs(yr));
  }
  *outW = w;
  *outH = h;
}

bool DifRect(const NRECT* a, const NRECT* b, std::vector<NRECT>& out, int* kind) {
  if (b->IsNull()) {
    out.push_back(*a);
    *kind = 0;
    return true;
  }
  if (a->Same(b)) {
    *kind = 1;
    return false;
  }
  const int64_t ax = a->x, ay = a->y, ar = a->Right(), ab = a->Bottom();
  const int64_t bx = b->x, by = b->y, br = b->Right(), bb = b->Bottom();
  if (ab <= by || ar <= bx || br <= ax || bb <= ay) {
    out.push_back(*a);
    *kind = 2;
    return true;
  }
  auto piece = [&out](int64_t px, int64_t py, int64_t pw, int64_t ph) {
    out.emplace_back(Narrow(px), Narrow(py), Narrow(pw), Narrow(ph));
  };
  auto top = [&] { piece(ax, ay, a->width, by - ay); };
  auto bottom = [&] { piece(ax, bb, a->width, ab - bb); };
  auto left = [&] { piece(ax, ay, bx - ax, a->height); };
  auto right = [&] { piece(br, ay, ar - br, a->height); };

  const bool yIn = ay <= by && by < ab;
  const bool xIn = ax <= bx && bx < ar;
  const bool p1 = xIn && yIn;
  const bool p2 = yIn && br < ar;
  const bool p3 = xIn && bb < ab;
  const bool p4 = br < ar && bb < ab;

  if (p1 && p2 && p3 && p4) {
    out.push_back(*a);
    *kind = 3;
    return true;
  }
  if (p1 && p2) {
    top();
    piece(ax, by, bx - ax, ab - by);
    piece(br, by, ar - br, ab - by);
    *kind = 4;
    return true;
  }
  if (p3 && p4) {
    bottom();
    piece(ax, ay, bx - ax, bb - ay);
    piece(br, ay, ar - br, bb - ay);
    *kind = 4;
    return true;
  }
  if (p1 && p3) {
    left();
    piece(bx, ay, ar - bx, by - ay);
    piece(bx, bb, ar - bx, ab - bb);
    *kind = 4;
    return true;
  }
  if (p2 && p4) {
    right();
    piece(ax, ay, br - ax, by - ay);
    piece(ax, bb, br - ax, ab - bb);
    *kind = 4;
    return true;
  }
  if (p1) {
    top();
    piece(ax, by, bx - ax, ab - by);
    *kind = 5;
    return true;
  }
  if (p3) {
    bottom();
    piece(ax, ay, bx - ax, bb - ay);
    *kind = 5;
    return true;
  }
  if (p2) {
    top();
    piece(br, by, ar - br, ab - by);
    *kind = 5;
    return true;
  }
  if (p4) {
    bottom();
    piece(br, ay, ar - br, bb - ay);
    *kind = 5;
    return true;
  }
  // What is left: b spans a completely along one axis. Every side of a that b
  // does not reach remains; a band through the middle leaves two strips, and
  // both are returned so that no uncovered area is lost.
  const bool hasTop = ay < by, hasBottom = ab > bb, hasLeft = ax < bx, hasRight = ar > br;
  if (!hasTop && !hasBottom && !hasLeft && !hasRight) {
    // b covers all of a: nothing of a lies outside b.
    *kind = 7;
    return true;
  }
  if (hasTop) top();
  if (hasBottom) bottom();
  if (hasLeft) left();
  if (hasRight) right();
  *kind = 6;
  return true;
}

int IMod(int v, unsigned long m) {
  // Done in unsigned 64 bits: m may exceed the int range, and v % m with a
  // negative v would otherwise be converted to unsigned first.
  const uint64_t um = m;
  if (v >= 0) return static_cast<int>(static_cast<uint64_t>(v) % um);
  const uint64_t neg = static_cast<uint64_t>(-static_cast<int64_t>(v)) % um;
  return static_cast<int>(neg == 0 ? 0 : um - neg);
}

int IDiv(int v, int d) { return v >= 0 ? v / d : (v + 1) / d - 1; }

bool IsPower2(int v) {
  uint32_t bits = static_cast<uint32_t>(v) & 0x7FFFFFFFu;
  return (bits & (bits - 1)) == 0;
}

// The C library's memset and memcpy already move whole machine words (and wider)
// for any length, and take every size_t count, so large blocks are never cut short.
void NMemSet(void* p, int byte, size_t count) {
  if (count == 0) return;
  std::memset(p, byte & 0xFF, count);
}

void NMemCpy(void* dst, const void* src, size_t count) {
  if (count == 0) return;
  std::memcpy(dst, src, count);
}

}  // namespace sarn
