// The layer palette's Edit and Convert menus, the Layer menu's Duplicate, Rasterize
// and Mask items, on a canvas without windows.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

#include <cstdint>
#include <vector>

#include "app/canvas/canvas_host.h"
#include "app/layers/form_layer.h"
#include "app/layers/layer_dialogs.h"
#include "engine/brush/manga_control.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_select.h"
#include "engine/document/manga_undo.h"
#include "engine/util/manga_string.h"
#include "platform/dialog_services.h"
#include "tests/app/layers/layer_menu_env.h"
#include "tests/app/palettes/palette_env.h"

namespace sarn::test {
namespace {

// Every Edit menu item, checked off together for a locked layer and for no canvas.
const char* const kEditItems[] = {"EditMergeItem",       "EditMergeFolderItem", "EditStretchItem",
                                  "EditRotateItem",      "EditRotateMirrorItem", "EditRotateUpsideItem",
                                  "EditRotateRightItem", "EditRotateLeftItem",  "EditRotate180Item",
                                  "EditRotateRadItem",   "EditExpandItem",      "EditContractItem",
                                  "EditHomogenItem",     "EditFore2LayerItem",  "EditLayer2ForeItem"};
// Every Convert menu item, checked off together the same way.
const char* const kConvertItems[] = {"Convert1bppItem",     "Convert8bppItem",  "Convert32bppItem",
                                     "ConvertHalftoneItem", "ConvertAlphaItem", "ConvertBrightItem"};

// One row per layer kind gives each Edit group's expected state with no selection. A 32-bit layer
// can stretch, flip and rotate but not expand, homogenise or swap colours, and a folder allows
// none of these.
TEST_F(LayerMenuTest, EditMenuFollowsKindSelectionAndLock) {
  struct {
    TLayerType kind;
    bool stretch, flip, rotate, expand, homogen, color;
  } const rows[] = {
      {kLayer1bpp, true, true, true, true, false, true},        {kLayer8bpp, true, true, true, true, true, true},
      {kLayer32bpp, true, true, true, false, false, false},     {kLayerVector, true, false, false, false, false, false},
      {kLayerText, true, false, false, false, false, false},    {kLayerFolder, false, false, false, false, false, false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.kind);
    CMangaLayer* L = Add(r.kind);
    // Clearing the active selection's mask makes the no-selection expectations hold for the new
    // layer.
    Doc()->ActiveSelect()->mask.Clear();
    OpenEdit();
    // The Rotate parent item is on for every kind, and Merge just follows the document's
    // CanCombineLayer.
    EXPECT_TRUE(On("EditRotateItem"));
    EXPECT_EQ(On("EditMergeItem"), Doc()->CanCombineLayer());
    EXPECT_EQ(On("EditStretchItem"), r.stretch);
    EXPECT_EQ(On("EditRotateMirrorItem"), r.flip);
    EXPECT_EQ(On("EditRotateUpsideItem"), r.flip);
    for (const char* n : {"EditRotateRadItem", "EditRotateRightItem", "EditRotateLeftItem", "EditRotate180Item"})
      EXPECT_EQ(On(n), r.rotate) << n;
    EXPECT_EQ(On("EditExpandItem"), r.expand);
    EXPECT_EQ(On("EditContractItem"), r.expand);
    EXPECT_EQ(On("EditHomogenItem"), r.homogen);
    EXPECT_EQ(On("EditFore2LayerItem"), r.color);
    EXPECT_EQ(On("EditLayer2ForeItem"), r.color);
    // A selection: no Stretch, Rotate... or Expand/Contract; flips and
    // homogenisation stay.
    SelectSome();
    OpenEdit();
    EXPECT_FALSE(On("EditStretchItem"));
    EXPECT_FALSE(On("EditRotateRadItem"));
    EXPECT_FALSE(On("EditRotate180Item"));
    EXPECT_FALSE(On("EditExpandItem"));
    EXPECT_FALSE(On("EditContractItem"));
    EXPECT_EQ(On("EditRotateMirrorItem"), r.flip);
    EXPECT_EQ(On("EditHomogenItem"), r.homogen);
    // A locked layer: nothing, while Detail View keeps its check mark.
    L->locked = true;
    // Detail view is turned on so the checks below show that a lock leaves that item enabled and
    // checked.
    form->layerView->detailView = true;
    OpenEdit();
    for (const char* n : kEditItems) EXPECT_FALSE(On(n)) << n;
    EXPECT_TRUE(form->AnyMenuItem("EtcDetailViewItem")->isEnabled());
    EXPECT_TRUE(form->AnyMenuItem("EtcDetailViewItem")->isChecked());
    OpenConvert();
    for (const char* n : kConvertItems) EXPECT_FALSE(On(n)) << n;
    // Unlocked so the layer is not left locked for the rows that follow.
    L->locked = false;
  }
}

// A raster layer never converts to its own depth, only 32-bit layers take Opaque and Lineart, text
// converts only to 32 bits, and vector and folder layers convert to nothing.
TEST_F(LayerMenuTest, ConvertMenuByKind) {
  struct {
    TLayerType kind;
    bool to1, to8, to32, opaque, lineart;
  } const rows[] = {
      {kLayer1bpp, false, true, true, false, false},   {kLayer8bpp, true, false, true, false, false},
      {kLayer32bpp, true, true, false, true, true},    {kLayerVector, false, false, false, false, false},
      {kLayerText, false, false, true, false, false},  {kLayerFolder, false, false, false, false, false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.kind);
    CMangaLayer* L = Add(r.kind);
    OpenConvert();
    EXPECT_EQ(On("Convert1bppItem"), r.to1);
    EXPECT_EQ(On("Convert8bppItem"), r.to8);
    EXPECT_EQ(On("Convert32bppItem"), r.to32);
    EXPECT_EQ(On("ConvertAlphaItem"), r.opaque);
    EXPECT_EQ(On("ConvertBrightItem"), r.lineart);
    // Fix Halftone stays off until an 8-bit layer has a halftone set.
    EXPECT_FALSE(On("ConvertHalftoneItem"));
    if (r.kind == kLayer8bpp) {
      L->SetHalftone(kHalftoneCircle, 60, true);
      OpenConvert();
      EXPECT_TRUE(On("ConvertHalftoneItem"));
    }
  }
  host.child = nullptr;  // no canvas: all off
  OpenConvert();
  OpenEdit();
  for (const char* n : kConvertItems) EXPECT_FALSE(On(n)) << n;
  for (const char* n : kEditItems) EXPECT_FALSE(On(n)) << n;
}

// A 1-bit layer is first asked about by name, then, unless its colour is exactly 0xFF000000, asked
// whether to apply the colour to opacity. Each row gives the answers, the expected question count
// and whether the layer ends up 8-bit.
TEST_F(LayerMenuTest, To8bppAsksTheSecondQuestionUnlessOpaqueBlack) {
  struct {
    uint32_t color;
    std::vector<int> answers;
    size_t questions;
    bool converted;
  } const rows[] = {
      {0xFF000000u, {kIdOk}, 1, true},
      {0x80000000u, {kIdOk, kIdNo}, 2, true},  // black with lower alpha still asks
      {0xFFFF0000u, {kIdOk, kIdYes}, 2, true},
      {0xFFFF0000u, {kIdCancel}, 1, false},
  };
  for (const auto& r : rows) {
    CMangaLayer* L = Add(kLayer1bpp);
    L->name = u"Ink";
    L->color = TBpp32(r.color);
    boxes.texts.clear();
    boxes.answers = r.answers;
    // Undo().steps must rise by exactly one when the layer converts and stay put on Cancel.
    const int before = Undo().steps;
    form->Convert8bppItemClick();
    ASSERT_EQ(boxes.texts.size(), r.questions) << std::hex << r.color;
    EXPECT_EQ(boxes.texts[0], u"Convert Ink to 8bpp layer?");
    if (r.questions == 2) EXPECT_EQ(boxes.texts[1], u"Apply the layer color to the opacity level?");
    EXPECT_EQ(Doc()->ActiveLayer()->type, r.converted ? kLayer8bpp : kLayer1bpp);
    EXPECT_EQ(Undo().steps, before + (r.converted ? 1 : 0));
    if (r.converted) EXPECT_EQ(LastLabel(), "Layer (to 8bpp)");
  }
}

// Stretch scales the pixels; the layer keeps at least its old area, so the new
// size shows in where the pixels end.
// Each conversion asks with the layer's name; Cancel changes nothing, OK is one step.
TEST_F(LayerMenuTest, ConversionsAskThenRecordOneStep) {
  // Each row gives a command as a member function pointer, the question it must ask for a layer
  // named L, its undo label and the layer type afterwards.
  struct {
    TLayerType kind;
    void (TFormLayer::*run)();
    const char16_t* question;
    const char* label;
    TLayerType after;
  } const rows[] = {
      {kLayer32bpp, &TFormLayer::Convert1bppItemClick, u"Convert L to 1bpp layer?", "Layer (to 1bpp)", kLayer1bpp},
      {kLayer8bpp, &TFormLayer::Convert32bppItemClick, u"Convert L to 32bpp layer?", "Layer (to 32bpp)", kLayer32bpp},
      {kLayer32bpp, &TFormLayer::ConvertAlphaItemClick, u"Opacify the transparent area of L?", "Layer (Opaque)",
       kLayer32bpp},
      {kLayer32bpp, &TFormLayer::ConvertBrightItemClick,
       u"Convert L into the foreground color as a main line (brightness->opacity)?", "Layer (Lineart)", kLayer32bpp},
      {kLayer8bpp, &TFormLayer::ConvertHalftoneItemClick, u"Stabilize the halftone of L?", "Layer (fix)", kLayer8bpp},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.label);
    CMangaLayer* L = Add(r.kind);
    L->name = u"L";
    // 8-bit rows get a halftone so that Fix Halftone is enabled for them too.
    if (r.kind == kLayer8bpp) L->SetHalftone(kHalftoneCircle, 60, true);
    const int before = Undo().changeCount;
    boxes.texts.clear();
    boxes.answers = {kIdCancel};
    (form.get()->*r.run)();
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], r.question);
    EXPECT_EQ(Undo().changeCount, before);
    EXPECT_EQ(Doc()->ActiveLayer()->type, r.kind);
    // With OK the same call adds exactly one change with the row's label.
    boxes.answers = {kIdOk};
    (form.get()->*r.run)();
    EXPECT_EQ(Undo().changeCount, before + 1);
    EXPECT_EQ(LastLabel(), r.label);
    EXPECT_EQ(Doc()->ActiveLayer()->type, r.after);
  }
}

