// The seed fill scans whole runs of a row and leaves at most one seed per run of
// matching pixels in the rows above and below; the mask doubles as the visited set.
//
// Dilation and erosion are separable: a horizontal pass into an intermediate image,
// then a vertical pass back into the mask. Each 1-D pass takes the running maximum
// (minimum) over blocks of 2n + 1 from both ends, so its cost does not grow with n.
// Only rows and columns near allocated tiles are visited.

#include "engine/ops/region_grow.h"

#include <algorithm>
#include <cstring>

#include "engine/document/manga_engine.h"

namespace sarn {
namespace {

constexpr int kTile = 128;

// ---------------------------------------------------------------- seed fill

// Row views of the references: operator[] gives the comparable value of column x.
struct TRow32 {
  const CImageTile32* img;
  int y;
  uint32_t operator[](int x) const { return img->PixelGet(x, y).Word(); }
};
struct TRow32Alpha {
  const CImageTile32* img;
  int y;
  uint32_t operator[](int x) const {
    const TBpp32 p = img->PixelGet(x, y);
    return p.a == 0 ? 0u : p.Word();
  }
};
struct TRow8 {
  const CImageTile8* img;
  int y;
  uint32_t operator[](int x) const { return img->PixelGet(x, y).v; }
};
struct TRow1 {
  const CImageTile1* img;
  int y;
  uint32_t operator[](int x) const { return img->PixelGet(x, y).Bit(); }
};
struct TRowFlat {
  const TBpp32* p;
  uint32_t operator[](int x) const { return p ? p[x].Word() : 0u; }
};

template <class TImg, class TView>
struct TTileRef {
  const TImg* img;
  int Width() const { return img->Width(); }
  int Height() const { return img->Height(); }
  TView Row(int y) const { return TView{img, y}; }
};

struct TCompositeRef {
  CMangaEngine* engine;
  bool masked;
  int Width() const { return engine->width; }
  int Height() const { return engine->height; }
  TRowFlat Row(int y) const {
    if (y < 0 || y >= engine->height) return TRowFlat{nullptr};
    return TRowFlat{engine->CacheLine(y, masked)};
  }
};

// Writes of one mask row with the tile looked up once per tile column.
class CMaskRow {
 public:
  CMaskRow(CImageTile8& mask, int y) : mask_(mask), y_(y) {}
  bool Marked(int x) {
    unsigned char* t = Tile(x, false);
    return t != nullptr && t[x & 127] != 0;
  }
  void Set(int x, unsigned char v) {
    if (unsigned char* t = Tile(x, true)) t[x & 127] = v;
  }

