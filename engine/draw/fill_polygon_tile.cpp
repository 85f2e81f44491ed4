#include "engine/draw/fill_polygon_tile.h"

#include <algorithm>
#include <cstdint>

#include "engine/draw/poly_contours.h"
#include "engine/draw/poly_crossings.h"
#include "engine/draw/poly_mask_spans.h"
#include "engine/raster/image8.h"

namespace sarn {

namespace {

using V = CVector2<double>;

// One fill call on a tiled image: its options, its scratch mask and its rows.
template <class T>
class CTilePolygonFill {
 public:
  using Pixel = typename T::PixelType;

  CTilePolygonFill(T* img, Pixel c, unsigned char alpha, CPolygonInfo* info, bool nonZero)
      : img_(img), c_(c), alpha_(alpha), info_(info != nullptr ? info : &fallback_), nonZero_(nonZero) {}

  // Rows yTop .. yBottom; false when the mask cannot be made or a row holds a 256th
  // crossing.
  bool Run(const CPolySides& sides, int yTop, int yBottom) {
    const int width = img_->Width();
    const int height = img_->Height();
    if (width <= 0 || height <= 0 || img_->SharedBuffer() == nullptr) return false;
    if (!mask_.Resize(width, 4)) return false;
    mask_.Fill(TBpp8(0));

    // One row above and one below the image may be visited (they only grow
    // dirtyRect); anything further out is skipped, which also bounds the loop.
    yTop = std::max(yTop, -1);
    yBottom = std::min(yBottom, height);

    CPolySides window;
    window.Reserve(sides.Size());
    bool firstRow = true;
    for (int y = yTop; y <= yBottom; ++y) {
      if (info_->skipOddRows && y % 2 == 1) continue;
      if (firstRow || (y & 15) == 0) {
        window.Clear();
        sides.AddInside(window, y, 16.0);
        window.CalcSideInfo();
        firstRow = false;
      }
      const bool ok = info_->oversample ? OversampledRow(y, window) : PlainRow(y, window);
      if (!ok) return false;
    }
    return true;
  }

 private:
  // A row sampled once, at the top edge of its pixels; spans go straight to the image.
  bool PlainRow(int y, const CPolySides& window) {
    CPolyCrossings row;
    if (!row.Gather(window, y)) return false;
    if (row.Count() == 0 || row.Count() % 2 != 0) return true;
    row.Sort();
    auto draw = [&](double l, double r) { DrawSpan(l, r, y); };
    if (nonZero_) {
      row.ForEachNonZero(draw);
    } else {
      row.ForEachEvenOdd(draw);
    }
    return true;
  }

  // The span clamped to the image first, so a span wholly outside paints nothing.
  void DrawSpan(double l, double r, int y) {
    const double lo = std::max(0.0, l);
    const double hi = std::min(static_cast<double>(img_->Width()), r);
    if (info_->antialias) {
      if (lo <= hi) img_->DrawXLineAA(lo, hi, y, c_, alpha_);
    } else {
      const int x0 = PolyTrunc(lo + 0.5);
      const int x1r = PolyTrunc(hi + 0.5);
      const int x1 = x1r > x0 ? x1r - 1 : x1r;
      if (x1 >= x0) img_->DrawXLine(x0, x1, y, c_, alpha_);
    }
    info_->dirtyRect.Add(PolyFloor(lo), y);
    info_->dirtyRect.Add(PolyCeil(hi), y);
  }

  // Four sub-rows drawn as coverage into the mask, then composited once.
  bool OversampledRow(int y, const CPolySides& window) {
    CPolyCrossings rows[4];
    for (int k = 0; k < 4; ++k) {
      if (!rows[k].Gather(window, y + (k + 0.5) * 0.25)) return false;
    }
    TPolyMaskSpans spans;
    for (int k = 0; k < 4; ++k) {
      rows[k].Sort();
      // An odd sub-row is drawn as far as its pairs go: the even-odd pairs leave the
      // last crossing out, the non-zero pairs end at it.
      if (nonZero_) {
        rows[k].ForEachNonZero([&](double l, double r) {
          DrawPolyMaskSpan(mask_, k, l, r, alpha_, info_->antialias, spans);
          info_->dirtyRect.Add(PolyFloor(l), y);
          info_->dirtyRect.Add(PolyCeil(r), y);
        });
      } else {
        rows[k].ForEachEvenOdd(
            [&](double l, double r) { DrawPolyMaskSpan(mask_, k, l, r, alpha_, info_->antialias, spans); });
      }
    }
    if (!spans.any) return true;

    const int width = img_->Width();
    int first = 0;
    int last = 0;
    double lo = 0.0;
    double hi = 0.0;
    if (nonZero_) {
      first = spans.minTruncL;
      last = spans.maxTruncR;
    } else {
      lo = std::max(0.0, spans.minL);
      hi = std::max(0.0, spans.maxR);
      if (lo >= width) lo = width - 1;
      if (hi >= width) hi = width - 1;
      first = PolyTrunc(lo);
      last = PolyTrunc(hi);
    }
    if (!spans.Columns(width, &first, &last)) return true;
    Composite(y, first, last);
    if (nonZero_) {
      info_->dirtyRect.Add(first, y);
      info_->dirtyRect.Add(last, y);
    } else {
      info_->dirtyRect.Add(PolyFloor(lo), y);
      info_->dirtyRect.Add(PolyCeil(hi), y);
    }
    return true;
  }

