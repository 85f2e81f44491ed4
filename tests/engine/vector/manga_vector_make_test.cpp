/*
 * Checks the kind predicates of TMangaVectorProp, the two comic-template presets, and the make
 * methods of CMangaVector. For each maker, the tests check the type it sets, how it truncates or
 * normalises sizes and widths, and that it leaves the fields of other kinds as they were. The
 * image makers also store pixels and build thumbnails, while the text and comic makers name the
 * object. Further tests cover copying of source bytes, the edge midpoints added by Anchor2, and
 * that Copy carries the spare value. Each fixture object is parented to a 1000 x 800 fake
 * document.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/vector/manga_vector.h"
#include "tests/engine/vector/fake_vector_document.h"

namespace sarn {
namespace {

using V = CVector2<double>;

class MangaVectorMakeTest : public ::testing::Test {
 protected:
  CFakeVectorDocument doc;
  CMangaVector v;
  void SetUp() override { v.SetParent(&doc); }
};

TEST(MangaVectorPropTest, EditingPredicates) {
  struct TCase {
    TVectorType type;
    bool stroke, lineWidth, size, fillable, roundable;
  };
  // Each row gives, for one raw type value, the expected results of the five predicates; type
  // values not listed are not checked.
  const TCase cases[] = {
      {0, false, false, false, false, false},  {1, false, false, true, true, true},
      {2, false, false, false, true, true},    {3, false, false, true, true, false},
      {4, false, false, false, true, false},   {5, false, true, false, true, false},
      {6, false, true, true, false, false},    {11, false, false, false, false, false},
      {12, false, false, false, false, false}, {20, true, true, false, true, false},
      {21, false, true, false, true, false},   {30, false, false, false, false, false},
      {31, false, false, false, false, false},
  };
  for (const TCase& c : cases) {
    TMangaVectorProp p;
    p.type = c.type;
    SCOPED_TRACE(c.type);
    EXPECT_EQ(p.TypeStroke(), c.stroke);
    EXPECT_EQ(p.LineWidthEnabled(), c.lineWidth);
    EXPECT_EQ(p.SizeEnabled(), c.size);
    EXPECT_EQ(p.Fillable(), c.fillable);
    EXPECT_EQ(p.Roundable(), c.roundable);
  }
}

TEST(MangaVectorPropTest, ComicTemplatePresets) {
  TComicTemplate t;
  t.open = true;
  InitComicTemplateDoujin(&t);
  // open is set just before, yet the preset overwrites every field, so open comes back false along
  // with the six sizes.
  EXPECT_EQ(t, (TComicTemplate{15.0, 22.0, 18.2, 25.7, 0.3, false, 0.0}));
  InitComicTemplatePro(&t);
  // The second preset matches a default-built template, whose outer width is 22.
  EXPECT_EQ(t, TComicTemplate());
  EXPECT_EQ(t.outerWidth, 22.0);
}

TEST_F(MangaVectorMakeTest, FrameRectNormalisesNegativeSizesAndTruncates) {
  v.SetFrameRect(100, 50, -30, -20, 4.7);
  EXPECT_EQ(v.prop.type, kVectorFrameRect);
  // Width -30 from x 100 flips to x 70, width 30; height -20 from y 50 flips to y 30, height 20;
  // line width 4.7 truncates to 4.
  EXPECT_EQ(v.rect, NRECT(70, 30, 30, 20));
  EXPECT_EQ(v.prop.lineWidth, 4);
}

TEST_F(MangaVectorMakeTest, ShapeMakersSetKindAndGeometryOnly) {
  v.prop.color = TBpp32(0xFF112233u);
  v.SetRect(1.9, 2.9, 10.5, -3.5);
  EXPECT_EQ(v.prop.type, kVectorRect);
  // Unlike SetFrameRect, SetRect only truncates: 1.9 becomes 1, and the negative height -3.5 stays
  // negative as -3.
  EXPECT_EQ(v.rect, NRECT(1, 2, 10, -3));
  v.SetEllipse(5, 6, 7, 8);
  EXPECT_EQ(v.prop.type, kVectorEllipse);
  EXPECT_EQ(v.rect, NRECT(5, 6, 7, 8));

  const std::vector<V> pts = {{0, 0}, {10, 0}, {10, 10}};
  v.SetLine(pts, true, 0.5, 3.9);
  EXPECT_EQ(v.prop.type, kVectorLine);
  // The last argument 3.9 is the width, truncated to 3; the second and third give round and
  // roundRate.
  EXPECT_EQ(v.prop.lineWidth, 3);
  EXPECT_TRUE(v.prop.round);
  EXPECT_EQ(v.prop.roundRate, 0.5);
  EXPECT_EQ(v.points.size(), 3u);
  // The rectangle of the earlier kind stays: makers clear nothing of other kinds.
  EXPECT_EQ(v.rect, NRECT(5, 6, 7, 8));
  v.SetPolygon({{1, 1}, {2, 2}}, false, 2.0);
  EXPECT_EQ(v.prop.type, kVectorPolygon);
  EXPECT_FALSE(v.prop.round);
  EXPECT_EQ(v.points.size(), 2u);
  v.SetFrame(pts, 6.2);
  EXPECT_EQ(v.prop.type, kVectorFrame);
  EXPECT_EQ(v.prop.lineWidth, 6);
  v.SetStroke({{1, 2, 0.5}, {3, 4, 1.0}}, 8.8, 0.25, false);
  EXPECT_EQ(v.prop.type, kVectorStroke);
  EXPECT_EQ(v.prop.lineWidth, 8);
  EXPECT_EQ(v.prop.minWidthRate, 0.25);
  EXPECT_FALSE(v.prop.usePressure);
  ASSERT_EQ(v.strokePoints.size(), 2u);
  // Each stroke point keeps its own pressure, and the colour set at the top survives all six
  // makers.
  EXPECT_EQ(v.strokePoints[1].pressure, 1.0);
  EXPECT_EQ(v.prop.color.Word(), 0xFF112233u);
}

TEST_F(MangaVectorMakeTest, ImageMakersTakeTheImageAndBuildThumbnails) {
  CImage8 flat;
  flat.Resize(100, 50);
  flat.Fill(TBpp8(255));
  v.SetImg8(flat, kVectorImage);
  EXPECT_EQ(v.prop.type, kVectorImage);
  EXPECT_EQ(v.bpp, 8);
  EXPECT_EQ(v.rect, NRECT(0, 0, 100, 50));
  EXPECT_EQ(v.img8.Width(), 100);
  // The 100 x 50 image gives a 40 x 20 thumbnail, and the 30 x 60 one below gives width 20: the
  // longer side becomes 40 and the other follows the proportion.
  EXPECT_EQ(v.thumb8.width, 40);
  EXPECT_EQ(v.thumb8.height, 20);
  EXPECT_EQ(v.thumb8.PixelGet(20, 10).v, 255);
  EXPECT_EQ(v.ThumbBpp(), 8);
  // Setting the object's own image again (after its pixels were edited in place)
  // keeps them.
  v.SetImg8(v.img8, kVectorImage);
  EXPECT_EQ(v.img8.Width(), 100);
  EXPECT_EQ(v.thumb8.PixelGet(20, 10).v, 255);

  CImageTile32 tile;
  tile.Resize(30, 60);
  CMangaVector t;
  t.SetParent(&doc);
  t.SetImg32(tile, kVectorText);
  EXPECT_EQ(t.prop.type, kVectorText);
  EXPECT_EQ(t.bpp, 32);
  EXPECT_EQ(t.rect, NRECT(0, 0, 30, 60));
  EXPECT_EQ(t.thumb32.width, 20);
  EXPECT_EQ(t.ThumbBpp(), 32);
}

TEST_F(MangaVectorMakeTest, ThumbBppByKindAndDepth) {
  struct TCase {
    TVectorType type;
    int bpp, thumb;
  };
  // Text and images get an 8-bit thumbnail unless their depth is 32; the rectangle gets a 32-bit
  // one whatever bpp holds.
  const TCase cases[] = {{kVectorText, 1, 8}, {kVectorText, 32, 32}, {kVectorImage, 8, 8},
                         {kVectorImage, 1, 8}, {kVectorRect, 1, 32},  {kVectorRect, 0, 32}};
  for (const TCase& c : cases) {
    v.prop.type = c.type;
    v.bpp = c.bpp;
    EXPECT_EQ(v.ThumbBpp(), c.thumb) << c.type << " " << c.bpp;
  }
}

TEST_F(MangaVectorMakeTest, SourceDataTextAndComic) {
  const uint8_t bytes[] = {1, 2, 3};
  v.SetImg32Data(bytes, 3, u"a.png");
  EXPECT_EQ(v.srcData, (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(v.srcName, u"a.png");
  // A null pointer empties srcData even with a size of 5, and the empty name is stored as it is.
  v.SetImg32Data(nullptr, 5, u"");
  EXPECT_TRUE(v.srcData.empty());

  v.SetText(u"Text");
  EXPECT_EQ(v.prop.type, kVectorText);
  EXPECT_EQ(v.bpp, 32);
  EXPECT_EQ(v.prop.name, u"Text");

  CMangaVector c;
  c.SetParent(&doc);
  c.SetComic(u"Guide");
  EXPECT_EQ(c.prop.type, kVectorComic);
  EXPECT_EQ(c.prop.name, u"Guide");
  // The comic guide gets a 28 x 40 thumbnail and a region covering the whole 1000 x 800 document,
  // whatever its rect holds.
  EXPECT_EQ(c.thumb32.width, 28);
  EXPECT_EQ(c.thumb32.height, 40);
  EXPECT_EQ(c.RegionRect(), NRECT(0, 0, 1000, 800));
}

TEST_F(MangaVectorMakeTest, Anchor2AddsEdgeMidpointsClosingTheRing) {
  EXPECT_TRUE(v.Anchor2().empty());
  v.anchors = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  const std::vector<V> a = v.Anchor2();
  // The four anchors come first, then one midpoint per edge; the last edge from (0, 10) back to
  // (0, 0) gives (0, 5).
  ASSERT_EQ(a.size(), 8u);
  EXPECT_EQ(a[3], V(0, 10));
  EXPECT_EQ(a[4], V(5, 0));
  EXPECT_EQ(a[5], V(10, 5));
  EXPECT_EQ(a[6], V(5, 10));
  EXPECT_EQ(a[7], V(0, 5));
  v.ClearAnchor();
  EXPECT_TRUE(v.anchors.empty());
}

TEST_F(MangaVectorMakeTest, CopyCarriesTheSpareValue) {
  v.SetRect(1, 2, 3, 4);
  v.reserved = 2.5;
  CMangaVector c;
  c.Copy(&v, &doc);
  EXPECT_EQ(c.reserved, 2.5);
  // OfsX and OfsY read the rectangle origin set by SetRect(1, 2, ...).
  EXPECT_EQ(c.OfsX(), 1);
  EXPECT_EQ(c.OfsY(), 2);
}

}  // namespace
}  // namespace sarn