 private:
  unsigned char* Tile(int x, bool alloc) {
    const int col = x >> 7;
    if (col != col_ || (alloc && row_ == nullptr)) {
      col_ = col;
      unsigned char* bits = mask_.TileBits(col, y_ >> 7);
      if (!bits && alloc && mask_.TileAlloc(col, y_ >> 7)) bits = mask_.TileBits(col, y_ >> 7);
      row_ = bits ? bits + (y_ & 127) * kTile : nullptr;
    }
    return row_;
  }
  CImageTile8& mask_;
  int y_;
  int col_ = -1;
  unsigned char* row_ = nullptr;
};

template <class TRef>
bool SeedFill(const TRef& ref, CImageTile8& mask, int x, int y, TBpp8 value, const NRECT* clip) {
  const int W = ref.Width();
  const int H = ref.Height();
  if (x < 0 || y < 0 || x >= W || y >= H) return false;
  const auto seedRow = ref.Row(y);
  if constexpr (std::is_same_v<decltype(seedRow), const TRowFlat>) {
    if (seedRow.p == nullptr) return false;
  }
  const uint32_t target = seedRow[x];
  const unsigned char v = value.v;
  int left = 0, right = W, top = 0, bottom = H;
  if (clip) {
    left = std::max(0, clip->x);
    right = static_cast<int>(std::min<int64_t>(W, clip->Right()));
    top = clip->y;
    bottom = static_cast<int>(std::min<int64_t>(H, clip->Bottom()));
  }

  TSeedList seeds;
  seeds.reserve(1024);
  BucketPushSeed(seeds, x, y);
  for (size_t read = 0; read < seeds.size(); ++read) {
    const IPOINT s = seeds[read];
    CMaskRow m(mask, s.y);
    if (m.Marked(s.x)) continue;
    if (clip && (s.y < top || s.y >= bottom)) continue;
    const auto cur = ref.Row(s.y);
    const auto up = ref.Row(s.y - 1);
    const auto down = ref.Row(s.y + 1);
    const bool hasUp = s.y > 0;
    const bool hasDown = s.y + 1 < H;
    // Looks at the pixels above and below column k; one seed per run and scan.
    bool upFlag = true, downFlag = true;
    auto look = [&](int k) {
      if (up[k] == target) {
        if (upFlag) {
          if (hasUp) BucketPushSeed(seeds, k, s.y - 1);
          upFlag = false;
        }
      } else {
        upFlag = true;
      }
      if (down[k] == target) {
        if (downFlag) {
          if (hasDown) BucketPushSeed(seeds, k, s.y + 1);
          downFlag = false;
        }
      } else {
        downFlag = true;
      }
    };
    for (int k = s.x; k >= left; --k) {
      if (cur[k] != target) break;
      m.Set(k, v);
      look(k);
    }
    upFlag = downFlag = true;
    for (int k = s.x; k < right; ++k) {
      if (cur[k] != target) break;
      m.Set(k, v);
      look(k);
    }
  }
  return true;
}

// ---------------------------------------------------------------- dilation, erosion

// out[i] = max (or min) of p[i .. i + k - 1] for i in [0, n), p holding n + k - 1
// values; g and h are scratch of the same length as p.
template <bool kMax>
void WindowRun(const unsigned char* p, unsigned char* out, int n, int k, unsigned char* g, unsigned char* h) {
  const int len = n + k - 1;
  auto op = [](unsigned char a, unsigned char b) { return kMax ? std::max(a, b) : std::min(a, b); };
  for (int b = 0; b < len; b += k) {
    const int e = std::min(len, b + k);
    g[b] = p[b];
    for (int i = b + 1; i < e; ++i) g[i] = op(g[i - 1], p[i]);
    h[e - 1] = p[e - 1];
    for (int i = e - 2; i >= b; --i) h[i] = op(h[i + 1], p[i]);
  }
  for (int i = 0; i < n; ++i) out[i] = op(h[i], g[i + k - 1]);
}

// The same over 128 columns at once: rows of 128 bytes, the window along the rows.
template <bool kMax>
void WindowColumns(const unsigned char* p, unsigned char* out, int n, int k, unsigned char* g,
                   unsigned char* h) {
  const int len = n + k - 1;
  for (int i = 0; i < len; ++i) {
    unsigned char* gi = g + static_cast<size_t>(i) * kTile;
    const unsigned char* pi = p + static_cast<size_t>(i) * kTile;
    if (i % k == 0) {
      std::memcpy(gi, pi, kTile);
    } else {
      const unsigned char* gp = gi - kTile;
      for (int c = 0; c < kTile; ++c) gi[c] = kMax ? std::max(gp[c], pi[c]) : std::min(gp[c], pi[c]);
    }
  }
  for (int i = len - 1; i >= 0; --i) {
    unsigned char* hi = h + static_cast<size_t>(i) * kTile;
    const unsigned char* pi = p + static_cast<size_t>(i) * kTile;
    if (i == len - 1 || (i + 1) % k == 0) {
      std::memcpy(hi, pi, kTile);
    } else {
      const unsigned char* hn = hi + kTile;
      for (int c = 0; c < kTile; ++c) hi[c] = kMax ? std::max(hn[c], pi[c]) : std::min(hn[c], pi[c]);
    }
  }
  for (int i = 0; i < n; ++i) {
    const unsigned char* hi = h + static_cast<size_t>(i) * kTile;
    const unsigned char* gi = g + static_cast<size_t>(i + k - 1) * kTile;
    unsigned char* o = out + static_cast<size_t>(i) * kTile;
    for (int c = 0; c < kTile; ++c) o[c] = kMax ? std::max(hi[c], gi[c]) : std::min(hi[c], gi[c]);
  }
}

bool RowHasTile(const CImageTile8& img, int row) {
  for (int c = 0; c < img.Cols(); ++c) {
    if (img.TileBits(c, row)) return true;
  }
  return false;
}
bool ColHasTile(const CImageTile8& img, int col) {
  for (int r = 0; r < img.Rows(); ++r) {
    if (img.TileBits(col, r)) return true;
  }
  return false;
}

// Writes a 128-pixel segment into a tile, creating the tile only for non-zero data.
void PutSegment(CImageTile8& img, int col, int y, const unsigned char* src) {
  unsigned char* bits = img.TileBits(col, y >> 7);
  if (!bits) {
    if (!AnyByteNonZero(src, kTile)) return;
    if (!img.TileAlloc(col, y >> 7)) return;
    bits = img.TileBits(col, y >> 7);
  }
  std::memcpy(bits + (y & 127) * kTile, src, kTile);
}

// One separable morphology pass pair. kMax: dilation (outside adds nothing);
// otherwise erosion (outside counts 0).
template <bool kMax>
bool Morph(CImageTile8& mask, int n, ProgressCallback progress) {
  if (n <= 0 || !HasTile(mask)) return true;
  const int W = mask.Width();
  const int H = mask.Height();
  const int cols = mask.Cols();
  const int rows = mask.Rows();
  const int k = 2 * n + 1;
  CImageTile8 mid;
  if (!mid.Resize(W, H)) return true;

  // Horizontal pass, one tile row band at a time.
  {
    const int span = cols * kTile;
    std::vector<unsigned char> p(static_cast<size_t>(span) + 2 * n, 0), g(p.size()), h(p.size());
    std::vector<unsigned char> out(span, 0);
    for (int r = 0; r < rows; ++r) {
      if (RowHasTile(mask, r)) {
        int c0 = cols, c1 = -1;
        for (int c = 0; c < cols; ++c) {
          if (mask.TileBits(c, r)) {
            c0 = std::min(c0, c);
            c1 = c;
          }
        }
        // Output columns that can be non-zero.
        const int x0 = kMax ? std::max(0, c0 * kTile - n) : c0 * kTile;
        const int x1 = kMax ? std::min(W, (c1 + 1) * kTile + n) : std::min(W, (c1 + 1) * kTile);
        const int oc0 = x0 / kTile, oc1 = (x1 - 1) / kTile;
        const int y1 = std::min(H, (r + 1) * kTile);
        for (int y = r * kTile; y < y1; ++y) {
          // p[j] = mask(x0 - n + j), 0 outside the image.
          const int len = (x1 - x0) + 2 * n;
          for (int j = 0; j < len; ++j) {
            const int x = x0 - n + j;
            unsigned char v = 0;
            if (x >= 0 && x < W) {
              const unsigned char* bits = mask.TileBits(x >> 7, r);
              if (bits) {
                // Copy the rest of this tile segment at once.
                const int end = std::min({(x | 127) + 1, W, x0 - n + len});
                std::memcpy(&p[j], bits + (y & 127) * kTile + (x & 127), end - x);
                j += end - x - 1;
                continue;
              }
            }
            p[j] = v;
          }
          std::fill(out.begin(), out.end(), 0);
          WindowRun<kMax>(p.data(), out.data() + x0, x1 - x0, k, g.data(), h.data());
          for (int c = oc0; c <= oc1; ++c) {
            if (!kMax && !mask.TileBits(c, r)) continue;
            PutSegment(mid, c, y, out.data() + c * kTile);
          }
        }
      }
      if (!CallbackPercent(progress, static_cast<double>(r) / rows * 100.0 * 0.5)) return false;
    }
  }

  mask.Clear();

  // Vertical pass, one tile column strip at a time.
  {
    const size_t strip = static_cast<size_t>(rows) * kTile + 2 * n;
    std::vector<unsigned char> p(strip * kTile), g(p.size()), h(p.size());
    std::vector<unsigned char> out(static_cast<size_t>(rows) * kTile * kTile);
    for (int c = 0; c < cols; ++c) {
      if (ColHasTile(mid, c)) {
        int r0 = rows, r1 = -1;
        for (int r = 0; r < rows; ++r) {
          if (mid.TileBits(c, r)) {
            r0 = std::min(r0, r);
            r1 = r;
          }
        }
        const int y0 = kMax ? std::max(0, r0 * kTile - n) : r0 * kTile;
        const int y1 = kMax ? std::min(H, (r1 + 1) * kTile + n) : std::min(H, (r1 + 1) * kTile);
        const int len = (y1 - y0) + 2 * n;
        for (int j = 0; j < len; ++j) {
          const int y = y0 - n + j;
          unsigned char* dst = &p[static_cast<size_t>(j) * kTile];
          const unsigned char* bits = (y >= 0 && y < H) ? mid.TileBits(c, y >> 7) : nullptr;
          if (bits) {
            std::memcpy(dst, bits + (y & 127) * kTile, kTile);
          } else {
            std::memset(dst, 0, kTile);
          }
        }
        WindowColumns<kMax>(p.data(), out.data(), y1 - y0, k, g.data(), h.data());
        for (int y = y0; y < y1; ++y) {
          if (!kMax && !mid.TileBits(c, y >> 7)) continue;
          PutSegment(mask, c, y, out.data() + static_cast<size_t>(y - y0) * kTile);
        }
      }
      if (!CallbackPercent(progress, 50.0 + static_cast<double>(c) / cols * 100.0 * 0.5)) return false;
    }
  }
  // The border columns of the last tile hold no pixels of the image; keep them 0 so
  // that the mask stays as if nothing existed beyond its size.
  return true;
}

// 1-bit masks run through an 8-bit copy (set = 255) and come back at 128.
template <bool kMax>
bool Morph1(CImageTile1& mask, int n, ProgressCallback progress) {
  CImageTile8 tmp;
  if (!tmp.Resize(mask.Width(), mask.Height())) return true;
  for (int r = 0; r < mask.Rows(); ++r) {
    for (int c = 0; c < mask.Cols(); ++c) {
      if (!mask.TileBits(c, r)) continue;
      for (int y = r * kTile; y < std::min(mask.Height(), (r + 1) * kTile); ++y) {
        for (int x = c * kTile; x < std::min(mask.Width(), (c + 1) * kTile); ++x) {
          if (mask.PixelGet(x, y).Bit()) tmp.PixelSet(x, y, TBpp8(255));
        }
      }
    }
  }
  const bool ok = Morph<kMax>(tmp, n, progress);
  mask.Clear();
  for (int r = 0; r < tmp.Rows(); ++r) {
    for (int c = 0; c < tmp.Cols(); ++c) {
      if (!tmp.TileBits(c, r)) continue;
      for (int y = r * kTile; y < std::min(tmp.Height(), (r + 1) * kTile); ++y) {
        for (int x = c * kTile; x < std::min(tmp.Width(), (c + 1) * kTile); ++x) {
          if (tmp.PixelGet(x, y).v >= 128) mask.PixelSet(x, y, TBpp1(1));
        }
      }
    }
  }
  return ok;
}

}  // namespace

bool FillBucket(const CImageTile32& ref, CImageTile8& mask, int x, int y, TBpp8 value, const NRECT* clip) {
  return SeedFill(TTileRef<CImageTile32, TRow32>{&ref}, mask, x, y, value, clip);
}
bool FillBucket(const CImageTile8& ref, CImageTile8& mask, int x, int y, TBpp8 value, const NRECT* clip) {
  return SeedFill(TTileRef<CImageTile8, TRow8>{&ref}, mask, x, y, value, clip);
}
bool FillBucket(const CImageTile1& ref, CImageTile8& mask, int x, int y, TBpp8 value, const NRECT* clip) {
  return SeedFill(TTileRef<CImageTile1, TRow1>{&ref}, mask, x, y, value, clip);
}
bool FillBucket32(const CImageTile32& ref, CImageTile8& mask, int x, int y, TBpp8 value, const NRECT* clip) {
  return SeedFill(TTileRef<CImageTile32, TRow32Alpha>{&ref}, mask, x, y, value, clip);
}
bool FillBucketFast(CMangaEngine* engine, CImageTile8& mask, int x, int y, TBpp8 value, bool masked,
                    const NRECT* clip) {
  if (!engine) return false;
  return SeedFill(TCompositeRef{engine, masked}, mask, x, y, value, clip);
}

bool Extend(CImageTile8& mask, int n, ProgressCallback progress) { return Morph<true>(mask, n, progress); }
bool Extend(CImageTile1& mask, int n, ProgressCallback progress) { return Morph1<true>(mask, n, progress); }
bool Shrink(CImageTile8& mask, int n, ProgressCallback progress) { return Morph<false>(mask, n, progress); }
bool Shrink(CImageTile1& mask, int n, ProgressCallback progress) { return Morph1<false>(mask, n, progress); }

}  // namespace sarn
