// Page numbers: where the number of a page stands for every position and binding,
// the offsets toward the binding and upwards, the size cap, spreads, and the pages
// that get no number.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_overlay.h"
#include "engine/document/manga_system.h"
#include "engine/project/manga_project_view.h"
#include "engine/project/page_nombre.h"
#include "engine/util/font_list.h"
#include "tests/engine/vector/box_font_source.h"

namespace sarn::testing {
namespace {

class PageNombreTest : public ::testing::Test {
 protected:
  test::CBoxFontSource font;
  CFontList fonts;
  CMangaSystem system;
  CMangaProjectView view;
  CMangaEngine doc{nullptr, &system};

  // A book of four pages, each with one comic guide of 18 x 25.7 cm, on documents
  // of 20 x 28 cm at 600 dpi.
  void SetUp() override {
    fonts.AddFont(u"Box", nullptr);
    view.SetPageNum(4);
    for (CMangaPage& p : view.pages) {
      p.filename = u"page.vyp";
      p.singleComic = true;
      p.comicTemplate.outerWidth = 18.0;
      p.comicTemplate.outerHeight = 25.7;
      p.comicTemplate.openOffset = 0.0;
    }
    ASSERT_TRUE(doc.Initialize(4724, 6614, kLayer8bpp));
    doc.SetDpi(600);
  }
  CMangaPage* Page(int i) { return view.Page(i); }
  double OW() const { return 18.0 * 600 / 2.54; }
  double OH() const { return 25.7 * 600 / 2.54; }

