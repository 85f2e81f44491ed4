/*
 * Tests the CMangaCaption formatters that build status-line text from one TCaptionInput, which
 * points at the tool, brush control, key state, ruler alignment, view and engine. The fixture
 * switches the locale to English and installs a key service that reports only Shift, restoring
 * both on teardown, and it can rebuild the engine with another layer kind. Each test writes the
 * input fields or the pointed-to objects directly and compares the exact strings, so the wording,
 * spacing and the truncation of coordinates toward zero are all pinned.
 */
#include "engine/input/manga_caption.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/brush/manga_control.h"
#include "engine/document/manga_align.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_system.h"
#include "engine/input/manga_key_state.h"
#include "engine/input/manga_tool.h"
#include "engine/util/key_sequence.h"
#include "engine/util/manga_string.h"
#include "platform/ui_services.h"

namespace sarn {
namespace {

class FakeView : public IInputView {
 public:
  double ViewAngle() const override { return angle; }
  bool UseRM() const override { return rotatedOrMirrored; }
  int TransformMode() const override { return transform; }
  double TransformOfsX() const override { return tx; }
  double TransformOfsY() const override { return ty; }
  // The const query records the lock argument it was asked with in the mutable lockAsked, so a
  // test can check which way it was called.
  double MovePartOfsX(bool lock) const override {
    lockAsked = lock;
    return px;
  }
  double MovePartOfsY(bool) const override { return py; }
  double angle = 0.0;
  bool rotatedOrMirrored = false;
  int transform = 0;
  double tx = 0, ty = 0, px = 0, py = 0;
  mutable bool lockAsked = false;
};

class LiveShift : public IUiServices {
 public:
  CursorHandle BeginWaitCursor() override { return nullptr; }
  void EndWaitCursor(CursorHandle) override {}
  void ProcessMessages() override {}
  // Only key code 0x10 can ever read as down, and only while shift is set.
  bool IsKeyDown(uint16_t vk) override { return shift && vk == 0x10; }
  bool shift = false;
};

// A 64 x 64 document of one layer of the given kind, in English, with every input
// of the captions wired up.
class CaptionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The current locale is saved before switching, so TearDown can restore it for later tests.
    locale_ = SLocale();
    SetSLocale(kLocaleEnglish);
    SetUiServices(&live);
    Make(kLayer8bpp);
  }
  void TearDown() override {
    SetUiServices(nullptr);
    SetSLocale(locale_);
  }
  void Make(TLayerType type) {
    // Replacing the engine destroys the previous one, so in.engine has to be pointed at the new
    // one each time.
    engine = std::make_unique<CMangaEngine>(&align, &system);
    ASSERT_TRUE(engine->Initialize(64, 64, type));
    in.engine = engine.get();
  }
  CMangaLayer& Layer() { return *engine->ActiveLayer(); }

  LiveShift live;
  CMangaSystem system;
  CMangaAlign align;
  CMangaControl control;
  CMangaTool tool;
  CKeySequence sequence;
  // keys, and then in, take pointers to members declared above them; moving these declarations
  // below their users would hand over pointers to members not yet built.
  CMangaKeyState keys{&sequence};
  FakeView view;
  std::unique_ptr<CMangaEngine> engine;
  TCaptionInput in{&tool, &control, &keys, nullptr, &align, &view};

 private:
  int locale_ = 0;
};