  // Every column's mask bytes are read and reset, also on rows outside the image,
  // which draw nothing.
  void Composite(int y, int first, int last) {
    const bool rowInside = y >= 0 && y < img_->Height();
    const bool zeroColour = T::IsZero(c_);
    const int tileRow = y >> 7;
    int tileCol = -1;
    typename T::TileType* tile = nullptr;
    for (int x = first; x <= last; ++x) {
      const int v = TakePolyCoverage(mask_, x);
      if (!rowInside || x >= img_->Width()) continue;
      if ((x >> 7) != tileCol) {
        tileCol = x >> 7;
        // A zero colour needs no tile where none exists: the pixel reads zero already.
        tile = zeroColour ? img_->TileGet(tileCol, tileRow) : img_->TileAllocNC(tileCol, tileRow);
      }
      if (tile != nullptr) tile->PixelSetDA(x & 127, y & 127, c_, static_cast<uint8_t>(v));
    }
  }

  T* img_;
  Pixel c_;
  unsigned char alpha_;
  CPolygonInfo fallback_;
  CPolygonInfo* info_;
  bool nonZero_;
  CImage8 mask_;
};

template <class T>
bool FillPointList(T* img, const std::vector<V>& pts, typename T::PixelType c, unsigned char alpha,
                   CPolygonInfo* info, bool nonZero) {
  if (img == nullptr || pts.size() < 3 || !PolyPointsFinite(pts)) return false;
  const int height = img->Height();
  CPolySides sides;
  sides.Reserve(static_cast<int>(pts.size()));
  TPolyRowExtent extent;
  AddPolyContour(sides, pts, height, extent);
  const int yT = std::max(extent.minY, 0);
  if (yT >= height || extent.maxY < 0) return false;
  const int yB = std::min(extent.maxY, height - 1);
  CTilePolygonFill<T> fill(img, c, alpha, info, nonZero);
  return fill.Run(sides, yT - 1, yB + 1);
}

}  // namespace

template <class T>
bool FillPolygon_(T* img, const CPolySides& sides, typename T::PixelType c, unsigned char alpha,
                  CPolygonInfo* info, int yTop, int yBottom) {
  if (img == nullptr) return false;
  CTilePolygonFill<T> fill(img, c, alpha, info, false);
  return fill.Run(sides, yTop, yBottom);
}

template <class T>
bool FillPolygonNZ_(T* img, const CPolySides& sides, typename T::PixelType c, unsigned char alpha,
                    CPolygonInfo* info, int yTop, int yBottom) {
  if (img == nullptr) return false;
  CTilePolygonFill<T> fill(img, c, alpha, info, true);
  return fill.Run(sides, yTop, yBottom);
}

template <class T>
bool FillPolygon_(T* img, const std::vector<V>& pts, typename T::PixelType c, unsigned char alpha,
                  CPolygonInfo* info) {
  return FillPointList(img, pts, c, alpha, info, false);
}

template <class T>
bool FillPolygonNZ_(T* img, const std::vector<V>& pts, typename T::PixelType c, unsigned char alpha,
                    CPolygonInfo* info) {
  return FillPointList(img, pts, c, alpha, info, true);
}

template <class T>
bool FillPolygon_(T* img, const std::vector<std::vector<V>>& contours, typename T::PixelType c,
                  unsigned char alpha, CPolygonInfo* info) {
  if (img == nullptr) return false;
  for (const std::vector<V>& pts : contours) {
    if (!PolyPointsFinite(pts)) return false;
  }
  const int height = img->Height();
  CPolySides sides;
  TPolyRowExtent extent;
  for (const std::vector<V>& pts : contours) {
    if (pts.size() >= 3) AddPolyContour(sides, pts, height, extent);
  }
  // Without a usable contour the extent stays at row 0 and the rows run without edges.
  const int yTop = std::max(extent.minY, 0) - 1;
  const int yBottom = std::min(extent.maxY, height - 1) + 1;
  CTilePolygonFill<T> fill(img, c, alpha, info, false);
  return fill.Run(sides, yTop, yBottom);
}

#define TAVRIK_POLYGON_TILE_INSTANCE(T)                                                              \
  template bool FillPolygon_<T>(T*, const CPolySides&, T::PixelType, unsigned char, CPolygonInfo*,   \
                                int, int);                                                           \
  template bool FillPolygonNZ_<T>(T*, const CPolySides&, T::PixelType, unsigned char, CPolygonInfo*, \
                                  int, int);                                                         \
  template bool FillPolygon_<T>(T*, const std::vector<V>&, T::PixelType, unsigned char,              \
                                CPolygonInfo*);                                                      \
  template bool FillPolygonNZ_<T>(T*, const std::vector<V>&, T::PixelType, unsigned char,            \
                                  CPolygonInfo*);                                                    \
  template bool FillPolygon_<T>(T*, const std::vector<std::vector<V>>&, T::PixelType, unsigned char, \
                                CPolygonInfo*);

TAVRIK_POLYGON_TILE_INSTANCE(CImageTile32)
TAVRIK_POLYGON_TILE_INSTANCE(CImageTile8)
TAVRIK_POLYGON_TILE_INSTANCE(CImageTile1)

#undef TAVRIK_POLYGON_TILE_INSTANCE

}  // namespace sarn
