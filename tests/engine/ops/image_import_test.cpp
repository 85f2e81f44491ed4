/*
 * Checks AddLayerFile, which turns one image file into new layers on the page. Grey, RGB and RGBA
 * PNG files each add one layer of the matching depth as its own labelled step and return 0x9A0.
 * JPEG files come in as 32-bit layers through OpenImage, the general loader. A native .vyp project
 * brings all its layers in under a single step. Unreadable, unsupported or missing files return 0
 * and leave both the layer count and the history untouched.
 */
#include "engine/ops/image_import.h"

#include <gtest/gtest.h>

#include "engine/files/vyp_project.h"
#include "engine/imageio/jpeg_encoder.h"
#include "engine/imageio/png_encoder.h"
#include "tests/engine/ops/ops_fixture.h"
#include "tests/engine/util/scratch_folder.h"

namespace sarn {
namespace {

using testing::COpsDoc;
using testing_util::CScratchFolder;

// The upper-case c.PNG shows the extension is matched without regard to case. The page starts with
// one layer, so after three imports there are four, and positions 1 to 3 hold the files in the
// order they were added.
TEST(ImageImport, ThreePngFilesAddThreeLayersInOrderEachItsOwnStep) {
  CScratchFolder folder;
  CImageTile8 grey;
  grey.Resize(20, 10);
  grey.PixelSet(2, 3, TBpp8(200));
  ASSERT_TRUE(SavePng8(folder.Wide("a.png"), grey, nullptr));
  CImageTile32 colour;
  colour.Resize(20, 10);
  colour.PixelSet(1, 1, TBpp32(0xFF336699u));
  ASSERT_TRUE(SavePng24(folder.Wide("b.png"), colour, nullptr));
  ASSERT_TRUE(SavePng32(folder.Wide("c.PNG"), colour, nullptr));

  COpsDoc d(300, 200);
  struct Case {
    const char* file;
    TLayerType type;
    const char* label;
  };
  const Case cases[] = {{"a.png", kLayer8bpp, "Add 8bpp Image"},
                        {"b.png", kLayer32bpp, "Add 32bpp Image"},
                        {"c.PNG", kLayer32bpp, "Add 32bpp Image"}};
  int steps = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(AddLayerFile(&d.hub, folder.Wide(c.file)), 0x9A0);
    EXPECT_EQ(d.doc.ActiveLayer()->type, c.type);
    EXPECT_EQ(d.LastLabel(), c.label);
    EXPECT_EQ(d.undo.steps, ++steps);
  }
  ASSERT_EQ(d.doc.layers.Count(), 4);
  EXPECT_EQ(d.doc.LayerAt(1)->img8.PixelGet(2, 3).v, 200);  // ink density survives
  EXPECT_EQ(d.doc.LayerAt(2)->img32.PixelGet(1, 1).Word(), 0xFF336699u);
  EXPECT_EQ(d.doc.LayerAt(3)->img32.PixelGet(0, 0).a, 0);  // the RGBA file keeps its transparency
  // One undo removes only the last import, since each file is its own step.
  d.Undo();
  EXPECT_EQ(d.doc.layers.Count(), 3);
}

TEST(ImageImport, JpegFilesComeThroughTheGeneralLoaderAsThirtyTwoBits) {
  CScratchFolder folder;
  CImage32 photo(24, 16);
  photo.Fill(TBpp32(0xFF3060C0u));
  ASSERT_TRUE(SaveJpeg(&photo, folder.Wide("a.jpeg"), 95));
  ASSERT_TRUE(SaveJpeg(&photo, folder.Wide("b.JPG"), 95));
  COpsDoc d(300, 200);
  for (const char* f : {"a.jpeg", "b.JPG"}) {
    SCOPED_TRACE(f);
    EXPECT_EQ(AddLayerFile(&d.hub, folder.Wide(f)), 0x9A0);
    EXPECT_EQ(d.doc.ActiveLayer()->type, kLayer32bpp);
    EXPECT_EQ(d.LastLabel(), "Add 32bpp Image");
  }
  EXPECT_EQ(d.doc.layers.Count(), 3);

  CImage32 image32;
  CImage8 image8;
  CImage1 image1;
  int depth = -1;
  int dpi = 0;
  ASSERT_TRUE(OpenImage(folder.Wide("a.jpeg"), image32, image8, image1, &depth, &dpi));
  EXPECT_EQ(depth, 32);
  // The test expects the loader to report 600 dpi for this JPEG.
  EXPECT_EQ(dpi, 600);
  EXPECT_EQ(image32.width, 24);
  // JPEG is lossy even at quality 95, so the green channel is allowed to drift by up to 4 from
  // 0x60.
  EXPECT_NEAR(image32.PixelGet(5, 5).g, 0x60, 4);
  // A JPEG named .png is no PNG, and the general loader reads .png as PNG only.
  folder.WriteFile("c.png", folder.ReadFile("a.jpeg"));
  EXPECT_FALSE(OpenImage(folder.Wide("c.png"), image32, image8, image1, &depth, &dpi));
  // A failed open leaves depth at 0 rather than at the -1 set before.
  EXPECT_EQ(depth, 0);
}

// Each file fails in its own way: contents that are not an image, a format with no loader, and two
// names, missing.png and bad.vyp, that were never written. Every one must return 0 and record
// nothing.
TEST(ImageImport, UnreadableAndUnsupportedFilesAddNothing) {
  CScratchFolder folder;
  folder.WriteFile("bad.png", "not a png");
  folder.WriteFile("x.psd", "8BPS");
  COpsDoc d(100, 100);
  folder.WriteFile("bad.jpg", "\xFF\xD8\xFF\xE0 not really");
  folder.WriteFile("x.gif", "GIF89a");
  for (const char* f : {"bad.png", "x.psd", "missing.png", "bad.vyp", "bad.jpg", "x.gif"}) {
    EXPECT_EQ(AddLayerFile(&d.hub, folder.Wide(f)), 0) << f;
  }
  EXPECT_EQ(d.doc.layers.Count(), 1);
  EXPECT_EQ(d.undo.steps, 0);
}

// The source page has two layers, its first and an added 8-bit one. Importing it onto a one-layer
// page gives three, under a single Import Layers step that one undo removes entirely.
TEST(ImageImport, NativeDocumentBringsItsLayersUnderOneStep) {
  CScratchFolder folder;
  COpsDoc source(100, 100);
  int index = 0;
  source.doc.AddLayer8(&index, false);
  ASSERT_TRUE(SaveVYPProject(&source.doc, folder.Wide("s.vyp"), true, nullptr));
  COpsDoc d(100, 100);
  EXPECT_EQ(AddLayerFile(&d.hub, folder.Wide("s.vyp")), 0x9A0);
  EXPECT_EQ(d.doc.layers.Count(), 3);
  EXPECT_EQ(d.undo.steps, 1);
  EXPECT_EQ(d.LastLabel(), "Import Layers");
  d.Undo();
  EXPECT_EQ(d.doc.layers.Count(), 1);
}

}  // namespace
}  // namespace sarn
