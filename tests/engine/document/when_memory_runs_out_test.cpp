// A new page or an image made into a document when memory runs out: the result
// says so, and the engine is left without a half-made layer.

#include <gtest/gtest.h>

#include "engine/document/manga_engine.h"
#include "engine/raster/image_malloc.h"
#include "engine/util/memory_shortage.h"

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

}  // namespace
}  // namespace sarn
