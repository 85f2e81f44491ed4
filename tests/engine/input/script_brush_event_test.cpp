// Scripted brushes on the road through the hub: the script sees the document and the
// base point the user placed, its last callback draws at pen-up and is committed
// with the stroke, and a runaway script leaves the layer as it was.

#include <gtest/gtest.h>

#include <vector>

#include "engine/brush/brush_script.h"
#include "engine/brush/manga_control.h"
#include "engine/document/manga_align.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_system.h"
#include "engine/document/manga_undo.h"
#include "engine/input/manga_event.h"
#include "engine/input/manga_event_brush.h"
#include "engine/input/manga_tool.h"
#include "engine/input/tablet.h"
#include "fake_event_view.h"
#include "platform/ui_services.h"
#include "tests/engine/brush/script_fixture.h"

namespace sarn {
namespace {

// Packs each pixel with blue in the low byte and alpha in the high one, row by row, so whole
// layers compare as vectors.
std::vector<uint32_t> Pixels(const CImageTile32& img) {
  std::vector<uint32_t> out;
  for (int y = 0; y < img.Height(); ++y) {
    for (int x = 0; x < img.Width(); ++x) {
      const TBpp32 p = img.PixelGet(x, y);
      out.push_back(uint32_t(p.b) | uint32_t(p.g) << 8 | uint32_t(p.r) << 16 | uint32_t(p.a) << 24);
    }
  }
  return out;
}

// Sets up a 400 x 300 document at 350 dpi with the hub wired to it. The static script time limit
// is cut to 200 ms here and set back to 500 in TearDown, so other tests are not affected.
class ScriptBrushRoad : public ::testing::Test {
 protected:
  CMangaAlign align;
  CMangaSystem system;
  CMangaEngine doc{&align, &system};
  CMangaUndo undo;
  CMangaControl control;
  CTablet tablet;
  testing::CFakeEventView view;
  CMangaEvent hub;
  CScriptFolder folder;

  void SetUp() override {
    ASSERT_TRUE(doc.Initialize(400, 300, kLayer32bpp));
    doc.SetDpi(350);
    doc.UpdateCopy();
    MangaTool().Copy(CMangaTool());
    MangaTool().keepDensity = false;
    MangaTool().SetBrushNormal();
    hub.Initialize(&view, &doc, &MangaTool(), &undo, &control, &tablet);
    CBrushScript::timeLimitMs = 200;
  }
  void TearDown() override {
    CBrushScript::timeLimitMs = 500;
    SetUiServices(nullptr);
  }

  // Builds a brush from the script source, sets its width to 10 and stores it as
  // control.normalInfo.
  void Use(const std::string& script) {
    CBrushInfo b = folder.Brush("road.bs", script);
    b.width = 10.0;
    control.normalInfo = b;
  }
  // A press at (50, 50), seven moves of (10, 4) each, then a release at (130, 82), the next step
  // on the same line. All are at full pressure.
  void Stroke() {
    hub.OnMouseDown(1, 50, 50, 1.0);
    for (int i = 1; i < 8; ++i) hub.OnMouseMove(1, 50 + 10 * i, 50 + 4 * i, 1.0);
    hub.OnMouseUp(1, 130, 82, 1.0);
  }
};

TEST_F(ScriptBrushRoad, ScriptSeesTheDocumentAndItsLastShapeIsCommitted) {
  // bs_base reports these two marks as the base point, which the script reads as 300 and 200.
  align.marks[0] = 300.0;
  align.marks[1] = 200.0;
  Use("function main(x, y, p)\n"
      "  cw, ch, dpi = bs_canvas_width(), bs_canvas_height(), bs_canvas_dpi()\n"
      "  bx, by = bs_base()\n"
      "end\n"
      "function last(x, y, p) bs_rect(10, 10, 6, 6, 0, 0, 0, 255) end\n");
  Stroke();
  // The Lua state outlives the stroke, so the globals that main set can still be read. Pixel (12,
  // 12) lies inside the 6 x 6 rectangle drawn by last at (10, 10), and the single undo step shows
  // it was committed.
  lua_State* L = hub.brush->brush.lua;
  ASSERT_NE(L, nullptr) << hub.brush->brush.errorText;
  EXPECT_DOUBLE_EQ(GlobalNumber(L, "cw"), 400.0);
  EXPECT_DOUBLE_EQ(GlobalNumber(L, "ch"), 300.0);
  EXPECT_DOUBLE_EQ(GlobalNumber(L, "dpi"), 350.0);
  EXPECT_DOUBLE_EQ(GlobalNumber(L, "bx"), 300.0);
  EXPECT_DOUBLE_EQ(GlobalNumber(L, "by"), 200.0);
  EXPECT_EQ(doc.ActiveLayer()->img32.PixelGet(12, 12).a, 255);
  EXPECT_EQ(undo.steps, 1);
}

TEST_F(ScriptBrushRoad, RunawayScriptLeavesTheLayerAsItWas) {
  for (int y = 40; y < 100; ++y) {
    for (int x = 40; x < 140; ++x) doc.ActiveLayer()->img32.PixelSet(x, y, TBpp32(10, 200, 30, 255));
  }
  doc.UpdateCopy();
  const std::vector<uint32_t> before = Pixels(doc.ActiveLayer()->img32);
  // The script fills the whole canvas black, then loops without end. The 200 ms limit stops it,
  // and the pixel comparison shows the black never reached the layer.
  Use("function main(x, y, p) bs_rect(0, 0, 400, 300, 0, 0, 0, 255) while true do end end\n");
  Stroke();
  EXPECT_NE(hub.brush->brush.errorText.find("ran too long"), std::string::npos);
  EXPECT_EQ(Pixels(doc.ActiveLayer()->img32), before);
  EXPECT_FALSE(hub.brush->drawing);
}

}  // namespace
}  // namespace sarn
