#include "engine/document/manga_comic_guide.h"

#include <gtest/gtest.h>

#include "engine/document/manga_core.h"
#include "engine/document/tile_bytes.h"

namespace sarn {
namespace {

bool Black(const CImageTile32& img, int x, int y) { return img.PixelGet(x, y).Word() == 0xFF000000u; }

// The starts of the runs of black pixels along row y.
std::vector<int> RunsInRow(const CImageTile32& img, int y) {
  std::vector<int> runs;
  for (int x = 0; x < img.Width(); ++x) {
    if (Black(img, x, y) && !Black(img, x - 1, y)) runs.push_back(x);
  }
  return runs;
}

TEST(MangaComicGuideTest, DefaultsAndInit) {
  CMangaComicGuide g;
  EXPECT_FALSE(g.visible);
  EXPECT_FALSE(g.enabled);
  EXPECT_FALSE(g.spread);
  EXPECT_DOUBLE_EQ(g.nuritashi, 0.3);
  EXPECT_DOUBLE_EQ(g.innerWidth, 5.0);
  EXPECT_DOUBLE_EQ(g.outerHeight, 10.0);
  EXPECT_DOUBLE_EQ(g.spineWidth, 0.0);

  CMangaCore core(nullptr, nullptr);
  core.width = 3000;
  core.height = 2000;
  core.SetDpi(600);
  g.enabled = true;
  g.nuritashi = 0.5;
  g.spineWidth = 1.0;
  g.Init(core);
  EXPECT_DOUBLE_EQ(g.outerWidth, 12.7);
  EXPECT_NEAR(g.outerHeight, 8.46667, 1e-5);
  EXPECT_DOUBLE_EQ(g.innerWidth, 9.7);
  EXPECT_NEAR(g.innerHeight, 5.46667, 1e-5);
  EXPECT_TRUE(g.enabled);
  EXPECT_DOUBLE_EQ(g.nuritashi, 0.5);
  EXPECT_DOUBLE_EQ(g.spineWidth, 1.0);

  // A 2 x 2 cm canvas keeps a 0.1 cm inner frame.
  core.width = 472;
  core.height = 473;
  g.Init(core);
  EXPECT_NEAR(g.outerWidth, 2.0, 0.01);
  EXPECT_DOUBLE_EQ(g.innerWidth, 0.1);
  EXPECT_DOUBLE_EQ(g.innerHeight, 0.1);
}

// 10 x 10 cm with 0.3 cm bleed at 600 dpi on 3000 x 3000: the bleed box runs from
// 248.03 to 2751.97, the trim edge lies 70.87 px inside it, marks are 472.44 px.
TEST(MangaComicGuideTest, SinglePageMarks) {
  CMangaComicGuide g;
  CImageTile32 img;
  img.Resize(3000, 3000);
  g.DrawTombo(&img, 600);

  // Above the top-left corner: the bleed edge (248, twin 249) and the trim edge
  // (319, twin 320); the centre mark at 1500; mirrored on the right.
  EXPECT_EQ(RunsInRow(img, 100), (std::vector<int>{248, 319, 1500, 2681, 2752}));
  for (int x : {248, 249, 319, 320, 1500, 1501, 2681, 2682, 2752, 2753}) EXPECT_TRUE(Black(img, x, 100)) << x;
  for (int x : {247, 250, 318, 321, 1499, 1502}) EXPECT_FALSE(Black(img, x, 100)) << x;
  // The marks are clipped at the image edge and stop at the bleed box.
  EXPECT_TRUE(Black(img, 248, 0));
  EXPECT_TRUE(Black(img, 248, 240));
  EXPECT_FALSE(Black(img, 248, 260));
  EXPECT_FALSE(Black(img, 1500, 260));
  // Left of the page: the horizontal marks at the bleed and trim edges and the
  // side centre mark.
  std::vector<int> column;
  for (int y = 0; y < 3000; ++y) {
    if (Black(img, 100, y) && !Black(img, 100, y - 1)) column.push_back(y);
  }
  EXPECT_EQ(column, (std::vector<int>{248, 319, 1500, 2681, 2752}));
  // Nothing inside the bleed box.
  for (int y = 260; y < 2740; y += 37) {
    for (int x = 260; x < 2740; x += 41) ASSERT_FALSE(Black(img, x, y)) << x << "," << y;
  }
  // Nothing beyond the mark length.
  EXPECT_FALSE(Black(img, 248 - 480, 248));
}

TEST(MangaComicGuideTest, SpreadMarks) {
  struct Case {
    double spine;
    std::vector<int> runs;
  };
  // Two 10 x 10 cm pages on 6000 x 3000: the top row shows the left page's bleed
  // and trim edges, its centre, the spine mark(s), the right page's centre, trim
  // and bleed edges.
  const Case cases[] = {
      {0.0, {567, 638, 1819, 3000, 4181, 5362, 5433}},
      {1.0, {449, 520, 1701, 2882, 3000, 3118, 4299, 5480, 5551}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spine);
    CMangaComicGuide g;
    g.spread = true;
    g.spineWidth = c.spine;
    CImageTile32 img;
    img.Resize(6000, 3000);
    g.DrawTombo(&img, 600);
    EXPECT_EQ(RunsInRow(img, 100), c.runs);
    // No marks at the spine corners: the row of the top bleed edge is black only
    // towards the outer sides.
    EXPECT_FALSE(Black(img, 3000 - 300, 248));
    EXPECT_TRUE(Black(img, c.runs.front() - 100, 248));
    EXPECT_TRUE(Black(img, c.runs.back() + 100, 248));
    // Side marks at mid-height.
    EXPECT_TRUE(Black(img, c.runs.front() - 100, 1500));
    EXPECT_TRUE(Black(img, c.runs.back() + 100, 1500));
  }
}

TEST(MangaComicGuideTest, MarksOutsideTheImageAreClipped) {
  CMangaComicGuide g;
  g.outerWidth = 40.0;
  g.outerHeight = 40.0;
  CImageTile32 img;
  img.Resize(200, 100);
  g.DrawTombo(&img, 600);
  EXPECT_EQ(AllocatedTiles(img), 0);
  g.DrawTombo(nullptr, 600);
}

}  // namespace
}  // namespace sarn
