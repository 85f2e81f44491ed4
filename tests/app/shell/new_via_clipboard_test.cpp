#include <gtest/gtest.h>

#include <QList>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <memory>

#include "app/canvas/mdi_child.h"
#include "app/l10n/main_str.h"
#include "app/shell/main_form.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/raster/clipboard_image.h"
#include "engine/util/clipboard.h"
#include "engine/util/manga_string.h"
#include "platform/clipboard.h"
#include "platform/dialog_services.h"
#include "tests/app/shell/app_env.h"

namespace sarn {
namespace {

class NewViaClipboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::App();
    boxes_.answer = kIdNo;  // questions are answered No unless a test says otherwise
    SetDialogServices(&boxes_);
    form_ = std::make_unique<TMainForm>();
  }
  void TearDown() override {
    // The form is destroyed while the recording dialogs are still installed; the clipboard is
    // emptied last.
    form_.reset();
    SetDialogServices(nullptr);
    SetClipboardEmpty();
  }
  // Counts the MDI sub-windows, one per document the form has opened.
  int Windows() const { return static_cast<int>(form_->MDIArea()->subWindowList().size()); }

  // A 3 x 2 image whose pixels are half transparent.
  static void HalfClear(CImageTile32* tile) {
    // ASSERT inside a helper returns only from the helper, so a failed resize does not stop the
    // calling test by itself.
    ASSERT_TRUE(tile->Resize(3, 2));
    // Two channels vary with position and every pixel has alpha 128, so kept alpha (128) can be
    // told from dropped alpha (255).
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) tile->PixelSet(x, y, TBpp32(10 * x, 20, 30 * y, 128));
  }

  test::CRecordingDialogs boxes_;
  std::unique_ptr<TMainForm> form_;
};

TEST_F(NewViaClipboardTest, NoBitmapSaysSoAndMakesNoWindow) {
  SetClipboardEmpty();
  form_->ActionFileClipboardExecute();
  // Exactly one box is shown, and it carries the no-bitmap text.
  ASSERT_EQ(boxes_.texts.size(), 1u);
  EXPECT_EQ(boxes_.texts[0], MainStr(19));
  EXPECT_EQ(Windows(), 0);
}

TEST_F(NewViaClipboardTest, OurOwnCopyKeepsItsPixelsWithoutAsking) {
  CImageTile32 copied;
  HalfClear(&copied);
  // SetClipboard adds the program's own block, so no question is asked and the alpha is kept as it
  // is.
  ASSERT_TRUE(SetClipboard(&copied));
  form_->ActionFileClipboardExecute();
  EXPECT_TRUE(boxes_.texts.empty());
  TMDIChild* child = form_->AC();
  ASSERT_NE(child, nullptr);
  CMangaLayer* layer = child->core->ActiveLayer();
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->name, MainStr(18));
  EXPECT_EQ(layer->type, kLayer32bpp);
  EXPECT_EQ(child->core->width, 3);
  EXPECT_EQ(child->core->height, 2);
  EXPECT_EQ(layer->img32.PixelGet(2, 1), copied.PixelGet(2, 1));
  // A document made from its own copy takes the system's copyDpi setting.
  EXPECT_EQ(child->core->Dpi(), form_->MangaSystem.copyDpi);
}

TEST_F(NewViaClipboardTest, AnotherProgramsAlphaIsKeptOnlyWhenTheUserSaysYes) {
  CImageTile32 copied;
  HalfClear(&copied);
  // No and then Yes on the same form; each pass opens its own window, hence two windows at the
  // end.
  for (const int answer : {kIdNo, kIdYes}) {
    SCOPED_TRACE(answer);
    boxes_.texts.clear();
    boxes_.answer = answer;
    // The same bitmap without our private block: another program's copy.
    ASSERT_TRUE(ClipboardService().Open());
    ClipboardService().Empty();
    ClipboardService().SetData(TClipFormat::Dib, GetGlobalHandle32(&copied));
    ClipboardService().Close();
    form_->ActionFileClipboardExecute();
    ASSERT_EQ(boxes_.texts.size(), 1u);
    EXPECT_EQ(boxes_.texts[0], S(TMangaString(0)));
    TMDIChild* child = form_->AC();
    ASSERT_NE(child, nullptr);
    const TBpp32 pixel = child->core->ActiveLayer()->img32.PixelGet(1, 1);
    // No makes the layer opaque (255) while the colour is kept, as the b check shows; Yes keeps
    // the 128.
    EXPECT_EQ(pixel.a, answer == kIdYes ? 128 : 255);
    EXPECT_EQ(pixel.b, copied.PixelGet(1, 1).b);
  }
  EXPECT_EQ(Windows(), 2);
}

TEST_F(NewViaClipboardTest, EightBitCopyMakesAnEightBitLayer) {
  CImageTile8 copied;
  ASSERT_TRUE(copied.Resize(5, 4));
  copied.PixelSet(4, 3, TBpp8(200));
  // The 8-bit image opens as an 8-bit layer with the pixel at the far corner intact.
  ASSERT_TRUE(SetClipboard(&copied));
  form_->ActionFileClipboardExecute();
  TMDIChild* child = form_->AC();
  ASSERT_NE(child, nullptr);
  CMangaLayer* layer = child->core->ActiveLayer();
  EXPECT_EQ(layer->type, kLayer8bpp);
  EXPECT_EQ(layer->img8.PixelGet(4, 3), TBpp8(200));
  EXPECT_EQ(layer->name, MainStr(18));
}

}  // namespace
}  // namespace sarn
