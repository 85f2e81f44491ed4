// The brush preview: one sample stroke per brush, the same image for the same seed,
// compared with reference images under tests/data/brush.
//
// TAVRIK_UPDATE_BRUSH_REFERENCES=1 writes the references instead of comparing (made
// once, then checked by eye); TAVRIK_BRUSH_PREVIEW=<folder> also writes each preview
// three times enlarged, for looking at.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <tuple>
#include <memory>
#include <string>
#include <vector>

#include "engine/brush/brush_preview.h"
#include "engine/brush/brush_script.h"
#include "engine/brush/stroke_material_multi.h"
#include "tests/engine/brush/png_file.h"
#include "tests/engine/brush/script_fixture.h"

namespace sarn {
namespace {

// Renders each sample brush into a fixed 120 x 48 image with a fixed seed and compares it byte for
// byte with stored PNG references. Further tests check that a null brush gives a light and dark
// pattern, that an over-wide brush draws the same as a capped one, and that script errors come
// back as the returned string. ToPng turns a CImage32 into R, G, B, A bytes, and Words packs each
// pixel into one word for exact comparison. RoundTip builds the bitmap tip shared by the bitmap
// and scatter brushes, and the fixture's CScriptFolder turns script text into brushes.
constexpr int kWidth = 120;
constexpr int kHeight = 48;
constexpr int kSeed = 1234;

// Scales by nearest neighbour: output pixel (x, y) reads source pixel (x / zoom, y / zoom), so
// with zoom 3 output (7, 4) comes from source (2, 1); zoom must be 1 or more.
TPngImage ToPng(const CImage32& img, int zoom = 1) {
  TPngImage out;
  out.width = img.width * zoom;
  out.height = img.height * zoom;
  // Four bytes per pixel; the size_t cast does the multiplication in size_t rather than int.
  out.bytes.resize(size_t(out.width) * out.height * 4);
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      const TBpp32 p = img.PixelGet(x / zoom, y / zoom);
      uint8_t* d = &out.bytes[(size_t(y) * out.width + x) * 4];
      d[0] = p.r;
      d[1] = p.g;
      d[2] = p.b;
      d[3] = p.a;
    }
  }
  return out;
}

std::vector<uint32_t> Words(const CImage32& img) {
  std::vector<uint32_t> out;
  for (int y = 0; y < img.height; ++y) {
    for (int x = 0; x < img.width; ++x) {
      const TBpp32 p = img.PixelGet(x, y);
      // Blue goes in the low byte and alpha in the high byte, row by row, so two vectors are equal
      // only when every channel of every pixel is.
      out.push_back(uint32_t(p.b) | uint32_t(p.g) << 8 | uint32_t(p.r) << 16 | uint32_t(p.a) << 24);
    }
  }
  return out;
}

// A round tip with a soft rim, 24 pixels across.
std::unique_ptr<CStrokeMaterialMulti> RoundTip() {
  auto tips = std::make_unique<CStrokeMaterialMulti>();
  CImage32 img(24, 24);
  // Starts fully cleared, so pixels at distance 11 or more from the centre stay TBpp32().
  img.Fill(TBpp32());
  for (int y = 0; y < 24; ++y) {
    for (int x = 0; x < 24; ++x) {
      const double d = std::hypot(x - 11.5, y - 11.5);
      // Under distance 8 the tip is opaque; from 8 to 11 alpha falls linearly, e.g. d = 9.5 gives
      // 255 * 1.5 / 3 = 127.5, truncated to 127.
      if (d < 11.0) img.PixelSet(x, y, TBpp32(0, 0, 0, static_cast<uint8_t>(d < 8.0 ? 255 : 255 * (11.0 - d) / 3.0)));
    }
  }
  // The image goes in at index 0 of the multi-material.
  tips->Set(&img, 0);
  return tips;
}

class BrushPreviewTest : public ::testing::Test {
 protected:
  CScriptFolder folder;
};

TEST_F(BrushPreviewTest, NullBrushGivesTheCheckerboard) {
  CImage32 img(kWidth, kHeight);
  // An empty return string means no error.
  EXPECT_EQ(BrushPreview(nullptr, &img, kSeed, true, 0), "");
  for (const auto& [x, y, light] : {std::tuple{0, 0, true}, {5, 0, false}, {5, 5, true}, {114, 47, false}}) {
    // (0,0) and (5,5) must be light, (5,0) and (114,47) the darker grey.
    EXPECT_EQ(img.PixelGet(x, y), light ? TBpp32(255, 255, 255, 255) : TBpp32(232, 232, 232, 255)) << x << "," << y;
  }
  CImage32 empty(1, 1);
  // Shrunk to 0 x 0 after construction, so the preview meets an image with no pixels and must
  // still return no error.
  empty.Resize(0, 0);
  EXPECT_EQ(BrushPreview(nullptr, &empty, kSeed, true, 0), "");
}

