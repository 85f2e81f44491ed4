// The unmasked 8-bit blur sums lines as boxes or taps, vectorised and on the worker
// threads; these tests hold it to the sample-by-sample sums byte for byte.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "engine/filters/gauss_blur.h"
#include "engine/filters/gauss_line.h"

namespace sarn {
namespace {

// The blurred line summed sample by sample in 64 bits.
std::vector<uint8_t> ReferenceLine(const std::vector<uint8_t>& in, double sigma) {
  const int n = static_cast<int>(in.size());
  const std::vector<int32_t> w = GaussWeights(sigma, n);
  const int r = static_cast<int>(w.size()) - 1;
  std::vector<uint8_t> out(in.size());
  for (int i = 0; i < n; ++i) {
    int64_t v = 0, sf = 0;
    for (int j = std::max(0, i - r); j <= std::min(n - 1, i + r); ++j) {
      v += int64_t(w[static_cast<size_t>(std::abs(j - i))]) * in[static_cast<size_t>(j)];
      sf += w[static_cast<size_t>(std::abs(j - i))];
    }
    out[static_cast<size_t>(i)] = v == 0 ? 0 : static_cast<uint8_t>(v / sf);
  }
  return out;
}

enum class TLineKind { kNoise, kEdges, kSparse, kFull };

std::vector<uint8_t> MakeLine(int n, TLineKind kind, std::mt19937& rng) {
  std::vector<uint8_t> v(static_cast<size_t>(n));
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<int> pos(0, std::max(n - 1, 0));
  switch (kind) {
    case TLineKind::kNoise:
      for (auto& x : v) x = static_cast<uint8_t>(byte(rng));
      break;
    case TLineKind::kEdges: {
      // Runs of 0 and 255 of random lengths, as a selection mask has.
      uint8_t cur = 255;
      for (int i = 0; i < n;) {
        const int len = 1 + pos(rng) % 97;
        for (int k = 0; k < len && i < n; ++k) v[static_cast<size_t>(i++)] = cur;
        cur = static_cast<uint8_t>(255 - cur);
      }
      break;
    }
    case TLineKind::kSparse:
      for (int k = 0; k < 3; ++k) v[static_cast<size_t>(pos(rng))] = static_cast<uint8_t>(1 + byte(rng) % 255);
      break;
    case TLineKind::kFull:
      for (auto& x : v) x = 255;
      break;
  }
  return v;
}

TEST(GaussLine, EveryFormMatchesTheSampleSums) {
  std::mt19937 rng(2024);
  const double sigmas[] = {0.2, 0.5, 1.0, 2.5, 7.0, 21.0, 33.3, 100.0};
  const int lengths[] = {1, 2, 5, 17, 128, 301, 1000};
  const TLineKind kinds[] = {TLineKind::kNoise, TLineKind::kEdges, TLineKind::kSparse, TLineKind::kFull};
  TGaussLineScratch scratch;
  for (double sigma : sigmas) {
    for (int n : lengths) {
      const CGaussLine8 line(GaussWeights(sigma, n), n);
      ASSERT_TRUE(line.Usable()) << sigma << " " << n;
      for (TLineKind kind : kinds) {
        const std::vector<uint8_t> in = MakeLine(n, kind, rng);
        const std::vector<uint8_t> want = ReferenceLine(in, sigma);
        SCOPED_TRACE(testing::Message() << "sigma " << sigma << " n " << n << " kind " << int(kind));
        std::vector<uint8_t> out(in.size());
        line.Run(in.data(), out.data(), scratch);
        EXPECT_EQ(out, want);
        line.RunScalar(in.data(), out.data(), scratch);
        EXPECT_EQ(out, want);
        line.RunForm(in.data(), out.data(), scratch, true);
        EXPECT_EQ(out, want);
        line.RunForm(in.data(), out.data(), scratch, false);
        EXPECT_EQ(out, want);
        // In place, as the passes run it.
        out = in;
        line.Run(out.data(), out.data(), scratch);
        EXPECT_EQ(out, want);
      }
    }
  }
}

TEST(GaussLine, ColumnsSideBySideMatchTheSampleSums) {
  std::mt19937 rng(99);
  const double sigmas[] = {0.2, 1.0, 4.0, 21.0, 60.0};
  const int lengths[] = {1, 3, 64, 257};
  const int widths[] = {1, 13, 128};
  TGaussLineScratch scratch;
  for (double sigma : sigmas) {
    for (int n : lengths) {
      const CGaussLine8 line(GaussWeights(sigma, n), n);
      for (int wd : widths) {
        // Columns of every kind side by side.
        std::vector<std::vector<uint8_t>> cols;
        for (int x = 0; x < wd; ++x) cols.push_back(MakeLine(n, static_cast<TLineKind>(x % 4), rng));
        const int pad = line.PadRows();
        std::vector<uint8_t> rows(static_cast<size_t>(n + 2 * pad) * wd, 0);
        for (int y = 0; y < n; ++y)
          for (int x = 0; x < wd; ++x)
            rows[static_cast<size_t>(y + pad) * wd + x] = cols[static_cast<size_t>(x)][static_cast<size_t>(y)];
        for (bool boxes : {true, false}) {
          for (bool wide : {true, false}) {
            SCOPED_TRACE(testing::Message() << "sigma " << sigma << " n " << n << " width " << wd << " boxes "
                                            << boxes << " wide " << wide);
            std::vector<uint8_t> out(static_cast<size_t>(n) * wd, 0);
            line.RunColumnsForm(rows.data() + static_cast<size_t>(pad) * wd, wd, wd, out.data(), wd, scratch, boxes,
                                wide);
            for (int x = 0; x < wd; ++x) {
              const std::vector<uint8_t> want = ReferenceLine(cols[static_cast<size_t>(x)], sigma);
              std::vector<uint8_t> got(static_cast<size_t>(n));
              for (int y = 0; y < n; ++y) got[static_cast<size_t>(y)] = out[static_cast<size_t>(y) * wd + x];
              ASSERT_EQ(got, want) << "column " << x;
            }
          }
        }
      }
    }
  }
}

TEST(GaussLine, WideKernelsUseBoxesAndNarrowOnesTaps) {
  EXPECT_TRUE(CGaussLine8(GaussWeights(100.0, 5000), 5000).UsesBoxes());
  EXPECT_FALSE(CGaussLine8(GaussWeights(1.0, 5000), 5000).UsesBoxes());
  // A kernel whose total times 255 reaches 2^31 is left to the 64-bit sums.
  EXPECT_FALSE(CGaussLine8(GaussWeights(100000.0, 400000), 400000).Usable());
}

// A tiled mask: noise, hard-edged shapes, or shapes over sparse tiles.
void FillImage(CImageTile8& img, TLineKind kind, std::mt19937& rng) {
  std::uniform_int_distribution<int> byte(0, 255);
  const int w = img.Width(), h = img.Height();
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      int v = 0;
      switch (kind) {
        case TLineKind::kNoise:
          v = byte(rng);
          break;
        case TLineKind::kEdges:
        case TLineKind::kFull: {
          // A selected page with unselected rings and strokes.
          const double d = std::hypot(x - w * 0.4, y - h * 0.6);
          const bool hole = std::abs(d - h * 0.25) < 3.0 || ((x + y) % 37 == 0 && (x / 50) % 2 == 0);
          v = hole ? 0 : 255;
          break;
        }
        case TLineKind::kSparse:
          // Two soft blobs far apart, so that whole tiles and lines stay empty.
          if (std::hypot(x - 40, y - 30) < 12 || std::hypot(x - w + 60, y - h + 20) < 9) v = 200;
          break;
      }
      if (v) img.PixelSet(x, y, TBpp8(static_cast<uint8_t>(v)));
    }
  }
}

