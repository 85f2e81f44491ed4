#include "engine/raster/stretch.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>
#include <vector>

#include "engine/raster/pixel.h"

namespace sarn {
namespace {

// Positions are kept in 64 bits: the 16.16 values of a source wider or higher than
// 32767 pixels do not fit 31 bits, and for every smaller source the results are
// those of 32-bit arithmetic.

// ---------------------------------------------------------------------------
// Sources hand out whole rows: a pointer to Width() pixels, or null for a row that
// reads as zero (outside the source). Tiled and 1-bit sources copy the row into the
// caller's scratch row first.

template <class P>
class CFlatSource {
 public:
  using Pixel = P;

  CFlatSource(const P* px, int w, int h, size_t stride) : px_(px), w_(w), h_(h), stride_(stride) {}
  int Width() const { return w_; }
  int Height() const { return h_; }
  const P* Row(int y, P* /*scratch*/) const {
    if (!px_ || static_cast<unsigned>(y) >= static_cast<unsigned>(h_)) return nullptr;
    return px_ + static_cast<size_t>(y) * stride_;
  }
  // Whether pixels x0..x1 of row y are known to read as zero without looking.
  bool Blank(int /*y*/, int /*x0*/, int /*x1*/) const { return false; }

 private:
  const P* px_;
  int w_, h_;
  size_t stride_;
};

template <class Tile>
class CTileSource {
 public:
  using Pixel = typename Tile::PixelType;

  explicit CTileSource(const Tile& img) : img_(img) {}
  int Width() const { return img_.Width(); }
  int Height() const { return img_.Height(); }
  const Pixel* Row(int y, Pixel* scratch) const {
    constexpr int kSize = Tile::kTileSize;
    if (static_cast<unsigned>(y) >= static_cast<unsigned>(img_.Height())) return nullptr;
    const int w = img_.Width();
    for (int c = 0; c * kSize < w; ++c) {
      const int n = std::min(kSize, w - c * kSize);
      const unsigned char* bits = img_.TileBits(c, y / kSize);
      if (bits) {
        std::memcpy(scratch + c * kSize, bits + static_cast<size_t>(y % kSize) * Tile::kRowBytes,
                    n * sizeof(Pixel));
      } else {
        std::memset(static_cast<void*>(scratch + c * kSize), 0, n * sizeof(Pixel));
      }
    }
    return scratch;
  }
  // Whether pixels x0..x1 of row y all lie in missing tiles (or beyond the image),
  // so read as zero: the average then only counts their weight.
  bool Blank(int y, int x0, int x1) const {
    constexpr int kSize = Tile::kTileSize;
    for (int c = x0 / kSize; c <= x1 / kSize; ++c) {
      if (img_.TileBits(c, y / kSize)) return false;
    }
    return true;
  }

 private:
  const Tile& img_;
};

// A 1-bit tiled image unpacked into one value per pixel: 8-bit coverage (a set
// pixel is 255) for the averaging stretch, or plain bits.
template <class P>
class CBitSource {
 public:
  using Pixel = P;

  explicit CBitSource(const CImageTile1& img) : img_(img) {}
  int Width() const { return img_.Width(); }
  int Height() const { return img_.Height(); }
  const P* Row(int y, P* scratch) const {
    if (static_cast<unsigned>(y) >= static_cast<unsigned>(img_.Height())) return nullptr;
    const int w = img_.Width();
    for (int x = 0; x < w; ++x) {
      const int bit = img_.PixelGet(x, y).Bit();
      if constexpr (std::is_same_v<P, TBpp8>) {
        scratch[x] = TBpp8(bit ? 255 : 0);
      } else {
        scratch[x] = TBpp1(static_cast<uint8_t>(bit));
      }
    }
    return scratch;
  }
  bool Blank(int /*y*/, int /*x0*/, int /*x1*/) const { return false; }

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
  void BeginRow(int y) { row_ = px_ + static_cast<size_t>(y) * stride_; }
  void Set(int x, P v) { row_[x] = v; }

 private:
  P* px_;
  P* row_ = nullptr;
  int w_, h_;
  size_t stride_;
};

// Zeros never create a tile (the tiled pixel write).
template <class Tile>
class CTileDest {
 public:
  explicit CTileDest(Tile& img) : img_(img) {}
  int Width() const { return img_.Width(); }
  int Height() const { return img_.Height(); }
  bool Valid() const { return true; }
  void BeginRow(int y) { y_ = y; }
  void Set(int x, typename Tile::PixelType v) { img_.PixelSet(x, y_, v); }

