// Small dabs drawn whole from their kept shapes' blocks must give the pixels and the
// tiles of the same dabs drawn row by row with their weights worked out per row.

#include "engine/draw/dab_block_rows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/draw/dab_box.h"
#include "engine/draw/fill_circle_tile.h"
#include "engine/draw/fill_line_tile.h"
#include "engine/draw/hard_dab_shape.h"

namespace sarn {
namespace {

TEST(DabBlockRows, MaxRowsMatchThePlainRowsOnRandomBytes) {
  std::mt19937 rng(7);
  constexpr int kStride = 128;
  for (int width : {16, 32, 48, 64}) {
    for (int rows : {1, 2, 7, 16, 45, 66}) {
      std::vector<uint8_t> dst(static_cast<size_t>(kStride) * rows + 64);
      // Weights read from a wider block, as the windows of a dab across a tile edge are.
      const int wStride = rows % 2 ? width : 3 * width;
      std::vector<uint8_t> w(static_cast<size_t>(wStride) * rows);
      for (uint8_t& b : dst) b = static_cast<uint8_t>(rng());
      // Zero weights (outside the runs) must leave their bytes as they are.
      for (uint8_t& b : w) b = rng() % 3 == 0 ? 0 : static_cast<uint8_t>(rng());
      std::vector<uint8_t> want = dst;
      const int at = static_cast<int>(rng() % static_cast<unsigned>(kStride - width + 1));
      MaxBlockRows8Plain(want.data() + at, kStride, w.data(), wStride, width, rows);
      MaxBlockRows8(dst.data() + at, kStride, w.data(), wStride, width, rows);
      ASSERT_EQ(0, std::memcmp(want.data(), dst.data(), dst.size())) << "width " << width << " rows " << rows;
    }
  }
}

// Pixels of every kind the rows tell apart: transparent, of the dab's colour (any
// alpha), opaque, and partly transparent in another colour.
TBpp32 RandomPaint(std::mt19937& rng, TBpp32 colour) {
  const auto byte = [&rng] { return static_cast<uint8_t>(rng()); };
  switch (rng() % 5) {
    case 0:
      return TBpp32(byte(), byte(), byte(), 0);
    case 1:
      return TBpp32(colour.b, colour.g, colour.r, byte());
    case 2:
      return TBpp32(byte(), byte(), byte(), 255);
    case 3:
      return TBpp32(colour.b, colour.g, colour.r, rng() % 2 ? 255 : 0);
    default:
      return TBpp32(byte(), byte(), byte(), byte());
  }
}

TEST(DabBlockRows, OwnColourRowsMatchThePlainRowsOnEveryLevel) {
  std::mt19937 rng(5);
  constexpr int kStride = 128;
  int levelsRun = 0;
  for (TSimdLevel level : kSimdLevels) {
    for (int width : {16, 32, 48, 64}) {
      for (int rows : {1, 3, 16, 40, 66}) {
        for (const TBpp32 colour : {TBpp32(48, 128, 191, 255), TBpp32(7, 250, 3, 131), TBpp32(0, 0, 0, 0),
                                    TBpp32(255, 255, 255, 1)}) {
          std::vector<TBpp32> dst(static_cast<size_t>(kStride) * rows);
          for (TBpp32& p : dst) p = RandomPaint(rng, colour);
          const int weightStride = rows % 2 ? width : 3 * width;
          std::vector<uint8_t> k(static_cast<size_t>(weightStride) * rows);
          // Runs of zeros (outside the dab) between weights of every size.
          for (uint8_t& b : k) b = rng() % 4 == 0 ? 0 : rng() % 5 == 0 ? 255 : static_cast<uint8_t>(rng());
          std::vector<TBpp32> want = dst;
          const int at = static_cast<int>(rng() % static_cast<unsigned>(kStride - width + 1));
          OwnColourBlockRows32Plain(want.data() + at, kStride, k.data(), weightStride, width, rows, colour);
          if (!OwnColourBlockRows32At(level, dst.data() + at, kStride, k.data(), weightStride, width, rows,
                                      colour)) {
            continue;
          }
          ++levelsRun;
          for (size_t i = 0; i < dst.size(); ++i) {
            ASSERT_EQ(want[i].Word(), dst[i].Word())
                << SimdLevelName(level) << " width " << width << " rows " << rows << " pixel " << i;
          }
        }
      }
    }
  }
  // The machine that runs the tests has at least AVX2.
  if (SimdLevelAvailable(TSimdLevel::Avx2)) EXPECT_GT(levelsRun, 0);
}

// The dab drawn row by row, every row finding its own runs and weights (no kept
// shape): the plain twin of the whole-dab paths.
template <class TTile, class TPixel>
void RowByRowDab(TTile* img, double cx, double cy, double r, CCircleInfo<TPixel>* info) {
  TClipFillInfo box;
  if (!DabClipBox(img->Width(), img->Height(), cx, cy, r, &box)) return;
  CFillLineInfo<TPixel> line;
  line.Init(info, &box, cx, cy, r);
  FillLineTileRows(img, nullptr, 0, 0, line, box.y, box.y + box.h, true);
}

template <class TTile>
void ExpectSameTiles(const TTile& want, const TTile& got, const std::string& what) {
  for (int row = 0; row < want.Rows(); ++row) {
    for (int col = 0; col < want.Cols(); ++col) {
      const uint8_t* a = want.TileBits(col, row);
      const uint8_t* b = got.TileBits(col, row);
      ASSERT_EQ(a != nullptr, b != nullptr) << what << ": tile (" << col << ", " << row << ")";
      if (a)
        ASSERT_EQ(0, std::memcmp(a, b, TTile::kTileBytes)) << what << ": tile (" << col << ", " << row << ")";
    }
  }
}

// Centres around the tile edges at 128 and 256 (dabs whose blocks cross them or end
// just short), near the image's sides, and anywhere.
double DabCentre(std::mt19937& rng, double r, int side) {
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  switch (rng() % 4) {
    case 0:
      return 128.0 + (unit(rng) - 0.5) * (2.0 * r + 40.0);
    case 1:
      return 256.0 + (unit(rng) - 0.5) * (2.0 * r + 40.0);
    case 2:
      return (rng() % 2 ? 0.0 : side) + (unit(rng) - 0.5) * 2.5 * r;
    default:
      return unit(rng) * side;
  }
}

// Strokes of dabs of one radius (so that shapes are kept and asked again) with the
// brush's sampling grids, densities and edges changing between strokes.
TEST(DabBlockRows, HardMaximumDabsMatchTheRowByRowDabs) {
  std::mt19937 rng(11);
  constexpr int kSide = 300;
  for (double r : {3.2, 4.0, 5.0, 6.3, 7.5, 9.9, 12.0, 15.6, 18.3, 20.0, 23.9, 24.2}) {
    for (int stroke = 0; stroke < 6; ++stroke) {
      CImageTile8 want, got;
      ASSERT_TRUE(want.Resize(kSide, kSide));
      ASSERT_TRUE(got.Resize(kSide, kSide));
      CCircleInfo<TBpp8> info;
      info.colour = TBpp8(static_cast<uint8_t>(stroke % 3 == 0 ? 255 : 100 + rng() % 156));
      info.opacity = static_cast<uint8_t>(stroke % 2 ? 255 : 60 + rng() % 196);
      info.maxMode = true;
      info.antialias = stroke != 4;
      const int grids[][3] = {{25, 5, 1}, {25, 1, 5}, {11, 1, 1}, {16, 4, 1}};
      const int* grid = grids[stroke % 4];
      for (int dab = 0; dab < 150; ++dab) {
        const double cx = DabCentre(rng, r, kSide);
        const double cy = DabCentre(rng, r, kSide);
        info.subsample = grid[0];
        info.stepX = grid[1];
        info.stepY = grid[2];
        CCircleInfo<TBpp8> a = info, b = info;
        RowByRowDab(&want, cx, cy, r, &a);
        FillCircleAA8(&got, nullptr, 0, 0, cx, cy, r, &b);
        // The same placement again, now from the kept shape.
        RowByRowDab(&want, cx + 3.0, cy - 2.0, r, &a);
        FillCircleAA8(&got, nullptr, 0, 0, cx + 3.0, cy - 2.0, r, &b);
      }
      ExpectSameTiles(want, got, "r " + std::to_string(r) + " stroke " + std::to_string(stroke));
    }
  }
}

// Dabs of ever new sizes fill the thread's table of kept shapes until it starts
// over: its count stays within the budget, and dabs drawn across the restart still
// match the row-by-row dabs.
TEST(DabBlockRows, KeptShapesStayWithinTheirBudget) {
  std::mt19937 rng(17);
  std::uniform_real_distribution<double> radius(16.5, 24.0);
  constexpr int kSide = 300;
  CImageTile8 want, got;
  ASSERT_TRUE(want.Resize(kSide, kSide));
  ASSERT_TRUE(got.Resize(kSide, kSide));
  CCircleInfo<TBpp8> info;
  info.colour = TBpp8(200);
  info.opacity = 255;
  info.maxMode = true;
  info.antialias = true;
  info.subsample = 16;
  info.stepX = 4;
  info.stepY = 1;
  int64_t before = KeptHardDabShapeBytes();
  bool restarted = false;
  for (int dab = 0; dab < 6000; ++dab) {
    const double r = radius(rng);
    const double cx = DabCentre(rng, r, kSide);
    const double cy = DabCentre(rng, r, kSide);
    CCircleInfo<TBpp8> a = info, b = info;
    RowByRowDab(&want, cx, cy, r, &a);
    FillCircleAA8(&got, nullptr, 0, 0, cx, cy, r, &b);
    const int64_t now = KeptHardDabShapeBytes();
    ASSERT_LE(now, kHardShapeBudget);
    restarted = restarted || now < before;
    before = now;
  }
  EXPECT_TRUE(restarted);
  ExpectSameTiles(want, got, "many sizes");
}

// Airbrush strokes onto the paint image, which starts clear and then holds the
// stroke's own colour, and onto a layer of mixed paint.
TEST(DabBlockRows, SoftDabsOntoTheirOwnAlphaMatchTheRowByRowDabs) {
  std::mt19937 rng(13);
  constexpr int kSide = 300;
  for (double r : {3.3, 4.0, 5.0, 7.0, 11.2, 16.0, 24.5, 31.0, 33.0}) {
    for (int stroke = 0; stroke < 4; ++stroke) {
      const TBpp32 colour = stroke == 3 ? TBpp32(9, 99, 199, 120) : TBpp32(48, 128, 191, 255);
      CImageTile32 want, got;
      ASSERT_TRUE(want.Resize(kSide, kSide));
      ASSERT_TRUE(got.Resize(kSide, kSide));
      if (stroke >= 2) {
        // Mixed paint over the tiles around (128, 128) and (256, 256).
        for (int y = 100; y < kSide; ++y) {
          for (int x = 100; x < kSide; ++x) {
            if ((x / 40 + y / 40) % 3 == 0) continue;
            const TBpp32 p = RandomPaint(rng, colour);
            want.PixelSet(x, y, p);
            got.PixelSet(x, y, p);
          }
        }
      }
      CCircleInfo<TBpp32> info;
      info.colour = colour;
      info.opacity = static_cast<uint8_t>(stroke == 1 ? 255 : 40 + rng() % 200);
      info.softEdge = true;
      info.destinationAlpha = true;
      info.subsample = 5;
      info.stepX = 1;
      info.stepY = 1;
      for (int dab = 0; dab < 120; ++dab) {
        const double cx = DabCentre(rng, r, kSide);
        const double cy = DabCentre(rng, r, kSide);
        for (int again = 0; again < 2; ++again) {
          CCircleInfo<TBpp32> a = info, b = info;
          RowByRowDab(&want, cx + again * 5.0, cy, r, &a);
          FillCircleAA32(&got, nullptr, 0, 0, cx + again * 5.0, cy, r, &b);
        }
      }
      ExpectSameTiles(want, got, "r " + std::to_string(r) + " stroke " + std::to_string(stroke));
    }
  }
}

}  // namespace
}  // namespace sarn
