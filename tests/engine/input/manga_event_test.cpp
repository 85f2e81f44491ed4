// The road of a stroke through the hub: pointer and pen events in, pixels on the
// active layer, exactly one undo record out.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/brush/manga_control.h"
#include "engine/document/manga_align.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_select.h"
#include "engine/document/manga_system.h"
#include "engine/document/manga_undo.h"
#include "engine/document/undo_redo_act.h"
#include "engine/document/undo_view.h"
#include "engine/input/manga_event.h"
#include "engine/input/manga_event_brush.h"
#include "engine/input/manga_tool.h"
#include "engine/input/tablet.h"
#include "engine/raster/mipmap_tile.h"
#include "engine/util/manga_string.h"
#include "fake_event_view.h"
#include "platform/ui_services.h"

namespace sarn {
namespace {

// The canvas's part of an undo: the before-edit copy follows the restored layer.
class CQuietUndoView final : public IUndoView {
 public:
  CMangaEngine* doc = nullptr;
  // The view hooks do nothing except LayerEdit, so an undo in these tests changes only pixels and
  // the before-edit copy, never view state. LayerEdit calls UpdateCopy through doc, so doc must be
  // set before any undo runs.
  void AddDirty() override {}
  void UpdateView() override {}
  void UpdateViewPart(int, int, int, int) override {}
  void SetViewCenter() override {}
  void LayerEdit(CMangaLayer*, const NRECT*, bool) override { doc->UpdateCopy(); }
  void Message(const std::u16string&) override {}
};

// Answers IsKeyDown from the down list, so a test decides which keys read as held; the cursor and
// message hooks do nothing. A test installs it with SetUiServices, and the fixture's TearDown
// removes it again.
class CHeldKeys final : public IUiServices {
 public:
  std::vector<uint16_t> down;
  CursorHandle BeginWaitCursor() override { return nullptr; }
  void EndWaitCursor(CursorHandle) override {}
  void ProcessMessages() override {}
  // A linear search of down: an empty list means no key is held, and a repeated code changes
  // nothing.
  bool IsKeyDown(uint16_t k) override {
    for (uint16_t d : down) {
      if (d == k) return true;
    }
    return false;
  }
};

// Every tile's bytes, all-zero tiles counted as absent.
template <class T>
std::vector<std::vector<unsigned char>> Snapshot(const T& img) {
  // Holds one entry per tile in row-major order, Rows times Cols in all, so two snapshots of the
  // same image compare tile by tile by position.
  std::vector<std::vector<unsigned char>> out;
  for (int r = 0; r < img.Rows(); ++r) {
    for (int c = 0; c < img.Cols(); ++c) {
      // A missing tile and an allocated tile of zeros both give an empty entry. A layer undone
      // back to nothing therefore compares equal to its blank start, whether or not its tiles
      // stayed allocated.
      const unsigned char* b = img.TileBits(c, r);
      std::vector<unsigned char> t;
      if (b) {
        bool any = false;
        // The scan stops at the first nonzero byte; the whole tile is copied only after such a
        // byte is found.
        for (size_t i = 0; i < T::kTileBytes && !any; ++i) any = b[i] != 0;
        if (any) t.assign(b, b + T::kTileBytes);
      }
      out.push_back(std::move(t));
    }
  }
  return out;
}

// True when every tile is missing or all zero, so a freshly initialized layer counts as blank.
template <class T>
bool Blank(const T& img) {
  for (const auto& t : Snapshot(img)) {
    if (!t.empty()) return false;
  }
  return true;
}

// Builds a 400 by 300 document with 32-bit layers and wires the hub to the view, the document, the
// application-wide tool, the undo list, the brush control and the tablet. Every test starts from a
// blank active layer.
class EventRoad : public ::testing::Test {
 protected:
  CMangaAlign align;
  CMangaSystem system;
  CMangaEngine doc{&align, &system};
  CMangaUndo undo;
  CMangaControl control;
  CTablet tablet;
  testing::CFakeEventView view;
  CMangaEvent hub;
  CQuietUndoView undoView;