TEST_F(CaptionTest, RulerMeasurement) {
  struct Case {
    double px, py, qx, qy;
    const char16_t* text;
  };
  const Case cases[] = {
      {10, 10, 110, 10, u"Distance ( 100 pixel / 0.42 cm )  Angle ( 0 deg ) Range ( 10, 10 ) - ( 110, 10 )"},
      {10, 110, 10, 10, u"Distance ( 100 pixel / 0.42 cm )  Angle ( 90 deg ) Range ( 10, 110 ) - ( 10, 10 )"},
      {0, 0, 100, 100, u"Distance ( 141 pixel / 0.59 cm )  Angle ( 315 deg ) Range ( 0, 0 ) - ( 100, 100 )"},
      {50, 5, 20, 5, u"Distance ( 30 pixel / 0.12 cm )  Angle ( 180 deg ) Range ( 50, 5 ) - ( 20, 5 )"},
      {5, 5, 5, 20.9, u"Distance ( 15 pixel / 0.06 cm )  Angle ( 270 deg ) Range ( 5, 5 ) - ( 5, 20 )"},
      {7.9, 7.9, 7.2, 7.2, u"Distance ( 0 pixel / 0 cm )  Angle ( 0 deg ) Range ( 7, 7 ) - ( 7, 7 )"},
      {0, 0, 100, 50, u"Distance ( 111 pixel / 0.47 cm )  Angle ( 333.43 deg ) Range ( 0, 0 ) - ( 100, 50 )"},
  };
  for (const Case& c : cases) {
    in.pressSnapX = c.px;
    in.pressSnapY = c.py;
    in.snapX = c.qx;
    in.snapY = c.qy;
    EXPECT_EQ(CMangaCaption::Ruler(in), c.text);
  }
  live.shift = true;  // Shift bends the measurement onto the nearer axis
  in.pressSnapX = in.pressSnapY = 0;
  in.snapX = 100;
  in.snapY = 30;
  // From (0, 0) to (100, 30) the x extent is the larger, so the end is taken as (100, 0).
  EXPECT_EQ(CMangaCaption::Ruler(in),
            u"Distance ( 100 pixel / 0.42 cm )  Angle ( 0 deg ) Range ( 0, 0 ) - ( 100, 0 )");
}

TEST_F(CaptionTest, ColourUnderThePointer) {
  Layer().img8.PixelSet(3, 4, TBpp8(255));
  Layer().img8.PixelSet(5, 4, TBpp8(128));
  in.imageX = 3.7;
  in.imageY = 4.2;
  const std::u16string c = CMangaCaption::Color(in);
  EXPECT_NE(c.find(u"Merged RGB Color ( "), std::u16string::npos) << std::string(c.begin(), c.end());
  // x 3.7 reads pixel 3; 255 shows as 100%, and 128 below as 50%.
  EXPECT_EQ(c.substr(c.find(u")   ") + 4), u"8bpp Layer Density ( 255 / 100% )");
  in.imageX = 5;
  EXPECT_NE(CMangaCaption::Color(in).find(u"8bpp Layer Density ( 128 / 50% )"), std::u16string::npos);

  Layer().ofsx = 2;  // the layer's own coordinates: document 5 is layer 3
  EXPECT_NE(CMangaCaption::Color(in).find(u"( 255 / 100% )"), std::u16string::npos);
  in.imageX = 500;  // outside everything
  EXPECT_EQ(CMangaCaption::Color(in), u"Merged RGB Color ( 0, 0, 0 )   8bpp Layer Density ( 0 / 0% )");
}

TEST_F(CaptionTest, ColourOf32And1BitLayers) {
  Make(kLayer32bpp);
  in.imageX = 1;
  in.imageY = 1;
  const std::u16string empty = CMangaCaption::Color(in);  // transparent: all four 0
  EXPECT_EQ(empty.substr(empty.find(u")   ") + 4), u"32bpp Layer RGB/A ( 0, 0, 0 / 0 )");
  Layer().img32.PixelSet(1, 1, TBpp32(30, 20, 10, 255));
  // The caption lists the components in the reverse of the TBpp32 constructor's argument order, so
  // (30, 20, 10) reads back as 10, 20, 30.
  EXPECT_EQ(CMangaCaption::Color(in),
            u"Merged RGB Color ( 10, 20, 30 )   32bpp Layer RGB/A ( 10, 20, 30 / 255 )");
  Make(kLayer1bpp);
  Layer().img1.PixelSet(1, 1, TBpp1(1));
  EXPECT_NE(CMangaCaption::Color(in).find(u"1bpp Layer Density ( 1 )"), std::u16string::npos);
  in.imageX = 2;
  EXPECT_NE(CMangaCaption::Color(in).find(u"1bpp Layer Density ( 0 )"), std::u16string::npos);
}

TEST_F(CaptionTest, PositionAndRectangle) {
  in.snapX = 120.9;
  in.snapY = -48.7;
  // Both coordinates are truncated toward zero: 120.9 gives 120 and -48.7 gives -48.
  EXPECT_EQ(CMangaCaption::Coord(in), u"Position ( 120, -48 )");

  tool.SetFillRect();
  in.pressSnapX = 10;
  in.pressSnapY = 20;
  in.snapX = 50;
  in.snapY = 70;
  EXPECT_EQ(CMangaCaption::Rect(in), u"Range ( 10, 20 ) - ( 50, 70 )  Size ( 40, 50 )");
  control.fillAspect = true;
  // With aspect on, the larger side, 50, is used for both; centre then doubles it to 100.
  EXPECT_EQ(CMangaCaption::Rect(in), u"Size ( 50, 50 )");
  control.fillCenter = true;
  EXPECT_EQ(CMangaCaption::Rect(in), u"Size ( 100, 100 )");
  control.fillAspect = false;
  in.snapX = 0;  // dragged up and left of the press
  // With aspect off and the end at x 0, the sides are 10 and 50, which centre doubles to 20 and
  // 100.
  EXPECT_EQ(CMangaCaption::Rect(in), u"Size ( 20, 100 )");
  tool.SetSelectRect();  // the fill options do not apply to selections
  EXPECT_EQ(CMangaCaption::Rect(in), u"Range ( 10, 20 ) - ( 0, 70 )  Size ( 10, 50 )");
}

