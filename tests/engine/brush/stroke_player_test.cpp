// The headless stroke player: one fixed stroke drawn with every round-dab brush type
// on 32-, 8- and 1-bit layers, compared pixel for pixel with reference images under
// tests/data/brush. 32-bit layers are stored as RGBA; 8-bit ink v as grey 255 - v and
// 1-bit ink as black on white, so the files look like the layers.
//
// TAVRIK_UPDATE_BRUSH_REFERENCES=1 writes the references instead of comparing (made
// once, then checked by eye); TAVRIK_BRUSH_PREVIEW=<folder> also writes each result
// three times enlarged over a checkerboard, for looking at.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/brush/stroke_material_multi.h"
#include "tests/engine/brush/brush_canvas.h"
#include "tests/engine/brush/png_file.h"

namespace sarn {
namespace {

constexpr int kWidth = 96;
constexpr int kHeight = 64;
constexpr TBpp32 kColour(160, 40, 120, 255);  // B, G, R, A: a violet
constexpr TBpp32 kBack(0, 220, 255, 255);     // yellow

// A wave across the layer with the pressure rising and falling.
std::vector<TStrokePoint> Wave() {
  std::vector<TStrokePoint> pts;
  for (int i = 0; i < 14; ++i) {
    const double t = i / 13.0;
    TStrokePoint p = Point(8.0 + 80.0 * t, 32.0 + 18.0 * std::sin(t * 2.0 * 3.14159265358979), 0.0);
    p.pressure = 0.3 + 0.7 * std::sin(t * 3.14159265358979);
    p.tick = i * 30;
    pts.push_back(p);
  }
  return pts;
}

// Left third empty, the rest an 8-pixel checkerboard, so that erasing, blurring,
// smudging and cloning have something to work on.
void Background(CBrushCanvas& c) {
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 32; x < kWidth; ++x) {
      const bool on = ((x >> 3) + (y >> 3)) & 1;
      c.img32.PixelSet(x, y, on ? TBpp32(40, 120, 20, 255) : TBpp32(200, 230, 240, 255));
      c.img8.PixelSet(x, y, TBpp8(on ? 200 : 40));
      c.img1.PixelSet(x, y, TBpp1(on ? 1 : 0));
    }
  }
}

struct TCase {
  const char* name;
  TBrushType type;
};

const TCase kCases[] = {
    {"pen", kBrushPen},
    {"eraser", kBrushErase},
    {"edge", kBrushEdge},
    {"airbrush", kBrushAir},
    {"watercolour", kBrushWaterColor},
    {"stamp", kBrushStamp},
    {"pattern", kBrushPattern},
    {"blur", kBrushBlur},
    {"finger", kBrushFinger},
    {"dot", kBrushDot},
};

// The brush each type is drawn with; the tips outlive the brush.
CBrushInfo BrushFor(TBrushType type, CStrokeMaterialMulti* tips) {
  CBrushInfo b;
  if (type != kBrushStamp && type != kBrushDot) b.SetType(type);
  b.width = 14.0;
  b.minR = 0.3;
  b.pressWidth = true;
  switch (type) {
    case kBrushAir:
      b.alpha = 0.6;
      break;
    case kBrushWaterColor:
      b.softEdge = true;
      break;
    case kBrushStamp:
      b.stampOffsetX = 30;
      b.stampOffsetY = 4;
      break;
    case kBrushPattern:
      b.tips = tips;
      b.property.value[0] = 1;  // in the foreground colour
      break;
    case kBrushBlur:
      b.property.value[0] = 60;
      break;
    case kBrushDot:
      b.dotSize = 2;
      break;
    default:
      break;
  }
  return b;
}

TPngImage Snapshot(const CBrushCanvas& c, int depth) {
  TPngImage png;
  png.width = kWidth;
  png.height = kHeight;
  png.channels = depth == 32 ? 4 : 1;
  png.bytes.resize(static_cast<size_t>(kWidth) * kHeight * png.channels);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const size_t i = static_cast<size_t>(y) * kWidth + x;
      if (depth == 32) {
        const TBpp32 p = c.img32.PixelGet(x, y);
        png.bytes[4 * i] = p.r;
        png.bytes[4 * i + 1] = p.g;
        png.bytes[4 * i + 2] = p.b;
        png.bytes[4 * i + 3] = p.a;
      } else if (depth == 8) {
        png.bytes[i] = static_cast<uint8_t>(255 - c.img8.PixelGet(x, y).v);
      } else {
        png.bytes[i] = c.img1.PixelGet(x, y).Bit() ? 0 : 255;
      }
    }
  }
  return png;
}

