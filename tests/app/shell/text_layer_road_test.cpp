// A text layer's text is edited from the layer palette (a double click on its row,
// the property command) in the object palette's text dialog: OK is one "Edit Text"
// step that undo takes back, Cancel leaves the layer as it was even after the live
// preview changed it.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPlainTextEdit>

#include <memory>
#include <vector>

#include "app/layers/form_layer.h"
#include "app/objects/form_object_text.h"
#include "app/objects/object_prop_dispatch.h"
#include "app/shell/palettes.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_undo.h"
#include "tests/app/palettes/palette_env.h"

namespace sarn::test {
namespace {

// The layer's pixels over the document, row by row.
std::vector<uint32_t> Pixels(const CMangaLayer* layer, int w, int h) {
  std::vector<uint32_t> out;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const TBpp32 p = layer->img32.PixelGet(x - layer->ofsx, y - layer->ofsy);
      out.push_back(uint32_t(p.a) << 24 | uint32_t(p.r) << 16 | uint32_t(p.g) << 8 | p.b);
    }
  }
  return out;
}

class TextLayerRoadTest : public CPaletteWindowTest {
 protected:
  std::unique_ptr<CCanvas> canvas;
  std::unique_ptr<CPalettes> palettes;
  int text = -1;
  // What the dialog showed when it opened, and how often it opened.
  QString shown;
  int opened = 0;

  void SetUp() override {
    CPaletteWindowTest::SetUp();
    canvas = std::make_unique<CCanvas>(&host.system, 240, 120);
    host.child = canvas->child;
    CMangaEngine* doc = canvas->Doc();
    CMangaLayer* layer = doc->AddLayerText(&text, false);
    ASSERT_NE(layer, nullptr);
    layer->text.lines = {u"Old"};
    layer->name = u"Old";
    layer->text.cs = 24;
    layer->text.unit = 1;
    UpdateText(layer, layer->text);
    doc->SetActive(0);
    palettes = std::make_unique<CPalettes>(&host, mainWindow.get());
    palettes->Layer()->FormResize();
  }
  void TearDown() override {
    ObjectPropHooks().run = nullptr;
    palettes.reset();
    canvas.reset();
    CPaletteWindowTest::TearDown();
  }
  CMangaLayer* Text() const { return canvas->Doc()->LayerAt(text); }
  std::vector<uint32_t> TextPixels() const { return Pixels(Text(), 240, 120); }
  // The user types typed, lets the preview run, then presses OK or Cancel.
  void Answer(const QString& typed, bool ok) {
    ObjectPropHooks().run = [this, typed, ok](QDialog& d) {
      auto& dialog = static_cast<TFormObjectText&>(d);
      ++opened;
      shown = dialog.Memo->toPlainText();
      EXPECT_TRUE(dialog.CheckBoxPreview->isChecked());
      dialog.Memo->setPlainText(typed);
      dialog.UpdateChild();
      return ok;
    };
  }
};

TEST_F(TextLayerRoadTest, DoubleClickOnTheRowEditsTheTextAsOneUndoableStep) {
  const std::vector<uint32_t> before = TextPixels();
  Answer(QStringLiteral("A longer text"), true);
  // The text layer is the top row.
  palettes->Layer()->FormMouseMove(150, 20);
  palettes->Layer()->FormDblClick();
  ASSERT_EQ(opened, 1);
  EXPECT_EQ(shown, QStringLiteral("Old"));
  EXPECT_EQ(canvas->Doc()->ActiveIndex(), text);
  EXPECT_EQ(Text()->text.lines, std::vector<std::u16string>{u"A longer text"});
  EXPECT_EQ(Text()->name, u"A longer text");
  EXPECT_NE(TextPixels(), before);
  ASSERT_TRUE(canvas->child->undo.CanUndo());
  EXPECT_EQ(canvas->child->undo.NextUndo()->label, "Edit Text");
  EXPECT_EQ(canvas->child->undo.steps, 1);

  canvas->child->UndoRedo(0);
  EXPECT_EQ(Text()->text.lines, std::vector<std::u16string>{u"Old"});
  EXPECT_EQ(Text()->name, u"Old");
  EXPECT_EQ(TextPixels(), before);
  canvas->child->UndoRedo(1);
  EXPECT_EQ(Text()->text.lines, std::vector<std::u16string>{u"A longer text"});
}

TEST_F(TextLayerRoadTest, CancelTakesBackWhatThePreviewShowed) {
  canvas->Doc()->SetActive(text);
  const std::vector<uint32_t> before = TextPixels();
  Answer(QStringLiteral("Previewed only"), false);
  palettes->Layer()->OnProp();
  ASSERT_EQ(opened, 1);
  EXPECT_EQ(Text()->text.lines, std::vector<std::u16string>{u"Old"});
  EXPECT_EQ(Text()->name, u"Old");
  EXPECT_EQ(TextPixels(), before);
  EXPECT_FALSE(canvas->child->undo.CanUndo());
}

TEST_F(TextLayerRoadTest, ThePropertyCommandOnATextLayerOpensTheTextDialog) {
  canvas->Doc()->SetActive(text);
  Answer(QStringLiteral("Line one\nLine two"), true);
  palettes->Layer()->OnProp();  // the main window's property action
  ASSERT_EQ(opened, 1);
  EXPECT_EQ(Text()->text.lines, (std::vector<std::u16string>{u"Line one", u"Line two"}));
  EXPECT_EQ(canvas->child->undo.NextUndo()->label, "Edit Text");
  // Another layer still gets the property dialog, not the text one.
  canvas->Doc()->SetActive(0);
  bool propertyShown = false;
  palettes->Layer()->runDialog = [&](QDialog&) {
    propertyShown = true;
    return false;
  };
  palettes->Layer()->OnProp();
  EXPECT_TRUE(propertyShown);
  EXPECT_EQ(opened, 1);
}

}  // namespace
}  // namespace sarn::test