  struct TPlaced {
    bool ok = false;
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
  };
  TPlaced Place(int index) {
    TPlaced p;
    CImage32 image;
    p.ok = GetNombreImage(view, Page(index), &doc, &fonts, &image, &p.x, &p.y, index);
    p.w = image.width;
    p.h = image.height;
    return p;
  }
  std::u16string LastText() const { return font.lines.empty() ? u"" : font.lines.back().text; }
};

// Bottom line of the finished frame: centred, outer corner or inner corner, by side.
TEST_F(PageNombreTest, PositionsByBindingAndSide) {
  struct TCase {
    int dir;
    int pos;
    int index;
    const char* where;  // "left", "right" or "centre" end of the bottom line
  };
  const TCase cases[] = {
      // Right binding: number 1 (index 0) is a left-hand page, number 2 a right-hand.
      {0, 1, 0, "left"},   {0, 1, 1, "right"},  {0, 2, 0, "right"}, {0, 2, 1, "left"},
      {1, 1, 0, "right"},  {1, 1, 1, "left"},   {1, 2, 0, "left"},  {1, 2, 1, "right"},
      {0, 0, 0, "centre"}, {1, 0, 3, "centre"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "dir " << c.dir << " pos " << c.pos << " index " << c.index);
    view.dir = c.dir;
    view.nombreInfo.pos = c.pos;
    const TPlaced p = Place(c.index);
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(LastText(), std::u16string(1, static_cast<char16_t>(u'1' + c.index)));
    EXPECT_EQ(p.y, static_cast<int>(OH() * 0.5 - p.h));
    const std::string where = c.where;
    if (where == "left") EXPECT_EQ(p.x, static_cast<int>(-(OW() * 0.5)));
    if (where == "right") EXPECT_EQ(p.x, static_cast<int>(OW() * 0.5 - p.w));
    if (where == "centre") EXPECT_EQ(p.x, -(p.w / 2));
  }
}

// 5 mm at 600 dpi is 118.1 pixels toward the binding on either side, and upwards
// for the vertical offset; the page's own offsets add to the project's; a hidden
// number ignores them all.
TEST_F(PageNombreTest, OffsetsMoveTowardBindingButNotHidden) {
  for (int pos : {0, 1, 2, 3}) {
    for (int index : {0, 1}) {
      SCOPED_TRACE(::testing::Message() << "pos " << pos << " index " << index);
      view.nombreInfo.pos = pos;
      view.nombreInfo.adjustX = view.nombreInfo.adjustY = 0;
      Page(index)->nombreAdjustX = 0;
      const TPlaced before = Place(index);
      view.nombreInfo.adjustX = 3;
      Page(index)->nombreAdjustX = 2;
      view.nombreInfo.adjustY = 5;
      const TPlaced after = Place(index);
      const int towardBinding = view.Side(index) == 0 ? -1 : 1;
      if (pos == 3) {
        EXPECT_EQ(after.x, before.x);
        EXPECT_EQ(after.y, before.y);
      } else {
        EXPECT_NEAR((after.x - before.x) * towardBinding, 118.1, 1.0);
        EXPECT_NEAR(before.y - after.y, 118.1, 1.0);
      }
    }
  }
}

TEST_F(PageNombreTest, HiddenStandsAtInnerEdgeHalfItsWidthAboveCentre) {
  view.nombreInfo.pos = 2;
  const TPlaced inside = Place(1);
  Page(1)->nombrePos = 3;  // the page's own position wins over the project's
  const TPlaced hidden = Place(1);
  ASSERT_TRUE(hidden.ok);
  EXPECT_EQ(hidden.x, inside.x);
  EXPECT_EQ(hidden.y, -(hidden.w / 2));
}

TEST_F(PageNombreTest, SizeInPointsAtTheDocumentResolutionCappedAt512) {
  view.nombreInfo.size = 14.0;
  ASSERT_TRUE(Place(0).ok);
  EXPECT_EQ(font.opened.back().cellHeight, static_cast<int>(14.0 * 600 / 72));
  EXPECT_EQ(font.opened.back().face, u"Box");
  view.nombreInfo.size = 72.0;
  doc.SetDpi(1200);
  ASSERT_TRUE(Place(0).ok);
  EXPECT_EQ(font.opened.back().cellHeight, kNombreMaxPixels);
}

TEST_F(PageNombreTest, UnknownFontFallsBackToTheFirstListed) {
  view.nombreInfo.font = u"Not Installed";
  ASSERT_TRUE(Place(0).ok);
  EXPECT_EQ(font.opened.back().face, u"Box");
}

TEST_F(PageNombreTest, PagesWithoutNumber) {
  Page(0)->singleComic = false;
  EXPECT_FALSE(Place(0).ok);
  Page(1)->nombreDisabled = true;
  const TPlaced p = Place(1);
  EXPECT_FALSE(p.ok);
  EXPECT_EQ(p.x, 0);
  EXPECT_EQ(p.y, 0);
}

TEST_F(PageNombreTest, SetNombrePlacesOneOverlayAroundTheDocumentCentre) {
  view.nombreInfo.pos = 1;
  const TPlaced p = Place(2);
  SetNombre(view, Page(2), &doc, &fonts, 2);
  ASSERT_EQ(doc.overlay->OverlayNum(), 1);
  const COverlayImage* o = doc.overlay->Overlay(0);
  EXPECT_EQ(o->ofsX, p.x + 4724 / 2);
  EXPECT_EQ(o->ofsY, p.y + 6614 / 2);
  EXPECT_EQ(o->Width(), p.w);
  // Drawing again replaces, never adds.
  SetNombre(view, Page(2), &doc, &fonts, 2);
  EXPECT_EQ(doc.overlay->OverlayNum(), 1);
  // A page that lost its guide loses its number.
  Page(2)->singleComic = false;
  SetNombre(view, Page(2), &doc, &fonts, 2);
  EXPECT_EQ(doc.overlay->OverlayNum(), 0);
}

TEST_F(PageNombreTest, SpreadCarriesBothNumbersOnItsHalves) {
  ASSERT_TRUE(doc.Initialize(9000, 6614, kLayer8bpp));
  doc.SetDpi(600);
  view.nombreInfo.pos = 1;
  Page(1)->spread = true;  // pages 1 and 2 face each other
  Page(1)->comicTemplate.openOffset = 0.5;
  // Number 2 is the right-hand page of the spread, number 3 its left-hand page.
  ASSERT_EQ(view.Side(1), 0);
  const TPlaced own = Place(1);
  const TPlaced facing = Place(2);
  SetNombre(view, Page(1), &doc, &fonts, 1);
  ASSERT_EQ(doc.overlay->OverlayNum(), 2);
  const int off = static_cast<int>(0.5 * 600 / 2.54) + static_cast<int>(OW() * 0.5);
  EXPECT_EQ(doc.overlay->Overlay(0)->ofsX, own.x + 4500 + off);
  EXPECT_EQ(doc.overlay->Overlay(1)->ofsX, facing.x + 4500 - off);
  EXPECT_EQ(doc.overlay->Overlay(1)->ofsY, facing.y + 6614 / 2);
  EXPECT_TRUE(font.Wrote(u"2") && font.Wrote(u"3"));

  Page(1)->nombreDisabled = true;
  SetNombre(view, Page(1), &doc, &fonts, 1);
  EXPECT_EQ(doc.overlay->OverlayNum(), 0);
}

TEST_F(PageNombreTest, SpreadAtTheEndOfTheBookGetsNoNumber) {
  view.SetPageNum(2);  // with begin 1, index 1 stands alone at the end
  view.pages[1].singleComic = true;
  view.pages[1].spread = true;
  ASSERT_EQ(view.NeighborIndex(1), -1);
  SetNombre(view, Page(1), &doc, &fonts, 1);
  EXPECT_EQ(doc.overlay->OverlayNum(), 0);
}

TEST_F(PageNombreTest, UpdateNombreFollowsTheProjectSwitch) {
  view.path = u"/books/one/book.vyps";
  EXPECT_TRUE(UpdateNombre(view, u"/books/one/page.vyp", &doc, &fonts));
  EXPECT_EQ(doc.overlay->OverlayNum(), 1);
  view.nombre = false;
  EXPECT_TRUE(UpdateNombre(view, u"/books/one/page.vyp", &doc, &fonts));
  EXPECT_EQ(doc.overlay->OverlayNum(), 0);
  view.nombre = true;
  EXPECT_FALSE(UpdateNombre(view, u"/books/two/page.vyp", &doc, &fonts));
  EXPECT_EQ(doc.overlay->OverlayNum(), 0);
}

}  // namespace
}  // namespace sarn::testing