// On a locked layer every Edit and Convert command that would change it is refused
// before its question or dialog: nothing asked, no step, the layer as it was. The
// same row on the layer unlocked asks and records one step.
TEST_F(LayerMenuTest, ALockedLayerIsRefusedBeforeAnyQuestionOrDialog) {
  struct {
    TLayerType kind;
    void (TFormLayer::*run)();
    const char* name;
  } const rows[] = {
      {kLayer32bpp, &TFormLayer::EditStretchItemClick, "stretch"},
      {kLayer8bpp, &TFormLayer::EditExpandItemClick, "expand"},
      {kLayer1bpp, &TFormLayer::EditContractItemClick, "contract"},
      {kLayer8bpp, &TFormLayer::EditHomogenItemClick, "homogenise"},
      {kLayer32bpp, &TFormLayer::EditRotateMirrorItemClick, "mirror"},
      {kLayer1bpp, &TFormLayer::EditRotateUpsideItemClick, "upside down"},
      {kLayer32bpp, &TFormLayer::Convert1bppItemClick, "to 1bpp"},
      {kLayer32bpp, &TFormLayer::Convert8bppItemClick, "to 8bpp"},
      {kLayer8bpp, &TFormLayer::Convert32bppItemClick, "to 32bpp"},
      {kLayer8bpp, &TFormLayer::ConvertHalftoneItemClick, "fix halftone"},
      {kLayer32bpp, &TFormLayer::ConvertAlphaItemClick, "opaque"},
      {kLayer32bpp, &TFormLayer::ConvertBrightItemClick, "line art"},
  };
  // Fingerprints a layer as its type, width and height, then every pixel of the plane its type
  // uses, so any change of kind, size or ink makes it differ.
  auto look = [](const CMangaLayer* L) {
    std::vector<uint32_t> out{uint32_t(L->type), uint32_t(L->Width()), uint32_t(L->Height())};
    for (int y = 0; y < L->Height(); ++y)
      for (int x = 0; x < L->Width(); ++x) {
        if (L->type == kLayer32bpp) out.push_back(L->img32.PixelGet(x, y).Word());
        if (L->type == kLayer8bpp) out.push_back(L->img8.PixelGet(x, y).v);
        if (L->type == kLayer1bpp) out.push_back(L->img1.PixelGet(x, y).Bit());
      }
    return out;
  };
  // Dialog answers that change each layer: stretch to 150 x 140, expand or contract by 2,
  // homogenise to 200.
  dialogs.width = 150;
  dialogs.height = 140;
  dialogs.pixels = 2;
  dialogs.homogen = 200;
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    CMangaLayer* L = Add(r.kind);
    L->name = u"L";
    // The same 20 x 20 block is inked in all three planes, so whichever plane the layer's type
    // uses has ink to change.
    for (int y = 10; y < 30; ++y)
      for (int x = 20; x < 40; ++x) {
        L->img32.PixelSet(x, y, TBpp32(0xC0406080u));
        L->img8.PixelSet(x, y, TBpp8(90));
        L->img1.PixelSet(x, y, TBpp1(1));
      }
    if (r.kind == kLayer8bpp) L->SetHalftone(kHalftoneCircle, 60, true);
    L->OnUpdate();
    L->locked = true;
    const std::vector<uint32_t> before = look(L);
    const int steps = Undo().steps;
    boxes.texts.clear();
    // Enough OKs for any command here to go through on the unlocked pass.
    boxes.answers = {kIdOk, kIdOk};
    // These are sentinels: an opened distance dialog would set a caption and an opened size dialog
    // would set sizeW, so keeping -1 and 0 proves neither opened.
    dialogs.distanceCaption = -1;
    dialogs.sizeW = 0;
    (form.get()->*r.run)();
    EXPECT_TRUE(boxes.texts.empty());
    EXPECT_EQ(dialogs.distanceCaption, -1);
    EXPECT_EQ(dialogs.sizeW, 0);
    EXPECT_EQ(Undo().steps, steps);
    EXPECT_EQ(look(Doc()->ActiveLayer()), before);
    L->locked = false;
    (form.get()->*r.run)();
    EXPECT_EQ(Undo().steps, steps + 1);
    // Unlocked, the command records one step and the fingerprint differs.
    EXPECT_NE(look(Doc()->ActiveLayer()), before);
  }
}