TEST_F(BrushPreviewTest, WideBrushIsCappedToTheHeight) {
  CBrushInfo wide;
  wide.width = 500.0;
  CBrushInfo capped;
  // 1.3 * 48 = 62.4; the 500-wide brush has to give exactly this brush's pixels.
  capped.width = 1.3 * kHeight;
  CImage32 a(kWidth, kHeight), b(kWidth, kHeight);
  BrushPreview(&wide, &a, kSeed, true, 0);
  BrushPreview(&capped, &b, kSeed, true, 0);
  EXPECT_EQ(Words(a), Words(b));
}

TEST_F(BrushPreviewTest, MatchesTheReferenceImages) {
  // Owns the tip that the bitmap and scatter brushes point to through tips.get(), so it must
  // outlive the loop below.
  std::unique_ptr<CStrokeMaterialMulti> tips = RoundTip();
  // Only the presence of the variable is tested, so any value, even an empty one, turns on update
  // mode.
  const bool update = std::getenv("TAVRIK_UPDATE_BRUSH_REFERENCES") != nullptr;
  const char* look = std::getenv("TAVRIK_BRUSH_PREVIEW");

  std::vector<std::pair<std::string, CBrushInfo>> brushes;
  {
    CBrushInfo pen;
    pen.width = 12.0;
    brushes.emplace_back("pen", pen);
    CBrushInfo eraser;
    eraser.SetErase();
    eraser.width = 14.0;
    brushes.emplace_back("eraser", eraser);
    CBrushInfo bitmap;
    bitmap.SetBitmap();
    bitmap.width = 20.0;
    bitmap.tips = tips.get();
    bitmap.property.value[2] = 1;  // random rotation
    brushes.emplace_back("bitmap", bitmap);
    CBrushInfo scatter;
    scatter.SetScatter();
    scatter.width = 24.0;
    scatter.tips = tips.get();
    scatter.property.value[2] = 60;  // particle size randomness
    brushes.emplace_back("scatter", scatter);
    for (const char* file : {"thorn.bs", "symm_x.bs", "osage.bs", "bichu.bs"}) {
      // Parameters are filled before the width is set, because SetParam can overwrite width
      // through the script's default_size.
      CBrushInfo script = folder.Brush(file, std::string(CBrushScript::BuiltinText(file)));
      CBrushScript::SetParam(&script, true);
      script.width = 24.0;
      // Drops the three-character ".bs" suffix, e.g. thorn.bs becomes script_thorn.
      brushes.emplace_back(std::string("script_") + std::string(file).substr(0, std::string(file).size() - 3), script);
    }
  }

  for (auto& [name, brush] : brushes) {
    CImage32 first(kWidth, kHeight), second(kWidth, kHeight);
    EXPECT_EQ(BrushPreview(&brush, &first, kSeed, true, 0), "") << name;
    EXPECT_EQ(BrushPreview(&brush, &second, kSeed, true, 0), "") << name;
    // Two renders with the same seed must give the same pixels.
    EXPECT_EQ(Words(first), Words(second)) << name << ": the same seed gave another image";
    // The preview must leave the brush's scatterDistance at 0.
    EXPECT_DOUBLE_EQ(brush.scatterDistance, 0.0) << name;

    const std::string file = "preview_" + name + ".png";
    const std::string path = std::string(TAVRIK_TEST_DATA) + "/brush/" + file;
    const TPngImage got = ToPng(first);
    // The enlarged copy is for viewing only; its write result is not checked.
    if (look) WritePng(std::string(look) + "/" + file, ToPng(first, 3));
    if (update) {
      // In update mode the reference is rewritten and the comparison for this brush is skipped.
      ASSERT_TRUE(WritePng(path, got)) << path;
      continue;
    }
    TPngImage want;
    // Four channels are asked for so the bytes line up with the R, G, B, A layout that ToPng
    // produces.
    ASSERT_TRUE(ReadPng(path, 4, &want)) << path;
    ASSERT_EQ(want.width, kWidth) << file;
    ASSERT_EQ(want.height, kHeight) << file;
    EXPECT_EQ(want.bytes, got.bytes) << file;
  }
}

TEST_F(BrushPreviewTest, ScriptErrorsAreReturned) {
  CBrushInfo broken = folder.Brush("broken.bs", "function main(x, y, p) error('no ink') end\n");
  CImage32 img(kWidth, kHeight);
  // The script's error message is part of the returned text, and afterwards the preview flag must
  // be off again.
  EXPECT_NE(BrushPreview(&broken, &img, kSeed, true, 0).find("no ink"), std::string::npos);
  EXPECT_FALSE(CBrushScript::GetPreview());
}

TEST_F(BrushPreviewTest, ScriptsSeeThePreviewFlag) {
  CBrushInfo brush = folder.Brush("flag.bs",
                                  "function main(x, y, p) if bs_preview() then bs_rect(0, 0, 4, 4, 0, 0, 0, 255) end end\n");
  CImage32 img(kWidth, kHeight);
  BrushPreview(&brush, &img, kSeed, true, 0);
  // bs_preview() is true during BrushPreview, so the 4 x 4 black rectangle covers (1, 1).
  EXPECT_EQ(img.PixelGet(1, 1), TBpp32(0, 0, 0, 255));
}

}  // namespace
}  // namespace sarn