  void SetUp() override {
    // The copy is taken right after Initialize, so it matches the blank layer before any stroke is
    // compared against it.
    ASSERT_TRUE(doc.Initialize(400, 300, kLayer32bpp));
    doc.UpdateCopy();
    undoView.doc = &doc;
    // MangaTool is one shared instance, so each test resets it here. Copy does not carry
    // keepDensity, which is why the next line sets it explicitly.
    MangaTool().Copy(CMangaTool());
    MangaTool().keepDensity = false;
    MangaTool().SetBrushNormal();
    // Every stroke uses a 10-pixel brush unless a test sets another width.
    control.normalInfo.width = 10.0;
    // The hub is wired last, after the tool and the control are configured.
    hub.Initialize(&view, &doc, &MangaTool(), &undo, &control, &tablet);
    // Captions and undo labels are compared with English text, so the locale is forced to English.
    // The old locale is kept for TearDown.
    locale = SLocale();
    SetSLocale(kLocaleEnglish);
  }
  void TearDown() override {
    // Clears any UI services a test installed from an object on its own stack.
    SetUiServices(nullptr);
    SetSLocale(locale);
  }
  int locale = 0;

  CMangaLayer* Layer() { return doc.ActiveLayer(); }

  // Presses at (50,50), then moves points-1 times by (+10,+4) each, so MouseStroke(8) ends at
  // (120,78). It never releases and leaves the stroke open for the caller.
  void MouseStroke(int points) {
    hub.OnMouseDown(1, 50, 50, 1.0);
    for (int i = 1; i < points; ++i) hub.OnMouseMove(1, 50 + 10 * i, 50 + 4 * i, 1.0);
  }

