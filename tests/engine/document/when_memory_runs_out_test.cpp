// A new page or an image made into a document when memory runs out: the result
// says so, and the engine is left without a half-made layer. A whole-document
// undo step costs what its layers hold, not what the page measures.

#include <gtest/gtest.h>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_undo.h"
#include "engine/document/undo_redo_act.h"
#include "engine/raster/image_malloc.h"
#include "engine/util/memory_shortage.h"
#include "undo_fixture.h"

namespace sarn {
namespace {

class EngineMemory : public ::testing::Test {
 protected:
  void TearDown() override {
    NImageMallocFailNext(0);
    SetMemoryCeiling(0);
  }
};

TEST_F(EngineMemory, NewDocumentFailsWhenItsAllocationsFail) {
  for (int failures : {1, 1000}) {
    SCOPED_TRACE(failures);
    CMangaEngine doc(nullptr, nullptr);
    NImageMallocFailNext(failures);
    const CMemoryWatch watch;
    EXPECT_FALSE(doc.Initialize(400, 300, kLayer32bpp));
    NImageMallocFailNext(0);
    EXPECT_TRUE(watch.Short());
    EXPECT_EQ(doc.layers.Count(), 0);
    // The same engine makes the page once memory is there.
    EXPECT_TRUE(doc.Initialize(400, 300, kLayer32bpp));
    EXPECT_EQ(doc.layers.Count(), 1);
  }
}

TEST_F(EngineMemory, ImpossiblePageIsRefusedWithTheShortage) {
  CMangaEngine doc(nullptr, nullptr);
  SetMemoryCeiling(1 << 20);
  const CMemoryWatch watch;
  EXPECT_FALSE(doc.Initialize(32760, 32760, kLayer8bpp));
  EXPECT_TRUE(watch.Short());
  EXPECT_EQ(watch.Text().rfind(u"Not enough memory\n\n", 0), 0u);
  EXPECT_EQ(doc.layers.Count(), 0);
}

TEST_F(EngineMemory, ImageThatCannotBecomeALayerLeavesNoLayer) {
  CImage32 image(200, 100);
  image.Fill(TBpp32(0xFF00FF00u));
  CMangaEngine doc(nullptr, nullptr);
  NImageMallocFailNext(1000);
  EXPECT_FALSE(doc.SetImage(image));
  NImageMallocFailNext(0);
  EXPECT_EQ(doc.layers.Count(), 0);
  ASSERT_TRUE(doc.SetImage(image));
  EXPECT_EQ(doc.LayerAt(0)->img32.PixelGet(199, 99).Word(), 0xFF00FF00u);
}

// A whole-document step (Image Size, Canvas Size, Merge Layer) is recorded, and
// undone with the page as it is recorded for redo, on a large page with little ink
// under a ceiling far below what the page's own work images take: the step holds
// the layers and the page's properties, not a live page's caches and navigator
// picture (here 4000 x 3000 in 32-bit pixels, 48 MB).
TEST_F(EngineMemory, WholeDocumentStepOfALargePageCostsItsLayersNotItsSize) {
  CMangaEngine doc(nullptr, nullptr);
  ASSERT_TRUE(doc.Initialize(16000, 12000, kLayer32bpp));
  FillRect(doc.LayerAt(0)->img32, 100, 100, 50, 50, TBpp32(0xFF102030u));
  CMangaUndo undo;
  testing::CRecordingUndoView view;
  SetMemoryCeiling(32 << 20);
  ASSERT_TRUE(undo.PushUndoCore(&doc, "Resolution"));
  doc.LayerAt(0)->img32.Clear();
  EXPECT_NE(UndoRedoAct(0, nullptr, &doc, &view, &undo, nullptr), 0);
  EXPECT_TRUE(view.messages.empty()) << "the undo ran short";
  EXPECT_EQ(doc.LayerAt(0)->img32.PixelGet(120, 120).Word(), 0xFF102030u);
  ASSERT_TRUE(undo.CanRedo());
  EXPECT_NE(UndoRedoAct(1, nullptr, &doc, &view, &undo, nullptr), 0);
  EXPECT_TRUE(view.messages.empty()) << "the redo ran short";
  EXPECT_EQ(doc.LayerAt(0)->img32.PixelGet(120, 120).Word(), 0u);
}

}  // namespace
}  // namespace sarn
