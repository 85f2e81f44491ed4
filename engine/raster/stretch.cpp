#include "engine/raster/stretch.h"

#include <algorithm>
#include <cstddef>
#include <type_traits>

#include "engine/raster/pixel.h"

namespace sarn {
namespace {

// Positions are kept in 64 bits: the 16.16 values of a source wider or higher than
// 32767 pixels do not fit 31 bits, and for every smaller source the results are
// those of 32-bit arithmetic.

// ---------------------------------------------------------------------------
// Sources. Each reads 0 outside the image. Sources with runs also hand out
// pointers to pixels that follow each other in memory, for the area average.

template <class P>
class CFlatSource {
 public:
  static constexpr bool kHasRuns = true;
  using Pixel = P;

  CFlatSource(const P* px, int w, int h, size_t stride) : px_(px), w_(w), h_(h), stride_(stride) {}
  int Width() const { return w_; }
  int Height() const { return h_; }
  P Get(int x, int y) const {
    if (!px_ || static_cast<unsigned>(x) >= static_cast<unsigned>(w_) ||
        static_cast<unsigned>(y) >= static_cast<unsigned>(h_))
      return P();
    return px_[static_cast<size_t>(y) * stride_ + x];
  }
  // (x, y) lies inside. The pixels from (x, y) on in one block, *n of them, or null
  // for *n pixels that read 0.
  const P* Run(int x, int y, int* n) const {
    *n = w_ - x;
    return px_ ? px_ + static_cast<size_t>(y) * stride_ + x : nullptr;
  }

 private:
  const P* px_;
  int w_, h_;
  size_t stride_;
};

template <class Tile>
class CTileSource {
 public:
  static constexpr bool kHasRuns = true;
  using Pixel = typename Tile::PixelType;

  explicit CTileSource(const Tile& img) : img_(img) {}
  int Width() const { return img_.Width(); }
  int Height() const { return img_.Height(); }
  Pixel Get(int x, int y) const { return img_.PixelGet(x, y); }
  const Pixel* Run(int x, int y, int* n) const {
    *n = Tile::kTileSize - (x & (Tile::kTileSize - 1));
    const unsigned char* bits = img_.TileBits(x / Tile::kTileSize, y / Tile::kTileSize);
    if (!bits) return nullptr;
    return reinterpret_cast<const Pixel*>(bits) +
           (y & (Tile::kTileSize - 1)) * Tile::kTileSize + (x & (Tile::kTileSize - 1));
  }

 private:
  const Tile& img_;
};

// A 1-bit tiled image read as 8-bit coverage: a set pixel is 255.
class CBitAs8Source {
 public:
  static constexpr bool kHasRuns = false;
  using Pixel = TBpp8;

  explicit CBitAs8Source(const CImageTile1& img) : img_(img) {}
  int Width() const { return img_.Width(); }
  int Height() const { return img_.Height(); }
  TBpp8 Get(int x, int y) const { return TBpp8(img_.PixelGet(x, y).Bit() ? 255 : 0); }
  const TBpp8* Run(int, int, int*) const { return nullptr; }

 private:
  const CImageTile1& img_;
};

// Plain bits, for the 1-bit to 1-bit stretch, which only takes the nearest pixel.
class CBitSource {
 public:
  static constexpr bool kHasRuns = false;
  using Pixel = TBpp1;

  explicit CBitSource(const CImageTile1& img) : img_(img) {}
  int Width() const { return img_.Width(); }
  int Height() const { return img_.Height(); }
  TBpp1 Get(int x, int y) const { return img_.PixelGet(x, y); }

 private:
  const CImageTile1& img_;
};

// ---------------------------------------------------------------------------
// Destinations. The window has been clipped to the destination already.

template <class P>
class CFlatDest {
 public:
  CFlatDest(P* px, int w, int h, size_t stride) : px_(px), w_(w), h_(h), stride_(stride) {}
  int Width() const { return w_; }
  int Height() const { return h_; }
  bool Valid() const { return px_ != nullptr; }
  void Set(int x, int y, P v) { px_[static_cast<size_t>(y) * stride_ + x] = v; }

 private:
  P* px_;
  int w_, h_;
  size_t stride_;
};

template <class Tile>
class CTileDest {
 public:
  explicit CTileDest(Tile& img) : img_(img) {}
  int Width() const { return img_.Width(); }
  int Height() const { return img_.Height(); }
  bool Valid() const { return true; }
  void Set(int x, int y, typename Tile::PixelType v) { img_.PixelSet(x, y, v); }

