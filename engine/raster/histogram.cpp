#include "engine/raster/histogram.h"

#include <algorithm>
#include <cmath>

namespace sarn {
namespace {

using CTile32 = CImageTile<CImage32, 128, TBpp32, TBpp32>;
using CTile8 = CImageTile<CImage8, 128, TBpp8, TBpp8>;
constexpr int kTile = 128;

constexpr TBpp32 kWhite(0xFFFFFFFFu);
constexpr TBpp32 kDarkGrey(0xFF404040u);
constexpr TBpp32 kShade(0xFFA0A0A0u);
constexpr uint8_t kShadeAlpha = 64;
constexpr uint8_t kBarAddAlpha = 162;

// trunc(value) as a bar height, kept within 0..limit: bars are clipped by the image
// anyway, and a huge scale must not overflow the conversion or loop for ever.
int BarHeight(double value, int limit) {
  if (!(value > 0.0)) return 0;
  if (value >= limit) return limit;
  return static_cast<int>(value);
}

// The bin a column shows: trunc(x / width * 256).
int ColumnBin(int x, int width) {
  return std::min(static_cast<int>(static_cast<double>(x) / width * 256.0), kHistogramBins - 1);
}

THistCount Peak(const THistCount* hist, int count) {
  THistCount peak = 0;
  for (int i = 0; i < count; ++i) peak = std::max(peak, hist[i]);
  return peak;
}

// Calls fn(pixel row, pixel count) for every row of a flat image that has pixels.
template <class Image, class Fn>
void ForEachRow(const Image* img, Fn fn) {
  for (int y = 0; y < img->height; ++y) {
    if (const auto* row = img->PixelAddress(0, y)) fn(row, img->width);
  }
}

// Calls fn(tile row pointer, pixel count) for every row of every existing tile, over
// the part of the tile that lies inside the image; missing(pixel count) for the part
// of every missing tile inside the image.
template <class Tiled, class RowFn, class MissingFn>
void ForEachTileRow(const Tiled* img, RowFn fn, MissingFn missing) {
  // A freed image has no grid and no pixels to count.
  if (!img->HasGrid()) return;
  using Pixel = typename Tiled::PixelType;
  for (int r = 0; r < img->Rows(); ++r) {
    const int th = std::min(kTile, img->Height() - r * kTile);
    for (int c = 0; c < img->Cols(); ++c) {
      const int tw = std::min(kTile, img->Width() - c * kTile);
      if (tw <= 0 || th <= 0) continue;
      const unsigned char* bits = img->TileBits(c, r);
      if (bits == nullptr) {
        missing(static_cast<THistCount>(tw) * static_cast<THistCount>(th));
        continue;
      }
      const Pixel* tile = reinterpret_cast<const Pixel*>(bits);
      for (int y = 0; y < th; ++y) fn(tile + static_cast<size_t>(y) * kTile, tw);
    }
  }
}

void CountRGB(THistCount* hist, const TBpp32* row, int n) {
  for (int i = 0; i < n; ++i) {
    const TBpp32 p = row[i];
    if (p.a == 0) continue;
    ++hist[p.r];
    ++hist[p.g];
    ++hist[p.b];
  }
}

void CountRGB3(THistCount* r, THistCount* g, THistCount* b, const TBpp32* row, int n) {
  for (int i = 0; i < n; ++i) {
    const TBpp32 p = row[i];
    if (p.a == 0) continue;
    ++r[p.r];
    ++g[p.g];
    ++b[p.b];
  }
}

void Count8(THistCount* hist, const TBpp8* row, int n) {
  for (int i = 0; i < n; ++i) ++hist[row[i].v];
}

// Shades the columns of bins outside lo..hi.
void ShadeOutside(CImage32* img, int x, int bin, int lo, int hi) {
  if (bin < lo) img->DrawYLine(x, 0, img->height, kShade, kShadeAlpha);
  if (bin > hi) img->DrawYLine(x, 0, img->height, kShade, kShadeAlpha);
}

}  // namespace

void GetHistBuf(THistCount* hist, const CImage32* img) {
  if (hist == nullptr || img == nullptr) return;
  ForEachRow(img, [&](const TBpp32* row, int n) { CountRGB(hist, row, n); });
}

void GetHistBuf(THistCount* hist, const CImage8* img) {
  if (hist == nullptr || img == nullptr) return;
  ForEachRow(img, [&](const TBpp8* row, int n) { Count8(hist, row, n); });
}

void GetHistBuf(THistCount* r, THistCount* g, THistCount* b, const CImage32* img) {
  if (r == nullptr || g == nullptr || b == nullptr || img == nullptr) return;
  ForEachRow(img, [&](const TBpp32* row, int n) { CountRGB3(r, g, b, row, n); });
}

void GetHistBuf(THistCount* hist, const CTile32* img) {
  if (hist == nullptr || img == nullptr) return;
  ForEachTileRow(
      img, [&](const TBpp32* row, int n) { CountRGB(hist, row, n); }, [](THistCount) {});
}

void GetHistBuf(THistCount* hist, const CTile8* img) {
  if (hist == nullptr || img == nullptr) return;
  ForEachTileRow(
      img, [&](const TBpp8* row, int n) { Count8(hist, row, n); },
      [&](THistCount pixels) { hist[0] += pixels; });
}

void GetHistBuf(THistCount* r, THistCount* g, THistCount* b, const CTile32* img) {
  if (r == nullptr || g == nullptr || b == nullptr || img == nullptr) return;
  ForEachTileRow(
      img, [&](const TBpp32* row, int n) { CountRGB3(r, g, b, row, n); }, [](THistCount) {});
}

void GetHistogramAll(const CImage32* img, THistCount* all, THistCount* r, THistCount* g, THistCount* b,
                     double* mean) {
  if (all != nullptr) std::fill(all, all + kHistogramBins, THistCount(0));
  if (mean != nullptr) *mean = 0.0;
  if (img == nullptr) return;
  double sum = 0.0;
  int64_t pixels = 0;
  ForEachRow(img, [&](const TBpp32* row, int n) {
    for (int i = 0; i < n; ++i) {
      const TBpp32 p = row[i];
      if (all != nullptr) {
        ++all[p.r];
        ++all[p.g];
        ++all[p.b];
      }
      if (r != nullptr) ++r[p.r];
      if (g != nullptr) ++g[p.g];
      if (b != nullptr) ++b[p.b];
      sum += (p.r + p.g + p.b) / 3.0;
    }
    pixels += n;
  });
  // An image without pixels (freed) keeps the mean at 0 rather than 0 / 0.
  if (mean != nullptr && pixels > 0) *mean = sum / static_cast<double>(pixels);
}

void DrawHistogram(const THistCount* hist, CImage32* img, double scale, TBpp32 color, int lo, int hi) {
  if (hist == nullptr || img == nullptr) return;
  const THistCount peak = Peak(hist, kHistogramBins);
  img->Fill(kWhite);
  const int width = img->width, height = img->height;
  for (int x = 0; x < width; ++x) {
    const int bin = ColumnBin(x, width);
    if (peak != 0) {
      const int n = BarHeight(static_cast<double>(height) * hist[bin] / peak * scale, height);
      // n + 1 pixels: an empty bin still marks the bottom row.
      img->DrawYLine(x, height - 1, height - 1 - n, color, 255);
    }
    ShadeOutside(img, x, bin, lo, hi);
  }
}

void DrawHistogram(const THistCount* r, const THistCount* g, const THistCount* b, CImage32* img,
                   double scale, int lo, int hi) {
  if (r == nullptr || g == nullptr || b == nullptr || img == nullptr) return;
  const THistCount peak = std::max({Peak(r, kHistogramBins), Peak(g, kHistogramBins), Peak(b, kHistogramBins)});
  img->Fill(kDarkGrey);
  const int width = img->width, height = img->height;
  const THistCount* const arrays[3] = {r, g, b};
  const TBpp32 colours[3] = {TBpp32(0xFFFF0000u), TBpp32(0xFF00FF00u), TBpp32(0xFF0000FFu)};
  for (int x = 0; x < width; ++x) {
    const int bin = ColumnBin(x, width);
    if (peak != 0) {
      for (int i = 0; i < 3; ++i) {
        const int n = BarHeight(static_cast<double>(height) * arrays[i][bin] / peak * scale, height);
        for (int k = 0; k < n; ++k) img->PixelSetAdd(x, height - 1 - k, colours[i], kBarAddAlpha);
      }
    }
    ShadeOutside(img, x, bin, lo, hi);
  }
}

void DrawHistogram(const THistCount* hist, int count, CImage32* img, TBpp32 color, unsigned char alpha,
                   int mode) {
  if (hist == nullptr || img == nullptr || count <= 0) return;
  const THistCount peak = Peak(hist, count);
  uint64_t sum = 0;
  for (int i = 0; i < count; ++i) sum += hist[i];
  // An integer average: a histogram whose counts add up to less than one per bin
  // draws nothing.
  const uint64_t average = sum / static_cast<uint64_t>(count);
  if (average == 0 || peak == 0) return;
  const int height = img->height;
  // Columns beyond the image would only be clipped.
  const int columns = std::min(count, img->width);
  for (int i = 0; i < columns; ++i) {
    if (hist[i] == 0) continue;
    int n = 0;
    if (mode == 1) {
      n = BarHeight(static_cast<double>(hist[i]) / peak * height * 0.8, height);
    } else if (mode == 0) {
      n = BarHeight(static_cast<double>(hist[i]) / static_cast<double>(average) * height * 0.5, height);
    }
    for (int k = 0; k <= n; ++k) img->PixelSet(i, height - 1 - k, color, alpha);
  }
}

}  // namespace sarn
