// The project panel: where pages, labels and spine marks go, what the pointer does,
// and the whole picture against a reference.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/project/manga_project_view.h"
#include "tests/engine/project/project_folder.h"
#include "tests/engine/util/pipe_watch.h"
#include "tests/engine/vector/box_font_source.h"
#include "tests/engine/view/png_io.h"

namespace sarn::testing {
namespace {

class ProjectPanelTest : public ::testing::Test {
 protected:
  // Labels in boxes 5 pixels wide a character, so that their places can be seen.
  test::CBoxFontSource font;
  CProjectScrollBarState bar;
  CMangaProjectView view;

  void SetUp() override { view.Initialize(&bar, 0); }

  void Book(int begin, int pages, int w = 200, int h = 300) {
    view.begin = begin;
    view.SetPageNum(pages);
    view.current = 0;
    view.OnResize(nullptr, nullptr, w, h);
  }
  void Draw() {
    font.lines.clear();
    view.UpdateView(nullptr, nullptr);
  }
  // Presses on page `from`, drags onto page `to` (or a point) and releases.
  bool Drag(int from, int toX, int toY) {
    const NRECT& r = view.pages[static_cast<size_t>(from)].rect;
    view.OnMouseMove(nullptr, r.x + 1, r.y + 1);
    view.OnMouseDown(nullptr, nullptr, r.x + 1, r.y + 1, 1, nullptr);
    view.OnMouseMove(nullptr, toX, toY);
    Draw();
    bool moved = false;
    view.OnMouseUp(nullptr, nullptr, toX, toY, 1, &moved);
    Draw();
    return moved;
  }
  bool DragOnto(int from, int to) {
    const NRECT r = view.pages[static_cast<size_t>(to)].rect;
    return Drag(from, r.x + r.width / 2, r.y + r.height / 2);
  }
  // Tags each page's picture so that moves can be followed.
  void TagPages() {
    for (size_t i = 0; i < view.pages.size(); ++i) view.pages[i].nombreAdjustX = static_cast<int>(i);
  }
  int TagAt(int i) const { return view.pages[static_cast<size_t>(i)].nombreAdjustX; }
  uint32_t At(int x, int y) const { return view.viewImage.PixelGet(x, y).Word(); }
  // A label of `chars` box characters (5 pixels apart, each a box one pixel inside
  // its cell) whose first cell's top-left is (x, y).
  bool LabelAt(int x, int y, int chars, uint32_t colour = 0xFF000000u) const {
    for (int k = 0; k < chars; ++k) {
      const int cx = x + 5 * k;
      if (At(cx + 1, y + 1) != colour || At(cx + 3, y + 8) != colour) return false;
      if (At(cx, y + 1) == colour || At(cx + 1, y) == colour) return false;
    }
    return At(x + 5 * chars + 1, y + 1) != colour;
  }
};

TEST_F(ProjectPanelTest, ThreePagesLieInTwoRowsOfFacingPages) {
  Book(1, 3);
  Draw();
  EXPECT_EQ(view.LayerNum(), 2);
  const NRECT& p1 = view.pages[0].rect;
  const NRECT& p2 = view.pages[1].rect;
  const NRECT& p3 = view.pages[2].rect;
  // 64 x 64 placeholders centred in rows of 70.
  EXPECT_EQ(p1.x, 100 - 3 - 64);
  EXPECT_EQ(p1.y, 35 - 32);
  EXPECT_EQ(p1.width, 64);
  EXPECT_EQ(p2.x, 104);
  EXPECT_EQ(p2.y, 70 + 3);
  EXPECT_EQ(p3.x, 97 - 64);
  EXPECT_EQ(p3.y, 70 + 3);
  // Labels: left of a left-hand page, right of a right-hand one, 10 above the bottom.
  EXPECT_TRUE(LabelAt(p1.x - 10, p1.y + 64 - 10, 1));
  EXPECT_TRUE(LabelAt(p2.x + 64 + 5, p2.y + 64 - 10, 1));
  EXPECT_TRUE(LabelAt(p3.x - 10, p3.y + 64 - 10, 1));
  EXPECT_TRUE(font.Wrote(u"1") && font.Wrote(u"2") && font.Wrote(u"3"));
  // Drawn again from the kept pictures, the labels stay where they were.
  Draw();
  EXPECT_TRUE(font.lines.empty());
  EXPECT_TRUE(LabelAt(p1.x - 10, p1.y + 64 - 10, 1));
  // Row bands in light grey framed black; grey below the rows; spine marks.
  EXPECT_EQ(At(5, 5), 0xFFE0E0E0u);
  EXPECT_EQ(At(0, 5), 0xFF000000u);
  EXPECT_EQ(At(199, 139), 0xFF000000u);
  EXPECT_EQ(At(5, 150), 0xFF808080u);
  EXPECT_NE(At(100, 35), 0xFFE0E0E0u);
  EXPECT_NE(At(100, 105), 0xFFE0E0E0u);
  EXPECT_EQ(At(100, 120), 0xFFE0E0E0u);
  // The current page is framed in red.
  EXPECT_NE(At(p1.x - 1, p1.y + 20), 0xFFE0E0E0u);
  EXPECT_EQ(At(p2.x - 1, p2.y + 20), 0xFFE0E0E0u);
}

TEST_F(ProjectPanelTest, AnEvenFirstPageFillsItsRowFromTheStart) {
  Book(2, 1);
  Draw();
  EXPECT_EQ(view.LayerNum(), 1);
  EXPECT_EQ(view.pages[0].rect.x, 104);
  EXPECT_EQ(At(5, 5), 0xFFE0E0E0u);
  // No spine marks: the row is not closed.
  EXPECT_EQ(At(100, 35), 0xFFE0E0E0u);
  view.SetPageNum(0);
  Draw();
  EXPECT_TRUE(view.viewImage.IsFlat(TBpp32(0xFF808080u)));
  EXPECT_EQ(view.LayerNum(), 0);
}

TEST_F(ProjectPanelTest, ANegativeFirstPageLaysOutAsItsParitySays) {
  // -1 is odd: it stands alone as page 1 would, and rows, sides and labels agree.
  Book(-1, 4);
  Draw();
  EXPECT_EQ(view.LayerNum(), 3);
  const int rows[] = {0, 1, 1, 2};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const NRECT& r = view.pages[static_cast<size_t>(i)].rect;
    EXPECT_EQ(r.y, rows[i] * 70 + 3);
    EXPECT_EQ(view.LayerPos(i), rows[i]);
    EXPECT_EQ(r.x < 100, view.Side(i) == 1);
  }
  const NRECT& first = view.pages[0].rect;
  const NRECT& second = view.pages[1].rect;
  EXPECT_TRUE(LabelAt(first.x - 10, first.y + first.height - 10, 2));
  EXPECT_TRUE(LabelAt(second.x + second.width + 5, second.y + second.height - 10, 1));
  EXPECT_TRUE(font.Wrote(u"-1") && font.Wrote(u"0"));
}

TEST_F(ProjectPanelTest, ASpreadCoversItsFacingPage) {
  Book(1, 3);
  view.pages[2].spread = true;  // page number 3, facing page number 2
  Draw();
  const NRECT& p2 = view.pages[1].rect;
  const NRECT& p3 = view.pages[2].rect;
  // The covered page has no label; the spread's reads "3/2", twice as far out.
  EXPECT_FALSE(font.Wrote(u"2"));
  EXPECT_TRUE(font.Wrote(u"3/2"));
  EXPECT_TRUE(LabelAt(p3.x - 20, p3.y + p3.height - 10, 3));
  // Darkened and crossed out in red.
  const TBpp32 cross = view.viewImage.PixelGet(p2.x + 1, p2.y + 1);
  EXPECT_EQ(cross.Word(), 0xFFFF0000u);
  const TBpp32 dark = view.viewImage.PixelGet(p2.x + 32, p2.y + 5);
  EXPECT_LT(dark.r, 0xE8);
  EXPECT_EQ(dark.r, dark.g);
  view.dir = 1;
  Draw();
  // Bound on the left: page number 2 is now the left-hand page, read first.
  EXPECT_TRUE(font.Wrote(u"2/3"));
}

TEST_F(ProjectPanelTest, LabelColoursTellWhatANumberCannotDo) {
  Book(1, 4);
  view.pages[0].filename = u"0001.vyp";  // no single comic guide: no place for a number
  view.pages[1].filename = u"0002.vyp";
  view.pages[1].singleComic = true;
  view.pages[2].nombrePos = 3;
  view.pages[3].nombreDisabled = true;
  view.pages[3].nombrePos = 3;
  Draw();
  auto colourOf = [&](int i) {
    const NRECT& r = view.pages[static_cast<size_t>(i)].rect;
    const int lx = view.Side(i) == 1 ? r.x - 10 : r.x + r.width + 5;
    return At(lx + 2, r.y + r.height - 10 + 3);
  };
  EXPECT_EQ(colourOf(0), 0xFFFF0000u);
  EXPECT_EQ(colourOf(1), 0xFF000000u);
  EXPECT_EQ(colourOf(2), 0xFFFF0000u);
  EXPECT_EQ(colourOf(3), 0xFFA0A0A0u);
  view.nombre = false;
  Draw();
  EXPECT_EQ(colourOf(0), 0xFF000000u);
}

TEST_F(ProjectPanelTest, DraggingAPageMovesItInTheBook) {
  Book(1, 6);
  TagPages();
  Draw();
  // Up: before the target page.
  EXPECT_TRUE(DragOnto(3, 0));
  EXPECT_EQ(view.current, 0);
  const int up[] = {3, 0, 1, 2, 4, 5};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(TagAt(i), up[i]) << i;
  TagPages();
  // Down: after the target page.
  EXPECT_TRUE(DragOnto(0, 4));
  EXPECT_EQ(view.current, 4);
  const int down[] = {1, 2, 3, 4, 0, 5};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(TagAt(i), down[i]) << i;
  EXPECT_FALSE(view.dragging);
  EXPECT_EQ(view.dragIndex, -1);
}

TEST_F(ProjectPanelTest, PressesThatMoveNothing) {
  Book(1, 5);
  TagPages();
  Draw();
  // Released on the pressed page: it becomes current.
  EXPECT_FALSE(DragOnto(2, 2));
  EXPECT_EQ(view.current, 2);
  // Released over empty space.
  EXPECT_FALSE(Drag(1, 2, 2));
  EXPECT_EQ(view.current, 1);
  // Pressed beside every page.
  view.OnMouseMove(nullptr, 2, 2);
  view.OnMouseDown(nullptr, nullptr, 2, 2, 1, nullptr);
  EXPECT_EQ(view.current, 1);
  bool moved = true;
  view.OnMouseUp(nullptr, nullptr, 2, 2, 1, &moved);
  EXPECT_FALSE(moved);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(TagAt(i), i);
}

TEST_F(ProjectPanelTest, TheSecondPressOfADoubleClickDoesNotDrag) {
  Book(1, 3);
  Draw();
  const NRECT r = view.pages[1].rect;
  view.OnMouseMove(nullptr, r.x + 2, r.y + 2);
  view.OnMouseDown(nullptr, nullptr, r.x + 2, r.y + 2, 1, nullptr);
  EXPECT_EQ(view.OnDoubleClick(nullptr, nullptr), 1);
  view.OnMouseMove(nullptr, 2, 2);
  EXPECT_FALSE(view.dragging);
  EXPECT_EQ(view.dragIndex, -1);
  EXPECT_EQ(view.OnDoubleClick(nullptr, nullptr), -1);
  view.ResetMousePos();
  EXPECT_EQ(view.hoverIndex, -1);
  EXPECT_EQ(view.mouseX, -1);
}

TEST_F(ProjectPanelTest, TheScrollBarCoversTheRows) {
  Book(1, 20, 200, 300);  // 11 rows of 70
  TScrollBarState s = bar.state;
  EXPECT_TRUE(s.enabled);
  EXPECT_EQ(s.max, 770);
  EXPECT_EQ(s.page, 301);
  EXPECT_EQ(s.largeChange, 70);
  bar.state.position = 140;
  Draw();
  // Row 0 and 1 are above the panel: their pages cannot be hit.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(view.pages[static_cast<size_t>(i)].rect.IsNull()) << i;
  EXPECT_EQ(view.pages[3].rect.y, 3);
  view.OnMouseMove(nullptr, 60, 10);
  EXPECT_EQ(view.hoverIndex, 4);
  // Growing the panel past the rows resets the bar.
  view.OnResize(nullptr, nullptr, 200, 800);
  EXPECT_FALSE(bar.state.enabled);
  EXPECT_EQ(bar.state.position, 0);
  // A position beyond the last page is brought back.
  view.OnResize(nullptr, nullptr, 200, 300);
  bar.state.position = 700;
  view.OnResize(nullptr, nullptr, 200, 300);
  EXPECT_EQ(bar.state.position, 770 - 301);
}

std::string RefPath(const std::string& name) { return std::string(TAVRIK_TEST_DATA) + "/project/" + name + ".png"; }

TEST_F(ProjectPanelTest, ThePanelMatchesTheReference) {
  Book(1, 3, 200, 180);
  // Page 1 has a document with a picture: a blue sky over green ground.
  view.pages[0].filename = u"0001.vyp";
  view.pages[0].singleComic = true;
  CImage32 picture(180, 256);
  picture.Fill(TBpp32(0xFF4080E0u));
  picture.Fill(0, 160, 180, 96, TBpp32(0xFF30A040u));
  view.SetThumbnail(&view.pages[0], &picture);
  view.pages[2].spread = true;  // numbers 3 and 2 are one spread
  view.current = 0;
  Draw();
  const CImage32& image = view.viewImage;
  if (std::getenv("TAVRIK_UPDATE_GOLDEN")) {
    ASSERT_TRUE(WritePng(RefPath("panel"), image));
    return;
  }
  CImage32 ref;
  ASSERT_TRUE(ReadPng(RefPath("panel"), &ref));
  ASSERT_EQ(ref.width, image.width);
  ASSERT_EQ(ref.height, image.height);
  for (int y = 0; y < ref.height; ++y)
    ASSERT_EQ(std::memcmp(ref.PixelAddress(0, y), image.PixelAddress(0, y), static_cast<size_t>(ref.width) * 4), 0)
        << "row " << y;
}

// A page document that is no file (a named pipe, a folder of the page's name) is a
// page without document: the open reports it, and the panel draws and reads page
// information at once instead of waiting on the pipe for good.
TEST_F(ProjectPanelTest, APageDocumentThatIsNoFileIsMissingAndNothingWaitsOnIt) {
  CProjectFolder folder;
  const std::string pipe = folder.Path("pipe.vyp");
  ASSERT_TRUE(testing_util::MakePipe(pipe));
  std::filesystem::create_directory(folder.Path("folder.vyp"));
  folder.Write("here.vyp", "");
  folder.Write("book.vyps",
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project><Page filename=\"pipe.vyp\"/>"
               "<Page filename=\"folder.vyp\"/><Page filename=\"here.vyp\"/></Project>\n");
  bool missing = false;
  bool opened = false;
  const bool ended = testing_util::EndsWithoutWaitingOn(pipe, [&] {
    opened = view.Open(folder.WidePath("book.vyps"), &missing);
    view.OnResize(nullptr, nullptr, 200, 600);
    Draw();
    for (int i = 0; i < static_cast<int>(view.pages.size()); ++i) view.ReadPageInfo(i);
  });
  EXPECT_TRUE(ended) << "the open or the draw waited on the pipe";
  ASSERT_TRUE(opened);
  EXPECT_TRUE(missing);
  ASSERT_EQ(view.pages.size(), 3u);
  EXPECT_TRUE(view.pages[0].filename.empty());
  EXPECT_TRUE(view.pages[1].filename.empty());
  EXPECT_EQ(view.pages[2].filename, u"here.vyp");
}

}  // namespace
}  // namespace sarn::testing
