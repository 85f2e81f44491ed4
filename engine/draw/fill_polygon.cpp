#include "engine/draw/fill_polygon.h"

#include <algorithm>

#include "engine/draw/poly_contours.h"
#include "engine/draw/polygon_misc.h"
#include "engine/raster/image8.h"

namespace sarn {

namespace {

using V = CVector2<double>;

bool DriveRows(CImage32* img, const CPolySides& sides, TBpp32 c, unsigned char alpha,
               CPolygonInfo* info, int yTop, int yBottom, bool nonZero) {
  if (img == nullptr || img->pixels == nullptr) return false;
  CPolygonInfo fallback;
  CPolygonInfo* in = info != nullptr ? info : &fallback;

  // Only the non-zero and oversampled fills go through the mask; the plain even-odd
  // fill of many small polygons (the shadows of a 3D mesh) would otherwise spend most
  // of its time making and clearing it.
  CImage8 mask;
  if (nonZero || in->oversample) {
    if (!mask.Resize(img->width, 4)) return false;
    mask.Fill(TBpp8(0));
  }

  // The mask rows composite onto row y without a further test, so only rows of the
  // image are visited; this also bounds the loop whatever the caller passes.
  yTop = std::max(yTop, 0);
  yBottom = std::min(yBottom, img->height - 1);

  // Kept per thread: line art fills many thousands of tiny polygons a frame, and
  // each fill would otherwise allocate its edge lists afresh.
  thread_local CPolySides window;
  window.Clear();
  window.Reserve(sides.Size());
  bool firstRow = true;
  for (int y = yTop; y <= yBottom; ++y) {
    if (in->skipOddRows && y % 2 == 1) continue;
    if (firstRow || (y & 15) == 0) {
      // Every sample height of the rows up to the next multiple of 16 lies in
      // [y, y + 16], so these are all the edges those rows can cross.
      window.Clear();
      sides.AddInside(window, y, 16.0);
      window.CalcSideInfo();
      firstRow = false;
    }
    if (nonZero) {
      if (in->oversample) {
        CPolygonMisc::FillNZOS(img, mask, y, c, alpha, in, window);
      } else {
        CPolygonMisc::FillNZ(img, mask, y, c, alpha, in, window);
      }
    } else if (in->oversample) {
      CPolygonMisc::FillOS(img, mask, y, c, alpha, in, window);
    } else {
      CPolygonMisc::Fill(img, y, c, alpha, in, window);
    }
  }
  return true;
}

// The rows a polygon of the given extent needs, one more above and below, clamped
// to the image; false when it lies wholly above or below.
bool RowsOf(const TPolyRowExtent& extent, int height, int* yTop, int* yBottom) {
  const int top = std::max(extent.minY - 1, 0);
  if (top >= height) return false;
  const int bottom = extent.maxY + 1;
  if (bottom < 0) return false;
  *yTop = top;
  *yBottom = std::min(bottom, height - 1);
  return true;
}

bool FillPoints(CImage32* img, const std::vector<V>& pts, TBpp32 c, unsigned char alpha,
                CPolygonInfo* info, bool nonZero) {
  if (img == nullptr || img->pixels == nullptr) return false;
  if (pts.size() < 3 || !PolyPointsFinite(pts)) return false;
  thread_local CPolySides sides;
  sides.Clear();
  sides.Reserve(static_cast<int>(pts.size()));
  TPolyRowExtent extent;
  AddPolyContour(sides, pts, img->height, extent);
  int yTop = 0;
  int yBottom = 0;
  if (!RowsOf(extent, img->height, &yTop, &yBottom)) return false;
  return DriveRows(img, sides, c, alpha, info, yTop, yBottom, nonZero);
}

bool FillContours(CImage32* img, const std::vector<std::vector<V>>& contours, TBpp32 c,
                  unsigned char alpha, CPolygonInfo* info, bool nonZero) {
  if (img == nullptr || img->pixels == nullptr || contours.empty()) return false;
  size_t total = 0;
  for (const std::vector<V>& pts : contours) {
    if (pts.size() < 3 || !PolyPointsFinite(pts)) return false;
    total += pts.size();
  }
  CPolySides sides;
  sides.Reserve(static_cast<int>(std::min<size_t>(total, 1u << 30)));
  TPolyRowExtent extent;
  for (const std::vector<V>& pts : contours) AddPolyContour(sides, pts, img->height, extent);
  int yTop = 0;
  int yBottom = 0;
  if (!RowsOf(extent, img->height, &yTop, &yBottom)) return false;
  return DriveRows(img, sides, c, alpha, info, yTop, yBottom, nonZero);
}

}  // namespace

bool FillPolygon(CImage32* img, const CPolySides& sides, TBpp32 c, unsigned char alpha,
                 CPolygonInfo* info, int yTop, int yBottom) {
  return DriveRows(img, sides, c, alpha, info, yTop, yBottom, false);
}

bool FillPolygonNZ(CImage32* img, const CPolySides& sides, TBpp32 c, unsigned char alpha,
                   CPolygonInfo* info, int yTop, int yBottom) {
  return DriveRows(img, sides, c, alpha, info, yTop, yBottom, true);
}

bool FillPolygon(CImage32* img, const std::vector<V>& pts, TBpp32 c, unsigned char alpha,
                 CPolygonInfo* info) {
  return FillPoints(img, pts, c, alpha, info, false);
}

bool FillPolygonNZ(CImage32* img, const std::vector<V>& pts, TBpp32 c, unsigned char alpha,
                   CPolygonInfo* info) {
  return FillPoints(img, pts, c, alpha, info, true);
}

bool FillPolygon(CImage32* img, const std::vector<std::vector<V>>& contours, TBpp32 c,
                 unsigned char alpha, CPolygonInfo* info) {
  return FillContours(img, contours, c, alpha, info, false);
}

bool FillPolygonNZ(CImage32* img, const std::vector<std::vector<V>>& contours, TBpp32 c,
                   unsigned char alpha, CPolygonInfo* info) {
  return FillContours(img, contours, c, alpha, info, true);
}

}  // namespace sarn