TEST_F(LayerMenuTest, StretchRoundsAsksBeforeGrowingAndSkipsTheSameSize) {
  CMangaLayer* L = Doc()->ActiveLayer();
  ASSERT_EQ(L->Width(), 100);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) L->img32.PixelSet(x, y, TBpp32(0xFF202020u));
  // inked reads a 32-bit pixel's alpha; the whole 100 x 100 layer is filled first.
  auto inked = [&](int x, int y) { return L->img32.PixelGet(x, y).a != 0; };
  // Smaller in area: no question; 101 x 99.
  dialogs.width = 100.5;
  dialogs.height = 99.4;
  form->EditStretchItemClick();
  EXPECT_TRUE(boxes.texts.empty());
  // The dialog was opened with the layer's current size, 100 x 100.
  EXPECT_EQ(dialogs.sizeW, 100);
  EXPECT_EQ(dialogs.sizeH, 100);
  EXPECT_EQ(L->Width(), 101);
  // The stretched pixels now end at (100, 98); row 99 remains in the kept area but is empty.
  EXPECT_TRUE(inked(100, 98));
  EXPECT_FALSE(inked(0, 99));
  EXPECT_EQ(LastLabel(), "Layer (Resize)");
  EXPECT_EQ(Undo().changeCount, 1);
  // Undo restores both the width and the full fill.
  canvas->child->UndoRedo(0);
  EXPECT_EQ(L->Width(), 100);
  EXPECT_TRUE(inked(0, 99));
  // Larger: the question with the new size; Cancel keeps everything.
  dialogs.width = 120;
  // 120 * 90 = 10800 exceeds 10000, so the question comes with the new size.
  dialogs.height = 90;
  boxes.answers = {kIdCancel};
  form->EditStretchItemClick();
  ASSERT_EQ(boxes.texts.size(), 1u);
  EXPECT_EQ(boxes.texts[0], u"Proceed to expand?\n\n120 px * 90 px");
  EXPECT_EQ(L->Width(), 100);
  EXPECT_EQ(Undo().changeCount, 0);
  boxes.answers = {kIdOk};
  form->EditStretchItemClick();
  EXPECT_EQ(L->Width(), 120);
  EXPECT_TRUE(inked(119, 89));
  // The pixels end at (119, 89); row 90 remains from the old height and is empty.
  EXPECT_FALSE(inked(0, 90));
  EXPECT_EQ(Undo().changeCount, 1);
  // The same size records nothing; a cancelled dialog neither.
  L = Doc()->ActiveLayer();
  // width + 0.4 and height - 0.5 both round back to the layer's own size.
  dialogs.width = L->Width() + 0.4;
  dialogs.height = L->Height() - 0.5;
  form->EditStretchItemClick();
  // With the dialog cancelled, even a width of 10 changes nothing, and the count stays at the 1
  // from the OK above.
  dialogs.ok = false;
  dialogs.width = 10;
  form->EditStretchItemClick();
  EXPECT_EQ(Undo().changeCount, 1);
  EXPECT_EQ(L->Width(), 120);
}

