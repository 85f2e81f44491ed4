#include "engine/document/ants.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "platform/random.h"
#include "tests/engine/document/layer_fixture.h"

namespace sarn {
namespace {

using TEdge = std::tuple<int, int, bool>;

// Every edge between a selected and an unselected pixel, the outside counting as
// unselected, found by looking at each pixel pair.
std::set<TEdge> Expected(const CImageTile8& mask) {
  std::set<TEdge> out;
  auto s = [&](int x, int y) { return mask.PixelGet(x, y).v != 0; };
  for (int y = 0; y <= mask.Height(); ++y) {
    for (int x = 0; x <= mask.Width(); ++x) {
      if (s(x, y) != s(x - 1, y) && y < mask.Height()) out.insert({x, y, true});
      if (s(x, y) != s(x, y - 1) && x < mask.Width()) out.insert({x, y, false});
    }
  }
  return out;
}

std::set<TEdge> Found(const CAnts& ants) {
  std::set<TEdge> out;
  for (const TAntsData& d : ants.segments) out.insert({d.x, d.y, d.vertical});
  return out;
}

TEST(AntsTest, EmptyMaskAndSinglePixel) {
  CImageTile8 mask;
  mask.Resize(300, 200);
  CAnts ants;
  ants.segments.push_back({1, 1, true});
  ants.GetRegion(&mask);
  EXPECT_TRUE(ants.segments.empty());
  EXPECT_EQ(ants.maskWidth, 300);
  EXPECT_EQ(ants.maskHeight, 200);

  mask.PixelSet(5, 7, TBpp8(255));
  ants.GetRegion(&mask);
  const std::vector<TAntsData> want = {{5, 7, true}, {5, 7, false}, {6, 7, true}, {5, 8, false}};
  EXPECT_EQ(ants.segments, want);
}

TEST(AntsTest, RectangleOutlineWithoutReadingTheMask) {
  CImageTile8 mask;
  mask.Resize(300, 200);
  CAnts ants;
  ants.GetRegionRect(&mask, 0, 0, 300, 200);
  EXPECT_EQ(ants.segments.size(), 1000u);
  ants.GetRegionRect(&mask, 10, 20, 3, 2);
  const std::vector<TAntsData> want = {{10, 20, false}, {10, 22, false}, {11, 20, false}, {11, 22, false},
                                       {12, 20, false}, {12, 22, false}, {10, 20, true},  {13, 20, true},
                                       {10, 21, true},  {13, 21, true}};
  EXPECT_EQ(ants.segments, want);
}

// Shapes across tile borders, at the canvas border, partial values and uniform
// tiles: the outline holds exactly the edges between selected and unselected
// pixels (duplicates only at the canvas border).
TEST(AntsTest, OutlineMatchesEveryPixelBoundary) {
  struct Case {
    const char* name;
    int w, h;
    void (*paint)(CImageTile8&);
  };
  const Case cases[] = {
      {"across tile corners", 300, 290, [](CImageTile8& m) { FillRect(m, 120, 100, 20, 40, 255); }},
      {"at every border", 260, 140, [](CImageTile8& m) { FillRect(m, 0, 0, 260, 140, 7); }},
      {"right and bottom border", 256, 256, [](CImageTile8& m) { FillRect(m, 200, 200, 56, 56, 255); }},
      {"uniform tiles", 512, 384,
       [](CImageTile8& m) {
         FillRect(m, 128, 0, 256, 256, 255);
         FillRect(m, 140, 300, 5, 5, 1);
       }},
      // A uniform selected tile whose left neighbour is an allocated uniform empty
      // tile and whose upper neighbour is uniform selected: the edge between them
      // is still found.
      {"uniform tiles that disagree", 384, 384,
       [](CImageTile8& m) {
         m.TileAlloc(0, 1);
         FillRect(m, 128, 0, 128, 256, 255);
       }},
      {"random speckle", 333, 270,
       [](CImageTile8& m) {
         SRand(7);
         for (int i = 0; i < 3000; ++i) m.PixelSet(Rand() % 333, Rand() % 270, TBpp8(1 + Rand() % 255));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CImageTile8 mask;
    mask.Resize(c.w, c.h);
    c.paint(mask);
    CAnts ants;
    ants.GetRegion(&mask);
    EXPECT_EQ(Found(ants), Expected(mask));
    // Every edge is within the canvas.
    for (const TAntsData& d : ants.segments) {
      ASSERT_TRUE(d.x >= 0 && d.x <= c.w && d.y >= 0 && d.y <= c.h);
    }
  }
}

}  // namespace
}  // namespace sarn