TEST_F(CaptionTest, MoveDistance) {
  // With nothing moving, the caption is empty.
  EXPECT_EQ(CMangaCaption::Offset(in), u"");
  in.selectMoveDrag = true;
  in.pressImageX = 10;
  in.pressImageY = 10;
  in.imageX = 22.4;
  in.imageY = 6.5;
  // 22.4 - 10 gives 12.4 and 6.5 - 10 gives -3.5, shown truncated as 12 and -3.
  EXPECT_EQ(CMangaCaption::Offset(in), u"Move Distance ( 12, -3 )");
  view.transform = 1;  // a later source replaces an earlier one
  view.tx = -4.5;
  view.ty = 7.49;
  EXPECT_EQ(CMangaCaption::Offset(in), u"Move Distance ( -4, 7 )");
  in.movingPart = true;
  view.px = 3;
  view.py = 9;
  engine->shiftDown = true;
  // The part move comes last and so wins over the transform offset; with shiftDown set, the view
  // was asked with lock true.
  EXPECT_EQ(CMangaCaption::Offset(in), u"Move Distance ( 3, 9 )");
  EXPECT_TRUE(view.lockAsked);
}

TEST_F(CaptionTest, ToolHints) {
  tool.SetSelectRect();
  EXPECT_EQ(CMangaCaption::Default(in), u"Add with holding down Shift, Delete with holding down Ctrl");
  Layer().locked = true;
  // The lock does not change the hint for the select tool, which makes no edits.
  EXPECT_EQ(CMangaCaption::Default(in), u"Add with holding down Shift, Delete with holding down Ctrl");
  tool.SetBrushNormal();  // locked layers refuse edits, the select tool does not edit
  EXPECT_EQ(CMangaCaption::Default(in), u"Cannot edit because the layer is locked");
  view.transform = 1;
  EXPECT_EQ(CMangaCaption::Default(in), u"");
  view.transform = 0;
  Layer().locked = false;
  EXPECT_EQ(
      CMangaCaption::Default(in),
      u"Draw a straight line by holding down Shift, Change a brush size by holding down Ctrl, Alt, and drag");
  view.angle = 0.5;
  EXPECT_EQ(CMangaCaption::Default(in),
            u"[While Displaying the Rotation] Release the rotation display by double-click. ");
  view.angle = 0;
  tool.SetGrad();
  EXPECT_EQ(CMangaCaption::Default(in), u"Move Horizontally/Perpendicularly by holding down Shift");
  tool.SetSelectRect();
  align.brush = kAlignBrushPara;
  align.rulerEntry = true;
  EXPECT_EQ(CMangaCaption::Default(in), u"Rotate every 15 degrees by holding down the Ctrl key.");
  align.brush = kAlignBrushCurve;
  EXPECT_EQ(CMangaCaption::Default(in), u"Create ellipse snap by Ctrl + drag");
  align.curvePoints = {{1, 1}};
  // Once a curve point is entered, the curve-ruler hint falls silent; with ruler entry ended, the
  // vertex-move hint takes over.
  EXPECT_EQ(CMangaCaption::Default(in), u"");
  align.rulerEntry = false;
  EXPECT_EQ(CMangaCaption::Default(in), u"Move snap vertex by Ctrl + drag");
}

