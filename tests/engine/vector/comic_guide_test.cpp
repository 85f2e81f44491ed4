#include "engine/vector/comic_guide.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/vector/manga_vector.h"
#include "tests/engine/vector/fake_vector_document.h"

namespace sarn {
namespace {

struct TLine {
  int x1, y1, x2, y2;
  uint32_t colour;
  int alpha;
};

class CRecordLines : public CGuideLines {
 public:
  std::vector<TLine> lines;
  void Line(int x1, int y1, int x2, int y2, TBpp32 colour, uint8_t alpha) override {
    lines.push_back({x1, y1, x2, y2, colour.Word(), alpha});
  }
  int Count(uint32_t colour) const {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const TLine& l) {
      return l.colour == colour;
    }));
  }
  bool Has(int x1, int y1, int x2, int y2) const {
    return std::any_of(lines.begin(), lines.end(), [&](const TLine& l) {
      return l.x1 == x1 && l.y1 == y1 && l.x2 == x2 && l.y2 == y2;
    });
  }
};

TEST(GuideLinesTest, ThickLinesAreParallelOnePixelLines) {
  struct TCase {
    void (*draw)(CGuideLines&, int, int, int, int, TBpp32, uint8_t);
    std::vector<std::pair<int, int>> offsets;  // (dx, dy) of each line, in order
  };
  const TCase cases[] = {
      {&DrawLineX2, {{0, 0}, {0, -1}}},
      {&DrawLineX3, {{0, 1}, {0, 0}, {0, -1}}},
      {&DrawLineY2, {{0, 0}, {-1, 0}}},
      {&DrawLineY3, {{1, 0}, {0, 0}, {-1, 0}}},
  };
  for (const TCase& c : cases) {
    CRecordLines rec;
    c.draw(rec, 10, 20, 30, 40, TBpp32(0xFF123456u), 77);
    ASSERT_EQ(rec.lines.size(), c.offsets.size());
    for (size_t i = 0; i < c.offsets.size(); ++i) {
      const auto [dx, dy] = c.offsets[i];
      EXPECT_TRUE(rec.lines[i].x1 == 10 + dx && rec.lines[i].y1 == 20 + dy && rec.lines[i].x2 == 30 + dx &&
                  rec.lines[i].y2 == 40 + dy)
          << i;
      EXPECT_EQ(rec.lines[i].alpha, 77);
    }
  }
  // Into an image: three rows of a horizontal line, nothing outside the image.
  CImage32 image;
  image.Resize(8, 8);
  image.Fill(TBpp32(0u));
  DrawLineX3(&image, -5, 0, 20, 0, TBpp32(0xFF0000FFu), 255);
  EXPECT_EQ(image.PixelGet(3, 0).Word(), 0xFF0000FFu);
  EXPECT_EQ(image.PixelGet(3, 1).Word(), 0xFF0000FFu);
  EXPECT_EQ(image.PixelGet(3, 2).Word(), 0u);
}

constexpr uint32_t kBlue = 0xFF0040FFu;
constexpr uint32_t kBlack = 0xFF000000u;

CRenderVectorInfo Scale1() {
  CRenderVectorInfo info;
  info.scaleX = info.scaleY = 1.0;
  return info;
}

TEST(ComicGuideTest, ProfessionalPageLengthsAt600Dpi) {
  const TComicGuideGeometry g = ComicGuideGeometry(TComicTemplate(), 6000, 8000, 600, Scale1());
  EXPECT_NEAR(g.Wo, 5196.85, 0.005);
  EXPECT_NEAR(g.f, 70.87, 0.005);
  EXPECT_NEAR(g.e, 472.44, 0.005);
  EXPECT_EQ(g.cx, 3000.0);
  EXPECT_EQ(g.cy, 4000.0);
}

TEST(ComicGuideTest, LineCountsOfPageAndSpread) {
  struct TCase {
    bool open, skip;
    int blue, black;
  };
  const TCase cases[] = {{false, false, 28, 60}, {true, false, 56, 66}, {false, true, 0, 60}, {true, true, 0, 66}};
  for (const TCase& c : cases) {
    TComicTemplate t;
    t.open = c.open;
    CRenderVectorInfo info = Scale1();
    info.skipGuides = c.skip;
    CRecordLines rec;
    DrawComicGuide(rec, t, 12000, 8000, 600, info);
    EXPECT_EQ(rec.Count(kBlue), c.blue) << c.open << c.skip;
    EXPECT_EQ(rec.Count(kBlack), c.black) << c.open << c.skip;
    EXPECT_EQ(static_cast<int>(rec.lines.size()), c.blue + c.black);
    for (const TLine& l : rec.lines) EXPECT_EQ(l.alpha, l.colour == kBlue ? 96 : 255);
  }
}