 private:
  Tile& img_;
  int y_ = 0;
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

// The sums of one destination pixel: the weights W (every pixel of the block, also
// those outside the source), and the scaled alphas and alpha-weighted colours (32
// bits) or the scaled values (8 bits).
struct TAcc32 {
  int64_t w, a, b, g, r;
};
struct TAcc8 {
  int64_t w, l;
};

// A pixel at weight w counts floor(alpha * w / 255) (w = 255: its alpha).
inline void AddPixel(const TBpp32& p, int w, TAcc32& acc) {
  const int a = w == 255 ? p.a : Div255(p.a * w);
  acc.a += a;
  acc.b += p.b * a;
  acc.g += p.g * a;
  acc.r += p.r * a;
}
inline void AddPixel(const TBpp8& p, int w, TAcc8& acc) { acc.l += w == 255 ? p.v : Div255(p.v * w); }

inline void AddRun(const TBpp32* p, int n, int w, TAcc32& acc) {
  uint64_t sa = 0, sb = 0, sg = 0, sr = 0;
  if (w == 255) {
    for (int i = 0; i < n; ++i) {
      const uint32_t a = p[i].a;
      sa += a;
      sb += p[i].b * a;
      sg += p[i].g * a;
      sr += p[i].r * a;
    }
  } else {
    for (int i = 0; i < n; ++i) {
      const uint32_t a = static_cast<uint32_t>(Div255(p[i].a * w));
      sa += a;
      sb += p[i].b * a;
      sg += p[i].g * a;
      sr += p[i].r * a;
    }
  }
  acc.a += static_cast<int64_t>(sa);
  acc.b += static_cast<int64_t>(sb);
  acc.g += static_cast<int64_t>(sg);
  acc.r += static_cast<int64_t>(sr);
}

inline void AddRun(const TBpp8* p, int n, int w, TAcc8& acc) {
  uint64_t sl = 0;
  if (w == 255) {
    for (int i = 0; i < n; ++i) sl += p[i].v;
  } else {
    for (int i = 0; i < n; ++i) sl += static_cast<uint32_t>(Div255(p[i].v * w));
  }
  acc.l += static_cast<int64_t>(sl);
}

// Adds one source row (null: zeros) of the block at row weight wy: the inner columns
// weigh wy, the two end columns floor(their fraction * wy / 255). Columns beyond the
// source read 0 but keep their weight.
template <class P, class Acc>
inline void AddRow(const P* row, int srcW, const TSpan& sx, int wy, Acc& acc) {
  if (sx.s == sx.e) {
    const int w = Div255((sx.fe - sx.fs) * wy);
    acc.w += w;
    if (row && w && sx.s < srcW) AddPixel(row[sx.s], w, acc);
    return;
  }
  const int w0 = Div255((255 - sx.fs) * wy);
  const int w1 = Div255(sx.fe * wy);
  acc.w += w0 + w1 + static_cast<int64_t>(sx.e - sx.s - 1) * wy;
  if (!row) return;
  if (w0 && sx.s < srcW) AddPixel(row[sx.s], w0, acc);
  const int midEnd = std::min(sx.e, srcW);
  if (midEnd > sx.s + 1) AddRun(row + sx.s + 1, midEnd - sx.s - 1, wy, acc);
  if (w1 && sx.e < srcW) AddPixel(row[sx.e], w1, acc);
}

// floor(n / d) for n, d below 2^32 whose quotient is at most 255: one reciprocal
// serves several quotients, and one correction step makes each exact (the estimate
// is off by at most one).
inline uint32_t Quotient(uint64_t n, uint64_t d, double inv) {
  auto q = static_cast<uint64_t>(static_cast<double>(n) * inv);
  if (q * d > n) {
    --q;
  } else if ((q + 1) * d <= n) {
    ++q;
  }
  return static_cast<uint32_t>(q);
}

inline bool Fits32(int64_t v) { return static_cast<uint64_t>(v) <= UINT32_MAX; }

inline TBpp32 Result(const TAcc32& acc) {
  if (acc.a == 0) return TBpp32();
  if (Fits32(acc.b) && Fits32(acc.g) && Fits32(acc.r) && Fits32(acc.a * 255) && Fits32(acc.w)) {
    const auto a = static_cast<uint64_t>(acc.a);
    const double inv = 1.0 / static_cast<double>(a);
    return TBpp32(
        static_cast<uint8_t>(Quotient(static_cast<uint64_t>(acc.b), a, inv)),
        static_cast<uint8_t>(Quotient(static_cast<uint64_t>(acc.g), a, inv)),
        static_cast<uint8_t>(Quotient(static_cast<uint64_t>(acc.r), a, inv)),
        static_cast<uint8_t>(Quotient(static_cast<uint64_t>(acc.a) * 255, static_cast<uint64_t>(acc.w),
                                      1.0 / static_cast<double>(acc.w))));
  }
  return TBpp32(static_cast<uint8_t>(acc.b / acc.a), static_cast<uint8_t>(acc.g / acc.a),
                static_cast<uint8_t>(acc.r / acc.a), static_cast<uint8_t>(acc.a * 255 / acc.w));
}
inline TBpp8 Result(const TAcc8& acc) {
  if (acc.l == 0) return TBpp8();
  if (Fits32(acc.l * 255) && Fits32(acc.w))
    return TBpp8(static_cast<uint8_t>(static_cast<uint32_t>(acc.l * 255) / static_cast<uint32_t>(acc.w)));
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

template <class P>
inline P At(const P* row, int x, int w) {
  return row && x < w ? row[x] : P();
}

template <class Dst, class Src>
void StretchRun(Dst& dst, const Src& src, int x, int y, int w, int h, TStretchType type,
                ProgressCallback progress) {
  using P = typename Src::Pixel;
  constexpr bool kNearestOnly = std::is_same_v<P, TBpp1>;
  using Acc = std::conditional_t<std::is_same_v<P, TBpp32>, TAcc32, TAcc8>;

  const int dstW = dst.Width();
  const int dstH = dst.Height();
  if (dstW <= 0 || dstH <= 0 || !dst.Valid()) return;
  const int srcW = std::max(src.Width(), 0);
  const int srcH = std::max(src.Height(), 0);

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

  // Scratch rows for sources that copy their rows, and the per-column spans and
  // sums of the area average; nothing is drawn when they cannot be had.
  std::vector<P> scratch0, scratch1;
  std::vector<TSpan> spans;
  std::vector<Acc> acc;
  try {
    scratch0.resize(static_cast<size_t>(srcW));
    if (type == kStretchSixSample) scratch1.resize(static_cast<size_t>(srcW));
    if (type == kStretchAverage && x1 > x0) {
      spans.resize(static_cast<size_t>(x1 - x0));
      acc.resize(static_cast<size_t>(x1 - x0));
    }
  } catch (const std::bad_alloc&) {
    return;
  }
  for (int j = x0; j < x1; ++j) {
    if (!spans.empty()) spans[static_cast<size_t>(j - x0)] = SpanOf(j * stepX, stepX);
  }

  for (int i = y0; i < y1; ++i) {
    const int64_t py = i * stepY;
    dst.BeginRow(i);
    if (type == kStretchNearest) {
      const P* row = src.Row(static_cast<int>(py >> 16), scratch0.data());
      for (int j = x0; j < x1; ++j) dst.Set(j, At(row, static_cast<int>((j * stepX) >> 16), srcW));
    } else if constexpr (!kNearestOnly) {
      if (type == kStretchAverage) {
        const TSpan cy = SpanOf(py, stepY);
        std::fill(acc.begin(), acc.end(), Acc{});
        const int n = x1 - x0;
        auto addRow = [&](int r, int wy) {
          if (wy == 0) return;
          const P* row = src.Row(r, scratch0.data());
          for (int k = 0; k < n; ++k) {
            // Zeros add nothing but their weight: a block over missing tiles (most of
            // a sparse layer) skips the pixels.
            const TSpan& sp = spans[static_cast<size_t>(k)];
            AddRow(row && !src.Blank(r, sp.s, sp.e) ? row : nullptr, srcW, sp, wy, acc[static_cast<size_t>(k)]);
          }
        };
        if (cy.s == cy.e) {
          addRow(cy.s, cy.fe - cy.fs);
        } else {
          addRow(cy.s, 255 - cy.fs);
          for (int r = cy.s + 1; r < cy.e; ++r) addRow(r, 255);
          addRow(cy.e, cy.fe);
        }
        for (int k = 0; k < n; ++k) dst.Set(x0 + k, Result(acc[static_cast<size_t>(k)]));
      } else {
        const int sy = static_cast<int>(py >> 16);
        const P* r0 = src.Row(sy, scratch0.data());
        const P* r1 = hy == 0 ? r0 : src.Row(sy + hy, scratch1.data());
        for (int j = x0; j < x1; ++j) {
          const int sx = static_cast<int>((j * stepX) >> 16);
          const P s[6] = {At(r0, sx, srcW), At(r0, sx + tx1, srcW), At(r0, sx + tx2, srcW),
                          At(r1, sx, srcW), At(r1, sx + tx1, srcW), At(r1, sx + tx2, srcW)};
          dst.Set(j, SixMean(s));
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
  StretchRun(d, CBitSource<TBpp8>(*src), x, y, w, h, type, progress);
  return true;
}

bool Stretch1(CImageTile1* dst, const CImageTile1* src, int x, int y, int w, int h,
              ProgressCallback progress) {
  if (!dst || !src) return true;
  CTileDest<CImageTile1> d(*dst);
  StretchRun(d, CBitSource<TBpp1>(*src), x, y, w, h, kStretchNearest, progress);
  return true;
}

}  // namespace sarn