TEST_F(CaptionTest, BrushAndRasterToolHints) {
  struct Case {
    void (CMangaTool::*set)();
    const char16_t* hint;
  };
  const Case cases[] = {
      {&CMangaTool::SetText, u"Text can be added to a vector layer."},
      {&CMangaTool::SetMove,
       u"Restrict the move direction by holding down the Shift key.  Partial move within the "
       u"selected area, Copy with the Ctrl key."},
      {&CMangaTool::SetBrushStamp, u"Obtain the reference source by Alt+Click"},
      {&CMangaTool::SetBrushDot, u""},
      {&CMangaTool::SetDiv, u""},  // no panel frame on the layer
      {&CMangaTool::SetViewRuler, u"Move Horizontally/Perpendicularly by holding down Shift"},
  };
  for (const Case& c : cases) {
    (tool.*c.set)();
    EXPECT_EQ(CMangaCaption::Default(in), c.hint);
  }
  tool.SetBrushNormal();
  in.penSizeDrag = true;
  EXPECT_EQ(CMangaCaption::Default(in), u"Reset the brush size by releasing a button without dragging");
  in.penSizeDrag = false;
  CBrushInfo& brush = *control.BrushNormal();
  brush.type = kBrushEdge;
  brush.alpha = 1.0;
  brush.pressTrans = false;
  // The edge pen's hint changes with its opacity: a fully opaque brush without pressure
  // transparency gets the Ctrl hint, while alpha 0.5 gets the opacity hint.
  EXPECT_EQ(CMangaCaption::Default(in), u"[Edge Pen] Draw with an edge by holding down the Ctrl key.");
  brush.alpha = 0.5;
  EXPECT_EQ(CMangaCaption::Default(in), u"[Edge Pen] Opaque brush enables you to draw with an edge.");
  brush.type = kBrushProgram;
  brush.useBase = true;
  EXPECT_EQ(CMangaCaption::Default(in), u"Ctrl+Click to set base point");
  tool.SetPath();
  view.rotatedOrMirrored = true;
  EXPECT_EQ(CMangaCaption::Default(in), u"Cannot to control an object while displaying the rotation.");
}

TEST_F(CaptionTest, VectorLayerHints) {
  int index = -1;
  CMangaLayer* layer = engine->AddLayerVector(&index, false);
  ASSERT_NE(layer, nullptr);
  engine->SetActive(index);
  ASSERT_EQ(engine->ActiveLayer(), layer);
  tool.SetPath();
  EXPECT_EQ(CMangaCaption::Default(in), u"");  // no object
  CMangaVector* v = layer->vectors.add(nullptr);
  ASSERT_NE(v, nullptr);
  // The new object must be made current by hand, since the hints depend on the current object's
  // type.
  layer->vectors.current = 0;
  v->prop.type = 20;  // a stroke: edited by vertices and reshaped
  struct Case {
    int32_t mode;
    const char16_t* hint;
  };
  for (const Case& c : {Case{0,
                             u"Add a vertex with the Shift key, Delete a vertex with the Ctrl key, Adjust a "
                             u"thickness with Ctrl+Alt+drag right/left"},
                        Case{1, u"Click between vertexes to add a vertex"},
                        Case{2, u"Click a vertex to delete"}, Case{3, u"Drag to transform a line"}}) {
    // The path modes 0 to 3 each give their own hint for a stroke.
    tool.SetMode(c.mode);
    EXPECT_EQ(CMangaCaption::Default(in), c.hint) << c.mode;
  }
  v->prop.type = 1;  // a rectangle has no vertex editing
  tool.SetMode(0);
  EXPECT_EQ(CMangaCaption::Default(in), u"");
  tool.SetDiv();
  EXPECT_EQ(CMangaCaption::Default(in),
            u"Drag to split, Split without margin with the Ctrl key, Free angle with the Shift key");
  tool.SetMove();
  EXPECT_EQ(CMangaCaption::Default(in), u"Restrict the move direction with the Shift key");
  tool.SetText();
  EXPECT_EQ(CMangaCaption::Default(in), u"");
}

TEST_F(CaptionTest, ZoomKeyHints) {
  tool.SetSelectRect();
  // The three key downs go straight into the sequence that keys reads; with the first two down and
  // dragZoomDir 1 the hint is zoom in with a sideways drag, and adding the third with dragZoomDir
  // 0 turns it into zoom out with an up and down drag.
  sequence.OnKeyDown(0x20);
  sequence.OnKeyDown(0x11);
  system.dragZoomDir = 1;
  EXPECT_EQ(CMangaCaption::Default(in), u"Click to ZoomIn, Left/Right drag to ZoomIn/Out");
  sequence.OnKeyDown(0x12);
  system.dragZoomDir = 0;
  EXPECT_EQ(CMangaCaption::Default(in), u"Click to ZoomOut, Upper/Lower drag to ZoomIn/Out");
}

}  // namespace
}  // namespace sarn
