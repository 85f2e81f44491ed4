/*
 * Works one image row of a polygon fill from an edge list with valid side information. The
 * crossings at the row's sample heights are gathered, sorted and paired into spans under the
 * even-odd or non-zero rule. Plain fills draw the spans straight onto the image; partial non-zero
 * fills and oversampled fills draw them into the scratch mask and then composite it. Drawn spans
 * grow info->dirtyRect, and the point tests build their own closed edge list and reuse the same
 * crossing rows.
 */
#include "engine/draw/polygon_misc.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "engine/draw/poly_crossings.h"
#include "engine/draw/poly_mask_spans.h"

namespace sarn {

namespace {

// The sample heights of an oversampled row: the centres of its four quarters.
double SubRowBase(int y, int k) { return y + (k + 0.5) * 0.25; }

// Closed edge list of one contour, with side information.
void ContourSides(const std::vector<CVector2<double>>& pts, CPolySides& sides) {
  const size_t n = pts.size();
  sides.Reserve(static_cast<int>(n));
  // The modulo closes the contour back to pts[0]; the edges point into pts, which must outlive
  // sides.
  for (size_t i = 0; i < n; ++i) sides.Add(&pts[i], &pts[(i + 1) % n]);
  sides.CalcSideInfo();
}

// A span drawn straight onto row y of the image, then its dirty extent, clamped on
// the image side only.
void DrawImageSpan(CImage32* img, double l, double r, int y, TBpp32 c, unsigned char alpha,
                   CPolygonInfo* info) {
  if (info->antialias) {
    img->DrawXLineAA(l, r, y, c, alpha);
  } else {
    const TPolySpanPixels p = PolySpanPixels(l, r);
    img->DrawXLine(p.x0, p.x1, y, c, alpha);
  }
  // Only the image side is clamped: a span from -5.5 to 20.2 on a 10-wide image records columns 0
  // and 10.
  info->dirtyRect.Add(PolyFloor(std::max(0.0, l)), y);
  info->dirtyRect.Add(PolyCeil(std::min(static_cast<double>(img->width), r)), y);
}

// One even-count row of crossings, or false.
bool GatherRow(CPolyCrossings& row, const CPolySides& sides, double base) {
  if (!row.Gather(sides, base)) return false;
  // An empty row has nothing to draw, and an odd count leaves a crossing without a partner;
  // callers take false as draw nothing.
  if (row.Count() == 0 || row.Count() % 2 != 0) return false;
  row.Sort();
  return true;
}

// Four even-count sub-rows of crossings, sorted; false when any sub-row is overfull
// or odd, which leaves the whole row undrawn.
bool GatherSubRows(CPolyCrossings (&rows)[4], const CPolySides& sides, int y) {
  // For y = 10 the bases are 10.125, 10.375, 10.625 and 10.875, each moved by kPolySampleOffset
  // inside Gather4.
  const double bases[4] = {SubRowBase(y, 0), SubRowBase(y, 1), SubRowBase(y, 2), SubRowBase(y, 3)};
  if (!CPolyCrossings::Gather4(rows, sides, bases)) return false;
  for (const CPolyCrossings& row : rows) {
    // An empty sub-row passes here, unlike in GatherRow, since other quarters of the row may still
    // have spans.
    if (row.Count() % 2 != 0) return false;
  }
  for (CPolyCrossings& row : rows) row.Sort();
  return true;
}

// Composite of the four mask rows over columns first .. last of image row y: the
// mean coverage v of each column lays c over the pixel.
void CompositeSubRows(CImage32* img, CImage8& mask, int y, int first, int last, TBpp32 c) {
  TBpp32* row = img->PixelAddress(0, y);
  for (int x = first; x <= last; ++x) {
    // TakePolyCoverage also zeroes the column's four bytes, which is why first .. last must cover
    // every written column.
    const int v = TakePolyCoverage(mask, x);
    TBpp32* p = row + x;
    // Full coverage of an opaque colour copies it; a transparent pixel takes c with alpha scaled
    // by coverage (c.a 200, v 128 gives 100); opaque pixels use PixelSet, others PixelSetDA.
    if (c.a == 255 && v == 255) {
      *p = c;
    } else if (p->a == 0) {
      *p = c;
      if (v != 255) p->a = static_cast<uint8_t>(c.a * v / 255);
    } else if (p->a == 255) {
      sarn::PixelSet(p, &c, static_cast<uint8_t>(v));
    } else {
      sarn::PixelSetDA(p, &c, static_cast<uint8_t>(v));
    }
  }
}

bool MaskRowUsable(const CImage32* img, const CImage8& mask, int y) {
  // The mask fills address row y and mask columns without further checks, so both must be in range
  // here.
  return img->pixels != nullptr && img->Inside(0, y) && PolyMaskFits(mask, img->width);
}

}  // namespace

bool CPolygonMisc::InEdge(const V* a, const V* b, int y, int h) {
  const double top = y;
  // y + h is formed in 64 bits so y near INT_MAX cannot overflow, and the double holds that sum
  // exactly.
  const double bottom = static_cast<double>(static_cast<int64_t>(y) + h);
  return (a->y >= top && b->y <= bottom) || (b->y >= top && a->y <= bottom);
}

bool CPolygonMisc::DrawXLine(CImage32* img, int x0, int x1, int y, TBpp32 c, unsigned char alpha) {
  if (img == nullptr) return false;
  TBpp32* row = img->PixelAddress(0, y);
  if (row == nullptr) return false;
  // Ends may come in either order; clipping to 0 .. width - 1 makes a span wholly outside give lo
  // > hi.
  const int lo = std::max(std::min(x0, x1), 0);
  const int hi = std::min(std::max(x0, x1), img->width - 1);
  if (lo > hi) return false;
  for (int x = lo; x <= hi; ++x) sarn::PixelSetDA(&row[x], &c, alpha);
  return true;
}

bool CPolygonMisc::DrawXLineAA(CImage32* img, double x0, double x1, int y, TBpp32 c,
                               unsigned char alpha) {
  if (img == nullptr || std::isnan(x0) || std::isnan(x1)) return false;
  TBpp32* row = img->PixelAddress(0, y);
  if (row == nullptr) return false;
  const int width = img->width;
  double lo = std::min(x0, x1);
  double hi = std::max(x0, x1);
  if (hi < 0.0 || lo >= width) return false;
  // Only the part inside the image counts, so an end outside gives its edge pixel
  // full coverage (and a left end between -1 and 0 no share above 255).
  lo = std::max(lo, 0.0);
  hi = std::min(hi, static_cast<double>(width));
  // Truncation acts as floor here, since lo and hi are no longer negative.
  const int a = static_cast<int>(lo);
  const int b = static_cast<int>(hi);
  // Both ends in one pixel: its share is the span's length, so 2.25 .. 2.75 at alpha 255 gives
  // int(0.5 * 255) = 127.
  if (a == b) {
    const int share = static_cast<int>((hi - lo) * 255.0) * alpha / 255;
    img->PixelSetDA(a, y, c, static_cast<uint8_t>(share));
    return true;
  }
  const int last = std::min(b, width - 1);
  for (int x = a; x <= last; ++x) {
    int t = alpha;
    if (x == a) {
      // For lo 2.25, hi 5.5 and alpha 255, pixel 2 gets 255 - 63 = 192, pixels 3 and 4 get 255,
      // and pixel 5 gets 127.
      t = (255 - static_cast<int>((lo - a) * 255.0)) * alpha / 255;
    } else if (x == b) {
      t = alpha * static_cast<int>((hi - b) * 255.0) / 255;
    }
    sarn::PixelSetDA(&row[x], &c, static_cast<uint8_t>(t));
  }
  return true;
}

bool CPolygonMisc::RangePolygon(const std::vector<V>& pts, int x, int y) {
  if (pts.size() < 3) return false;
  const double px = x;
  const double py = y;
  // Only pairs i, i + 1 are tested, and the strict comparisons leave out an x or y equal to either
  // end.
  for (size_t i = 0; i + 1 < pts.size(); ++i) {
    const V& a = pts[i];
    const V& b = pts[i + 1];
    if ((a.x < px && px < b.x) || (b.x < px && px < a.x)) return true;
    if ((a.y < py && py < b.y) || (b.y < py && py < a.y)) return true;
  }
  return false;
}

bool CPolygonMisc::InsidePolygon(const std::vector<V>& pts, int x, int y) {
  if (pts.size() < 3) return false;
  CPolySides sides;
  ContourSides(pts, sides);
  CPolyCrossings row;
  if (!GatherRow(row, sides, y)) return false;
  const double px = x;
  for (int i = 0; i + 1 < row.Count(); i += 2) {
    // For a square from 0 to 10, row 5 gives crossings 0 and 10, and both x = 0 and x = 10 count
    // as inside.
    if (row.X(i) <= px && px <= row.X(i + 1)) return true;
  }
  return false;
}

bool CPolygonMisc::InsidePolygonNZ(const std::vector<V>& pts, int x, int y) {
  if (pts.size() < 3) return false;
  CPolySides sides;
  ContourSides(pts, sides);
  CPolyCrossings row;
  if (!GatherRow(row, sides, y)) return false;
  const double px = x;
  int winding = 0;
  // The same winding walk as ForEachNonZero, without its boundary truncation or limits.
  for (int i = 1; i < row.Count(); ++i) {
    winding += row.Downward(i - 1) ? 1 : -1;
    const double l = row.X(i - 1);
    const double r = row.X(i);
    if (l != r && winding != 0 && l <= px && px <= r) return true;
  }
  return false;
}

void CPolygonMisc::Fill(CImage32* img, int y, TBpp32 c, unsigned char alpha, CPolygonInfo* info,
                        const CPolySides& sides) {
  if (img == nullptr || img->pixels == nullptr || info == nullptr) return;
  CPolyCrossings row;
  // Samples the row's centre, y + 0.5 plus the offset.
  if (!GatherRow(row, sides, y + 0.5)) return;
  row.ForEachEvenOdd([&](double l, double r) { DrawImageSpan(img, l, r, y, c, alpha, info); });
}

void CPolygonMisc::FillNZ(CImage32* img, CImage8& mask, int y, TBpp32 c, unsigned char alpha,
                          CPolygonInfo* info, const CPolySides& sides) {
  if (img == nullptr || img->pixels == nullptr || info == nullptr) return;
  if (alpha == 255) {
    CPolyCrossings row;
    if (!GatherRow(row, sides, y + 0.5)) return;
    row.ForEachNonZero([&](double l, double r) { DrawImageSpan(img, l, r, y, c, 255, info); });
    return;
  }
  // Below full opacity the spans go through the mask, so that a pixel where two
  // spans meet is blended once, not twice.
  if (!MaskRowUsable(img, mask, y)) return;
  CPolyCrossings row;
  if (!GatherRow(row, sides, y + 0.5)) return;
  TPolyMaskSpans spans;
  const double width = img->width;
  row.ForEachNonZero([&](double l, double r) {
    // Only mask row 0 is used, so two spans meeting at a pixel both act on one mask byte instead
    // of blending the image pixel twice.
    DrawPolyMaskSpan(mask, 0, l, r, alpha, info->antialias, spans);
    info->dirtyRect.Add(PolyFloor(std::max(0.0, l)), y);
    info->dirtyRect.Add(PolyCeil(std::min(width, r)), y);
  });
  int first = spans.minTruncL;
  int last = spans.maxTruncR;
  // Columns widens last over pixels that narrow whole-pixel spans wrote past trunc(r), so none of
  // their bytes stay set.
  if (!spans.Columns(img->width, &first, &last)) return;
  TBpp32* out = img->PixelAddress(0, y);
  TBpp8* m = mask.pixels;
  for (int x = first; x <= last; ++x) {
    const uint8_t v = m[x].v;
    if (v == 0) continue;  // opacity 0 changes nothing
    // Resetting each read byte leaves mask row 0 clear for the next row.
    m[x].v = 0;
    sarn::PixelSetDA(&out[x], &c, v);
  }
}

void CPolygonMisc::FillOS(CImage32* img, CImage8& mask, int y, TBpp32 c, unsigned char alpha,
                          CPolygonInfo* info, const CPolySides& sides) {
  if (img == nullptr || info == nullptr || !MaskRowUsable(img, mask, y)) return;
  CPolyCrossings rows[4];
  if (!GatherSubRows(rows, sides, y)) return;
  TPolyMaskSpans spans;
  for (int k = 0; k < 4; ++k) {
    // Quarter k draws into mask row k with value alpha, so four fully covered quarters give v =
    // alpha.
    rows[k].ForEachEvenOdd(
        [&](double l, double r) { DrawPolyMaskSpan(mask, k, l, r, alpha, info->antialias, spans); });
  }
  int first = spans.minTruncL;
  int last = spans.maxTruncR;
  if (!spans.Columns(img->width, &first, &last)) return;
  CompositeSubRows(img, mask, y, first, last, c);
  // Here the dirty extent is the clamped column range, so it stays inside the image.
  info->dirtyRect.Add(first, y);
  info->dirtyRect.Add(last, y);
}

void CPolygonMisc::FillNZOS(CImage32* img, CImage8& mask, int y, TBpp32 c, unsigned char alpha,
                            CPolygonInfo* info, const CPolySides& sides) {
  if (img == nullptr || info == nullptr || !MaskRowUsable(img, mask, y)) return;
  CPolyCrossings rows[4];
  if (!GatherSubRows(rows, sides, y)) return;
  TPolyMaskSpans spans;
  // The dirty extent of the row's spans, added once for the row.
  int lo = INT_MAX;
  int hi = INT_MIN;
  for (int k = 0; k < 4; ++k) {
    rows[k].ForEachNonZero([&](double l, double r) {
      DrawPolyMaskSpan(mask, k, l, r, alpha, info->antialias, spans);
      // These are unclamped floor and ceil ends, so this extent may reach past the image; the
      // clamped columns are added too.
      lo = std::min(lo, PolyFloor(l));
      hi = std::max(hi, PolyCeil(r));
    });
  }
  if (lo <= hi) {
    info->dirtyRect.Add(lo, y);
    info->dirtyRect.Add(hi, y);
  }
  int first = spans.minTruncL;
  int last = spans.maxTruncR;
  if (!spans.Columns(img->width, &first, &last)) return;
  CompositeSubRows(img, mask, y, first, last, c);
  info->dirtyRect.Add(first, y);
  info->dirtyRect.Add(last, y);
}

}  // namespace sarn