// OnMask sets plain masking, type 0. OnMaskInv switches a type-0 mask to type 1 and turns a type-1
// mask off while keeping type 1. Each call is one step, three in all.
TEST_F(LayerMenuTest, MaskCycleIsOneStepEach) {
  Add(kLayer8bpp);
  CMangaLayer* L = Doc()->ActiveLayer();
  form->OnMask();
  EXPECT_TRUE(L->masking);
  EXPECT_EQ(L->maskingType, 0);
  EXPECT_EQ(LastLabel(), "Mask");
  form->OnMaskInv();
  EXPECT_TRUE(L->masking);
  EXPECT_EQ(L->maskingType, 1);
  form->OnMaskInv();
  EXPECT_FALSE(L->masking);
  EXPECT_EQ(L->maskingType, 1);
  EXPECT_EQ(Undo().steps, 3);
  // The Layer menu's check marks follow the layer: Mask is clear while unmasked, and after OnMask
  // Mask is checked and Inverse is clear.
  OpenLayer();
  EXPECT_FALSE(form->AnyMenuItem("LayerMaskItem")->isChecked());
  form->OnMask();
  OpenLayer();
  EXPECT_TRUE(form->AnyMenuItem("LayerMaskItem")->isEnabled());
  EXPECT_TRUE(form->AnyMenuItem("LayerMaskItem")->isChecked());
  EXPECT_FALSE(form->AnyMenuItem("LayerMaskInverseItem")->isChecked());
  // Undoing the last OnMask turns masking off and leaves the type at 1.
  canvas->child->UndoRedo(0);
  EXPECT_FALSE(Doc()->ActiveLayer()->masking);
  EXPECT_EQ(Doc()->ActiveLayer()->maskingType, 1);
}

