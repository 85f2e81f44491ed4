#include "engine/raster/filter_aa.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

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
// skip(line, pos, end) gives the first position from pos on (end at most) where
// the line reads 0, so that set stretches are passed over at once.
template <class Get, class Write, class Skip>
void Pass(Get get, Write write, Skip skip, int line0, int line1, int pos0, int pos1) {
  for (int e = line0; e < line1; ++e) {
    int x = pos0;
    while (x < pos1) {
      if (get(e, x) != 0) {
        x = skip(e, x + 1, pos1);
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

  // The passes read every pixel, the second one down the columns: a flat copy and a
  // transposed one make each read one load and let set stretches be skipped with a
  // byte search. Very large masks are read from the tiles.
  std::vector<uint8_t> rows, cols;
  if (int64_t(w) * h <= (int64_t(1) << 27)) {
    rows.assign(static_cast<size_t>(w) * h, 0);
    cols.assign(static_cast<size_t>(w) * h, 0);
    for (int tr = 0; tr < m.Rows(); ++tr) {
      for (int tc = 0; tc < m.Cols(); ++tc) {
        const unsigned char* bits = m.TileBits(tc, tr);
        if (!bits) continue;
        const int x0 = tc * 128, y0 = tr * 128;
        const int x1 = std::min(w, x0 + 128), y1 = std::min(h, y0 + 128);
        for (int y = y0; y < y1; ++y) {
          const unsigned char* src = bits + (y - y0) * 128;
          std::copy(src, src + (x1 - x0), rows.data() + static_cast<size_t>(y) * w + x0);
        }
        for (int x = x0; x < x1; ++x) {
          unsigned char* dst = cols.data() + static_cast<size_t>(x) * h;
          for (int y = y0; y < y1; ++y) dst[y] = bits[(y - y0) * 128 + (x - x0)];
        }
      }
    }
  }
  const bool flat = !rows.empty();
  auto inside = [&](int x, int y) {
    return static_cast<unsigned>(x) < static_cast<unsigned>(w) && static_cast<unsigned>(y) < static_cast<unsigned>(h);
  };
  // (x, y) read from the copy whose lines run along `line` (rows: y, columns: x).
  auto rowAt = [&](int line, int pos) -> int {
    if (!flat) return m.PixelGet(pos, line).v;
    return inside(pos, line) ? rows[static_cast<size_t>(line) * w + pos] : 0;
  };
  auto colAt = [&](int line, int pos) -> int {
    if (!flat) return m.PixelGet(line, pos).v;
    return inside(line, pos) ? cols[static_cast<size_t>(line) * h + pos] : 0;
  };
  // Lines of the pass lie inside the image, so a flat line is one block of memory.
  auto skipIn = [&](const std::vector<uint8_t>& data, int len, auto at) {
    return [&data, len, at, flat](int line, int pos, int end) {
      if (pos >= end) return end;
      if (!flat) {
        while (pos < end && at(line, pos) != 0) ++pos;
        return pos;
      }
      const uint8_t* base = data.data() + static_cast<size_t>(line) * len;
      const void* hit = std::memchr(base + pos, 0, static_cast<size_t>(end - pos));
      return hit ? static_cast<int>(static_cast<const uint8_t*>(hit) - base) : end;
    };
  };

  // Row pass: lines are rows, positions columns.
  Pass(rowAt, [&](int type, int line, int& pos, int n) { FilterAAInterpolateX(ramps, type, pos, line, n); },
       skipIn(rows, w, rowAt), r.y, r.y + r.height, r.x, r.x + r.width);
  // Column pass, the transpose: lines are columns, positions rows.
  Pass(colAt, [&](int type, int line, int& pos, int n) { FilterAAInterpolateY(ramps, type, line, pos, n); },
       skipIn(cols, h, colAt), r.x, r.x + r.width, r.y, r.y + r.height);

  CBltInfo<TBpp8> info;
  info.type = kBltOr;
  info.opacity = 255;
  BltTT(&info, *mask, 0, 0, ramps, 0, 0, w, h);
  return true;
}

}  // namespace sarn
