/*
 * Tests CMangaUndo, a fixed ring of TUndoData slots tracked by a write position, a step count and
 * a negative redo offset. The tests cover pushes and undo/redo pops, and a change counter that
 * goes up on redo, down on undo and is set to 0 at a save. They also cover the byte limit that
 * releases the oldest records, and pushes refused when an image allocation is made to fail. Most
 * tests record a tiny 64 × 64 image. The limit tests set packMode to 0 so each record's size is
 * exact.
 */
#include "engine/document/manga_undo.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_system.h"
#include "engine/raster/image_malloc.h"
#include "engine/util/memory_shortage.h"
#include "layer_fixture.h"

namespace sarn {
namespace {

// An image of n non-flat 32-bit tiles, which packs raw to about n x 64 KiB.
void NoisyTiles(CImageTile32& img, int n) {
  // Forty 128-pixel tiles per row, with the row count rounded up: n = 480 gives 5120 × 1536,
  // twelve full rows, and n = 41 would need two.
  img.Resize(128 * 40, 128 * ((n + 39) / 40));
  for (int i = 0; i < n; ++i) {
    // An ASSERT in a void helper returns only from the helper, so a failed allocation is reported
    // while the calling test keeps running.
    ASSERT_NE(img.TileAlloc(i % 40, i / 40), nullptr);
    // One pixel at each tile's origin, column i % 40 and row i / 40; i = 45 lands at (640, 128).
    img.PixelSet((i % 40) * 128, (i / 40) * 128, TBpp32(0xFF0000FFu));
  }
}

class UndoRing : public ::testing::Test {
 protected:
  CMangaSystem system;
  // Declared after system because it is built with &system; members initialise in declaration
  // order.
  CMangaEngine doc{nullptr, &system};
  CMangaUndo undo;
  CImageTile32 small;
  // Non-empty and inside the 64 × 64 image, so every Push records something.
  NRECT r{0, 0, 10, 10};

