#pragma once
// Integer and double rectangles, the rectangle difference used by the blur brush,
// size fitting, and the small integer helpers the image code leans on.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sarn {

// An integer rectangle: pixels [x, x + width) x [y, y + height). Only the all-zero
// rectangle is null; a zero-sized rectangle elsewhere is a real (empty) place.
struct NRECT {
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;

  NRECT() = default;
  NRECT(int32_t ax, int32_t ay, int32_t w, int32_t h) : x(ax), y(ay), width(w), height(h) {}

  void SetNull() { x = y = width = height = 0; }
  void Set(int32_t ax, int32_t ay, int32_t w, int32_t h) {
    x = ax;
    y = ay;
    width = w;
    height = h;
  }
  void Set(const NRECT* r) { *this = *r; }

  bool IsNull() const { return x == 0 && y == 0 && width == 0 && height == 0; }
  // True when this is exactly the whole of a w x h image.
  bool Same(int w, int h) const { return x == 0 && y == 0 && width == w && height == h; }
  bool Same(const NRECT* r) const {
    return x == r->x && y == r->y && width == r->width && height == r->height;
  }

  // (x + m, y + m, w - 2m, h - 2m).
  void SetMargin(int ax, int ay, int w, int h, int m);

  bool Inside(int px, int py) const;
  // r lies within this, edges included.
  bool Inside(const NRECT* r) const;

  // This becomes the intersection of a and b, or null when they do not overlap
  // (rectangles that only touch do not overlap). a or b may be this.
  void GetAnd(const NRECT* a, const NRECT* b);
  // Clips to [0, w) x [0, h); a rectangle outside keeps a zero width or height.
  void Clip(int w, int h);
  // True when this overlaps [0, w) x [0, h).
  bool HitTest(int w, int h) const;

  // Grows this outward so its edges lie on a grid of sx x sy cells. Null stays null.
  void Align(int step) { Align(step, step); }
  void Align(int sx, int sy);
  // (x - dx, y - dy, width + 2dx, height + 2dy). Null stays null.
  void Extend(int dx, int dy);
  // Each field divided by n, truncating toward zero.
  void Div(int n);

  // Union (bounding box). A null r changes nothing; a null this becomes r.
  void Add(const NRECT* r);
  void Add(int px, int py);

  // Right and bottom edges, widened so that they never overflow.
  int64_t Right() const { return static_cast<int64_t>(x) + width; }
  int64_t Bottom() const { return static_cast<int64_t>(y) + height; }

  bool operator==(const NRECT&) const = default;
};
static_assert(sizeof(NRECT) == 16, "x, y, width, height as four 32-bit integers");

// A double rectangle for outline bounds. Null is any rectangle with a negative
// width or height; the canonical null is (0, 0, -1, -1).
struct FRECT {
  double x = 0.0;
  double y = 0.0;
  double width = -1.0;
  double height = -1.0;

  FRECT() = default;
  FRECT(double ax, double ay, double w, double h) : x(ax), y(ay), width(w), height(h) {}

  void SetNull() {
    x = 0.0;
    y = 0.0;
    width = -1.0;
    height = -1.0;
  }
  void Set(double ax, double ay, double w, double h) {
    x = ax;
    y = ay;
    width = w;
    height = h;
  }
  bool IsNull() const { return width < 0.0 || height < 0.0; }
  // Grows the rectangle to include the point (a null rectangle becomes the point).
  void Add(double px, double py);
};

// v rounded down to a multiple of step (toward minus infinity). step > 0.
int RectPosAlign(int v, int step);
// v rounded up to a multiple of step, for v >= 0. step > 0.
int RectSizeAlign(int v, int step);

// The largest rectangle of aspect w / h that fits a boxW x boxH box, at (0, 0).
void FitRect(int boxW, int boxH, int w, int h, NRECT* out);

// Width and height of the axis-aligned box holding r's size rotated by angle
// (radians) about its centre. r's position is ignored.
void MinRotRect(const NRECT* r, double angle, double* outW, double* outH);

// Appends to out pieces covering the part of a outside b (out is not cleared),
// writes a case code to kind (0 b null, 1 equal, 2 disjoint, 3 b inside a, 4 notch,
// 5 corner, 6 side strips, 7 b covers a) and returns whether out needs processing.
// Pieces may have a zero width or height; callers skip those.
bool DifRect(const NRECT* a, const NRECT* b, std::vector<NRECT>& out, int* kind);

// v modulo m in [0, m), also for negative v. m > 0.
int IMod(int v, unsigned long m);
// v / d rounded toward minus infinity, for d > 0.
int IDiv(int v, int d);
// False when two of bits 0..30 are set; bit 31 is ignored, so 0 counts as a power.
bool IsPower2(int v);

// Fill count bytes with byte (0..255) / copy count bytes. The ranges must not overlap.
void NMemSet(void* p, int byte, size_t count);
void NMemCpy(void* dst, const void* src, size_t count);

}  // namespace sarn