TEST_F(LayerMenuTest, RasterizeAFolderInAFolderLandsInTheOuterFolder) {
  // An outer folder holds an inner folder that holds a 32-bit layer with one pixel set.
  CMangaLayer* outer = Add(kLayerFolder);
  CMangaLayer* inner = Add(kLayerFolder);
  inner->parentId = outer->id;
  CMangaLayer* child = Add(kLayer32bpp);
  child->parentId = inner->id;
  child->img32.PixelSet(5, 5, TBpp32(0xFF336699u));
  // The child was added last, so Count() - 2 is the inner folder.
  Doc()->SetActive(Doc()->layers.Count() - 2);
  ASSERT_EQ(Doc()->ActiveLayer(), inner);
  const int count = Doc()->layers.Count();
  OpenLayer();
  EXPECT_TRUE(form->AnyMenuItem("LayerRasterItem")->isEnabled());
  // Rasterize adds one 32-bit layer with the folder's content, parented to the outer folder, in
  // one step, and leaves the inner folder as it was.
  form->OnRasterize();
  ASSERT_EQ(Doc()->layers.Count(), count + 1);
  CMangaLayer* flat = Doc()->ActiveLayer();
  EXPECT_EQ(flat->type, kLayer32bpp);
  EXPECT_EQ(flat->parentId, outer->id);
  EXPECT_EQ(flat->img32.PixelGet(5, 5).Word(), 0xFF336699u);
  EXPECT_EQ(LastLabel(), "Layer (Rasterize)");
  EXPECT_EQ(inner->type, kLayerFolder);
  EXPECT_EQ(Undo().steps, 1);
  // A raster layer adds nothing.
  Doc()->SetActive(0);
  form->OnRasterize();
  EXPECT_EQ(Doc()->layers.Count(), count + 1);
  EXPECT_EQ(Undo().steps, 1);
  OpenLayer();
  EXPECT_FALSE(form->AnyMenuItem("LayerRasterItem")->isEnabled());
}

