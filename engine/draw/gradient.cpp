/*
 * Fills a rectangle of a flat 32-bit image or a tiled image with a two-point gradient. DrawGrad
 * clips the rectangle to the image, and also to the drawable area when alpha is protected. It then
 * asks CGradientRamp for one row of values at a time into a reused buffer and hands each row to
 * DrawRowFlat or DrawRowTiled. Those drawers read the mask and turn each value into a colour and
 * an opacity through PixelWrite. DrawGrad1 runs the same row loop for 1-bit images, turning the
 * grey value into bits through a dither. Progress is reported after each row, and a false answer
 * stops the drawing and keeps the rows already drawn.
 */
#include "engine/draw/gradient.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "engine/draw/dither.h"
#include "engine/raster/pixel.h"

namespace sarn {
namespace {

// Any type other than the two flat image types counts as tiled; this picks AllocatedRect clipping
// and the tiled row drawer.
template <class T>
inline constexpr bool kIsTiled = !std::is_same_v<T, CImage32> && !std::is_same_v<T, CImage8>;

// CImage32 gives its size as fields and the other image types give it through Width() and
// Height(), so these overloads let DrawGrad read both.
int ImageWidth(const CImage32& image) { return image.width; }
int ImageHeight(const CImage32& image) { return image.height; }
template <class T>
int ImageWidth(const T& image) {
  return image.Width();
}
template <class T>
int ImageHeight(const T& image) {
  return image.Height();
}

// The part of rect that lies on a width x height image, as half-open ranges. Nothing
// can be drawn outside the image, so the rows and columns beyond it are not visited.
struct TSpan {
  int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  bool Empty() const { return x0 >= x1 || y0 >= y1; }
};
TSpan OnImage(const NRECT& r, int width, int height) {
  TSpan s;
  // Clamping each edge to the image keeps x0 <= x1; for example x = -10 and Right() = 20 give x0 =
  // 0 and x1 = 20, and a rectangle wholly to the left gives 0 and 0, which Empty() reports.
  s.x0 = static_cast<int>(std::clamp<int64_t>(r.x, 0, width));
  s.x1 = static_cast<int>(std::clamp<int64_t>(r.Right(), 0, width));
  s.y0 = static_cast<int>(std::clamp<int64_t>(r.y, 0, height));
  s.y1 = static_cast<int>(std::clamp<int64_t>(r.Bottom(), 0, height));
  return s;
}

// The mask value of image pixel (x, y); 255 without a mask, 0 off the mask.
template <class M>
inline uint8_t MaskAt(const M* mask, int maskX, int maskY, int x, int y) {
  if (!mask) return 255;
  // The sum is taken in 64 bits because maskX + x can exceed int; positions outside int range
  // count as off the mask.
  const int64_t mx = static_cast<int64_t>(maskX) + x;
  const int64_t my = static_cast<int64_t>(maskY) + y;
  if (mx < INT_MIN || mx > INT_MAX || my < INT_MIN || my > INT_MAX) return 0;
  return mask->PixelGet(static_cast<int>(mx), static_cast<int>(my)).v;
}

// Reports the row; rows are numbered from the top of the rectangle.
inline bool ReportRow(ProgressCallback progress, int y, const NRECT& r) {
  if (!progress) return true;
  // Rows are counted from r.y, not from the first drawn row, so for r.y = -50 and height 200 the
  // row at y = 0 already reports 50 of 200.
  const int64_t done = static_cast<int64_t>(y) - r.y;
  return CallbackPercent(progress, static_cast<int>(std::clamp<int64_t>(done, INT_MIN, INT_MAX)), r.height);
}

// The colour and opacity one pixel receives, or false when it receives nothing.
template <class P>
inline bool PixelWrite(TGradationFill fill, P colour1, P colour2, uint8_t e, uint8_t m, P* c, uint8_t* op) {
  // Colors mode starts from colour1 and mixes in colour2 by e, with the mask value as opacity.
  // Transparent mode keeps colour1 and fades its opacity: with m = 255 and e = 128, Div255(255 *
  // 127) gives 127, and e = 255 gives 0, so the pixel is skipped.
  if (fill == kGradFillColors) {
    *c = colour1;
    PixelSet(c, &colour2, e);
    *op = m;
    return true;
  }
  if (fill == kGradFillTransparent) {
    const int o = Div255(m * (255 - e));
    if (o == 0) return false;
    *c = colour1;
    *op = static_cast<uint8_t>(o);
    return true;
  }
  return false;
}

template <class M>
void DrawRowFlat(CImage32& image, const M* mask, int maskX, int maskY, int x0, int y, const uint8_t* e, int count,
                 TBpp32 colour1, TBpp32 colour2, TGradationFill fill, bool protectAlpha) {
  for (int i = 0; i < count; ++i) {
    const int x = x0 + i;
    const uint8_t m = MaskAt(mask, maskX, maskY, x, y);
    if (m == 0) continue;
    TBpp32 c;
    uint8_t op = 0;
    // False means zero opacity or an unknown fill value, so the pixel is left as it is.
    if (!PixelWrite(fill, colour1, colour2, e[i], m, &c, &op)) continue;
    if (protectAlpha) {
      image.PixelSetPA(x, y, c, op);
    } else {
      image.PixelSetDA(x, y, c, op);
    }
  }
}

// Tiled rows go tile by tile, so a tile is looked up once per 128 pixels and
// allocated only when a non-zero colour is written into it.
template <class D, class M>
void DrawRowTiled(D& image, const M* mask, int maskX, int maskY, int x0, int y, const uint8_t* e, int count,
                  typename D::PixelType colour1, typename D::PixelType colour2, TGradationFill fill,
                  bool protectAlpha) {
  using P = typename D::PixelType;
  // Tiles are 128 pixels square; for y = 300 the tile row is 2 and the row inside the tile is 44.
  const int row = y >> 7;
  const int ty = y & 127;
  const int end = x0 + count;
  for (int sx = x0; sx < end;) {
    const int col = sx >> 7;
    // The run ends at the tile's right edge or at the span's end; sx = 100 with end = 400 gives
    // col 0 and ex 128.
    const int ex = std::min(end, (col + 1) << 7);
    auto* tile = image.TileGet(col, row);
    // With alpha protected, a tile that is not stored is skipped whole and never allocated.
    if (!tile && protectAlpha) {
      sx = ex;
      continue;
    }
    for (int x = sx; x < ex; ++x) {
      const uint8_t m = MaskAt(mask, maskX, maskY, x, y);
      if (m == 0) continue;
      P c;
      uint8_t op = 0;
      if (!PixelWrite(fill, colour1, colour2, e[x - x0], m, &c, &op)) continue;
      if (!tile) {
        // A zero colour on a missing tile changes nothing. The tile is allocated at the first
        // non-zero pixel, and the later pixels of the run reuse it.
        if (D::IsZero(c)) continue;
        tile = image.TileAllocNC(col, row);
        if (!tile) break;  // the pixels of a tile that cannot be allocated are lost
      }
      const int tx = x & 127;
      if constexpr (std::is_same_v<P, TBpp8>) {
        // The 8-bit blend is the same with and without the protect flag.
        PixelSet(tile->pixels + ty * D::kTileSize + tx, &c, op);
      } else if (protectAlpha) {
        tile->PixelSet(tx, ty, c, op);
      } else {
        tile->PixelSetDA(tx, ty, c, op);
      }
    }
    // The break above leaves only the pixel loop, so a failed allocation drops just that tile's
    // run and the next tile is still tried.
    sx = ex;
  }
}

// Only the three gradient kinds are drawn.
bool ValidType(TGradationType type) {
  return type == kGradLinear || type == kGradCircle || type == kGradCircleReverse;
}

}  // namespace

template <class D, class M>
bool DrawGrad(D& image, M* mask, const NRECT* rect, int x1, int y1, typename D::PixelType colour1,
              unsigned char /*alpha1*/, int x2, int y2, typename D::PixelType colour2, unsigned char /*alpha2*/,
              int maskX, int maskY, TGradationType type, TGradationWrap wrap, TGradationFill fill,
              bool protectAlpha, ProgressCallback progress) {
  // Coincident points give false even when the type is invalid, since this test comes first.
  if (x1 == x2 && y1 == y2) return false;
  if (!ValidType(type)) return true;
  const int width = ImageWidth(image);
  const int height = ImageHeight(image);
  NRECT r = rect ? *rect : NRECT(0, 0, width, height);
  if (protectAlpha) {
    // With the alpha protected nothing outside the image (flat) or outside the
    // stored tiles (tiled) can change.
    NRECT limit(0, 0, width, height);
    // Tiled images limit the rectangle to their stored tiles rather than the whole image.
    if constexpr (kIsTiled<D>) limit = image.AllocatedRect();
    NRECT clipped;
    clipped.GetAnd(&r, &limit);
    r = clipped;
  }

  CGradientRamp ramp;
  if (!ramp.Set(x1, y1, x2, y2, type, wrap)) return false;
  const TSpan span = OnImage(r, width, height);
  if (span.Empty()) return true;
  const int count = span.x1 - span.x0;
  // A single buffer serves every row; count is positive because the span is not empty.
  std::vector<uint8_t> e(static_cast<size_t>(count));
  for (int y = span.y0; y < span.y1; ++y) {
    ramp.Row(span.x0, y, count, e.data());
    if constexpr (kIsTiled<D>) {
      DrawRowTiled(image, mask, maskX, maskY, span.x0, y, e.data(), count, colour1, colour2, fill, protectAlpha);
    } else {
      DrawRowFlat(image, mask, maskX, maskY, span.x0, y, e.data(), count, colour1, colour2, fill, protectAlpha);
    }
    // The rectangle passed here is the clipped one when alpha is protected.
    if (!ReportRow(progress, y, r)) return false;
  }
  return true;
}

bool DrawGrad1(CImageTile1& image, CImageTile8* mask, const NRECT* rect, int x1, int y1, unsigned char value1,
               int x2, int y2, unsigned char value2, int maskX, int maskY, TGradationType type,
               TGradationWrap wrap, TGradationFill fill, const CDither* dither, ProgressCallback progress) {
  if (x1 == x2 && y1 == y2) return false;
  // Without a dither nothing is drawn and false is returned, before the type is checked.
  if (!dither) return false;
  if (!ValidType(type)) return true;
  const NRECT r = rect ? *rect : NRECT(0, 0, image.Width(), image.Height());
  CGradientRamp ramp;
  if (!ramp.Set(x1, y1, x2, y2, type, wrap)) return false;
  const TSpan span = OnImage(r, image.Width(), image.Height());
  if (span.Empty()) return true;
  const int count = span.x1 - span.x0;
  const int v1 = value1;
  const int v2 = value2;
  std::vector<uint8_t> e(static_cast<size_t>(count));
  for (int y = span.y0; y < span.y1; ++y) {
    ramp.Row(span.x0, y, count, e.data());
    // Any other fill value writes nothing, but progress is still reported.
    if (fill == kGradFillColors || fill == kGradFillTransparent) {
      for (int i = 0; i < count; ++i) {
        const int x = span.x0 + i;
        // The mask works as an on/off switch here: values below 128 skip the pixel.
        if (mask && MaskAt(mask, maskX, maskY, x, y) < 128) continue;
        bool bit = false;
        if (fill == kGradFillColors) {
          // Linear mix of the two greys; v1 = 0, v2 = 200 and e = 128 give 0 + 25600 / 255 = 100.
          const int g = (v1 + e[i] * (v2 - v1) / 255) & 255;
          bit = dither->Exists(x, y, static_cast<unsigned char>(g));
        } else {
          const int g = Div255(v1 * (255 - e[i]));
          // The existing bit is ORed in, so transparent fill only adds dots; the grey fades from
          // v1 toward 0 as e grows.
          bit = dither->Exists(x, y, static_cast<unsigned char>(g)) || image.PixelGet(x, y).Bit();
        }
        // A zero never allocates a tile.
        image.PixelSet(x, y, TBpp1(bit ? 1 : 0));
      }
    }
    if (!ReportRow(progress, y, r)) return false;
  }
  return true;
}

// These explicit instantiations pair with the extern template declarations in the header, so the
// template bodies are compiled only here.
template bool DrawGrad<CImage32, CImage8>(CImage32&, CImage8*, const NRECT*, int, int, TBpp32, unsigned char, int,
                                          int, TBpp32, unsigned char, int, int, TGradationType, TGradationWrap,
                                          TGradationFill, bool, ProgressCallback);
template bool DrawGrad<CImageTile32, CImageTile8>(CImageTile32&, CImageTile8*, const NRECT*, int, int, TBpp32,
                                                  unsigned char, int, int, TBpp32, unsigned char, int, int,
                                                  TGradationType, TGradationWrap, TGradationFill, bool,
                                                  ProgressCallback);
template bool DrawGrad<CImageTile8, CImageTile8>(CImageTile8&, CImageTile8*, const NRECT*, int, int, TBpp8,
                                                 unsigned char, int, int, TBpp8, unsigned char, int, int,
                                                 TGradationType, TGradationWrap, TGradationFill, bool,
                                                 ProgressCallback);

}  // namespace sarn