  // Undoes the newest record through UndoRedoAct with the quiet view, which keeps the copy in
  // step. kind is passed by address and not read afterwards.
  int Undo() {
    int kind = 0;
    return UndoRedoAct(0, nullptr, &doc, &undoView, &undo, &kind);
  }
};

// A plain mouse stroke draws at once but records nothing until pen-up. It then leaves exactly one
// record, which undo reverses.
TEST_F(EventRoad, MouseStrokeLeavesOneBrushRecordAndUndoRestoresTheLayer) {
  const auto before = Snapshot(Layer()->img32);
  MouseStroke(8);
  EXPECT_TRUE(hub.brush->drawing);
  EXPECT_FALSE(Blank(Layer()->img32));
  EXPECT_FALSE(view.parts.empty());  // every point shows its rectangle at once
  EXPECT_EQ(undo.steps, 0);          // nothing is recorded before pen-up
  // The release point (130,82) is the next step of the same line after the last move at (120,78).
  hub.OnMouseUp(1, 130, 82, 1.0);
  EXPECT_FALSE(hub.brush->drawing);
  // Pen-up empties the stroke's point list.
  EXPECT_EQ(control.stroke.Count(), 0);
  EXPECT_FALSE(Blank(Layer()->img32));
  ASSERT_EQ(undo.steps, 1);
  ASSERT_NE(undo.NextUndo(), nullptr);
  EXPECT_EQ(undo.NextUndo()->label, "Brush");
  // The before-stroke copy follows the layer after the commit.
  EXPECT_EQ(Snapshot(doc.copy32), Snapshot(Layer()->img32));
  // The pixels must return to the snapshot taken before the press, with all-zero tiles counted as
  // absent.
  Undo();
  EXPECT_EQ(Snapshot(Layer()->img32), before);
}

// The layer's mip levels rebuilt from scratch over its pixels.
bool LevelsMatchTheLayer(const CMangaLayer& layer) {
  CMipmapTile32 ref;
  ref.SetBase(const_cast<CImageTile32*>(&layer.img32));
  if (!ref.Resize() || !ref.Update()) return false;
  for (int k = 1; k <= CMipmapTile32::kLevels; ++k) {
    const CImageTile32* a = layer.mip32.Level(k);
    const CImageTile32* b = ref.Level(k);
    if (a->Width() != b->Width() || a->Height() != b->Height()) return false;
    for (int y = 0; y < a->Height(); ++y) {
      for (int x = 0; x < a->Width(); ++x) {
        if (a->PixelGet(x, y).Word() != b->PixelGet(x, y).Word()) return false;
      }
    }
  }
  return true;
}

// Mip levels read at any time show the strokes so far: mid-stroke and after
// pen-up.
TEST_F(EventRoad, MipLevelsFollowTheStrokeWheneverRead) {
  // The first check comes mid-stroke: the press and five moves are drawn and there is no release
  // yet.
  MouseStroke(6);
  EXPECT_TRUE(LevelsMatchTheLayer(*Layer()));
  // The same stroke continues without a new press, from (110,70) in steps of (+13,+9), and then
  // ends.
  for (int i = 0; i < 6; ++i) hub.OnMouseMove(1, 110 + 13 * i, 70 + 9 * i, 1.0);
  hub.OnMouseUp(1, 185, 115, 1.0);
  EXPECT_TRUE(LevelsMatchTheLayer(*Layer()));
  // A second stroke runs from (300,40) down and left to (120,265), so the levels are also checked
  // over a wider area.
  hub.OnMouseDown(1, 300, 40, 1.0);
  for (int i = 1; i < 10; ++i) hub.OnMouseMove(1, 300 - 20 * i, 40 + 25 * i, 1.0);
  hub.OnMouseUp(1, 120, 265, 1.0);
  EXPECT_TRUE(LevelsMatchTheLayer(*Layer()));
}

// With the pen open and near, points come from pen packets, not from the press or the mouse moves.
// A packet of pressure 0 ends the stroke before the release arrives.
TEST_F(EventRoad, TabletStrokeStartsAtPressureZeroAndEndsAtTheFirstZeroPacket) {
  tablet.Open();
  hub.OnTabletProximity(true);
  const auto before = Snapshot(Layer()->img32);
  // The pen's contact reaches the canvas as a press; its own point comes from the
  // pen event.
  hub.OnMouseDown(1, 60, 60, 1.0);
  EXPECT_EQ(control.stroke.Count(), 0);
  // Starts true, so the EXPECT_FALSE below shows that each packet reports the stroke as still
  // open.
  bool closed = true;
  const double pressures[] = {0.5, 0.6, 0.7, 0.8, 0.9, 0.8};
  for (int i = 0; i < 6; ++i) {
    TTabletPacket p;
    p.x = 60 + 12 * i;
    p.y = 60 + 5 * i;
    p.pressure = pressures[i];
    hub.OnTabletPacket(p, &closed);
    EXPECT_FALSE(closed);
    // Mouse moves between pen events add nothing.
    hub.OnMouseMove(1, p.x + 3, p.y + 3, 1.0);
  }
  ASSERT_GE(control.stroke.Count(), 2);
  // The first point has pressure 0 even though the first packet reads 0.5.
  EXPECT_EQ(control.stroke.points[0].pressure, 0.0);
  EXPECT_GT(control.stroke.points.back().pressure, 0.0);
  TTabletPacket up;
  up.x = 140;
  up.y = 90;
  up.pressure = 0.0;
  // A zero-pressure packet closes the stroke and reports this through closed.
  hub.OnTabletPacket(up, &closed);
  EXPECT_TRUE(closed);
  EXPECT_FALSE(hub.brush->drawing);
  // A release after the stroke has closed adds no second record.
  hub.OnMouseUp(1, 140, 90, 1.0);
  ASSERT_EQ(undo.steps, 1);
  EXPECT_EQ(undo.NextUndo()->label, "Brush");
  EXPECT_FALSE(Blank(Layer()->img32));
  Undo();
  EXPECT_EQ(Snapshot(Layer()->img32), before);
}

// Each depth gets its own 300 by 200 document, built without the fixture and with no tablet. The
// stroke must land in the buffer of that depth, commit one Brush record and sync the matching
// copy.
TEST(EventRoadDepths, EightAndOneBitLayersTakeTheStrokeAndUndoRestoresThem) {
  for (TLayerType type : {kLayer8bpp, kLayer1bpp}) {
    SCOPED_TRACE(type);
    CMangaAlign align;
    CMangaSystem system;
    CMangaEngine doc(&align, &system);
    ASSERT_TRUE(doc.Initialize(300, 200, type));
    doc.UpdateCopy();
    CMangaUndo undo;
    CMangaControl control;
    testing::CFakeEventView view;
    MangaTool().Copy(CMangaTool());
    MangaTool().SetBrushNormal();
    CMangaEvent hub;
    // A null tablet is passed, so the hub draws from mouse events alone.
    hub.Initialize(&view, &doc, &MangaTool(), &undo, &control, nullptr);
    CMangaLayer* layer = doc.ActiveLayer();
    // Both the 8-bit and the 1-bit buffers are snapshotted, so the undo check also covers the
    // buffer that was not drawn on.
    const auto before8 = Snapshot(layer->img8);
    const auto before1 = Snapshot(layer->img1);
    hub.OnMouseDown(1, 40, 40, 1.0);
    for (int i = 1; i < 8; ++i) hub.OnMouseMove(1, 40 + 9 * i, 40 + 5 * i, 1.0);
    // The release repeats the last move point, (103,75).
    hub.OnMouseUp(1, 103, 75, 1.0);
    ASSERT_EQ(undo.steps, 1);
    EXPECT_EQ(undo.NextUndo()->label, "Brush");
    if (type == kLayer8bpp) {
      EXPECT_FALSE(Blank(layer->img8));
      EXPECT_EQ(Snapshot(doc.copy8), Snapshot(layer->img8));
    } else {
      EXPECT_FALSE(Blank(layer->img1));
      EXPECT_EQ(Snapshot(doc.copy1), Snapshot(layer->img1));
    }
    // The quiet view is needed only for the undo, so it is made here, with doc set before use.
    CQuietUndoView undoView;
    undoView.doc = &doc;
    int kind = 0;
    UndoRedoAct(0, nullptr, &doc, &undoView, &undo, &kind);
    EXPECT_EQ(Snapshot(layer->img8), before8);
    EXPECT_EQ(Snapshot(layer->img1), before1);
  }
}

// With the pen near and pressure width off, a 100-pixel brush leaves the mouse drawing nothing,
// while a 101-pixel brush draws from the mouse. The boundary lies between those two widths.
TEST_F(EventRoad, PenInProximityLeavesWideBrushesToTheMouse) {
  tablet.Open();
  hub.OnTabletProximity(true);
  struct Case {
    double width;
    bool mouseDraws;
  };
  for (const Case& c : {Case{100.0, false}, Case{101.0, true}}) {
    SCOPED_TRACE(c.width);
    control.normalInfo.width = c.width;
    control.normalInfo.pressWidth = false;
    MouseStroke(4);
    EXPECT_EQ(control.stroke.Count() > 0, c.mouseDraws);
    // Pen events are ignored for brushes drawn from pointer events.
    TTabletPacket p;
    p.x = 200;
    p.y = 200;
    p.pressure = 0.5;
    // The point count before the packet, used to show that a mouse-drawn stroke takes no points
    // from the pen.
    const int n = control.stroke.Count();
    hub.OnTabletPacket(p, nullptr);
    if (c.mouseDraws) {
      EXPECT_EQ(control.stroke.Count(), n);
    }
    // Closes this case's stroke, if any, before the next width is tried.
    hub.OnMouseUp(1, 90, 70, 1.0);
  }
}

// With stabilizer 4, a four-point stroke flushes nothing at pen-up, while a six-point stroke
// flushes 4 + 3 = 7. Each stroke still leaves one record.
TEST_F(EventRoad, PenUpFlushesSmoothingPlusThreeCopiesFromFivePoints) {
  control.stabilizer = 4;
  MouseStroke(4);
  hub.OnMouseUp(1, 80, 62, 1.0);
  EXPECT_EQ(hub.brush->lastFlushCount, 0);
  MouseStroke(6);
  hub.OnMouseUp(1, 100, 70, 1.0);
  EXPECT_EQ(hub.brush->lastFlushCount, 4 + 3);
  EXPECT_EQ(undo.steps, 2);
}

// A key held at the press turns the stroke into no drawing plus a caption naming the keys. The
// captions below show code 0x20 as [Space] and, once added, 0x12 as [Alt].
TEST_F(EventRoad, SpaceHeldAtPressShowsTheKeyAndDrawsNothing) {
  CHeldKeys keys;
  keys.down = {0x20};
  SetUiServices(&keys);
  MouseStroke(6);
  hub.OnMouseUp(1, 110, 74, 1.0);
  EXPECT_EQ(hub.captionTemporary, u"[Space] key is being pressed.");
  EXPECT_TRUE(Blank(Layer()->img32));
  EXPECT_EQ(undo.steps, 0);
  keys.down = {0x20, 0x12};
  // This stroke is left unreleased; TearDown clears the key services.
  MouseStroke(2);
  EXPECT_EQ(hub.captionTemporary, u"[Space][Alt] key is being pressed.");
}

// Each way of stopping a stroke midway (a lock, a hide, a tool change or a transform) closes it at
// once. Each leaves one record, a synced copy and an empty point list.
TEST_F(EventRoad, StrokeInterruptedMidwayIsCommittedWithItsRecord) {
  enum Change { kLock, kHide, kTool, kTransform };
  for (Change change : {kLock, kHide, kTool, kTransform}) {
    SCOPED_TRACE(change);
    const auto before = Snapshot(Layer()->img32);
    // Each pass measures against the count at its own start, because earlier passes add records.
    const int steps = undo.changeCount;
    MouseStroke(6);
    ASSERT_TRUE(hub.brush->drawing);
    // Each change is followed by the hub notice that matches it, and the hub closes the stroke on
    // that notice.
    switch (change) {
      case kLock:
        Layer()->locked = true;
        hub.OnLayerStateChanged();
        break;
      case kHide:
        Layer()->visible = false;
        hub.OnLayerStateChanged();
        break;
      case kTool:
        MangaTool().SetSelectRect();
        hub.OnToolChanged();
        break;
      case kTransform:
        view.transformMode = 1;
        hub.OnTransformStart();
        break;
    }
    EXPECT_FALSE(hub.brush->drawing);
    EXPECT_EQ(control.stroke.Count(), 0);
    EXPECT_EQ(undo.changeCount, steps + 1);
    EXPECT_EQ(Snapshot(doc.copy32), Snapshot(Layer()->img32));
    // The release that follows adds nothing.
    hub.OnMouseUp(1, 100, 70, 1.0);
    EXPECT_EQ(undo.changeCount, steps + 1);
    // Reverts the change, so the next pass can draw on the same layer with the brush tool.
    Layer()->locked = false;
    Layer()->visible = true;
    MangaTool().SetBrushNormal();
    view.transformMode = 0;
    // Removes this pass's record, so every pass starts from the same pixels.
    Undo();
    EXPECT_EQ(Snapshot(Layer()->img32), before);
  }
}

// Switching the tool without the hub's notice still lets the release close the open stroke and
// record it.
TEST_F(EventRoad, ReleaseAfterToolChangeStillClosesTheStroke) {
  MouseStroke(6);
  MangaTool().SetViewMove();
  hub.OnMouseUp(1, 110, 74, 1.0);
  EXPECT_FALSE(hub.brush->drawing);
  EXPECT_EQ(undo.steps, 1);
}

// A locked layer takes neither pixels nor a record from a full stroke.
TEST_F(EventRoad, LockedLayerTakesNoStroke) {
  Layer()->locked = true;
  MouseStroke(6);
  hub.OnMouseUp(1, 110, 74, 1.0);
  EXPECT_TRUE(Blank(Layer()->img32));
  EXPECT_EQ(undo.steps, 0);
}

// With the parallel ruler at angle 0, a stroke too short to decide midway is decided at pen-up: at
// 70 degrees paraCross becomes 1, and at 50 degrees it becomes 0.
TEST_F(EventRoad, ParallelRulerDecidesTheDirectionAtPenUp) {
  align.brush = kAlignBrushPara;
  align.paraAngle = 0.0;
  struct Case {
    double degrees;
    int cross;
  };
  for (const Case& c : {Case{70.0, 1}, Case{50.0, 0}}) {
    SCOPED_TRACE(c.degrees);
    // Converts degrees to radians for the cos and sin steps below.
    const double a = c.degrees * 3.14159265358979323846 / 180.0;
    hub.OnMouseDown(1, 100, 100, 1.0);
    // Short moves: never 15 client pixels from the start, so decided at pen-up.
    for (int i = 1; i <= 4; ++i)
      hub.OnMouseMove(1, 100 + 3 * i * std::cos(a), 100 + 3 * i * std::sin(a), 1.0);
    // Pen-up lies 12 pixels from the start in the same direction, continuing the 3-pixel steps.
    hub.OnMouseUp(1, 100 + 12 * std::cos(a), 100 + 12 * std::sin(a), 1.0);
    EXPECT_EQ(align.paraCross, c.cross);
  }
}

// The selection pen writes to the mask even when the layer is locked and hidden. It leaves the
// layer blank, marks the selection as a shape and records SelectPen; with selectPenErase set, the
// record is SelectErase instead.
TEST_F(EventRoad, SelectionPenPaintsTheMaskEvenOnALockedLayer) {
  MangaTool().SetSelectPen();
  system.selectPen = true;
  Layer()->locked = true;
  Layer()->visible = false;
  CMangaSelect* sel = doc.ActiveSelect();
  ASSERT_NE(sel, nullptr);
  const auto before = Snapshot(sel->mask);
  MouseStroke(6);
  hub.OnMouseUp(1, 100, 70, 1.0);
  EXPECT_FALSE(Blank(sel->mask));
  EXPECT_TRUE(Blank(Layer()->img32));
  EXPECT_EQ(sel->kind, kSelectShape);
  ASSERT_EQ(undo.steps, 1);
  EXPECT_EQ(undo.NextUndo()->label, "SelectPen");
  // After the commit, the selection copy follows the mask, as the pixel copies do for layers.
  EXPECT_EQ(Snapshot(doc.copySelect), Snapshot(sel->mask));
  Undo();
  EXPECT_EQ(Snapshot(sel->mask), before);
  // Turns erase mode on, which changes the label of the newest record.
  system.selectPenErase = 1;
  MouseStroke(6);
  hub.OnMouseUp(1, 100, 70, 1.0);
  EXPECT_EQ(undo.NextUndo()->label, "SelectErase");
}

// A mask of 255 for x < 80 over all 300 rows clips the stroke. Every pixel with nonzero alpha must
// lie left of 80, and at least one such pixel must exist.
TEST_F(EventRoad, StrokeStaysInsideTheSelection) {
  CMangaSelect* sel = doc.ActiveSelect();
  ASSERT_NE(sel, nullptr);
  // Only x < 80 is selected.
  for (int y = 0; y < 300; ++y) {
    for (int x = 0; x < 80; ++x) sel->mask.PixelSet(x, y, TBpp8(255));
  }
  // The stroke runs from (50,50) to (140,86) and is released at (150,90), so it crosses x = 80.
  MouseStroke(10);
  hub.OnMouseUp(1, 150, 90, 1.0);
  bool inside = false;
  for (int y = 0; y < 300; ++y) {
    for (int x = 0; x < 400; ++x) {
      // Alpha 0 counts as no ink.
      if (Layer()->img32.PixelGet(x, y).a == 0) continue;
      if (x < 80) inside = true;
      ASSERT_LT(x, 80) << "ink outside the selection at " << x << "," << y;
    }
  }
  EXPECT_TRUE(inside);
}

// With taper in and taper out both on, the stroke still starts at pressure 0 and leaves one
// record.
TEST_F(EventRoad, BothTapersStartTheStrokeAtPressureZero) {
  control.taperIn = 1;
  control.taperOut = 1;
  MouseStroke(6);
  // At least three points are needed to read points[1] as well as the last point.
  ASSERT_GE(control.stroke.Count(), 3);
  EXPECT_EQ(control.stroke.points[0].pressure, 0.0);
  // The second sample enters at 0 too; the dab engine's three-point smoothing then
  // blends it with its neighbours (0, 0, 1).
  EXPECT_LT(control.stroke.points[1].pressure, 0.34);
  EXPECT_GT(control.stroke.points.back().pressure, 0.0);
  hub.OnMouseUp(1, 100, 70, 1.0);
  EXPECT_EQ(undo.steps, 1);
  EXPECT_FALSE(Blank(Layer()->img32));
}

// The ruler caption reports the distance, angle and range of the drag: (10,10) to (110,10) gives
// 100 pixels at 0 degrees. The ruler makes no undo record.
TEST_F(EventRoad, RulerAndColourCaptionsOfThePointer) {
  MangaTool().SetViewRuler();
  hub.OnMouseDown(1, 10, 10, 1.0);
  hub.OnMouseMove(1, 110, 10, 1.0);
  hub.SetCaptionRuler();
  EXPECT_EQ(hub.captionCoord,
            u"Distance ( 100 pixel / 0.42 cm )  Angle ( 0 deg ) Range ( 10, 10 ) - ( 110, 10 )");
  hub.OnMouseUp(1, 110, 10, 1.0);
  EXPECT_EQ(undo.steps, 0);
  // No caption change while a stroke is drawn.
  MangaTool().SetBrushNormal();
  MouseStroke(3);
  // A marker that shows whether SetCaptionDefault rewrites the caption.
  hub.captionCoord = u"kept";
  hub.SetCaptionDefault();
  EXPECT_EQ(hub.captionCoord, u"kept");
  hub.OnMouseUp(1, 70, 58, 1.0);
  // After the release, the default caption is written again.
  hub.SetCaptionDefault();
  EXPECT_NE(hub.captionCoord, u"kept");
}

// Wheel, navigator and drag zoom each reach the view; the fake view records the call names and the
// zoom.
TEST_F(EventRoad, ZoomEntryPoints) {
  MangaTool().SetViewMove();
  // A move with button 0 only sets the pointer, which ZoomIn then receives as (33,44).
  hub.OnMouseMove(0, 33, 44, 1.0);
  EXPECT_EQ(hub.OnWheelDown(), 0x200014);
  EXPECT_EQ(view.calls.back(), "ZoomIn");
  EXPECT_EQ(view.lastX, 33);
  EXPECT_EQ(view.lastY, 44);
  EXPECT_EQ(hub.OnWheelUpCenter(), 0x200014);
  EXPECT_EQ(view.calls.back(), "ZoomOutCenter");
  // The navigator and drag-zoom results below depend on the starting zoom set here.
  view.zoom = 2.0;
  hub.OnNaviZoom(100, 50, 25);
  EXPECT_DOUBLE_EQ(view.zoom, 1.5);
  EXPECT_EQ(view.calls.back(), "Center");
  hub.OnDragZoom(10, 20, 30, 40, -125);
  EXPECT_DOUBLE_EQ(view.zoom, 3.0);
  EXPECT_EQ(view.calls.back(), "MoveNA");
  // A drag past the end asks for the smallest zoom, never for 0 or below.
  hub.OnNaviZoom(0, 0, 150);
  EXPECT_DOUBLE_EQ(view.zoom, 0.01);
  // A NaN zoom is refused with 0.
  EXPECT_EQ(hub.OnSetZoom(NAN), 0);
}

// With no mask written, the pointer pixel reads 255 and does not count as existing. After 77 is
// written at (20,20) it reads 77 and exists. Untouched spots and spots off the canvas read 0.
TEST_F(EventRoad, SelectionUnderThePointer) {
  MangaTool().SetViewMove();
  hub.OnMouseMove(0, 20, 20, 1.0);
  EXPECT_EQ(hub.SelectPixelGet(), 255);  // no selection: everything is selected
  EXPECT_FALSE(hub.SelectPixelExists());
  doc.ActiveSelect()->mask.PixelSet(20, 20, TBpp8(77));
  EXPECT_EQ(hub.SelectPixelGet(), 77);
  EXPECT_TRUE(hub.SelectPixelExists());
  hub.OnMouseMove(0, 300, 250, 1.0);  // an empty tile
  EXPECT_EQ(hub.SelectPixelGet(), 0);
  // x = -1 lies off the canvas.
  hub.OnMouseMove(0, -1, 20, 1.0);
  EXPECT_EQ(hub.SelectPixelGet(), 0);
  EXPECT_FALSE(hub.SelectPixelExists());
}

// The view rotates in 15-degree steps to the next or previous multiple. 44.6 counts as already on
// 45, so it steps a full 15 either way, while 44.4 goes forward to 45 and back to 30. Mirroring
// flips the direction, so a mirrored reverse step from 44.4 lands on 45.
TEST_F(EventRoad, ViewRotationStepsToTheNextOrPreviousMultiple) {
  constexpr double kDeg = 3.14159265358979323846 / 180.0;
  struct Case {
    double from;
    bool reverse;
    bool mirror;
    double to;
  };
  for (const Case& c :
       {Case{44.4, false, false, 45}, Case{44.4, true, false, 30}, Case{44.6, false, false, 60},
        Case{44.6, true, false, 30}, Case{44.4, true, true, 45}}) {
    view.angle = c.from * kDeg;
    view.mirror = c.mirror;
    // Each call returns fuNaviView.
    EXPECT_EQ(hub.OnViewRotate(c.reverse, 15), fuNaviView);
    EXPECT_NEAR(view.angle / kDeg, c.to, 1e-9) << c.from << " " << c.reverse;
  }
}

// A tablet that has not been opened reads no packet. Once open, the cases read as raw pressure
// over pressureMax clamped to 0..1: 512/1024 gives 0.5 and 2.0/1.0 gives 1.0. A max of 0 or NaN
// leaves the raw value clamped, so 300 gives 1.0, and a NaN pressure reads 0.
TEST(Tablet, PressureIsClampedAndADeviceWithoutRangeStaysFinite) {
  CTablet t;
  TTabletPacket p;
  p.pressure = 0.5;
  EXPECT_FALSE(t.OnPacket(p));  // closed: nothing is read
  t.Open();
  struct Case {
    double raw;
    double max;
    double want;
  };
  for (const Case& c : {Case{0.5, 1.0, 0.5}, Case{2.0, 1.0, 1.0}, Case{-1.0, 1.0, 0.0}, Case{512, 1024, 0.5},
                        Case{300, 0.0, 1.0}, Case{0.0, 0.0, 0.0}, Case{NAN, 1.0, 0.0}, Case{1.0, NAN, 1.0}}) {
    p.pressure = c.raw;
    p.pressureMax = c.max;
    ASSERT_TRUE(t.OnPacket(p));
    EXPECT_EQ(t.pressure, c.want) << c.raw << " / " << c.max;
  }
}

// Proximity follows OnProximity: a zero-pressure packet leaves it off, a packet with pressure
// turns it back on, and Reset clears it.
TEST(Tablet, ProximityAndPressure) {
  CTablet t;
  t.Open();
  t.OnProximity(true);
  EXPECT_TRUE(t.inProximity);
  t.OnProximity(false);
  TTabletPacket p;
  p.pressure = 0.0;
  t.OnPacket(p);
  EXPECT_FALSE(t.inProximity);
  p.pressure = 1.0;
  t.OnPacket(p);
  EXPECT_TRUE(t.inProximity);
  t.Reset();
  EXPECT_FALSE(t.inProximity);
}

// With tilt and rotation axes, tiltY 45 and rotation -90 give azimuth 0.25, altitude 0.5 and twist
// 0.75. The eraser end makes the altitude negative even when the pen is flat.
TEST(Tablet, OrientationAndTheEraserEnd) {
  TTabletPacket p;
  double az, alt, tw;
  TabletOrientation(p, &az, &alt, &tw);  // no axes: all 0, never the eraser end
  EXPECT_EQ(az, 0.0);
  EXPECT_EQ(alt, 0.0);
  EXPECT_EQ(tw, 0.0);
  p.hasTilt = true;
  p.hasRotation = true;
  p.tiltX = 0.0;
  p.tiltY = 45.0;
  p.rotation = -90.0;
  TabletOrientation(p, &az, &alt, &tw);
  EXPECT_DOUBLE_EQ(az, 0.25);
  EXPECT_DOUBLE_EQ(alt, 0.5);
  EXPECT_DOUBLE_EQ(tw, 0.75);
  p.eraser = true;
  p.tiltY = 90.0;  // flat: still negative for the eraser end
  TabletOrientation(p, &az, &alt, &tw);
  EXPECT_LT(alt, 0.0);
}

}  // namespace
}  // namespace sarn
