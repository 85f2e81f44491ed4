/*
 * Separable Gaussian blur of 32-bit and 8-bit tiled images inside the filter rectangle. GaussBlur
 * runs a horizontal pass from the image into a temporary image, then a vertical pass back into the
 * image. Each pass tries three paths in turn: the unmasked 8-bit line kernel (split into bands on
 * the worker pool), then GaussPassLines, then a sample-by-sample fallback. Weights come from
 * GaussWeights in 1/64 units. Progress runs 0 to 50 for the horizontal pass and 50 to 100 for the
 * vertical one.
 */
#include "engine/filters/gauss_blur.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>
#include <vector>

#include "engine/filters/gauss_line.h"
#include "engine/filters/gauss_pass.h"
#include "platform/worker_pool.h"

namespace sarn {
namespace {

// Rounded division by 255 of the filters, for 0 <= v <= 65025.
inline int R255(int v) { return (v + 1 + ((v + 1) >> 8)) >> 8; }

bool IsZero(const TBpp32& p) { return p.Word() == 0; }
bool IsZero(const TBpp8& p) { return p.v == 0; }

// The rectangle clipped to the image: [x0, x1] x [y0, y1], false when empty.
bool ClipRange(const NRECT& rect, int width, int height, int& x0, int& x1, int& y0, int& y1) {
  x0 = std::max(rect.x, 0);
  y0 = std::max(rect.y, 0);
  x1 = static_cast<int>(std::min<int64_t>(rect.Right(), width) - 1);
  y1 = static_cast<int>(std::min<int64_t>(rect.Bottom(), height) - 1);
  return x0 <= x1 && y0 <= y1;
}

// The blurred value at index i of a line of n samples; m(j) is the mask weight of
// sample j (255 without a mask).
template <class TMask>
TBpp32 Blur(const std::vector<TBpp32>& line, int n, int i, const std::vector<int32_t>& w, TMask m) {
  // Only samples inside the line are summed, and the sums are divided by their own weight totals,
  // so near the ends the kernel is cut and renormalised instead of padded.
  const int r = static_cast<int>(w.size()) - 1;
  int64_t sg = 0, sf = 0, sr = 0, sgr = 0, sb = 0;
  const int lo = std::max(0, i - r);
  const int hi = std::min(n - 1, i + r);
  for (int j = lo; j <= hi; ++j) {
    int64_t f = w[static_cast<size_t>(std::abs(j - i))];
    const int mv = m(j);
    // A mask value below 255 scales the sample's weight, so a mask value of 0 drops the sample.
    if (mv < 255) f = f * mv / 255;
    const TBpp32& p = line[static_cast<size_t>(j)];
    // Colours are weighted by f times alpha, so transparent samples add no colour. The colour sums
    // divide by sg, while alpha is sg / sf, the weighted mean alpha.
    const int64_t g = f * p.a;
    sg += g;
    sf += f;
    sr += g * p.r;
    sgr += g * p.g;
    sb += g * p.b;
  }
  // sg is zero whenever sf is, so this one test guards both divisions.
  if (sg == 0) return TBpp32();
  return TBpp32(static_cast<uint8_t>(sb / sg), static_cast<uint8_t>(sgr / sg), static_cast<uint8_t>(sr / sg),
                static_cast<uint8_t>(sg / sf));
}

template <class TMask>
TBpp8 Blur(const std::vector<TBpp8>& line, int n, int i, const std::vector<int32_t>& w, TMask m) {
  const int r = static_cast<int>(w.size()) - 1;
  int64_t v = 0, sf = 0;
  const int lo = std::max(0, i - r);
  const int hi = std::min(n - 1, i + r);
  for (int j = lo; j <= hi; ++j) {
    // With weights 64, 38, 8, 0, the line [0, 255, 0] at i = 0 sums 38·255 = 9690 over sf = 110,
    // giving 88.
    int64_t f = w[static_cast<size_t>(std::abs(j - i))];
    const int mv = m(j);
    if (mv < 255) f = f * mv / 255;
    v += f * line[static_cast<size_t>(j)].v;
    sf += f;
  }
  // Every f being zero also makes v zero, so sf is non-zero past this test.
  if (v == 0) return TBpp8();
  return TBpp8(static_cast<uint8_t>(v / sf));
}

// One pass, sample by sample. Lines run along x (horizontal) or y (vertical);
// `along` is the position within a line, `across` the line's index.
template <class TTile>
void PlainPass(const CFilterInfo* info, const TTile& src, TTile& dst, double sigma, bool vertical) {
  using P = typename TTile::PixelType;
  constexpr bool k32 = std::is_same_v<P, TBpp32>;
  if (!info) return;
  int x0, x1, y0, y1;
  if (!ClipRange(info->rect, src.Width(), src.Height(), x0, x1, y0, y1)) return;
  const int a0 = vertical ? y0 : x0;
  const int a1 = vertical ? y1 : x1;
  const int c0 = vertical ? x0 : y0;
  const int c1 = vertical ? x1 : y1;
  const int n = a1 - a0 + 1;
  // The radius is capped by the line length n.
  const std::vector<int32_t> w = GaussWeights(sigma, n);
  const bool masked = info->mask != nullptr;
  std::vector<P> line(static_cast<size_t>(n));
  std::vector<int> maskLine(masked ? static_cast<size_t>(n) : 0);
  auto xy = [&](int along, int across, int& x, int& y) {
    x = vertical ? across : along;
    y = vertical ? along : across;
  };
  const int lines = c1 - c0 + 1;
  for (int c = c0; c <= c1; ++c) {
    bool any = false;
    for (int i = 0; i < n; ++i) {
      int x, y;
      xy(a0 + i, c, x, y);
      line[static_cast<size_t>(i)] = src.PixelGet(x, y);
      any = any || !IsZero(line[static_cast<size_t>(i)]);
    }
    // An all-zero line is not written at all; dst keeps what it held there.
    if (!any) continue;
    if (masked) {
      for (int i = 0; i < n; ++i) {
        int x, y;
        xy(a0 + i, c, x, y);
        maskLine[static_cast<size_t>(i)] = info->MaskAt(x, y);
      }
    }
    for (int i = 0; i < n; ++i) {
      int x, y;
      xy(a0 + i, c, x, y);
      P b = masked ? Blur(line, n, i, w, [&](int j) { return maskLine[static_cast<size_t>(j)]; })
                   : Blur(line, n, i, w, [](int) { return 255; });
      // A partial mask value mixes the blurred value with an unblurred one by mp / 255.
      const int mp = masked ? maskLine[static_cast<size_t>(i)] : 255;
      if (mp < 255) {
        if constexpr (k32) {
          // 32-bit: mp 0 writes nothing. A transparent source pixel keeps the blurred colour with
          // alpha scaled by mp. Otherwise each channel is mixed with the line's sample.
          if (mp == 0) continue;
          const TBpp32 p = line[static_cast<size_t>(i)];
          if (p.a == 0) {
            b.a = static_cast<uint8_t>(R255(mp * b.a));
          } else {
            b.b = static_cast<uint8_t>(R255(b.b * mp + p.b * (255 - mp)));
            b.g = static_cast<uint8_t>(R255(b.g * mp + p.g * (255 - mp)));
            b.r = static_cast<uint8_t>(R255(b.r * mp + p.r * (255 - mp)));
            b.a = static_cast<uint8_t>(R255(b.a * mp + p.a * (255 - mp)));
          }
        } else {
          // In the vertical pass the mixed-in value is the one already in dst, which for GaussBlur
          // is the image before blurring. In the horizontal pass it is the source sample.
          const int p = vertical ? dst.PixelGet(x, y).v : line[static_cast<size_t>(i)].v;
          b.v = static_cast<uint8_t>(R255(p * (255 - mp) + b.v * mp));
        }
      }
      dst.PixelSet(x, y, b);
    }
    // The 32-bit percent measures against the rect's full width or height; the 8-bit one against
    // the clipped line count.
    double percent;
    if constexpr (k32) {
      const NRECT& r = info->rect;
      percent = vertical ? double(c - r.x) / r.width * 100.0 * 0.5 + 50.0
                         : double(c - r.y) / r.height * 100.0 * 0.5;
    } else {
      percent = double(c - c0 + 1) / lines * 100.0 * 0.5 + (vertical ? 50.0 : 0.0);
    }
    CallbackPercent(info->callback, percent);
  }
}

bool AllZero(const uint8_t* p, int n) {
  uint8_t any = 0;
  for (int i = 0; i < n; ++i) any |= p[i];
  return any == 0;
}

// Progress of a threaded pass: the lines done so far over all bands, reported from
// the calling thread between rounds of bands, while no worker runs, since the
// callback may run the user interface.
class CPassProgress {
 public:
  CPassProgress(const CFilterInfo* info, int lines, bool vertical)
      : callback_(info->callback), lines_(lines), base_(vertical ? 50.0 : 0.0) {}
  bool Wanted() const { return callback_ != nullptr; }
  // Bands on several threads add here at once, hence the atomic. Report reads it only between
  // rounds.
  void Done(int count) { done_.fetch_add(count, std::memory_order_relaxed); }
  void Report() const {
    CallbackPercent(callback_, double(done_.load(std::memory_order_relaxed)) / lines_ * 100.0 * 0.5 + base_);
  }

