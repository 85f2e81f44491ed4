// Every operation on a small document: exactly one undo record with its label, undo
// brings back every pixel, mask, kind and layer exactly, and with the document lock
// held the operations that look at it change nothing and record nothing.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/ops/event_canvas.h"
#include "engine/ops/event_fill.h"
#include "engine/ops/event_fill_brush.h"
#include "engine/ops/event_fill_bucket.h"
#include "engine/ops/event_fill_grad.h"
#include "engine/ops/event_select.h"
#include "engine/ops/event_select_tool.h"
#include "platform/random.h"
#include "tests/engine/ops/ops_fixture.h"

namespace sarn {
namespace {

using testing::COpsDoc;
using testing::Pixels;

// A snapshot of everything an operation could change: the page size, the layer count, the vector
// objects summed over all layers, the pixels of every layer at each of the three depths, the
// selection kind and the mask. The defaulted == compares every field, so one differing pixel makes
// two snapshots unequal.
struct TState {
  int width = 0, height = 0, layers = 0, objects = 0, kind = 0;
  std::vector<uint32_t> p32, p8, p1, mask;
  bool operator==(const TState&) const = default;
};

// Layers are walked from index 0 upward, and each depth's pixels go into their own vector in that
// order. Pixels that move from one layer to another therefore still change the snapshot.
TState Capture(COpsDoc& d) {
  TState s;
  s.width = d.doc.width;
  s.height = d.doc.height;
  s.layers = d.doc.layers.Count();
  for (int i = 0; i < d.doc.layers.Count(); ++i) {
    const CMangaLayer* l = d.doc.layers.At(i);
    s.objects += l->vectors.Count();
    for (uint32_t v : Pixels(l->img32)) s.p32.push_back(v);
    for (uint32_t v : Pixels(l->img8)) s.p8.push_back(v);
    for (uint32_t v : Pixels(l->img1)) s.p1.push_back(v);
  }
  s.kind = d.Select()->kind;
  s.mask = Pixels(d.Mask());
  return s;
}

using TAction = std::function<void(COpsDoc&)>;

// One operation case. It holds the label its undo record must carry, the layer type the document
// is made with, and whether the lock test runs it. It also holds the action and an optional setup
// that runs before the first snapshot; without a setup the action meets a fresh document.
struct TRow {
  const char* label;
  TLayerType type;
  bool testsLock;
  TAction action;
  TAction setup = nullptr;
};

// A four-point shape that is not axis-aligned and lies inside the 300x200 page, shared by the
// polygon, line, frame, brush and polygon-selection rows.
std::vector<CVector2<double>> Square() { return {{20, 20}, {80, 25}, {70, 90}, {15, 70}}; }

// Writes a 30x30 block (x and y from 30 to 59) straight into the active layer's img32, so no undo
// record is made. UpdateCopy and ClearCache then run so that operations reading the page see the
// block. The wand rows start inside it at (35,35) and (45,45), while the bucket row starts outside
// it at (100,100).
void Paint(COpsDoc& d) {
  for (int y = 30; y < 60; ++y)
    for (int x = 30; x < 60; ++x) d.Layer()->img32.PixelSet(x, y, Bpp32(0xFF204080));
  d.doc.UpdateCopy();
  d.doc.ClearCache();
}
void WithSelection(COpsDoc& d) { d.SelectRect(40, 40, 50, 30); }
// The global tool is reset to a fresh CMangaTool before the normal brush is chosen, so tool state
// from an earlier row or test does not carry into the stroke.
void WithBrush(COpsDoc& d) {
  MangaTool().Copy(CMangaTool());
  MangaTool().SetBrushNormal();
  d.control.normalInfo.width = 6.0;
}
// The new vector layer is made active, so the rows labelled "Add" draw on it.
void WithVectorLayer(COpsDoc& d) {
  int index = 0;
  d.doc.AddLayerVector(&index, false);
  d.doc.SetActive(index);
}
// The draft layer is added but layer 0 is made active again, so the draft is not the active layer
// when "Delete Draft" runs.
void WithDraft(COpsDoc& d) {
  int index = 0;
  d.doc.AddLayer8(&index, false)->draft = true;
  d.doc.SetActive(0);
}
// Paint then writes into whichever layer is active after the text layer is added, so Merge has
// pixels to combine.
void WithText(COpsDoc& d) {
  int index = 0;
  d.doc.AddLayerText(&index, false);
  Paint(d);
}

// A label may repeat with another layer type or setup. For example, "Fill (Selected)" runs on
// 32-bit with a selection and on 1-bit without one. Rows whose testsLock is false are skipped by
// the lock test but still run in the other two tests.
const TRow kRows[] = {
    {"Fill (Rect)", kLayer32bpp, true, [](COpsDoc& d) { EventFillRect(&d.hub, 50, 40, -40, -30, 40, 30, Bpp32(0xFF000000), 255); }},
    {"Fill (Rect)", kLayer8bpp, true, [](COpsDoc& d) { EventFillRect(&d.hub, 30, 30, 40, 30, 40, 30, Bpp32(0xFFFF0000), 200); }, &WithSelection},
    {"Fill (Ellipse)", kLayer1bpp, true, [](COpsDoc& d) { EventFillEllipse(&d.hub, 10, 10, 60, 40, 60, 40, Bpp32(0xFF000000), 255); }},
    {"Fill (RectFrame)", kLayer32bpp, true, [](COpsDoc& d) { EventFillFrameRect(&d.hub, 10, 10, 60, 40, 60, 40, Bpp32(0xFF000000), 255); }},
    {"Fill (Polygon)", kLayer32bpp, true, [](COpsDoc& d) { auto p = Square(); EventFillPolygon(&d.hub, p, Bpp32(0), 255); }, &Paint},
    {"Fill (Line)", kLayer8bpp, true, [](COpsDoc& d) { auto p = Square(); EventFillLine(&d.hub, p, Bpp32(0xFF000000), 255); }},
    {"Fill (Frame)", kLayer1bpp, true, [](COpsDoc& d) { auto p = Square(); EventFillFrame(&d.hub, p, Bpp32(0xFF000000), 255); }},
    {"Add (Rect)", kLayer32bpp, true, [](COpsDoc& d) { EventFillRect(&d.hub, 5, 5, 40, 30, 40, 30, Bpp32(0xFF000000), 255); }, &WithVectorLayer},
    {"Add (Polygon)", kLayer32bpp, true, [](COpsDoc& d) { auto p = Square(); EventFillPolygon(&d.hub, p, Bpp32(0xFF000000), 255); }, &WithVectorLayer},
    {"Brush (Shape)", kLayer32bpp, true, [](COpsDoc& d) { EventFillBrush(&d.hub, Square(), true, true); }, &WithBrush},
    {"Gradation", kLayer32bpp, true, [](COpsDoc& d) { EventFillGrad(&d.hub, 0, 0, 100, 30, nullptr); }, &WithSelection},
    {"Gradation", kLayer1bpp, true, [](COpsDoc& d) { EventFillGrad(&d.hub, 0, 0, 100, 30, nullptr); }},
    {"Fill (Texture)", kLayer1bpp, true, [](COpsDoc& d) {
       // A 3x3 texture with only its centre pixel set, filled with default texture settings.
       CImageTile1 tex;
       tex.Resize(3, 3);
       tex.PixelSet(1, 1, TBpp1(1));
       CFilterTextureInfo info;
       EventFillTexture(&d.hub, nullptr, nullptr, &tex, &info);
     }, &WithSelection},
    {"Fill (Bucket)", kLayer32bpp, true, [](COpsDoc& d) { EventFillBucket(&d.hub, 100, 100, Bpp32(0xFF00FF00), 2, nullptr); }, &Paint},
    {"Select (Clear)", kLayer32bpp, true, [](COpsDoc& d) { EventSelectClear(&d.hub); }, &WithSelection},
    {"Select (All)", kLayer32bpp, true, [](COpsDoc& d) { EventSelectAll(&d.hub); }, &WithSelection},
    {"Select (Inverse)", kLayer32bpp, true, [](COpsDoc& d) { EventSelectInverse(&d.hub); }, &WithSelection},
    {"Select (Extend)", kLayer32bpp, true, [](COpsDoc& d) { EventSelectExtend(&d.hub, 7, nullptr); }, &WithSelection},
    {"Select (Shrink)", kLayer32bpp, true, [](COpsDoc& d) { EventSelectShrink(&d.hub, 7, nullptr); }, &WithSelection},
    {"Select (Gauss)", kLayer32bpp, true, [](COpsDoc& d) { EventSelectGauss(&d.hub, 3, nullptr); }, &WithSelection},
    {"Select (to Rect)", kLayer32bpp, true, [](COpsDoc& d) { EventSelectRectize(&d.hub, nullptr); }, &WithSelection},
    {"Select Pixels", kLayer32bpp, true, [](COpsDoc& d) { EventSelectImportLayer(&d.hub, 0, 0, false, nullptr); }, &Paint},
    {"Select (Range)", kLayer32bpp, true, [](COpsDoc& d) { d.control.SetColor(Bpp32(0xFF204080)); EventSelectForeColor(&d.hub); }, &Paint},
    {"Select (Move)", kLayer32bpp, true, [](COpsDoc& d) { EventSelectMove(&d.hub, 260, 5); }, &WithSelection},
    {"Select (Rect)", kLayer32bpp, true, [](COpsDoc& d) { EventSelectRect(&d.hub, 5, 5, 40, 30, 40, 30, 0); }, &WithSelection},
    {"Select (+Rect)", kLayer32bpp, true, [](COpsDoc& d) { EventSelectRect(&d.hub, 5, 5, 40, 30, 40, 30, 1); }, &WithSelection},
    {"Select (-Ellipse)", kLayer32bpp, true, [](COpsDoc& d) { EventSelectEllipse(&d.hub, 30, 30, 40, 30, 40, 30, 2); }, &WithSelection},
    {"Select (+Polygon)", kLayer32bpp, true, [](COpsDoc& d) { auto p = Square(); EventSelectPolygon(&d.hub, p, 1); }, &WithSelection},
    {"Select (Auto)", kLayer32bpp, true, [](COpsDoc& d) { EventSelectWand(&d.hub, 35, 35, 0, 1, nullptr); }, &Paint},
    {"Select (-Auto)", kLayer32bpp, true, [](COpsDoc& d) { EventSelectWand(&d.hub, 45, 45, 2, 0, nullptr); }, [](COpsDoc& d) { Paint(d); WithSelection(d); }},
    {"Rotate (Right)", kLayer32bpp, false, [](COpsDoc& d) { EventRotate(&d.hub, 0); }, &Paint},
    {"Rotate (180deg)", kLayer8bpp, false, [](COpsDoc& d) { EventRotate(&d.hub, 4); }, [](COpsDoc& d) { d.Layer()->img8.PixelSet(3, 4, TBpp8(90)); }},
    {"Merge", kLayer32bpp, false, [](COpsDoc& d) { EventMergeWithoutTextLayer(&d.hub); }, &WithText},
    {"Delete Draft", kLayer32bpp, false, [](COpsDoc& d) { EventDraftDelete(&d.hub); }, &WithDraft},
    {"Fill (Selected)", kLayer32bpp, false, [](COpsDoc& d) { EventFillSelect(&d.hub); }, &WithSelection},
    {"Fill (Selected)", kLayer1bpp, false, [](COpsDoc& d) { EventFillSelect(&d.hub, Bpp32(0xFFFFFFFF)); }},
    {"Fill (Border)", kLayer8bpp, false, [](COpsDoc& d) { EventFillSelectBorder(&d.hub, Bpp32(0xFF000000), 2, 5, nullptr); }, &WithSelection},
    {"Clear (Selected)", kLayer32bpp, false, [](COpsDoc& d) { EventClearSelect(&d.hub); }, [](COpsDoc& d) { Paint(d); WithSelection(d); }},
    {"Clear (Selected)", kLayer32bpp, false, [](COpsDoc& d) { EventClearSelect(&d.hub); }, &Paint},
};

// Each row gets a fresh 300x200 document of its type, then its setup, a snapshot and its action.
// The action must release the lock, push exactly one step with the row's label and change the
// snapshot. One Undo must then restore every compared field. The ASSERT on the step count ends the
// whole test, so rows after a failing one go unchecked.
TEST(EveryOperation, OneRecordWithItsLabelAndUndoRestoresEverything) {
  int i = 0;
  for (const TRow& row : kRows) {
    // i counts every row, so the traced number is the row's index in kRows.
    SCOPED_TRACE(std::to_string(i++) + " " + row.label);
    COpsDoc d(300, 200, row.type);
    if (row.setup) row.setup(d);
    const TState before = Capture(d);
    row.action(d);
    EXPECT_FALSE(EventLocked());
    ASSERT_EQ(d.undo.steps, 1);
    EXPECT_EQ(d.LastLabel(), row.label);
    // Requiring a change keeps the undo comparison from passing only because the action did
    // nothing.
    EXPECT_FALSE(Capture(d) == before);
    d.Undo();
    const TState after = Capture(d);
    EXPECT_EQ(after.width, before.width);
    EXPECT_EQ(after.layers, before.layers);
    EXPECT_EQ(after.objects, before.objects);
    EXPECT_EQ(after.kind, before.kind);
    EXPECT_TRUE(after.p32 == before.p32);
    EXPECT_TRUE(after.p8 == before.p8);
    EXPECT_TRUE(after.p1 == before.p1);
    EXPECT_TRUE(after.mask == before.mask);
  }
}

// With the lock held, the action must leave the lock still set, push no step and leave the
// snapshot equal. The lock is released right after the action so that later rows and tests do not
// run locked.
TEST(EveryOperation, TheLockKeepsEverythingAsItWas) {
  int i = 0;
  for (const TRow& row : kRows) {
    // Rows skipped here do not advance i, so the traced number can differ from the kRows index. If
    // row 3 is skipped, for instance, row 4 is traced as 3.
    if (!row.testsLock) continue;
    SCOPED_TRACE(std::to_string(i++) + " " + row.label);
    COpsDoc d(300, 200, row.type);
    if (row.setup) row.setup(d);
    const TState before = Capture(d);
    SetEventLocked(true);
    row.action(d);
    EXPECT_TRUE(EventLocked());
    SetEventLocked(false);
    EXPECT_EQ(d.undo.steps, 0);
    EXPECT_TRUE(Capture(d) == before);
  }
}

// A long random sequence of operations on one document, then undo all the way back:
// every step is undone on the state the later steps left.
TEST(EveryOperation, ARandomSequenceUndoesBackToTheStart) {
  for (TLayerType type : {kLayer32bpp, kLayer8bpp, kLayer1bpp}) {
    SCOPED_TRACE(type);
    COpsDoc d(300, 200, type);
    WithBrush(d);
    // One pixel is seeded in each depth of the active layer, whatever its type, so the start state
    // is not empty at any depth.
    d.Layer()->img8.PixelSet(7, 7, TBpp8(40));
    d.Layer()->img1.PixelSet(9, 9, TBpp1(1));
    d.Layer()->img32.PixelSet(11, 11, Bpp32(0xFF102030));
    d.doc.UpdateCopy();
    const TState start = Capture(d);
    // The seed depends on the layer type, so each depth gets its own sequence and a failure
    // replays the same way.
    SRand(11 + type);
    int pushed = 0;
    for (int k = 0; k < 30; ++k) {
      // Setups are not run here, so each row acts on whatever the earlier steps left, selection
      // included.
      const TRow& row = kRows[Rand() % (sizeof(kRows) / sizeof(kRows[0]))];
      // Rows that change the layer table or the canvas size belong to their own tests.
      const std::string label = row.label;
      // rfind(prefix, 0) == 0 is a starts-with test. A skipped row still uses up one of the 30
      // turns, so fewer than 30 actions run.
      if (label.rfind("Rotate", 0) == 0 || label == "Merge" || label == "Delete Draft" ||
          label.rfind("Add", 0) == 0)
        continue;
      // The steps each action adds are summed rather than assumed to be one, so a row that records
      // nothing on this state does not throw off the undo count.
      const int before = d.undo.steps;
      row.action(d);
      pushed += d.undo.steps - before;
    }
    // At least 11 recorded steps are required, so the undo run is not trivially short.
    EXPECT_GT(pushed, 10);
    for (int k = 0; k < pushed; ++k) d.Undo();
    const TState end = Capture(d);
    // Width, layers and objects are not compared, because rows that change them were skipped.
    EXPECT_TRUE(end.p32 == start.p32);
    EXPECT_TRUE(end.p8 == start.p8);
    EXPECT_TRUE(end.p1 == start.p1);
    EXPECT_TRUE(end.mask == start.mask);
    EXPECT_EQ(end.kind, start.kind);
  }
}

}  // namespace
}  // namespace sarn