 private:
  Tile& img_;
};

// ---------------------------------------------------------------------------
// Area average

// The source pixels [s, e] under one destination pixel along one axis, with the
// 8-bit fractions of its two ends.
struct TSpan {
  int s, e, fs, fe;
};

inline TSpan SpanOf(int64_t p16, int64_t step) {
  const int64_t q16 = p16 + step;
  return {static_cast<int>(p16 >> 16), static_cast<int>(q16 >> 16), static_cast<int>((p16 >> 8) & 255),
          static_cast<int>((q16 >> 8) & 255)};
}

struct TAcc32 {
  int64_t w = 0, a = 0, b = 0, g = 0, r = 0;
};
struct TAcc8 {
  int64_t w = 0, l = 0;
};

// Runs are summed in 32 bits in chunks short enough not to overflow.
constexpr int kChunk = 16384;

inline void AddRun(const TBpp32* p, int n, int w, TAcc32& acc) {
  while (n > 0) {
    const int m = std::min(n, kChunk);
    uint32_t sa = 0, sb = 0, sg = 0, sr = 0;
    if (w == 255) {
      for (int i = 0; i < m; ++i) {
        const uint32_t a = p[i].a;
        sa += a;
        sb += p[i].b * a;
        sg += p[i].g * a;
        sr += p[i].r * a;
      }
    } else {
      for (int i = 0; i < m; ++i) {
        const uint32_t a = static_cast<uint32_t>(Div255(p[i].a * w));
        sa += a;
        sb += p[i].b * a;
        sg += p[i].g * a;
        sr += p[i].r * a;
      }
    }
    acc.a += sa;
    acc.b += sb;
    acc.g += sg;
    acc.r += sr;
    p += m;
    n -= m;
  }
}

inline void AddRun(const TBpp8* p, int n, int w, TAcc8& acc) {
  while (n > 0) {
    const int m = std::min(n, kChunk);
    uint32_t sl = 0;
    if (w == 255) {
      for (int i = 0; i < m; ++i) sl += p[i].v;
    } else {
      for (int i = 0; i < m; ++i) sl += static_cast<uint32_t>(Div255(p[i].v * w));
    }
    acc.l += sl;
    p += m;
    n -= m;
  }
}

inline void AddOne(TBpp32 p, int w, TAcc32& acc) { AddRun(&p, 1, w, acc); }
inline void AddOne(TBpp8 p, int w, TAcc8& acc) { AddRun(&p, 1, w, acc); }

// Adds n pixels of row r from column c on, each at weight w (0..255). Every pixel
// counts in the weight total, also one outside the source, which reads 0.
template <class Src, class Acc>
void AddPixels(const Src& src, int r, int c, int n, int w, Acc& acc) {
  if (n <= 0 || w == 0) return;
  acc.w += static_cast<int64_t>(w) * n;
  if (r < 0 || r >= src.Height()) return;
  const int x0 = std::max(c, 0);
  const int x1 = static_cast<int>(std::min<int64_t>(static_cast<int64_t>(c) + n, src.Width()));
  if constexpr (Src::kHasRuns) {
    for (int x = x0; x < x1;) {
      int run = 0;
      const auto* p = src.Run(x, r, &run);
      run = std::min(run, x1 - x);
      if (p) AddRun(p, run, w, acc);
      x += run;
    }
  } else {
    for (int x = x0; x < x1; ++x) AddOne(src.Get(x, r), w, acc);
  }
}

// One source row of the block at row weight wy: the inner columns weigh wy, the
// two end columns their fraction times wy.
template <class Src, class Acc>
void AddRow(const Src& src, const TSpan& cx, int r, int wy, Acc& acc) {
  if (cx.s == cx.e) {
    AddPixels(src, r, cx.s, 1, Div255((cx.fe - cx.fs) * wy), acc);
    return;
  }
  AddPixels(src, r, cx.s, 1, Div255((255 - cx.fs) * wy), acc);
  AddPixels(src, r, cx.s + 1, cx.e - cx.s - 1, wy, acc);
  AddPixels(src, r, cx.e, 1, Div255(cx.fe * wy), acc);
}

template <class Src, class Acc>
void AddBlock(const Src& src, const TSpan& cx, const TSpan& cy, Acc& acc) {
  if (cy.s == cy.e) {
    AddRow(src, cx, cy.s, cy.fe - cy.fs, acc);
    return;
  }
  AddRow(src, cx, cy.s, 255 - cy.fs, acc);
  for (int r = cy.s + 1; r < cy.e; ++r) AddRow(src, cx, r, 255, acc);
  AddRow(src, cx, cy.e, cy.fe, acc);
}

template <class Src>
TBpp32 Average(const Src& src, const TSpan& cx, const TSpan& cy, TBpp32*) {
  TAcc32 acc;
  AddBlock(src, cx, cy, acc);
  if (acc.a == 0) return TBpp32();
  return TBpp32(static_cast<uint8_t>(acc.b / acc.a), static_cast<uint8_t>(acc.g / acc.a),
                static_cast<uint8_t>(acc.r / acc.a), static_cast<uint8_t>(acc.a * 255 / acc.w));
}

template <class Src>
TBpp8 Average(const Src& src, const TSpan& cx, const TSpan& cy, TBpp8*) {
  TAcc8 acc;
  AddBlock(src, cx, cy, acc);
  if (acc.l == 0) return TBpp8();
  return TBpp8(static_cast<uint8_t>(acc.l * 255 / acc.w));
}

// ---------------------------------------------------------------------------
// Six-sample mean

inline TBpp32 SixMean(const TBpp32 (&s)[6]) {
  int a = 0, b = 0, g = 0, r = 0;
  for (const TBpp32& p : s) {
    a += p.a;
    b += p.b * p.a;
    g += p.g * p.a;
    r += p.r * p.a;
  }
  if (a == 0) return TBpp32();
  return TBpp32(static_cast<uint8_t>(b / a), static_cast<uint8_t>(g / a), static_cast<uint8_t>(r / a),
                static_cast<uint8_t>(a * 255 / 1530));
}

inline TBpp8 SixMean(const TBpp8 (&s)[6]) {
  int sum = 0;
  for (const TBpp8& p : s) sum += p.v;
  return TBpp8(static_cast<uint8_t>(sum * 255 / 1530));
}

// ---------------------------------------------------------------------------
// The common frame: method choice, window, rows and progress.

template <class Dst, class Src>
void StretchRun(Dst& dst, const Src& src, int x, int y, int w, int h, TStretchType type,
                ProgressCallback progress) {
  using P = typename Src::Pixel;
  constexpr bool kNearestOnly = std::is_same_v<P, TBpp1>;
  const int dstW = dst.Width();
  const int dstH = dst.Height();
  if (dstW <= 0 || dstH <= 0 || !dst.Valid()) return;
  const int srcW = src.Width();
  const int srcH = src.Height();

  const double ratioX = static_cast<double>(srcW) / dstW;
  const double ratioY = static_cast<double>(srcH) / dstH;
  if (!(ratioX > 0.5 && ratioY > 0.5)) type = kStretchNearest;
  if (type != kStretchNearest && type != kStretchAverage && type != kStretchSixSample) return;

  const int64_t stepX = static_cast<int64_t>(ratioX * 65536.0);
  const int64_t stepY = static_cast<int64_t>(ratioY * 65536.0);

  const int x0 = std::max(x, 0);
  const int64_t wWin = static_cast<int64_t>(w) + std::min(x, 0);
  const int64_t cols = x0 + wWin <= dstW ? wWin : static_cast<int64_t>(dstW) - x0;
  const int y0 = std::max(y, 0);
  const int64_t hWin = static_cast<int64_t>(h) + std::min(y, 0);
  const int64_t rows = y0 + hWin <= dstH ? hWin : static_cast<int64_t>(dstH) - y0;
  if (rows <= 0) return;
  const int x1 = cols > 0 ? static_cast<int>(x0 + cols) : x0;
  const int y1 = static_cast<int>(y0 + rows);

  // Six-sample offsets: three columns t >> 16 apart (the third at t >> 15), two rows.
  const int64_t t = static_cast<int64_t>(ratioX / 3.0 * 65536.0);
  const int tx1 = static_cast<int>(t >> 16);
  const int tx2 = static_cast<int>(t >> 15);
  const int hy = static_cast<int>(static_cast<int64_t>(ratioY * 0.5 * 65536.0) >> 16);

  for (int i = y0; i < y1; ++i) {
    const int64_t py = i * stepY;
    if (type == kStretchNearest) {
      const int sy = static_cast<int>(py >> 16);
      for (int j = x0; j < x1; ++j) dst.Set(j, i, src.Get(static_cast<int>((j * stepX) >> 16), sy));
    } else if constexpr (!kNearestOnly) {
      if (type == kStretchAverage) {
        const TSpan cy = SpanOf(py, stepY);
        for (int j = x0; j < x1; ++j) {
          dst.Set(j, i, Average(src, SpanOf(j * stepX, stepX), cy, static_cast<P*>(nullptr)));
        }
      } else {
        const int sy = static_cast<int>(py >> 16);
        for (int j = x0; j < x1; ++j) {
          const int sx = static_cast<int>((j * stepX) >> 16);
          const P s[6] = {src.Get(sx, sy),      src.Get(sx + tx1, sy),      src.Get(sx + tx2, sy),
                          src.Get(sx, sy + hy), src.Get(sx + tx1, sy + hy), src.Get(sx + tx2, sy + hy)};
          dst.Set(j, i, SixMean(s));
        }
      }
    }
    CallbackPercent(progress, i - y0, static_cast<int>(rows));
  }
}

CFlatSource<TBpp32> SourceOf(const CImage32& img) {
  return CFlatSource<TBpp32>(img.pixels, img.width, img.height, static_cast<size_t>(img.width));
}
CFlatDest<TBpp32> DestOf(CImage32& img) {
  return CFlatDest<TBpp32>(img.pixels, img.width, img.height, static_cast<size_t>(img.width));
}
CFlatDest<TBpp8> DestOf(CImage8& img) {
  return CFlatDest<TBpp8>(img.pixels, img.width, img.height, static_cast<size_t>(img.stride));
}

}  // namespace

bool Stretch32(CImage32* dst, const CImage32* src, int x, int y, int w, int h, TStretchType type,
               ProgressCallback progress) {
  if (!dst || !src) return true;
  auto d = DestOf(*dst);
  StretchRun(d, SourceOf(*src), x, y, w, h, type, progress);
  return true;
}

bool Stretch32(CImage32* dst, const CImageTile32* src, int x, int y, int w, int h, TStretchType type,
               ProgressCallback progress) {
  if (!dst || !src) return true;
  auto d = DestOf(*dst);
  StretchRun(d, CTileSource<CImageTile32>(*src), x, y, w, h, type, progress);
  return true;
}

bool Stretch32(CImageTile32* dst, const CImageTile32* src, int x, int y, int w, int h, TStretchType type,
               ProgressCallback progress) {
  if (!dst || !src) return true;
  CTileDest<CImageTile32> d(*dst);
  StretchRun(d, CTileSource<CImageTile32>(*src), x, y, w, h, type, progress);
  return true;
}

bool Stretch8(CImage8* dst, const CImageTile8* src, int x, int y, int w, int h, TStretchType type,
              ProgressCallback progress) {
  if (!dst || !src) return true;
  auto d = DestOf(*dst);
  StretchRun(d, CTileSource<CImageTile8>(*src), x, y, w, h, type, progress);
  return true;
}

bool Stretch8(CImageTile8* dst, const CImageTile8* src, int x, int y, int w, int h, TStretchType type,
              ProgressCallback progress) {
  if (!dst || !src) return true;
  CTileDest<CImageTile8> d(*dst);
  StretchRun(d, CTileSource<CImageTile8>(*src), x, y, w, h, type, progress);
  return true;
}

bool Stretch1to8(CImage8* dst, const CImageTile1* src, int x, int y, int w, int h, TStretchType type,
                 ProgressCallback progress) {
  if (!dst || !src) return true;
  auto d = DestOf(*dst);
  StretchRun(d, CBitAs8Source(*src), x, y, w, h, type, progress);
  return true;
}

bool Stretch1(CImageTile1* dst, const CImageTile1* src, int x, int y, int w, int h,
              ProgressCallback progress) {
  if (!dst || !src) return true;
  CTileDest<CImageTile1> d(*dst);
  StretchRun(d, CBitSource(*src), x, y, w, h, kStretchNearest, progress);
  return true;
}

}  // namespace sarn