 private:
  ProgressCallback callback_;
  int lines_;
  double base_;
  std::atomic<int> done_{0};
};

// Runs bands 0 .. bands - 1, on the worker threads when the pass is big enough to
// pay for waking them. With a progress callback the bands go in rounds of one band
// per thread, and progress is reported after each round.
void RunBands(int bands, int64_t pixels, CPassProgress& progress, const std::function<void(int)>& job) {
  constexpr int64_t kThreadedPixels = int64_t(1) << 16;
  // Threads are used only for more than one band and at least 65536 pixels, e.g. 256 x 256.
  const bool threaded = bands > 1 && pixels >= kThreadedPixels;
  CWorkerPool& pool = CWorkerPool::Global();
  // Without a callback all bands form one round. With one, a round holds a band per thread, or a
  // single band when unthreaded.
  const int round = !progress.Wanted() ? bands : threaded ? pool.ThreadCount() + 1 : 1;
  for (int first = 0; first < bands; first += round) {
    const int count = std::min(round, bands - first);
    if (threaded && count > 1) {
      pool.Run(count, [&](int b) { job(first + b); });
    } else {
      for (int b = 0; b < count; ++b) job(first + b);
    }
    if (progress.Wanted()) progress.Report();
  }
}

// The horizontal 8-bit pass without a mask: one band per tile row, so that a band
// allocates and writes only its own tiles.
void FastRows8(const CFilterInfo* info, const CImageTile8& src, CImageTile8& dst, const CGaussLine8& line, int x0,
               int x1, int y0, int y1) {
  const int n = x1 - x0 + 1;
  const int tr0 = y0 >> 7;
  const int tc0 = x0 >> 7;
  const int tc1 = x1 >> 7;
  CPassProgress progress(info, y1 - y0 + 1, false);
  // One band per tile row, so a band allocates and writes only its own tiles. With x0 = 100 and x1
  // = 300, the segments 100..127, 128..255 and 256..300 fill buf at offsets 0, 28 and 156.
  RunBands((y1 >> 7) - tr0 + 1, int64_t(n) * (y1 - y0 + 1), progress, [&](int band) {
    const int tr = tr0 + band;
    const int ya = std::max(y0, tr << 7);
    const int yb = std::min(y1, (tr << 7) + 127);
    std::vector<uint8_t> buf(static_cast<size_t>(n));
    TGaussLineScratch scratch;
    for (int y = ya; y <= yb; ++y) {
      const size_t rowOfs = static_cast<size_t>(y & 127) * 128;
      for (int tc = tc0; tc <= tc1; ++tc) {
        const int xs = std::max(x0, tc << 7);
        const int xe = std::min(x1, (tc << 7) + 127);
        const unsigned char* bits = src.TileBits(tc, tr);
        uint8_t* seg = buf.data() + (xs - x0);
        if (bits)
          std::memcpy(seg, bits + rowOfs + (xs & 127), static_cast<size_t>(xe - xs + 1));
        else
          std::memset(seg, 0, static_cast<size_t>(xe - xs + 1));
      }
      // Skipped all-zero rows leave dst alone and do not count toward progress.
      if (AllZero(buf.data(), n)) continue;
      line.Run(buf.data(), buf.data(), scratch);
      for (int tc = tc0; tc <= tc1; ++tc) {
        const int xs = std::max(x0, tc << 7);
        const int len = std::min(x1, (tc << 7) + 127) - xs + 1;
        const uint8_t* seg = buf.data() + (xs - x0);
        unsigned char* bits = dst.TileBits(tc, tr);
        if (!bits) {
          // Zeros are not written where there is no tile.
          if (AllZero(seg, len) || !dst.TileAlloc(tc, tr)) continue;
          bits = dst.TileBits(tc, tr);
        }
        std::memcpy(bits + rowOfs + (xs & 127), seg, static_cast<size_t>(len));
      }
      progress.Done(1);
    }
  });
}

// The vertical 8-bit pass without a mask: one band per tile column, whose columns
// go through the line side by side, row after row.
void FastColumns8(const CFilterInfo* info, const CImageTile8& src, CImageTile8& dst, const CGaussLine8& line,
                  int x0, int x1, int y0, int y1) {
  const int n = y1 - y0 + 1;
  const int tc0 = x0 >> 7;
  const int tr0 = y0 >> 7;
  const int tr1 = y1 >> 7;
  const int pad = line.PadRows();
  CPassProgress progress(info, x1 - x0 + 1, true);
  RunBands((x1 >> 7) - tc0 + 1, int64_t(n) * (x1 - x0 + 1), progress, [&](int band) {
    const int tc = tc0 + band;
    const int xa = std::max(x0, tc << 7);
    const int w = std::min(x1, (tc << 7) + 127) - xa + 1;
    const size_t stride = static_cast<size_t>(w);
    // The columns with pad zero rows above and below.
    std::vector<uint8_t> in((static_cast<size_t>(n) + 2 * static_cast<size_t>(pad)) * stride);
    // rows starts past the top padding. Rows of missing source tiles stay zero, because the vector
    // starts zeroed.
    uint8_t* rows = in.data() + static_cast<size_t>(pad) * stride;
    for (int tr = tr0; tr <= tr1; ++tr) {
      const unsigned char* bits = src.TileBits(tc, tr);
      if (!bits) continue;
      const int ya = std::max(y0, tr << 7);
      const int yb = std::min(y1, (tr << 7) + 127);
      for (int y = ya; y <= yb; ++y)
        std::memcpy(rows + static_cast<size_t>(y - y0) * stride, bits + static_cast<size_t>(y & 127) * 128 + (xa & 127),
                    stride);
    }
    // All-zero columns are skipped: nothing is written into them.
    std::vector<uint8_t> colAny(stride, 0);
    // colAny ORs each column over all rows; a zero result means the whole column is zero.
    for (int y = 0; y < n; ++y) {
      const uint8_t* r = rows + static_cast<size_t>(y) * stride;
      for (int x = 0; x < w; ++x) colAny[static_cast<size_t>(x)] |= r[x];
    }
    std::vector<int> active;
    for (int x = 0; x < w; ++x)
      if (colAny[static_cast<size_t>(x)]) active.push_back(x);
    if (active.empty()) return;
    const bool all = static_cast<int>(active.size()) == w;
    std::vector<uint8_t> out(static_cast<size_t>(n) * stride);
    TGaussLineScratch scratch;
    // The kernel runs on all w columns; only the active ones are copied out below.
    line.RunColumns(rows, static_cast<ptrdiff_t>(stride), w, out.data(), static_cast<ptrdiff_t>(stride), scratch);
    for (int tr = tr0; tr <= tr1; ++tr) {
      const int ya = std::max(y0, tr << 7);
      const int yb = std::min(y1, (tr << 7) + 127);
      unsigned char* bits = dst.TileBits(tc, tr);
      if (!bits) {
        // Zeros are not written where there is no tile.
        bool any = false;
        for (int y = ya; y <= yb && !any; ++y) {
          const uint8_t* o = out.data() + static_cast<size_t>(y - y0) * stride;
          for (int x : active) any = any || o[x] != 0;
        }
        if (!any || !dst.TileAlloc(tc, tr)) continue;
        bits = dst.TileBits(tc, tr);
      }
      for (int y = ya; y <= yb; ++y) {
        unsigned char* d = bits + static_cast<size_t>(y & 127) * 128 + (xa & 127);
        const uint8_t* o = out.data() + static_cast<size_t>(y - y0) * stride;
        // With every column active, whole rows are copied at once.
        if (all) {
          std::memcpy(d, o, stride);
        } else {
          for (int x : active) d[x] = o[x];
        }
      }
    }
    // Only active columns count toward progress.
    progress.Done(static_cast<int>(active.size()));
  });
}

// The 8-bit pass without a mask through CGaussLine8. False when it does not apply
// (a mask, images of different sizes, sums too large for 32 bits).
bool FastPass8(const CFilterInfo* info, const CImageTile8& src, CImageTile8& dst, double sigma, bool vertical) {
  if (!info || info->mask) return false;
  if (src.Width() != dst.Width() || src.Height() != dst.Height()) return false;
  int x0, x1, y0, y1;
  if (!ClipRange(info->rect, src.Width(), src.Height(), x0, x1, y0, y1)) return false;
  const int n = vertical ? y1 - y0 + 1 : x1 - x0 + 1;
  const CGaussLine8 line(GaussWeights(sigma, n), n);
  if (!line.Usable()) return false;
  if (vertical)
    FastColumns8(info, src, dst, line, x0, x1, y0, y1);
  else
    FastRows8(info, src, dst, line, x0, x1, y0, y1);
  return true;
}

template <class TTile>
void Pass(const CFilterInfo* info, const TTile& src, TTile& dst, double sigma, bool vertical) {
  // Order of attempts: the 8-bit line kernel, then GaussPassLines, then PlainPass, each used when
  // the one before declines.
  if constexpr (std::is_same_v<TTile, CImageTile8>) {
    if (FastPass8(info, src, dst, sigma, vertical)) return;
  }
  if (!info) return;
  int x0, x1, y0, y1;
  if (!ClipRange(info->rect, src.Width(), src.Height(), x0, x1, y0, y1)) return;
  const int n = vertical ? y1 - y0 + 1 : x1 - x0 + 1;
  if (GaussPassLines(info, src, dst, GaussWeights(sigma, n), vertical)) return;
  PlainPass(info, src, dst, sigma, vertical);
}

template <class TTile>
void Blur2(const CFilterInfo* info, TTile& img, double sigma) {
  if (!info) return;
  TTile tmp;
  // A failed resize leaves img unblurred.
  if (!tmp.Resize(img.Width(), img.Height())) return;
  // Pixels the horizontal pass leaves alone (unselected ones) keep their value.
  if (info->mask && !tmp.Copy(img)) return;
  // The horizontal pass writes tmp and the vertical pass reads it back into img, so the result
  // ends in img.
  Pass(info, img, tmp, sigma, false);
  Pass(info, tmp, img, sigma, true);
  img.Optimize(&info->rect);
}

}  // namespace

std::vector<int32_t> GaussWeights(double sigma, int maxRadius) {
  int r = 0;
  // A sigma that is non-finite or not positive gives r = 0, i.e. the single weight {64}.
  if (std::isfinite(sigma) && sigma > 0.0) {
    const double rr = std::min(3.0 * sigma, static_cast<double>(std::max(maxRadius, 0)));
    r = static_cast<int>(rr);
  }
  std::vector<int32_t> w(static_cast<size_t>(r) + 1);
  w[0] = 64;
  for (int i = 1; i <= r; ++i) {
    // Weights truncate: sigma 1 gives r = 3 and w = 64, 38, 8, 0.
    w[static_cast<size_t>(i)] =
        static_cast<int32_t>(std::exp(-(double(i) * i) / (2.0 * sigma * sigma)) * 64.0);
  }
  return w;
}

void GaussBlur(const CFilterInfo* info, CImageTile32& img, double sigma) { Blur2(info, img, sigma); }
void GaussBlur(const CFilterInfo* info, CImageTile8& img, double sigma) { Blur2(info, img, sigma); }

void GaussBlurPass8Plain(const CFilterInfo* info, const CImageTile8& src, CImageTile8& dst, double sigma,
                         bool vertical) {
  PlainPass(info, src, dst, sigma, vertical);
}

void GaussBlurPass32Plain(const CFilterInfo* info, const CImageTile32& src, CImageTile32& dst, double sigma,
                          bool vertical) {
  PlainPass(info, src, dst, sigma, vertical);
}

void GaussBlurX(const CFilterInfo* info, const CImageTile32& src, CImageTile32& dst, double sigma) {
  Pass(info, src, dst, sigma, false);
}
void GaussBlurX(const CFilterInfo* info, const CImageTile8& src, CImageTile8& dst, double sigma) {
  Pass(info, src, dst, sigma, false);
}
void GaussBlurY(const CFilterInfo* info, const CImageTile32& src, CImageTile32& dst, double sigma) {
  Pass(info, src, dst, sigma, true);
}
void GaussBlurY(const CFilterInfo* info, const CImageTile8& src, CImageTile8& dst, double sigma) {
  Pass(info, src, dst, sigma, true);
}

}  // namespace sarn