TEST(ComicGuideTest, CropMarksStartOnTheBleedBoxAndReachTheMarkLength) {
  CRecordLines rec;
  DrawComicGuide(rec, TComicTemplate(), 6000, 8000, 600, Scale1());
  // Bleed box: left 3000 - 2598.43 - 70.87 = 330.71, top 4000 - 3661.42 - 70.87 = 267.72.
  // The top-left vertical mark on the bleed edge runs up by e, three pixels thick.
  EXPECT_TRUE(rec.Has(331, 267, 331, -204));
  EXPECT_TRUE(rec.Has(330, 267, 330, -204));
  EXPECT_TRUE(rec.Has(329, 267, 329, -204));
  // The middle mark on the left side at the page centre height.
  EXPECT_TRUE(rec.Has(-141, 4000, 330, 4000));
  // The centre cross: arm of 1 cm = 236.22 px, two pixels wide.
  EXPECT_TRUE(rec.Has(2763, 4000, 3236, 4000));
  EXPECT_TRUE(rec.Has(2763, 3999, 3236, 3999));
}

TEST(ComicGuideTest, SpreadPagesMeetAtTheSpineWithoutOffset) {
  TComicTemplate t;
  t.open = true;
  CRecordLines rec;
  DrawComicGuide(rec, t, 12000, 8000, 600, Scale1());
  // The finished frames of both pages: the left one ends and the right one starts at
  // the document's centre line (x = 6000).
  // Left page centre 6000 - 2598.43 = 3401.57; its finished frame's left edge 803.
  // Left page centre 6000 - 2598.43, finished frame 5196.85 x 7322.83 px: the top row
  // of its inner ring runs from x = 803 to 803 + 5195 at y = 338, and the right
  // page's starts at the centre line.
  EXPECT_TRUE(rec.Has(803, 338, 803 + 5195, 338));
  EXPECT_TRUE(rec.Has(6000, 338, 6000 + 5195, 338));
  // No middle mark at the spine.
  for (const TLine& l : rec.lines) {
    if (l.colour == kBlack) {
      EXPECT_FALSE(l.x1 == 6000 && l.x2 == 6000);
    }
  }
}

TEST(ComicGuideTest, TinyFrameKeepsATwoPixelInnerRing) {
  TComicTemplate t;
  t.innerWidth = t.innerHeight = 0.001;
  CRenderVectorInfo info = Scale1();
  CRecordLines rec;
  DrawComicGuide(rec, t, 100, 100, 600, info);
  // Inner frame: Fw = 0.236, left = trunc(50 - 0.118) = 49, far edge at left + 1.
  EXPECT_TRUE(rec.Has(49, 49, 50, 49));
  EXPECT_TRUE(rec.Has(49, 50, 50, 50));
}

TEST(ComicGuideTest, RenderedGuideIgnoresTheDragAndClipsToTheTarget) {
  CFakeVectorDocument doc;
  doc.w = 600;
  doc.h = 800;
  doc.dpi = 60;
  CMangaVector v;
  v.SetParent(&doc);
  v.SetComic(u"guide");
  CImage32 a, b;
  a.Resize(600, 800);
  b.Resize(600, 800);
  a.Fill(TBpp32(0xFFFFFFFFu));
  b.Fill(TBpp32(0xFFFFFFFFu));
  CRenderVectorInfo info = Scale1();
  ASSERT_TRUE(v.RenderObject(&a, &info));
  info.moveX = 50;
  info.moveY = -20;
  ASSERT_TRUE(v.RenderObject(&b, &info));
  for (int y = 0; y < 800; ++y) {
    for (int x = 0; x < 600; ++x) ASSERT_EQ(a.PixelGet(x, y), b.PixelGet(x, y)) << x << "," << y;
  }
  // The centre cross is blue over white; the crop mark at the top-left is black.
  const TBpp32 centre = a.PixelGet(300, 400);
  EXPECT_LT(centre.r, 255);
  EXPECT_EQ(centre.b, 255);
  // Finished page 22 cm at 60 dpi = 519.69, bleed 7.09: bleed box left 33.07.
  EXPECT_EQ(a.PixelGet(33, 20).Word(), 0xFF000000u);

  info.skipGuides = true;
  info.moveX = info.moveY = 0;
  b.Fill(TBpp32(0xFFFFFFFFu));
  v.RenderObject(&b, &info);
  EXPECT_EQ(b.PixelGet(300, 400).Word(), 0xFFFFFFFFu);
  EXPECT_EQ(b.PixelGet(33, 20).Word(), 0xFF000000u);
}

}  // namespace
}  // namespace sarn
