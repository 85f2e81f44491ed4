#include "engine/palettes/manga_brush_list_view.h"

#include <gtest/gtest.h>

#include "tests/engine/palettes/layer_list_fixture.h"

namespace sarn {
namespace {

// A list 212 x 400 (rows of 20 px) over brushes named A, B, C ...
class BrushListViewTest : public ::testing::Test {
 protected:
  test::CBoxFontSource font;
  TScrollBarState bar;
  std::vector<CBrushInfo> brushes;
  CMangaBrushListView view;


  void Make(const std::vector<int>& groupOf, const std::vector<CBrushListGroup>& groups) {
    brushes.clear();
    for (size_t i = 0; i < groupOf.size(); ++i) {
      CBrushInfo b;
      b.name = std::u16string(1, char16_t(u'A' + i));
      b.group = groupOf[i];
      brushes.push_back(b);
    }
    view.groups = groups;
    view.Initialize(&bar, 0, &brushes);
    view.OnResize(212, 400, 170, 64);
  }
  static int Row(int r) { return r * 20 + 5; }
  void Drag(int fromY, int toY, TButtonType button = kButtonLeft, TBrushListResult* up = nullptr) {
    view.OnMouseDown(5, fromY, button);
    view.OnMouseMove(5, toY, button);
    const TBrushListResult r = view.OnMouseUp(5, toY, button);
    if (up) *up = r;
  }
  std::u16string Names() const {
    std::u16string s;
    for (const CBrushInfo& b : brushes) s += b.name;
    return s;
  }
};

TEST_F(BrushListViewTest, RowsGroupsAndHitTests) {
  Make({-1, 0, -1, 0, 1}, {{true, u"G0"}, {false, u"G1"}, {true, u"Empty"}});
  // G0, B, D, G1 (closed: E hidden), Empty, A, C
  EXPECT_EQ(view.ListNum(), 7);
  bool isGroup = false;
  const std::vector<std::pair<int, bool>> rows = {{0, true}, {1, false}, {3, false}, {1, true},
                                                  {2, true}, {0, false}, {2, false}};
  for (size_t r = 0; r < rows.size(); ++r) {
    EXPECT_EQ(view.GetIndex(Row(static_cast<int>(r)), &isGroup), rows[r].first) << r;
    EXPECT_EQ(isGroup, rows[r].second) << r;
  }
  EXPECT_EQ(view.GetIndex(Row(7), &isGroup), -1);
  EXPECT_EQ(view.GetIndex(-3, &isGroup), -1);
  EXPECT_EQ(view.IndexToOrder(4), -1);  // in a closed group
  EXPECT_EQ(view.IndexToOrder(2), 6);
  EXPECT_FALSE(bar.enabled);
}

TEST_F(BrushListViewTest, NavigationReachesClosedGroupsAndDoesNotWrap) {
  Make({-1, 0, 0}, {{false, u"closed"}});
  EXPECT_EQ(view.NextIndex(), 1);  // no active brush: the first of the order
  EXPECT_EQ(view.PrevIndex(), -1);
  view.SetActiveIndex(2);
  EXPECT_EQ(view.NextIndex(), 0);
  view.SetActiveIndex(0);
  EXPECT_EQ(view.NextIndex(), -1);
  EXPECT_EQ(view.PrevIndex(), 2);
  Make({-1}, {});
  view.SetActiveIndex(0);
  EXPECT_EQ(view.NextIndex(), -1);
  EXPECT_EQ(view.PrevIndex(), -1);
}

TEST_F(BrushListViewTest, PressesPickOpenAndSwallow) {
  Make({-1, -1, 0}, {{true, u"G"}, {true, u"Empty"}});
  // Rows: G, C, Empty, A, B
  EXPECT_EQ(view.OnMouseDown(5, Row(3), kButtonLeft), TBrushListResult(1, 0));
  view.OnMouseUp(5, Row(3), kButtonLeft);
  EXPECT_EQ(view.activeIndex, 0);
  EXPECT_EQ(view.OnMouseDown(5, Row(3), kButtonLeft), TBrushListResult(0, 0));
  view.OnMouseUp(5, Row(3), kButtonLeft);
  view.OnMouseDown(5, Row(0), kButtonLeft);
  EXPECT_FALSE(view.groups[0].expand);
  view.OnMouseUp(5, Row(0), kButtonLeft);
  view.OnMouseDown(5, Row(1), kButtonLeft);  // now the empty group
  EXPECT_TRUE(view.groups[1].expand);
  view.OnMouseUp(5, Row(1), kButtonLeft);
  // A right press on another brush leaves the active one.
  EXPECT_EQ(view.OnMouseDown(5, Row(3), kButtonRight), TBrushListResult(0, 0));
  EXPECT_EQ(view.activeIndex, 0);
  view.OnMouseUp(5, Row(3), kButtonRight);
  view.OnDoubleClick();
  EXPECT_EQ(view.OnMouseDown(5, Row(3), kButtonLeft), TBrushListResult(0, 0));
  EXPECT_EQ(view.activeIndex, 0);
}

TEST_F(BrushListViewTest, DragsMoveBrushesBetweenRowsAndIntoGroups) {
  Make({-1, -1, -1, 0}, {{false, u"G"}});
  // Rows: G (closed, D hidden), A, B, C
  TBrushListResult r;
  view.SetActiveIndex(0);
  Drag(Row(1), Row(1) + 10, kButtonLeft, &r);  // 10 px is below the 13 px threshold
  EXPECT_EQ(r, TBrushListResult(0, 0));
  EXPECT_EQ(Names(), u"ABCD");

  Drag(Row(1), Row(3), kButtonLeft, &r);  // A onto C
  EXPECT_EQ(r, TBrushListResult(1, 2));
  EXPECT_EQ(Names(), u"BCAD");
  EXPECT_EQ(view.activeIndex, 2);

  Drag(Row(3), Row(0), kButtonLeft, &r);  // A (row 3) onto the closed group
  EXPECT_EQ(r, TBrushListResult(0, 0));
  EXPECT_EQ(brushes[2].group, 0);
  EXPECT_TRUE(view.groups[0].expand);

  // Rows: G, A, D, B, C. B dragged onto D takes D's group; rows between shift.
  Drag(Row(3), Row(2), kButtonRight, &r);
  EXPECT_EQ(r, TBrushListResult(1, 3));
  EXPECT_EQ(Names(), u"CADB");
  EXPECT_EQ(brushes[3].group, 0);
  EXPECT_EQ(view.activeIndex, 3);
}

TEST_F(BrushListViewTest, RowTexts) {
  EXPECT_EQ(CMangaBrushListView::WidthText(12.5), u"12.5");
  EXPECT_EQ(CMangaBrushListView::WidthText(15.0), u"15");
  EXPECT_EQ(CMangaBrushListView::WidthText(100.0), u"100");
  EXPECT_EQ(CMangaBrushListView::WidthText(150.7), u"150");
  CBrushInfo marker;
  marker.SetProgram();
  marker.name = u"Marker";
  marker.scriptFile = u"marker.bs";
  EXPECT_EQ(CMangaBrushListView::RowName(marker), u"Marker [marker.bs]");
  EXPECT_EQ(CMangaBrushListView::ThumbColor(kBrushScatter).Word(), 0xFF3A59F8u);
}

TEST_F(BrushListViewTest, DrawingShowsGroupsCountsAndRows) {
  Make({-1, 0, 0}, {{true, u"Inks"}, {true, u"None"}});
  brushes[0].width = 20;  // differs from the saved width
  view.SetActiveIndex(1);
  font.lines.clear();
  view.UpdateView(false);
  std::vector<std::u16string> texts;
  for (const auto& l : font.lines) texts.push_back(l.text);
  EXPECT_NE(std::find(texts.begin(), texts.end(), u"Inks [2]"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), u"None"), texts.end());
  // The group row is grey, the active row tinted, the empty area a checkerboard.
  EXPECT_EQ(view.image.PixelGet(150, 10).Word(), 0xFFDBDBDBu);
  EXPECT_NE(view.image.PixelGet(150, 30).Word(), 0xFFFFFFFFu);
  EXPECT_EQ(view.image.PixelGet(150, 70).Word(), 0xFFDBDBDBu);
  EXPECT_EQ(view.image.PixelGet(150, 95).Word(), 0xFFFFFFFFu);
  EXPECT_EQ(view.image.PixelGet(4, 200).Word(), 0xFFE8E8E8u);
  view.UpdateView(true);
  EXPECT_NE(view.image.PixelGet(150, 10).Word(), 0xFFDBDBDBu);
}

TEST_F(BrushListViewTest, LongListsScroll) {
  Make(std::vector<int>(40, -1), {});
  EXPECT_TRUE(bar.enabled);
  bar.position = 100;
  bool isGroup = false;
  EXPECT_EQ(view.GetIndex(5, &isGroup), 5);
  view.UpdateView(false);
}

}  // namespace
}  // namespace sarn