void ExpectSameImage(const CImageTile8& got, const CImageTile8& want) {
  ASSERT_EQ(got.Width(), want.Width());
  ASSERT_EQ(got.Height(), want.Height());
  for (int r = 0; r < got.Rows(); ++r)
    for (int c = 0; c < got.Cols(); ++c)
      ASSERT_EQ(got.TileBits(c, r) != nullptr, want.TileBits(c, r) != nullptr) << "tile " << c << ", " << r;
  int bad = 0;
  for (int y = 0; y < got.Height() && bad < 5; ++y)
    for (int x = 0; x < got.Width() && bad < 5; ++x)
      if (got.PixelGet(x, y).v != want.PixelGet(x, y).v) {
        ++bad;
        ADD_FAILURE() << "(" << x << ", " << y << "): " << int(got.PixelGet(x, y).v) << " instead of "
                      << int(want.PixelGet(x, y).v);
      }
}

// GaussBlur without a mask, through the sample-by-sample passes.
void PlainBlur(const CFilterInfo& info, CImageTile8& img, double sigma) {
  CImageTile8 tmp;
  tmp.Resize(img.Width(), img.Height());
  GaussBlurPass8Plain(&info, img, tmp, sigma, false);
  GaussBlurPass8Plain(&info, tmp, img, sigma, true);
  img.Optimize(&info.rect);
}