// Three times enlarged over a grey checkerboard.
TPngImage Preview(const TPngImage& in) {
  TPngImage out;
  out.width = in.width * 3;
  out.height = in.height * 3;
  out.channels = 4;
  out.bytes.resize(static_cast<size_t>(out.width) * out.height * 4);
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      const size_t s = static_cast<size_t>(y / 3) * in.width + x / 3;
      const int bg = ((x / 6 + y / 6) & 1) ? 200 : 255;
      int rgb[3];
      if (in.channels == 4) {
        const int a = in.bytes[4 * s + 3];
        for (int k = 0; k < 3; ++k) rgb[k] = (in.bytes[4 * s + k] * a + bg * (255 - a)) / 255;
      } else {
        rgb[0] = rgb[1] = rgb[2] = in.bytes[s];
      }
      const size_t d = (static_cast<size_t>(y) * out.width + x) * 4;
      for (int k = 0; k < 3; ++k) out.bytes[d + k] = static_cast<uint8_t>(rgb[k]);
      out.bytes[d + 3] = 255;
    }
  }
  return out;
}

class StrokePlayer : public ::testing::TestWithParam<int> {};

TEST_P(StrokePlayer, MatchesTheReferenceImages) {
  const int depth = GetParam();
  CStrokeMaterialMulti tips;
  CImage32 dots(4, 4);
  dots.Fill(TBpp32());
  dots.PixelSet(0, 0, TBpp32(0, 0, 0, 255));
  dots.PixelSet(1, 0, TBpp32(0, 0, 0, 255));
  dots.PixelSet(0, 1, TBpp32(0, 0, 0, 255));
  dots.PixelSet(1, 1, TBpp32(0, 0, 0, 255));
  ASSERT_TRUE(tips.Set(&dots, 0));
  const bool update = std::getenv("TAVRIK_UPDATE_BRUSH_REFERENCES") != nullptr;
  const char* preview = std::getenv("TAVRIK_BRUSH_PREVIEW");

  for (const TCase& k : kCases) {
    if (!CMangaBrush::Enabled(k.type, depth)) continue;
    CBrushCanvas c(kWidth, kHeight);
    Background(c);
    CBrushInfo brush = BrushFor(k.type, &tips);
    TPlay play;
    play.depth = depth;
    play.type = k.type;
    play.info.width = brush.width;
    play.info.colour = kColour;
    play.info.backColour = kBack;
    PlayStroke(c, brush, play, Wave());

    const std::string name = std::string(k.name) + "_" + std::to_string(depth) + ".png";
    const std::string path = std::string(TAVRIK_TEST_DATA) + "/brush/" + name;
    const TPngImage got = Snapshot(c, depth);
    if (preview) WritePng(std::string(preview) + "/" + name, Preview(got));
    if (update) {
      ASSERT_TRUE(WritePng(path, got)) << path;
      continue;
    }
    TPngImage want;
    ASSERT_TRUE(ReadPng(path, got.channels, &want)) << path;
    ASSERT_EQ(want.width, kWidth) << name;
    ASSERT_EQ(want.height, kHeight) << name;
    int differ = 0;
    int firstX = -1, firstY = -1;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        for (int ch = 0; ch < got.channels; ++ch) {
          const size_t i = (static_cast<size_t>(y) * kWidth + x) * got.channels + ch;
          if (got.bytes[i] != want.bytes[i]) {
            if (differ == 0) {
              firstX = x;
              firstY = y;
            }
            ++differ;
            break;
          }
        }
      }
    }
    EXPECT_EQ(differ, 0) << name << ": first difference at " << firstX << "," << firstY;
  }
}

INSTANTIATE_TEST_SUITE_P(Depths, StrokePlayer, ::testing::Values(32, 8, 1));

}  // namespace
}  // namespace sarn
