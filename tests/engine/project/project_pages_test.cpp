// Facing pages, spreads, inserting and removing pages, page sizes and paths.

#include <gtest/gtest.h>

#include <vector>

#include "engine/project/manga_project_view.h"
#include "engine/project/page_size_caption.h"
#include "engine/util/units.h"

namespace sarn::testing {
namespace {

CMangaProjectView* Book(CMangaProjectView* view, int begin, int pages) {
  view->begin = begin;
  view->SetPageNum(pages);
  return view;
}

TEST(ProjectPages, FacingPagesFollowTheFirstPageNumber) {
  struct TCase {
    int begin;
    std::vector<int> neighbour, pair, side;
  } cases[] = {
      {1, {-1, 2, 1, 4, 3}, {0, 1, 1, 2, 2}, {1, 0, 1, 0, 1}},
      {2, {1, 0, 3, 2, -1}, {0, 0, 1, 1, 2}, {0, 1, 0, 1, 0}},
      // A negative first number pairs as the number's parity says: -1 is odd,
      // so it stands alone as 1 does, and -2 pairs as 2 does.
      {-1, {-1, 2, 1, 4, 3}, {0, 1, 1, 2, 2}, {1, 0, 1, 0, 1}},
      {-2, {1, 0, 3, 2, -1}, {0, 0, 1, 1, 2}, {0, 1, 0, 1, 0}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.begin);
    CMangaProjectView view;
    Book(&view, c.begin, 5);
    for (int i = 0; i < 5; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(view.NeighborIndex(i), c.neighbour[static_cast<size_t>(i)]);
      EXPECT_EQ(view.LayerPos(i), c.pair[static_cast<size_t>(i)]);
      EXPECT_EQ(view.Side(i), c.side[static_cast<size_t>(i)]);
      EXPECT_EQ(view.IsSinglePage(i), c.neighbour[static_cast<size_t>(i)] < 0);
      // Facing pages lie on opposite sides.
      const int n = view.NeighborIndex(i);
      if (n >= 0) EXPECT_NE(view.Side(n), view.Side(i));
    }
    EXPECT_EQ(view.LayerPos(-1), -1);
    EXPECT_EQ(view.LayerPos(5), -1);
    EXPECT_EQ(view.NeighborIndex(5), -1);
    // As many panel rows as pairs.
    EXPECT_EQ(view.LayerNum(), view.LayerPos(4) + 1);
    view.dir = 1;
    EXPECT_EQ(view.Side(0), 1 - c.side[0]);
  }
}

TEST(ProjectPages, ASpreadKeepsOneFlagPerPair) {
  CMangaProjectView view;
  Book(&view, 1, 5);
  view.pages[0].spread = true;  // stands alone
  view.pages[1].spread = true;  // both of a pair: the lower index wins
  view.pages[2].spread = true;
  view.pages[4].spread = true;  // the higher page only: kept
  view.UpdateSpreadPage();
  EXPECT_FALSE(view.pages[0].spread);
  EXPECT_TRUE(view.pages[1].spread);
  EXPECT_FALSE(view.pages[2].spread);
  EXPECT_FALSE(view.pages[3].spread);
  EXPECT_TRUE(view.pages[4].spread);
  EXPECT_TRUE(view.SpreadLayer(3));
  EXPECT_TRUE(view.SpreadLayer(2));
  EXPECT_FALSE(view.SpreadLayer(0));
  EXPECT_FALSE(view.SpreadLayer(7));
}

TEST(ProjectPages, InsertingAndRemovingKeepTheSpreadsSound) {
  CMangaProjectView view;
  Book(&view, 1, 3);
  view.pages[1].spread = true;  // pages 1 and 2 face each other
  view.current = 1;
  // One page before page 1: the flagged page now faces the new page, and the
  // pairing stays sound.
  ASSERT_TRUE(view.Insert(1));
  EXPECT_EQ(view.current, 1);
  ASSERT_EQ(view.pages.size(), 4u);
  EXPECT_TRUE(view.pages[2].spread);
  EXPECT_FALSE(view.pages[1].spread);
  // Remove the new page: the flagged page is back at 1.
  view.Remove(1, 1);
  EXPECT_TRUE(view.pages[1].spread);
  // Now the last page goes: page 1 stands alone and keeps no spread.
  view.Remove(2, 1);
  ASSERT_EQ(view.pages.size(), 2u);
  EXPECT_FALSE(view.pages[1].spread);
}

TEST(ProjectPages, RemovingNeverTakesTheLastPage) {
  CMangaProjectView view;
  Book(&view, 1, 3);
  view.current = 2;
  view.Remove(0, 10);
  EXPECT_EQ(view.pages.size(), 1u);
  EXPECT_EQ(view.current, 0);
  view.Remove(0, 1);
  EXPECT_EQ(view.pages.size(), 1u);
  Book(&view, 1, 5);
  view.current = 3;
  view.Remove(3, 0);
  view.Remove(3, -2);
  EXPECT_EQ(view.pages.size(), 5u);
  view.Remove(3, 1000000000);  // ends at the last page, not after a billion steps
  EXPECT_EQ(view.pages.size(), 3u);
  EXPECT_EQ(view.current, 2);
  view.Remove(7, 1000000000);
  EXPECT_EQ(view.pages.size(), 3u);
}

TEST(ProjectPages, ABookHoldsAtMostTheMostPages) {
  CMangaProjectView view;
  Book(&view, 1, kProjectMaxPages - 2);
  view.current = 0;
  EXPECT_TRUE(view.Insert(0, 999));
  EXPECT_EQ(static_cast<int>(view.pages.size()), kProjectMaxPages);
  EXPECT_FALSE(view.Insert(0, 1));
  EXPECT_EQ(static_cast<int>(view.pages.size()), kProjectMaxPages);
  view.SetPageNum(kProjectMaxPages + 5);
  EXPECT_EQ(static_cast<int>(view.pages.size()), kProjectMaxPages);
  view.SetPageNum(-4);
  EXPECT_TRUE(view.IsClosed());
  // Out of range or no current page: nothing.
  Book(&view, 1, 2);
  EXPECT_FALSE(view.Insert(3, 1));
  EXPECT_FALSE(view.Insert(-1, 1));
  view.current = -1;
  EXPECT_FALSE(view.Insert(1));
  EXPECT_TRUE(view.Insert(2, 1));
  EXPECT_EQ(view.pages.size(), 3u);
}

TEST(ProjectPages, PageSizesAndPlaceholders) {
  struct TCase {
    double width, height;
    int unitx, unity, dpi, thumbSize;
    int pixelW, pixelH, placeW, placeH;
  } cases[] = {
      {2.0, 3.0, 1, 1, 600, 70, 472, 708, 42, 64},
      {3.0, 2.0, 1, 1, 600, 70, 708, 472, 64, 42},
      {2.0, 1.5, 2, 2, 300, 256, 600, 450, 235, 176},
      {1024.0, 1024.0, 0, 0, 600, 110, 1024, 1024, 101, 101},
      {100.9, -3.0, 0, 0, 600, 70, 100, -3, 64, 1},  // a size that is no size
      {0.0, 0.0, 0, 0, 600, 70, 0, 0, 64, 64},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height);
    CMangaProjectView view;
    view.width = c.width;
    view.height = c.height;
    view.unitx = c.unitx;
    view.unity = c.unity;
    view.dpi = c.dpi;
    view.thumbSize = c.thumbSize;
    EXPECT_EQ(view.PixelWidth(), c.pixelW);
    EXPECT_EQ(view.PixelHeight(), c.pixelH);
    view.SetPageNum(1);
    CImage32 out;
    view.GetPageThumb(0, &out);
    EXPECT_EQ(out.width, c.placeW);
    EXPECT_EQ(out.height, c.placeH);
  }
}

TEST(ProjectPages, APlaceholderIsACheckerInABlackFrame) {
  CMangaProjectView view;
  view.SetPageNum(1);
  CImage32 out;
  view.GetPageThumb(0, &out);
  ASSERT_EQ(out.width, 64);
  EXPECT_EQ(out.PixelGet(0, 0).Word(), 0xFF000000u);
  EXPECT_EQ(out.PixelGet(63, 63).Word(), 0xFF000000u);
  EXPECT_EQ(out.PixelGet(63, 20).Word(), 0xFF000000u);
  // Cells of 4 x 4 pixels inside.
  EXPECT_EQ(out.PixelGet(1, 1).Word(), 0xFFFFFFFFu);
  EXPECT_EQ(out.PixelGet(5, 1).Word(), 0xFFE8E8E8u);
  EXPECT_EQ(out.PixelGet(5, 5).Word(), 0xFFFFFFFFu);
  view.GetPageThumb(1, &out);  // no such page: untouched
  EXPECT_EQ(out.width, 64);
}

TEST(ProjectPages, PagePathsLieInTheProjectFolder) {
  CMangaProjectView view;
  view.SetPageNum(3);
  view.pages[0].filename = u"0001.vyp";
  view.pages[2].filename = u"0003.vyp";
  view.path = u"book.vyps";
  EXPECT_EQ(view.PagePath(0), u"0001.vyp");
  view.path = u"/home/me/comic/book.vyps";
  EXPECT_EQ(view.PagePath(2), u"/home/me/comic/0003.vyp");
  view.current = 2;
  EXPECT_EQ(view.PagePath(), u"/home/me/comic/0003.vyp");
  EXPECT_TRUE(view.PageIncluded(u"/home/me/comic/0001.vyp"));
  EXPECT_FALSE(view.PageIncluded(u"/home/me/Comic/0001.vyp"));
  // A page without document is not the project folder itself, and an unsaved
  // document (no path) is no page.
  EXPECT_FALSE(view.PageIncluded(u"/home/me/comic/"));
  view.path = u"book.vyps";
  EXPECT_FALSE(view.PageIncluded(u""));
  int index = -5;
  EXPECT_EQ(view.Page(u"", &index), nullptr);
  EXPECT_EQ(index, -5);
  EXPECT_EQ(view.Page(u"0003.vyp", &index), &view.pages[2]);
  EXPECT_EQ(index, 2);
  EXPECT_EQ(view.Page(3), nullptr);
  EXPECT_EQ(view.Page(-1), nullptr);
}

TEST(ProjectPages, InitProjectResetsTheBookButNotTheWindowState) {
  CMangaProjectView view;
  view.SetPageNum(4);
  view.begin = 5;
  view.dir = 1;
  view.width = 3.0;
  view.layerType = 3;
  view.nombreInfo.size = 3.0;
  view.path = u"/x/book.vyps";
  view.current = 2;
  view.thumbSize = 150;
  view.InitProject();
  EXPECT_TRUE(view.IsClosed());
  EXPECT_EQ(view.begin, 1);
  EXPECT_EQ(view.dir, 0);
  EXPECT_DOUBLE_EQ(view.width, 1024.0);
  EXPECT_EQ(view.layerType, 0);
  EXPECT_DOUBLE_EQ(view.nombreInfo.size, 14.0);
  EXPECT_EQ(view.path, u"/x/book.vyps");
  EXPECT_EQ(view.current, 2);
  EXPECT_EQ(view.thumbSize, 150);
}

TEST(ProjectPages, ClearingAPageKeepsItsPlaceAndKeptPicture) {
  CMangaPage page;
  page.filename = u"0001.vyp";
  page.spread = page.nombreDisabled = page.singleComic = true;
  page.nombrePos = 2;
  page.nombreAdjustX = 3;
  page.docWidth = page.docHeight = 400;
  page.docDpi = 300;
  page.rect.Set(1, 2, 3, 4);
  page.thumb.Resize(7, 8);
  page.picturePending = page.infoPending = true;
  CMangaPage copy(page);
  page.Clear();
  EXPECT_FALSE(page.Exists());
  EXPECT_FALSE(page.spread || page.nombreDisabled || page.singleComic);
  EXPECT_EQ(page.nombrePos, -1);
  EXPECT_EQ(page.nombreAdjustX, 0);
  EXPECT_EQ(page.docWidth, 1);
  EXPECT_EQ(page.docDpi, 600);
  EXPECT_EQ(page.thumb.width, 1);
  EXPECT_FALSE(page.HoldsPicture());
  // Nothing is left to read of a page without document.
  EXPECT_FALSE(page.picturePending || page.infoPending);
  EXPECT_EQ(page.rect.width, 3);
  // The copy is whole and its own.
  EXPECT_EQ(copy.filename, u"0001.vyp");
  EXPECT_EQ(copy.thumb.width, 7);
  EXPECT_NE(copy.thumb.pixels, page.thumb.pixels);
}

TEST(ProjectPages, TheTemplateSizeCaption) {
  std::u16string w = u"10.0";
  std::u16string h = u"10.0";
  GetTemplateSize(&w, &h, 5);
  EXPECT_EQ(w, u"10.0");
  GetTemplateSize(&w, &h, 1);
  EXPECT_EQ(w + u" x " + h, u"21.0 x 29.8");
  GetTemplateSize(&w, &h, 0);
  EXPECT_EQ(w + u" x " + h, u"25.8 x 36.4");
  EXPECT_EQ(PixelSizeCaption(Cm2Pixel(25.8, 600), Cm2Pixel(36.4, 600)), u"6094 * 8598 pixel");
  EXPECT_EQ(PixelSizeCaption(Cm2Pixel(25.8, 300), Cm2Pixel(36.4, 300)), u"3047 * 4299 pixel");
  EXPECT_EQ(PixelSizeCaption(10.5, -10.5), u"11 * -11 pixel");
}

}  // namespace
}  // namespace sarn::testing