TEST_F(LayerMenuTest, DialogCommandsPassTheirValuesAndCancelChangesNothing) {
  Add(kLayer8bpp);
  CMangaLayer* L = Doc()->ActiveLayer();
  // A 10-pixel run on row 20 gives Homogenize, Expand and Contract something to change.
  for (int x = 20; x < 30; ++x) L->img8.PixelSet(x, 20, TBpp8(40));
  dialogs.homogen = 200;
  form->EditHomogenItemClick();
  EXPECT_EQ(L->img8.PixelGet(25, 20).v, 200);
  EXPECT_EQ(LastLabel(), "Layer (Homogenize)");
  dialogs.pixels = 2;
  form->EditExpandItemClick();
  // The expand and contract dialogs get captions 35 and 36, and a 2-pixel expansion inks row 22
  // below the run.
  EXPECT_EQ(dialogs.distanceCaption, 35);
  EXPECT_EQ(LastLabel(), "Layer (Extend)");
  EXPECT_NE(L->img8.PixelGet(25, 22).v, 0);
  form->EditContractItemClick();
  EXPECT_EQ(dialogs.distanceCaption, 36);
  EXPECT_EQ(LastLabel(), "Layer (Shrink)");
  const int steps = Undo().steps;
  // With the dialogs cancelled, neither command adds a step.
  dialogs.ok = false;
  form->EditHomogenItemClick();
  form->EditExpandItemClick();
  EXPECT_EQ(Undo().steps, steps);
  dialogs.ok = true;
  form->EditRotateMirrorItemClick();
  EXPECT_EQ(LastLabel(), "Layer Edit (Mirror)");
  // Mirror also leaves 0x121 as the host's last flag.
  EXPECT_EQ(host.flags.back(), 0x121);
  form->EditRotateUpsideItemClick();
  EXPECT_EQ(LastLabel(), "Layer Edit (Upside Down)");
  form->EditRotateQuarterClick(2);
  form->EditRotateRadItemClick();
  // dialogs.rotations records 2 for the quarter rotation and -1 for the free one, in call order.
  EXPECT_EQ(dialogs.rotations, (std::vector<int>{2, -1}));
}

TEST_F(LayerMenuTest, LayerColourBothWaysAndThePopUpOnAnotherRow) {
  CMangaControl* control = CanvasHost().Control();
  ASSERT_NE(control, nullptr);
  const TBpp32 saved = control->color;
  CMangaLayer* ink = Add(kLayer1bpp);
  control->SetColor(TBpp32(0xFF00FF00u));
  // These count the refreshes that each direction of colour copying triggers.
  int undoRefresh = 0, colorRefresh = 0;
  form->undoFollows = [&] { ++undoRefresh; };
  form->colorFollows = [&] { ++colorRefresh; };
  // Foreground to layer sets the ink layer's colour and records LayerColor; layer to foreground
  // changes only the control's colour.
  form->OnFore2Layer();
  EXPECT_EQ(ink->color.Word(), 0xFF00FF00u);
  EXPECT_EQ(LastLabel(), "LayerColor");
  EXPECT_EQ(undoRefresh, 1);
  ink->color = TBpp32(0xFF123456u);
  form->OnLayer2Fore();
  EXPECT_EQ(control->Color().Word(), 0xFF123456u);
  EXPECT_EQ(colorRefresh, 1);
  // Undo puts the ink layer's colour back to its starting 0xFF000000.
  canvas->child->UndoRedo(0);
  EXPECT_EQ(ink->color.Word(), 0xFF000000u);
  // The pop-up acts on the row under the pointer, not the active layer.
  Add(kLayer32bpp);
  form->FormResize();
  // The new 32-bit layer is active on the top row, and the ink layer sits one index below it on
  // the second row, hit at y = H + H/2.
  const int inkIndex = Doc()->ActiveIndex() - 1;
  form->FormMouseMove(120, CMangaViewLayer::H() + CMangaViewLayer::H() / 2);
  form->PopupColorMenu(QPoint(0, 0));
  ASSERT_TRUE(On("PopupFore2Layer"));
  EXPECT_TRUE(On("PopupLayer2Fore"));
  form->AnyMenuItem("PopupFore2Layer")->trigger();
  EXPECT_EQ(Doc()->LayerAt(inkIndex)->color.Word(), 0xFF123456u);  // the foreground taken above
  EXPECT_EQ(Doc()->ActiveLayer()->color.Word(), 0xFF000000u);
  // Over the 32-bit row both items are off.
  form->FormMouseMove(120, CMangaViewLayer::H() / 2);
  form->PopupColorMenu(QPoint(0, 0));
  EXPECT_FALSE(On("PopupFore2Layer"));
  EXPECT_FALSE(On("PopupLayer2Fore"));
  // The control's colour is restored so later tests start from it.
  control->SetColor(saved);
}

}  // namespace
}  // namespace sarn::test
