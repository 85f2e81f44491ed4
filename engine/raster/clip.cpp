/*
 * Clippers rewrite a drawing request in place so that it touches only pixels inside the given
 * images, returning false when nothing is left. ClipBltInfo moves the source and destination
 * corners together so the two rectangles stay aligned. ClipBltStrInfo does the same in doubles for
 * a stretched blit, where a shift on one side moves the other by the ratio. ClipFillInfo trims one
 * rectangle, and ClipLine cuts a segment along its major axis.
 */
#include "engine/raster/clip.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

namespace sarn {

bool ClipBltInfo(const TClipSize* src, const TClipSize* dst, TClipBltInfo* r) {
  if (src == nullptr || dst == nullptr || r == nullptr) return false;
  // Worked in 64 bits: positions and sizes far outside the images must not overflow.
  int64_t sx = r->srcX, sy = r->srcY, w = r->w, h = r->h, dx = r->dstX, dy = r->dstY;
  if (dx + w <= 0 || dy + h <= 0 || dx >= dst->w || dy >= dst->h || sx >= src->w || sy >= src->h ||
      sx + w < 0 || sy + h < 0) {
    return false;
  }
  // The source is trimmed to src before the corners move, e.g. src 100 wide, srcX 90 and w 20 give
  // w 10.
  if (sx + w >= src->w) w = src->w - sx;
  if (sy + h >= src->h) h = src->h - sy;
  // A negative source corner moves the destination by as much: srcX -5, dstX 10, w 20 become srcX
  // 0, dstX 15, w 15.
  if (sx < 0) {
    dx -= sx;
    w += sx;
    sx = 0;
  }
  if (sy < 0) {
    dy -= sy;
    h += sy;
    sy = 0;
  }
  // A negative destination corner moves the source the same way, so both rectangles keep the same
  // pixel pairing.
  if (dx < 0) {
    sx -= dx;
    w += dx;
    dx = 0;
  }
  if (dy < 0) {
    sy -= dy;
    h += dy;
    dy = 0;
  }
  if (dx + w > dst->w) w = dst->w - dx;
  if (dy + h > dst->h) h = dst->h - dy;
  // Write back only what fits: a rejected blit may hold values outside 32 bits.
  auto narrow = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
  r->srcX = narrow(sx);
  r->srcY = narrow(sy);
  r->w = narrow(w);
  r->h = narrow(h);
  r->dstX = narrow(dx);
  r->dstY = narrow(dy);
  // The answer is judged on the 64-bit sizes, since the trims above can leave w or h at zero or
  // below.
  return w > 0 && h > 0;
}

bool ClipBltStrInfo(const TClipSize* src, const TClipSize* dst, TClipBltStrInfo* r) {
  if (src == nullptr || dst == nullptr || r == nullptr) return false;
  // The negated test also rejects NaN sizes.
  if (!(r->dstW > 0.0) || !(r->dstH > 0.0)) return false;
  const double rx = r->srcW / r->dstW;
  const double ry = r->srcH / r->dstH;
  // A source of no width would make the ratio 0 and the divisions below infinite.
  if (!(rx > 0.0) || !(ry > 0.0)) return false;
  // Source pixels cut off are turned into destination pixels through the ratio: srcX -4 at ratio 2
  // moves dstX right by 2.
  if (r->srcX < 0.0) {
    const double t = -r->srcX / rx;
    r->dstW -= t;
    r->dstX += t;
    r->srcX = 0.0;
  }
  if (r->srcY < 0.0) {
    const double t = -r->srcY / ry;
    r->dstH -= t;
    r->dstY += t;
    r->srcY = 0.0;
  }
  // Skipped destination pixels advance the source by the ratio: dstX -3 with rx 0.5 adds 1.5 to
  // srcX.
  if (r->dstX < 0.0) {
    r->srcX -= rx * r->dstX;
    r->srcW += rx * r->dstX;
    r->dstW += r->dstX;
    r->dstX = 0.0;
  }
  if (r->dstY < 0.0) {
    r->srcY -= ry * r->dstY;
    r->srcH += ry * r->dstY;
    r->dstH += r->dstY;
    r->dstY = 0.0;
  }
  if (r->dstX + r->dstW > dst->w) r->dstW = dst->w - r->dstX;
  if (r->dstY + r->dstH > dst->h) r->dstH = dst->h - r->dstY;
  // An overrun past the source edge is turned back into destination pixels by dividing by the
  // ratio.
  if (r->srcX + rx * r->dstW > src->w) r->dstW -= (r->srcX + rx * r->dstW - src->w) / rx;
  if (r->srcY + ry * r->dstH > src->h) r->dstH -= (r->srcY + ry * r->dstH - src->h) / ry;
  // Partial destination pixels round up, so a span 9.2 wide covers 10 pixels.
  r->dstW = std::ceil(r->dstW);
  r->dstH = std::ceil(r->dstH);
  if (r->dstW + r->dstX <= 0.0 || r->dstH + r->dstY <= 0.0 || r->dstX >= dst->w || r->dstY >= dst->h ||
      r->dstW <= 0.0 || r->dstH <= 0.0 || r->srcW <= 0.0 || r->srcH <= 0.0) {
    return false;
  }
  r->ratioX = rx;
  r->ratioY = ry;
  // The source start is moved back by the fraction of the destination start, so stepping from the
  // truncated column lands on the same samples; dstX 3.25 with rx 2 takes 0.5 off srcX.
  r->srcX -= (r->dstX - std::trunc(r->dstX)) * rx;
  r->srcY -= (r->dstY - std::trunc(r->dstY)) * ry;
  if (r->srcX < 0.0) r->srcX = 0.0;
  if (r->srcY < 0.0) r->srcY = 0.0;
  return true;
}

bool ClipFillInfo(const TClipSize* size, TClipFillInfo* r) {
  if (size == nullptr || r == nullptr) return false;
  auto sum = [](int32_t p, int32_t q) { return static_cast<int64_t>(p) + q; };
  // Sums are taken in 64 bits so a corner near the int limit cannot overflow.
  if (r->w <= 0 || r->h <= 0 || r->x >= size->w || r->y >= size->h || sum(r->x, r->w) <= 0 ||
      sum(r->y, r->h) <= 0) {
    return false;
  }
  if (r->x < 0) {
    // The right edge x + w stays where it was; only the part left of 0 is cut.
    r->w = r->x + r->w;
    r->x = 0;
  }
  if (r->y < 0) {
    r->h = r->y + r->h;
    r->y = 0;
  }
  if (sum(r->x, r->w) > size->w) r->w = size->w - r->x;
  if (sum(r->y, r->h) > size->h) r->h = size->h - r->y;
  return true;
}

bool ClipLine(double& x0, double& y0, double& x1, double& y1, const NRECT* rect, bool* swapped,
              bool* xMajor) {
  bool sw = false;
  bool xm = true;
  if (swapped != nullptr) *swapped = false;
  if (xMajor != nullptr) *xMajor = true;
  if (rect == nullptr) return false;
  const double left = rect->x;
  const double top = rect->y;
  const double right = static_cast<double>(rect->x) + rect->width;
  const double bottom = static_cast<double>(rect->y) + rect->height;
  // Only segments with both ends beyond the same bound are rejected; a segment that passes by a
  // corner is kept.
  if ((x0 < left && x1 < left) || (y0 < top && y1 < top) || (x0 > right && x1 > right) ||
      (y0 > bottom && y1 > bottom)) {
    return false;
  }
  // The axis of greater extent is clipped; equal extents go to y.
  if (std::fabs(x0 - x1) > std::fabs(y0 - y1)) {
    if (x0 > x1) {
      std::swap(x0, x1);
      std::swap(y0, y1);
      sw = true;
    }
    const double slope = x1 == x0 ? 0.0 : (y1 - y0) / (x1 - x0);
    // Each end slides along the segment onto the bound: x0 -2, left 0 and slope 0.5 raise y0 by 1.
    if (x0 < left) {
      y0 += (left - x0) * slope;
      x0 = left;
    }
    if (x1 > right) {
      y1 -= (x1 - right) * slope;
      x1 = right;
    }
  } else {
    xm = false;
    if (y0 > y1) {
      std::swap(x0, x1);
      std::swap(y0, y1);
      sw = true;
    }
    // Here y1 equals y0 only when both ends coincide, which the guard turns into a zero slope.
    const double slope = y1 == y0 ? 0.0 : (x1 - x0) / (y1 - y0);
    if (y0 < top) {
      x0 += (top - y0) * slope;
      y0 = top;
    }
    if (y1 > bottom) {
      x1 -= (y1 - bottom) * slope;
      y1 = bottom;
    }
  }
  if (swapped != nullptr) *swapped = sw;
  if (xMajor != nullptr) *xMajor = xm;
  return true;
}

}  // namespace sarn