  void SetUp() override { small.Resize(64, 64); }
  void Push(const std::string& label) { undo.PushUndoRect(small, &r, 0, label); }
};

TEST_F(UndoRing, StartsEmpty) {
  // The defaults are packMode 2 and a limit of 67108864 bytes, which is 64 × 2^20, 64 MiB.
  EXPECT_EQ(undo.packMode, 2);
  EXPECT_EQ(undo.cutSize, 67108864);
  EXPECT_FALSE(undo.CanUndo());
  EXPECT_FALSE(undo.CanRedo());
  EXPECT_EQ(undo.NextUndo(), nullptr);
  EXPECT_EQ(undo.PopUndo(&doc), nullptr);
  EXPECT_EQ(undo.PopRedo(&doc), nullptr);
  EXPECT_EQ(undo.Size(), 0);
}

TEST_F(UndoRing, EmptyRectanglePushesNothingButSelectRecordsDo) {
  NRECT none;
  // A default NRECT is empty. The pixel push records nothing and leaves changeCount at 0, while
  // the selection push below still makes a step with the same empty rectangle.
  undo.PushUndoRect(small, &none, 0, "Brush");
  EXPECT_EQ(undo.steps, 0);
  EXPECT_EQ(undo.changeCount, 0);
  CImageTile8 mask;
  mask.Resize(64, 64);
  undo.PushUndoSelectRect(mask, &none, 0, kSelectNone, "Select (Clear)");
  EXPECT_EQ(undo.steps, 1);
  EXPECT_EQ(undo.NextUndo()->label, "Select (Clear)");
  EXPECT_EQ(undo.NextUndo()->type, kUndoSelectRect);
}

TEST_F(UndoRing, After129PushesTheOldestIsGone) {
  // The ring holds 128 steps. Push 128 wraps into slot 0 and replaces p0, and position moves on to
  // 1. Undo then walks back from p128 to p1, exactly 128 pops.
  for (int i = 0; i < 129; ++i) Push("p" + std::to_string(i));
  EXPECT_EQ(undo.steps, 128);
  EXPECT_EQ(undo.position, 1);
  EXPECT_EQ(undo.NextUndo()->label, "p128");
  int n = 0;
  while (undo.CanUndo()) {
    TUndoData* d = undo.PopUndo(&doc);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->label, "p" + std::to_string(128 - n));
    ++n;
  }
  EXPECT_EQ(n, 128);
  EXPECT_TRUE(undo.CanRedo());
  // Once everything is undone, redoOffset holds the undone count as a negative number, -128 here.
  EXPECT_EQ(undo.steps, -undo.redoOffset);
}

TEST_F(UndoRing, PushAfterUndoDropsTheUndoneSteps) {
  Push("A");
  Push("B");
  Push("C");
  ASSERT_NE(undo.PopUndo(&doc), nullptr);
  ASSERT_NE(undo.PopUndo(&doc), nullptr);
  // After undoing C and B, the write lands in B's slot at position 1. Both undone steps become
  // unreachable: steps is 2 (A, D) and redo is gone.
  Push("D");
  EXPECT_EQ(undo.steps, 2);
  EXPECT_FALSE(undo.CanRedo());
  EXPECT_EQ(undo.position, 2);
  EXPECT_EQ(undo.undoRing[1].label, "D");  // B's slot
  EXPECT_EQ(undo.NextUndo()->label, "D");
  undo.PopUndo(&doc);
  EXPECT_EQ(undo.NextUndo()->label, "A");
}

TEST_F(UndoRing, ChangeCount) {
  Push("A");
  Push("B");
  undo.PopUndo(&doc);
  // Undo counts down and redo counts up. Setting 0 marks the saved point, so one undo past it
  // reads -1.
  EXPECT_EQ(undo.changeCount, 1);
  undo.PopRedo(&doc);
  EXPECT_EQ(undo.changeCount, 2);
  undo.changeCount = 0;  // saved
  undo.PopUndo(&doc);
  EXPECT_EQ(undo.changeCount, -1);
}

TEST_F(UndoRing, RedoRecordTakesTypeAndLabel) {
  Push("Brush");
  undo.PopUndo(&doc);
  const TUndoData* redo = undo.NextRedo();
  ASSERT_NE(redo, nullptr);
  EXPECT_EQ(redo->type, kUndoRect32);
  EXPECT_EQ(redo->label, "Brush");
  // The pointer from PopRedo equals the one NextRedo returned, so the record stays in its ring
  // slot.
  EXPECT_EQ(undo.PopRedo(&doc), redo);
  EXPECT_FALSE(undo.CanRedo());
  EXPECT_TRUE(undo.CanUndo());
}

TEST_F(UndoRing, ClearEmptiesEverything) {
  Push("A");
  Push("B");
  undo.PopUndo(&doc);
  undo.Clear();
  EXPECT_EQ(undo.steps, 0);
  EXPECT_EQ(undo.position, 0);
  EXPECT_EQ(undo.redoOffset, 0);
  EXPECT_EQ(undo.changeCount, 0);
  EXPECT_EQ(undo.Size(), 0);
  // Clear empties the slots as well as the counters, so slot 0's label is blank afterwards.
  EXPECT_TRUE(undo.undoRing[0].label.empty());
}

TEST(UndoCut, ThirtyMebibyteRecordsKeepTwoSteps) {
  CMangaUndo undo;
  undo.packMode = 0;  // raw tiles: the record sizes are known exactly
  CImageTile32 img;
  // 480 raw 64 KiB tiles make 30 MiB of pixels per record, plus overhead. Three such records would
  // pass the 64 MiB limit, so the first is released and two remain, about 61 MiB.
  NoisyTiles(img, 480);
  const NRECT all(0, 0, img.Width(), img.Height());
  for (int i = 0; i < 3; ++i) undo.PushUndoRect(img, &all, 0, "Filter");
  // Slot 2 holds the third push and slot 0 the released first one.
  const int64_t one = undo.undoRing[2].Size();
  EXPECT_GT(one, int64_t{30} << 20);
  EXPECT_LT(one, int64_t{31} << 20);
  EXPECT_EQ(undo.steps, 2);
  EXPECT_EQ(undo.undoRing[0].Size(), 0);  // the oldest is released
  EXPECT_EQ(undo.Size(), 2 * one);
}

TEST(UndoCut, OneRecordOverTheLimitStaysAlone) {
  CMangaUndo undo;
  CImageTile32 small;
  small.Resize(64, 64);
  NRECT r(0, 0, 8, 8);
  for (int i = 0; i < 5; ++i) undo.PushUndoRect(small, &r, 0, "Brush");
  // Switched only after the small pushes, so only the big record is stored raw.
  undo.packMode = 0;
  CImageTile32 img;
  // A record of 1120 × 64 KiB is over the 64 MiB limit by itself. Every older step is dropped, but
  // the new one is kept, so undo still works.
  NoisyTiles(img, 1120);  // 70 MiB
  const NRECT all(0, 0, img.Width(), img.Height());
  undo.PushUndoRect(img, &all, 0, "Filter");
  EXPECT_EQ(undo.steps, 1);
  EXPECT_GT(undo.Size(), int64_t{70} << 20);
  // Slot 5 holds the big record because pushes 0 to 4 filled slots 0 to 4; every other slot must
  // be both freed and unlabelled.
  for (int i = 0; i < CMangaUndo::kRing; ++i) {
    if (i == 5) continue;
    EXPECT_EQ(undo.undoRing[i].Size(), 0) << i;
    EXPECT_TRUE(undo.undoRing[i].label.empty()) << i;
  }
  EXPECT_TRUE(undo.CanUndo());
}

TEST(UndoCut, SizesAreCountedIn64Bits) {
  // A limit above 2 GiB would wrap in a 32-bit total.
  CMangaUndo undo;
  // 3 GiB is above INT32_MAX. cutSize must hold it unchanged, and a small push must still count as
  // under the limit.
  undo.SetCutSize(int64_t{3} << 30);
  EXPECT_EQ(undo.cutSize, int64_t{3} << 30);
  CImageTile32 small;
  small.Resize(64, 64);
  NRECT r(0, 0, 8, 8);
  undo.PushUndoRect(small, &r, 0, "Brush");
  EXPECT_EQ(undo.steps, 1);
}

TEST(UndoRecords, VectorCopiesCountTowardTheLimit) {
  LayerFixture f;
  CMangaVector v;
  v.prop.type = kVectorImage;
  v.bpp = 32;
  v.img32.Resize(256, 256);
  v.img32.TileAlloc(0, 0);
  v.img32.TileAlloc(1, 1);
  CMangaUndo undo;
  // The record copies the vector's image. Two allocated 128 × 128 32-bit tiles are 2 × 65536
  // bytes, and Size() must include them.
  undo.PushUndoVectorDelete(&v, 0, 0, "Vector (Delete)");
  EXPECT_GE(undo.Size(), 2 * 65536);
}

TEST(UndoRecords, PushesStoreTheirFields) {
  CMangaUndo undo;
  TMangaLayerProp prop;
  prop.alpha = 77;
  prop.name = u"ink";
  undo.PushUndoLayerProp(3, prop, "Layer Property");
  const TUndoData* d = undo.NextUndo();
  EXPECT_EQ(d->type, kUndoLayerProp);
  EXPECT_EQ(d->index, 3);
  EXPECT_EQ(d->layerProp.alpha, 77);
  EXPECT_EQ(d->layerProp.name, u"ink");

  undo.PushUndoLayerMove(nullptr, 2, -5, 9, "Move Layer");
  d = undo.NextUndo();
  EXPECT_EQ(d->index, 2);
  // The signed -5 comes back unchanged, so these fields are stored without clamping.
  EXPECT_EQ(d->index2, -5);
  EXPECT_EQ(d->index3, 9);

  undo.PushUndoRotate(kUndoRotate, kUndoRotMirror, "Rotate (Mirror)");
  EXPECT_EQ(undo.NextUndo()->type, kUndoRotate);
  EXPECT_EQ(undo.NextUndo()->rotType, kUndoRotMirror);

  undo.PushUndoDpi(600, 350, "dpi");
  // The DPI record puts its two numbers in index and index2, in argument order.
  EXPECT_EQ(undo.NextUndo()->index, 600);
  EXPECT_EQ(undo.NextUndo()->index2, 350);
  EXPECT_EQ(undo.steps, 4);
}

// A record that memory cannot make whole is not pushed: the push says so, the
// history is as it was, and with memory back the same push goes in.
TEST(UndoRecordsShort, ARecordShortOfItsPixelsIsNotPushed) {
  LayerFixture f(300, 200);
  auto layer = f.NewLayer(kLayer32bpp);
  FillRect(layer->img32, 10, 10, 250, 150, TBpp32(0xFF204080u));
  const NRECT r(0, 0, 300, 200);
  struct TPush {
    const char* name;
    std::function<bool(CMangaUndo&)> push;
  };
  // Four push kinds that each copy pixels from the painted layer. Each is run with skip 0 to 7
  // passed to the failure injection, so the failed allocation falls at different points inside the
  // record.
  const TPush pushes[] = {
      {"move part", [&](CMangaUndo& u) { return u.PushUndoLayerMovePart(layer.get(), 0, nullptr, 0, &r, "Move"); }},
      {"move part copy", [&](CMangaUndo& u) { return u.PushUndoLayerMovePartCopy(layer.get(), 0, &r, "Copy"); }},
      {"rect", [&](CMangaUndo& u) { return u.PushUndoRect(layer->img32, &r, 0, "Filter"); }},
      {"layer", [&](CMangaUndo& u) { return u.PushUndoLayer(layer.get(), 0, "Layer"); }},
  };
  int refused = 0;
  for (const TPush& p : pushes) {
    for (int skip = 0; skip < 8; ++skip) {
      SCOPED_TRACE(std::string(p.name) + " after " + std::to_string(skip));
      CMangaUndo undo;
      const CMemoryWatch watch;
      NImageMallocFailNext(1, skip);
      const bool pushed = p.push(undo);
      // Injection is turned off before the retry and before the next case.
      NImageMallocFailNext(0);
      // The watch records whether memory ran short during its life. The push must report failure
      // exactly then, and a run where no allocation failed must push normally.
      EXPECT_EQ(pushed, !watch.Short());
      EXPECT_EQ(undo.steps, pushed ? 1 : 0);
      EXPECT_EQ(undo.changeCount, pushed ? 1 : 0);
      refused += !pushed;
      // A refused push left this undo untouched, so the same push now succeeds with memory back.
      if (!pushed) EXPECT_TRUE(p.push(undo));
    }
  }
  // At least one run must actually hit an allocation, or the loop would prove nothing.
  EXPECT_GT(refused, 0);
}

}  // namespace
}  // namespace sarn