TEST(GaussBlur, UnmaskedEightBitMatchesTheSampleSums) {
  struct Case {
    int w, h;
    NRECT rect;
    double sigma;
    TLineKind kind;
  } cases[] = {
      // Big enough for the worker threads; box and tap forms.
      {400, 300, NRECT(0, 0, 400, 300), 40.0, TLineKind::kEdges},
      {400, 300, NRECT(0, 0, 400, 300), 2.5, TLineKind::kNoise},
      {333, 270, NRECT(0, 0, 333, 270), 25.0, TLineKind::kNoise},
      // A rectangle off the tile grid, one reaching outside the image.
      {300, 260, NRECT(37, 21, 190, 201), 12.0, TLineKind::kEdges},
      {300, 260, NRECT(-20, 140, 400, 300), 30.0, TLineKind::kEdges},
      // Sparse tiles stay sparse; a full page stays full.
      {520, 390, NRECT(0, 0, 520, 390), 33.0, TLineKind::kSparse},
      {260, 260, NRECT(0, 0, 260, 260), 50.0, TLineKind::kFull},
      // Narrow rectangles clip the kernel.
      {200, 200, NRECT(10, 10, 3, 150), 20.0, TLineKind::kNoise},
      {200, 200, NRECT(10, 10, 150, 1), 20.0, TLineKind::kNoise},
      {200, 200, NRECT(0, 0, 200, 200), 0.2, TLineKind::kNoise},
  };
  std::mt19937 rng(77);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " sigma " << c.sigma);
    CImageTile8 src;
    src.Resize(c.w, c.h);
    FillImage(src, c.kind, rng);
    CFilterInfo info;
    info.rect = c.rect;
    CImageTile8 fast, plain;
    fast.Copy(src);
    plain.Copy(src);
    GaussBlur(&info, fast, c.sigma);
    PlainBlur(info, plain, c.sigma);
    ExpectSameImage(fast, plain);
  }
}

TEST(GaussBlur, UnmaskedEightBitPassesKeepWhatTheyDoNotWrite) {
  // The vertical pass writes nothing into columns whose source is all zero, and
  // zeros never allocate a tile: the destination's own pixels stay there.
  std::mt19937 rng(5);
  CImageTile8 src, before;
  src.Resize(300, 280);
  before.Resize(300, 280);
  FillImage(src, TLineKind::kSparse, rng);
  FillImage(before, TLineKind::kNoise, rng);
  for (int y = 0; y < 280; ++y) before.PixelSet(150, y, TBpp8(0));
  before.TileDelete(1, 1);
  CFilterInfo info;
  info.rect = NRECT(5, 3, 290, 270);
  for (bool vertical : {false, true}) {
    SCOPED_TRACE(vertical ? "vertical" : "horizontal");
    CImageTile8 fast, plain;
    fast.Copy(before);
    plain.Copy(before);
    if (vertical)
      GaussBlurY(&info, src, fast, 9.0);
    else
      GaussBlurX(&info, src, fast, 9.0);
    GaussBlurPass8Plain(&info, src, plain, 9.0, vertical);
    ExpectSameImage(fast, plain);
    // In place.
    fast.Copy(src);
    plain.Copy(src);
    if (vertical)
      GaussBlurY(&info, fast, fast, 9.0);
    else
      GaussBlurX(&info, fast, fast, 9.0);
    CImageTile8 copy;
    copy.Copy(src);
    GaussBlurPass8Plain(&info, copy, plain, 9.0, vertical);
    ExpectSameImage(fast, plain);
  }
}

TEST(GaussBlur, UnmaskedEightBitFaintPixelLeftByAnAllZeroPass) {
  // A lone faint pixel blurs to zeros horizontally; the vertical pass then skips
  // every column and the image keeps the pixel, as the sample sums do.
  CImageTile8 fast, plain;
  fast.Resize(200, 200);
  fast.PixelSet(100, 100, TBpp8(1));
  plain.Copy(fast);
  CFilterInfo info;
  info.rect = NRECT(0, 0, 200, 200);
  GaussBlur(&info, fast, 10.0);
  PlainBlur(info, plain, 10.0);
  ExpectSameImage(fast, plain);
  EXPECT_EQ(fast.PixelGet(100, 100).v, 1);
}

}  // namespace
}  // namespace sarn
