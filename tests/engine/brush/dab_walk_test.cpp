// The dab walk passes over the steps that cannot reach the spacing without measuring
// them. Strokes drawn that way must be the very strokes the plain walk draws, which
// measures every step: same pixels, same reported rectangles.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "engine/brush/manga_brush.h"
#include "tests/engine/brush/brush_canvas.h"

namespace sarn {
namespace {

constexpr int kWalkSide = 272;  // tiles of 128: the strokes cross two tile edges each way

// A wandering stroke around the tile corner at (128, 128): points a random 0.3 to
// 2.5 radii apart, at random fractions of a pixel. With varyPressure the pressure
// changes every third point (segments of one pressure between), else it stays 1.
std::vector<TStrokePoint> WanderingStroke(std::mt19937& rng, double radius, bool varyPressure) {
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::vector<TStrokePoint> points;
  double x = 128.0 - 3.0 * radius - 10.0 * unit(rng);
  double y = 128.0 - 3.0 * radius - 10.0 * unit(rng);
  double heading = 0.6 + 0.4 * unit(rng);
  double pressure = 1.0;
  const int count = 14;
  for (int i = 0; i < count; ++i) {
    if (varyPressure && i % 3 == 0) pressure = 0.3 + 0.7 * unit(rng);
    points.push_back(Point(x, y, pressure));
    const double stepLength = radius * (0.3 + 2.2 * unit(rng));
    heading += 0.9 * (unit(rng) - 0.5);
    x += stepLength * std::cos(heading);
    y += stepLength * std::sin(heading);
  }
  return points;
}

void ExpectSameImages(const CBrushCanvas& a, const CBrushCanvas& b, int depth, const std::string& what) {
  int differing = 0;
  for (int y = 0; y < kWalkSide && differing < 3; ++y) {
    for (int x = 0; x < kWalkSide && differing < 3; ++x) {
      const uint32_t pa = depth == 32 ? a.img32.PixelGet(x, y).Word() : a.img8.PixelGet(x, y).v;
      const uint32_t pb = depth == 32 ? b.img32.PixelGet(x, y).Word() : b.img8.PixelGet(x, y).v;
      if (pa != pb) {
        ++differing;
        ADD_FAILURE() << what << " differs at (" << x << ", " << y << "): " << std::hex << pa << " plain, "
                      << pb << " skipping";
      }
    }
  }
}

TEST(DabWalk, SkippingWalkDrawsThePlainWalksStrokes) {
  std::mt19937 rng(20261213);
  int painted = 0;
  for (TBrushType type : {kBrushPen, kBrushAir, kBrushErase}) {
    for (double radius : {1.0, 1.7, 3.0, 5.0, 8.4, 13.0, 20.0, 30.0}) {
      for (int depth : {32, 8}) {
        for (bool opaque : {false, true}) {
          for (bool varyPressure : {false, true}) {
            const std::vector<TStrokePoint> points = WanderingStroke(rng, radius, varyPressure);
            std::string what = "type " + std::to_string(type) + " r " + std::to_string(radius) + " depth " +
                               std::to_string(depth) + (opaque ? " opaque" : " clear") +
                               (varyPressure ? " pressure" : "");
            CBrushCanvas plain(kWalkSide, kWalkSide);
            CBrushCanvas skipping(kWalkSide, kWalkSide);
            if (opaque) {
              for (CBrushCanvas* c : {&plain, &skipping}) {
                CFillInfo<TBpp32> white{kFillSet, 255, TBpp32(250, 240, 230, 255)};
                c->img32.Fill(&white, 0, 0, kWalkSide, kWalkSide);
                CFillInfo<TBpp8> grey{kFillSet, 255, TBpp8(40)};
                c->img8.Fill(&grey, 0, 0, kWalkSide, kWalkSide);
              }
            }
            CBrushInfo brush;
            brush.type = type;
            brush.width = 2.0 * radius;
            brush.alpha = 200.0 / 255.0;
            brush.pressWidth = varyPressure;
            brush.softEdge = type == kBrushErase && radius > 4.0;
            TPlay play;
            play.depth = depth;
            play.type = type;
            play.info.width = brush.width;
            play.info.colour = TBpp32(48, 128, 191, 255);
            play.skipShortSteps = false;
            CBrushInfo plainBrush = brush;
            const NRECT plainRect = PlayStroke(plain, plainBrush, play, points);
            play.skipShortSteps = true;
            const NRECT skippingRect = PlayStroke(skipping, brush, play, points);
            EXPECT_EQ(plainRect, skippingRect) << what;
            ExpectSameImages(plain, skipping, depth, what);
            if (!plainRect.IsNull()) ++painted;
          }
        }
      }
    }
  }
  EXPECT_EQ(painted, 3 * 8 * 2 * 2 * 2);
}

}  // namespace
}  // namespace sarn
