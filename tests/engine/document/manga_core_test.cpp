#include "engine/document/manga_core.h"

#include <gtest/gtest.h>

#include "engine/document/manga_align.h"

namespace sarn {
namespace {

TEST(MangaCoreTest, DefaultsAndResolution) {
  CMangaCore core(nullptr, nullptr);
  EXPECT_EQ(core.title, u"Untitled");
  EXPECT_EQ(core.width, 10);
  EXPECT_EQ(core.Dpi(), 600);
  EXPECT_TRUE(core.checkerBG);
  EXPECT_EQ(core.bgColor.Word(), 0xFFFFFFFFu);
  for (int bad : {0, -5}) {
    core.SetDpi(350);
    core.SetDpi(bad);
    EXPECT_EQ(core.Dpi(), 600);
  }
  core.SetDpi(350);
  EXPECT_EQ(core.Dpi(), 350);
  // Vector objects see the document through its interface.
  const CVectorDocument& doc = core;
  EXPECT_EQ(doc.Dpi(), 350);
  EXPECT_EQ(doc.Width(), 10);
}

// Vector objects learn the ruler strokes snap to through the document: none without
// a snap state, else the shared state's (7, the 3D ruler, has scenes collect guides).
TEST(MangaCoreTest, StrokeSnapModeIsTheSharedRulers) {
  EXPECT_EQ(CMangaCore(nullptr, nullptr).StrokeSnapMode(), 0);
  CMangaAlign align;
  CMangaCore core(&align, nullptr);
  const CVectorDocument& doc = core;
  EXPECT_EQ(doc.StrokeSnapMode(), kAlignBrushNone);
  align.SetBrush(kAlignBrush3D);
  EXPECT_EQ(doc.StrokeSnapMode(), 7);
}

TEST(MangaCoreTest, CopyTakesThePropertiesOnly) {
  CMangaCore a(nullptr, nullptr);
  a.title = u"page";
  a.width = 300;
  a.height = 200;
  a.dpi = 350;
  a.rev = 4;
  a.modified = true;
  a.shiftDown = true;
  CMangaCore b(nullptr, nullptr);
  b.Copy(a);
  EXPECT_EQ(b.title, u"page");
  EXPECT_EQ(b.width, 300);
  EXPECT_EQ(b.height, 200);
  EXPECT_EQ(b.dpi, 350);
  EXPECT_EQ(b.rev, 4);
  EXPECT_TRUE(b.modified);
  EXPECT_FALSE(b.IsShiftKeyDown());
}

}  // namespace
}  // namespace sarn
