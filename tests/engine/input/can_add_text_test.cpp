// Where the text tool may place a new text: not over a text it would edit, not on a
// hidden or locked layer, not while a key is held, and only with the text tool.

#include "gesture_fixture.h"

namespace sarn::testing {
namespace {

class CanAddTextTest : public GestureTest {
 protected:
  int vectorIndex = -1;
  CMangaLayer* vector = nullptr;
  void SetUp() override {
    GestureTest::SetUp();
    tool.kind = CMangaTool::kText;
    vector = doc.AddLayerVector(&vectorIndex, false);
    doc.SetActive(vectorIndex);
    CMangaVector* text = vector->vectors.add(nullptr);
    text->SetParent(&doc);
    text->SetText(u"T");
    text->rect = NRECT(100, 100, 50, 20);
  }
};

TEST_F(CanAddTextTest, FreePlacesOnlyWithTheTextToolOnAnEditableLayer) {
  EXPECT_TRUE(hub.CanAddText(10, 10));
  EXPECT_FALSE(hub.CanAddText(120, 110));  // the text object is edited instead
  vector->vectors.At(0)->prop.visible = false;
  EXPECT_TRUE(hub.CanAddText(120, 110));
  vector->locked = true;
  EXPECT_FALSE(hub.CanAddText(10, 10));
  vector->locked = false;
  vector->visible = false;
  EXPECT_FALSE(hub.CanAddText(10, 10));
  vector->visible = true;
  tool.kind = CMangaTool::kBrush;
  EXPECT_FALSE(hub.CanAddText(10, 10));
  tool.kind = CMangaTool::kText;
  Hold(0x10);
  EXPECT_FALSE(hub.CanAddText(10, 10));
  Release(0x10);
  EXPECT_TRUE(hub.CanAddText(10, 10));
}

}  // namespace
}  // namespace sarn::testing
