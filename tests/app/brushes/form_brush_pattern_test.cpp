// The brush palette's pattern mode, the pattern fill panel and the name dialog.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include "app/l10n/brush_str.h"
#include "app/l10n/texture_name_str.h"
#include "app/brushes/form_texture_name.h"
#include "app/brushes/form_texture_property.h"
#include "app/palettes/paint_box.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/imageio/png_encoder.h"
#include "engine/palettes/brush_folders.h"
#include "engine/palettes/texture_folders.h"
#include "tests/app/brushes/brush_palette_env.h"
#include "tests/engine/document/fakes.h"

namespace sarn::test {
namespace {

class PatternPaletteTest : public BrushPaletteTest {
 protected:
  // Writes a solid-colour 32-bit PNG into the test folder. On an encoding failure the ASSERT
  // returns from this helper only, and the calling test carries on.
  void WritePattern(const std::string& name, int w, int h, uint32_t colour) {
    CImage32 img(w, h);
    img.Fill(TBpp32(colour));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(EncodePng32(img, true, 0, &bytes));
    dir.WriteFile(name, std::string(bytes.begin(), bytes.end()));
  }
  void Stamp() {
    // Selecting the stamp tool does not switch the palette by itself. ChangeMode has to run to
    // read the tool and enter pattern mode.
    MangaTool().SetBrushStamp();
    form->ChangeMode();
  }
};

TEST_F(PatternPaletteTest, AnEmptySettingsFolderGetsTheDefaultFoldersAndTheStampShowsThem) {
  Open();
  // Opening on an empty folder creates the default pattern folders, including the thumbnail folder
  // under "--".
  EXPECT_TRUE(PathExists(dir.Wide("pattern/--/thumb")));
  ASSERT_EQ(form->ComboBoxPattern->count(), 4);
  EXPECT_EQ(form->mode, 0);
  EXPECT_FALSE(form->PatternItem->menuAction()->isVisible());
  Stamp();
  EXPECT_EQ(form->mode, 1);
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Pattern"));
  EXPECT_TRUE(form->PanelPattern->isVisible());
  EXPECT_FALSE(form->PanelBrush->isVisible());
  EXPECT_TRUE(form->PatternItem->menuAction()->isVisible());
  EXPECT_FALSE(form->BrushItem->menuAction()->isVisible());
  // The brush tool brings the brush list back; a fill tool changes nothing.
  MangaTool().SetFillRect();
  form->ChangeMode();
  EXPECT_EQ(form->mode, 1);
  MangaTool().SetBrushNormal();
  form->ChangeMode();
  EXPECT_EQ(form->mode, 0);
  EXPECT_TRUE(form->BrushItem->menuAction()->isVisible());
}

TEST_F(PatternPaletteTest, PatternsAreListedAddedLoadedAndPasted) {
  ASSERT_TRUE(CreateDir(dir.Wide("pattern/")));
  ASSERT_TRUE(CreateDir(dir.Wide("pattern/--/")));
  WritePattern("pattern/--/red.png", 20, 20, 0xFFFF0000u);
  Open();
  Stamp();
  ASSERT_EQ(form->patterns.size(), 1u);
  EXPECT_EQ(form->patternView->activeIndex, 0);
  WritePattern("blue.png", 16, 16, 0xFF0000FFu);
  // Adding a pattern selects it, so the active index moves to its new slot.
  EXPECT_TRUE(form->AddTextureFile(dir.Wide("blue.png")));
  ASSERT_EQ(form->patterns.size(), 2u);
  EXPECT_EQ(form->patternView->activeIndex, 1);
  // The same name again is refused with its message.
  EXPECT_FALSE(form->AddTextureFile(dir.Wide("blue.png")));
  ASSERT_FALSE(messages.empty());
  // The refusal text is string 19, then a blank line, then the file name.
  EXPECT_EQ(messages.back(), BrushStr(19) + u"\n\nblue.png");
  EXPECT_EQ(form->patterns.size(), 2u);
  ASSERT_TRUE(form->UpdateCurrentTexture());
  EXPECT_EQ(form->currentTexture.bpp, 32);
  EXPECT_EQ(form->currentTexture.texture32.PixelGet(3, 3).Word(), 0xFF0000FFu);
  // For this 16-pixel pattern the tile is 256 pixels wide.
  EXPECT_EQ(form->currentTexture.tile32.Width(), 16 * 16);

  // The paste fills the whole layer without a selection, as one undo step.
  CCanvas canvas(&host.system, 64, 48);
  // Pointing host.child at the canvas makes it the paste target. It is set back to null before the
  // canvas leaves scope.
  host.child = canvas.child;
  int runs = 0;
  // This stands in for the modal panel. It inspects the panel, counts how often it runs, and
  // returns true as if OK had been pressed.
  form->runTextureProperty = [&runs](TFormTextureProperty* panel) {
    ++runs;
    EXPECT_TRUE(panel->BitBtnOk->isEnabled());
    EXPECT_EQ(panel->StatusBar->text(), QStringLiteral("16 * 16 pixel (32bpp)"));
    return true;
  };
  EXPECT_TRUE(form->PropPopupTexture());
  EXPECT_EQ(runs, 1);
  const CMangaLayer* layer = canvas.Doc()->ActiveLayer();
  EXPECT_EQ(layer->img32.PixelGet(10, 10).Word(), 0xFF0000FFu);
  // (63, 47) is the last pixel of the 64 by 48 layer, so the fill reaches the far corner.
  EXPECT_EQ(layer->img32.PixelGet(63, 47).Word(), 0xFF0000FFu);
  ASSERT_TRUE(canvas.child->CanUndo());
  canvas.child->UndoRedo(0);
  // A single undo removes the whole fill.
  EXPECT_NE(layer->img32.PixelGet(10, 10).Word(), 0xFF0000FFu);
  // A locked layer gets no paste.
  canvas.Doc()->ActiveLayer()->locked = true;
  form->runTextureProperty = [](TFormTextureProperty* panel) {
    EXPECT_FALSE(panel->BitBtnOk->isEnabled());
    return true;
  };
  // The panel still opens, but with OK disabled, and the paste reports failure.
  EXPECT_FALSE(form->PropPopupTexture());
  host.child = nullptr;
}

TEST_F(PatternPaletteTest, APatternThatCannotBeDecodedLeavesNoneAndIsNotPasted) {
  ASSERT_TRUE(CreateDir(dir.Wide("pattern/")));
  ASSERT_TRUE(CreateDir(dir.Wide("pattern/--/")));
  dir.WriteFile("pattern/--/broken.png", "not a png");
  Open();
  Stamp();
  ASSERT_EQ(form->patterns.size(), 1u);
  CCanvas canvas(&host.system, 32, 32);
  host.child = canvas.child;
  int runs = 0;
  // The callback would count any opening. None happens, because decoding fails before the panel is
  // shown.
  form->runTextureProperty = [&runs](TFormTextureProperty*) { return ++runs > 0; };
  EXPECT_FALSE(form->PropPopupTexture());
  EXPECT_EQ(runs, 0);
  ASSERT_FALSE(messages.empty());
  // The failure text is string 20, then a blank line, then the file name.
  EXPECT_EQ(messages.back(), BrushStr(20) + u"\n\nbroken.png");
  EXPECT_FALSE(form->currentTexture.valid);
  EXPECT_FALSE(canvas.child->CanUndo());
  host.child = nullptr;
}

TEST_F(PatternPaletteTest, RenameMoveDeleteAndFolders) {
  ASSERT_TRUE(CreateDir(dir.Wide("pattern/")));
  ASSERT_TRUE(CreateDir(dir.Wide("pattern/--/")));
  ASSERT_TRUE(CreateDir(dir.Wide("pattern/B/")));
  WritePattern("pattern/--/a.png", 8, 8, 0xFF00FF00u);
  WritePattern("pattern/B/a.png", 8, 8, 0xFF00FF00u);
  Open();
  Stamp();
  // Folder indices are looked up by text, so the test does not rely on list order.
  const int dash = form->ComboBoxPattern->findText(QStringLiteral("--"));
  const int b = form->ComboBoxPattern->findText(QStringLiteral("B"));
  form->ComboBoxPattern->setCurrentIndex(dash);
  form->ComboBoxPatternSelect();
  ASSERT_EQ(form->patterns.size(), 1u);
  // Moving onto a taken name says so and changes nothing.
  form->askMoveFolder = [b](const std::vector<std::u16string>&, int) { return b; };
  form->PatternMoveItemClick();
  EXPECT_EQ(messages.back(), BrushStr(11));
  EXPECT_TRUE(PathExists(dir.Wide("pattern/--/a.png")));
  // The callback supplies only the stem. The extension is kept, and the thumbnail is renamed to
  // stem_ext.png in the thumb folder.
  form->askPatternName = [](const std::u16string&, std::u16string& stem) {
    stem = u"tone";
    return true;
  };
  form->PatternNameItemClick();
  EXPECT_TRUE(PathExists(dir.Wide("pattern/--/tone.png")));
  EXPECT_TRUE(PathExists(dir.Wide("pattern/--/thumb/tone_png.png")));
  ASSERT_EQ(form->patterns.size(), 1u);
  EXPECT_EQ(form->patterns[0].name, u"tone.png");
  // After the rename the move succeeds, and the current folder is left empty.
  form->PatternMoveItemClick();
  EXPECT_TRUE(PathExists(dir.Wide("pattern/B/tone.png")));
  EXPECT_TRUE(form->patterns.empty());
  form->ComboBoxPattern->setCurrentIndex(b);
  form->ComboBoxPatternSelect();
  ASSERT_EQ(form->patterns.size(), 2u);
  // The fixture's answer is set to yes so the delete confirmation is accepted.
  answer = true;
  form->PatternDeleteItemClick();
  EXPECT_EQ(form->patterns.size(), 1u);
  // Folder names are checked.
  form->askName = [](std::u16string& name) {
    // A name containing a colon is refused and no folder is added. The valid name below is added
    // and selected.
    name = u"a:b";
    return true;
  };
  const int before = form->ComboBoxPattern->count();
  form->PatternFolderCreateItemClick();
  EXPECT_EQ(form->ComboBoxPattern->count(), before);
  form->askName = [](std::u16string& name) {
    name = u"Tones";
    return true;
  };
  form->PatternFolderCreateItemClick();
  EXPECT_EQ(form->ComboBoxPattern->count(), before + 1);
  EXPECT_EQ(form->ComboBoxPattern->currentText(), QStringLiteral("Tones"));
}

TEST_F(PatternPaletteTest, TheNameDialogRefusesEmptyBadAndCurrentNames) {
  dir.WriteFile("dots.png", "x");
  TFormTextureName dialog;
  dialog.SetPattern(dir.Wide("dots.png"));
  // The stem goes into the edit box and the extension into its label. OK stays off while the name
  // equals the current one, and status shows message 1.
  EXPECT_EQ(dialog.EditName->text(), QStringLiteral("dots"));
  EXPECT_EQ(dialog.LabelExt->text(), QStringLiteral(".png"));
  EXPECT_FALSE(dialog.BitBtnOk->isEnabled());
  EXPECT_EQ(dialog.StatusBar->text().toStdU16String(), TextureNameStr(1));
  // An empty name and a name with a colon both give message 0 and keep OK off.
  for (const char* bad : {"", "a:b"}) {
    dialog.EditName->setText(QString::fromLatin1(bad));
    dialog.UpdateControl();
    EXPECT_FALSE(dialog.BitBtnOk->isEnabled()) << bad;
    EXPECT_EQ(dialog.StatusBar->text().toStdU16String(), TextureNameStr(0));
  }
  dialog.EditName->setText(QStringLiteral("tone"));
  dialog.UpdateControl();
  EXPECT_TRUE(dialog.BitBtnOk->isEnabled());
  EXPECT_TRUE(dialog.StatusBar->text().isEmpty());
}

TEST_F(PatternPaletteTest, ThePanelsControlsAndTheLargeAreaQuestion) {
  CCurrentTexture texture;
  TFormTextureProperty panel(nullptr, &texture);
  panel.EditFillAlpha->setText(QStringLiteral("50"));
  panel.EditFillAlphaKeyUp();
  // Percent maps onto 0 to 255 with rounding, so 50 gives 127.5, which becomes 128, and 1 gives
  // 2.55, which becomes 3.
  EXPECT_EQ(panel.Alpha(), 128);
  panel.EditFillAlpha->setText(QStringLiteral("1"));
  panel.EditFillAlphaKeyUp();
  EXPECT_EQ(panel.Alpha(), 3);
  panel.ComboBoxZoom->setEditText(QStringLiteral("1000"));
  // A zoom text of 1000 percent reads as the factor 10.
  EXPECT_DOUBLE_EQ(panel.Zoom(), 10.0);
  // The slider clamps to 5 to 400 percent, and position 90 maps to 100.
  panel.ZoomSliderAt(-30, true);
  EXPECT_EQ(panel.zoomPercent, 5);
  panel.ZoomSliderAt(500, true);
  EXPECT_EQ(panel.zoomPercent, 400);
  panel.ZoomSliderAt(90, true);
  EXPECT_EQ(panel.zoomPercent, 100);
  panel.EditDeg->setText(QStringLiteral("45"));
  panel.EditDegKeyUp();
  EXPECT_EQ(panel.angle, 45);
  panel.ResetAll();
  EXPECT_EQ(panel.angle, 0);
  EXPECT_EQ(panel.Alpha(), 255);

  // A 2048 by 2048 area triggers the large-area question, while one row fewer does not.
  for (int h : {2048, 2047}) {
    CCanvas canvas(&host.system, 2048, h);
    std::vector<std::u16string> asked;
    panel.askLarge = [&asked](const std::u16string& text) {
      asked.push_back(text);
      return false;
    };
    testing::CRecordingProgressLink progress;
    // The counter is static so the capture-less callback can reach it, and it is reset on each
    // pass.
    static int reports = 0;
    reports = 0;
    progress.callback = [](CProgressCallbackInfo) {
      ++reports;
      return true;
    };
    EXPECT_FALSE(panel.Paste(canvas.child) && h == 2048);
    if (h == 2048) {
      ASSERT_EQ(asked.size(), 1u);
      // The question shows string 9, then a blank line, then the canvas size.
      EXPECT_EQ(asked[0], BrushStr(9) + u"\n\n2048 * 2048 pixel");
      EXPECT_FALSE(canvas.child->CanUndo());
      // A declined paste never opens the progress window.
      EXPECT_TRUE(progress.calls.empty());
    } else {
      EXPECT_TRUE(asked.empty());
      EXPECT_TRUE(canvas.child->CanUndo());
      // The fill runs inside the bracket and reports into its callback.
      const std::vector<std::string> bracket = {"BeforeProgress(false)", "MangaCallback", "AfterProgress"};
      EXPECT_EQ(progress.calls, bracket);
      EXPECT_GT(reports, 0);
    }
  }
}

}  // namespace
}  // namespace sarn::test
