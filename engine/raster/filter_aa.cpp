#include "engine/raster/filter_aa.h"

#include <algorithm>
#include <cstdint>

#include "engine/raster/blt_info.h"
#include "engine/raster/blt_type.h"
#include "engine/raster/tile_blt.h"

namespace sarn {

int FilterAARampValue(int type, int j, int n) {
  // s(k) = floor(255 k / (n + 2)); 2 s(k) stays below 255 in both halves.
  auto s = [n](int k) { return static_cast<int>(int64_t(255) * k / (int64_t(n) + 2)); };
  const int m = n / 2;
  switch (type) {
    case kFilterAARising:
      return s(j + 1);
    case kFilterAATent:
      return j < m ? 2 * s(j + 1) : 255 - 2 * s(j - m + 1);
    case kFilterAAFalling:
      return 255 - s(j + 1);
    case kFilterAAValley:
      return j < m ? 255 - 2 * s(j + 1) : 2 * s(j - m + 1);
    default:
      return 0;
  }
}

namespace {

// The 8-bit PixelSet (x, y, 255, v): v = 255 stores 255, else v of 255 over d.
void LayOver(CImageTile8& img, int x, int y, int v) {
  if (v <= 0) return;  // leaves the pixel as it is
  const int d = img.PixelGet(x, y).v;
  const int out = v >= 255 ? 255 : (255 * v + d * (255 - v)) / 255;
  img.PixelSet(x, y, TBpp8(static_cast<uint8_t>(out)));
}

// One pass over lines of the mask. get(line, pos) reads the mask along a line (a row
// for the row pass, a column for the column pass); the lines before and after a
// line play the parts of the rows above and below.
template <class Get, class Write>
void Pass(Get get, Write write, int line0, int line1, int pos0, int pos1) {
  for (int e = line0; e < line1; ++e) {
    int x = pos0;
    while (x < pos1) {
      if (get(e, x) != 0) {
        ++x;
        continue;
      }
      int h = 0;
      bool wrote = false;
      // Measures the run from x along line e beside line n; it ends on a set pixel
      // (type ifSet) or where both lines are empty (type ifEmpty).
      auto run = [&](int n, int ifSet, int ifEmpty) {
        for (int l = 1;; ++l) {
          h = get(e, x + l);
          const int t = get(n, x + l);
          if (h == 255 || (h == 0 && t == 0)) {
            write(h == 255 ? ifSet : ifEmpty, e, x, l);  // advances x by l
            wrote = true;
            return;
          }
        }
      };
      if (get(e + 1, x - 1) == 0 && get(e + 1, x) == 255) run(e + 1, kFilterAARising, kFilterAATent);
      if (get(e + 1, x - 1) == 255 && get(e + 1, x) == 255 && h == 0)
        run(e + 1, kFilterAAValley, kFilterAAFalling);
      if (h == 0 && get(e - 1, x - 1) == 0 && get(e - 1, x) == 255)
        run(e - 1, kFilterAARising, kFilterAATent);
      if (get(e - 1, x - 1) == 255 && get(e - 1, x) == 255 && h == 0)
        run(e - 1, kFilterAAValley, kFilterAAFalling);
      if (!wrote) ++x;
    }
  }
}

}  // namespace

void FilterAAInterpolateX(CImageTile8& img, int type, int& x, int y, int count) {
  for (int j = 0; j < count; ++j) LayOver(img, x + j, y, FilterAARampValue(type, j, count));
  x += std::max(count, 0);
}

void FilterAAInterpolateY(CImageTile8& img, int type, int x, int& y, int count) {
  for (int j = 0; j < count; ++j) LayOver(img, x, y + j, FilterAARampValue(type, j, count));
  y += std::max(count, 0);
}

bool FilterAA(CImageTile8* mask, const NRECT* rect) {
  if (!mask) return true;
  const int w = mask->Width(), h = mask->Height();
  // Places outside the image never start a ramp (they need a set neighbour beside
  // them), so clipping the rectangle changes nothing but the time taken.
  NRECT r = rect ? *rect : NRECT(0, 0, w, h);
  const NRECT all(0, 0, w, h);
  r.GetAnd(&r, &all);
  if (r.IsNull() || r.width <= 0 || r.height <= 0) return true;

  CImageTile8 ramps;
  if (!ramps.Resize(w, h)) return true;
  const CImageTile8& m = *mask;

  // Row pass: lines are rows, positions columns.
  Pass([&](int line, int pos) { return static_cast<int>(m.PixelGet(pos, line).v); },
       [&](int type, int line, int& pos, int n) { FilterAAInterpolateX(ramps, type, pos, line, n); }, r.y,
       r.y + r.height, r.x, r.x + r.width);
  // Column pass, the transpose: lines are columns, positions rows.
  Pass([&](int line, int pos) { return static_cast<int>(m.PixelGet(line, pos).v); },
       [&](int type, int line, int& pos, int n) { FilterAAInterpolateY(ramps, type, line, pos, n); }, r.x,
       r.x + r.width, r.y, r.y + r.height);

  CBltInfo<TBpp8> info;
  info.type = kBltOr;
  info.opacity = 255;
  BltTT(&info, *mask, 0, 0, ramps, 0, 0, w, h);
  return true;
}

}  // namespace sarn
