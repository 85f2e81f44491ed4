/*
 * Exercises the layer palette form against a fake palette host and, in most tests, a canvas whose
 * document the form reaches through host.child. Each test builds the form with Make and drives it
 * through the entry points the widgets use: mouse handlers, menu clicks and button clicks. It then
 * checks the widgets along with the document and undo history behind them. The askRemove and
 * tellFailure hooks stand in for message boxes, and an IUiServices stub supplies key state, so
 * nothing blocks. The last test of the first block checks the palette model's formatting and
 * mode-mapping helpers on their own.
 */
#include "app/layers/form_layer.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolButton>

#include "app/layers/layer_palette_model.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/util/manga_string.h"
#include "platform/ui_services.h"
#include "tests/app/palettes/palette_env.h"

namespace sarn::test {
namespace {

class FormLayerTest : public ::testing::Test {
 protected:
  // The fake host is what the form is measured against: its main and menuBottom geometry, the
  // child canvas, the preview switch and the flags it records.
  CFakePaletteHost host;
  std::unique_ptr<QWidget> mainWindow;
  // Holds the locale found in SetUp so TearDown can restore it, keeping the English the tests
  // compare from leaking into other suites.
  int locale = 0;
  void SetUp() override {
    PaletteApp();
    locale = SLocale();
    SetSLocale(kLocaleEnglish);
    mainWindow = std::make_unique<QWidget>();
  }
  void TearDown() override {
    mainWindow.reset();
    SetSLocale(locale);
  }
  // Builds a fresh form on each call; a second call in the same test reads whatever an earlier
  // form saved, which is how the saved section is checked.
  std::unique_ptr<TFormLayer> Make() { return std::make_unique<TFormLayer>(&host, mainWindow.get()); }
};

TEST_F(FormLayerTest, WithoutSectionSitsAtTheMainWindowsRightEdge) {
  auto form = Make();
  // Never narrower than its check boxes' row in the widest of the languages.
  const int width = std::max(230, form->minimumWidth());
  EXPECT_EQ(form->size(), QSize(width, 280));
  // With width 230 the expected x is 100 + 1000 - 2 - 230 = 868, and y is 50 + 700 - 4 - 280 - 20
  // = 446.
  EXPECT_EQ(form->x(), 100 + 1000 - 2 - width);
  EXPECT_EQ(form->y(), 50 + 700 - 4 - 280 - 20);
  EXPECT_TRUE(form->visibleSetting);
  EXPECT_TRUE(form->isVisible());
  // Never above the main window's menu bar.
  host.main = QRect(0, 0, 800, 300);
  auto high = Make();
  EXPECT_EQ(high->y(), host.menuBottom);
}

// The inner block lets the first form save and be destroyed before the second is built, so the
// second's position, size, hidden state and detail view can come only from the saved section.
TEST_F(FormLayerTest, SectionKeepsPlaceSizeWishAndDetailView) {
  {
    auto form = Make();
    form->move(40, 120);
    form->resize(300, 400);
    form->layerView->detailView = false;
    form->ToggleFromMenu();  // hidden: not wanted
    EXPECT_FALSE(form->visibleSetting);
    form->SaveConfig();
  }
  auto again = Make();
  EXPECT_EQ(again->pos(), QPoint(40, 120));
  EXPECT_EQ(again->size(), QSize(300, 400));
  EXPECT_FALSE(again->visibleSetting);
  EXPECT_FALSE(again->isVisible());
  EXPECT_FALSE(again->layerView->detailView);
  // Toggling from the menu both shows the form and turns the saved wish back to true.
  again->ToggleFromMenu();
  EXPECT_TRUE(again->isVisible());
  EXPECT_TRUE(again->visibleSetting);
}

// host.child is left unset, so the form has no canvas to read.
TEST_F(FormLayerTest, NoCanvasShowsTheDisabledState) {
  auto form = Make();
  form->UpdateControl();
  form->UpdateStatus();
  EXPECT_FALSE(form->ComboBoxMode->isEnabled());
  EXPECT_EQ(form->ComboBoxMode->count(), 0);
  EXPECT_FALSE(form->LabelAlphaValue->isVisible());
  for (QCheckBox* c : {form->CheckBoxProtect, form->CheckBoxClipping, form->CheckBoxLock}) {
    EXPECT_FALSE(c->isEnabled());
    EXPECT_FALSE(c->isChecked());
  }
  for (QToolButton* b :
       {form->SpeedButtonAdd1, form->SpeedButtonAdd8, form->SpeedButtonAdd32, form->SpeedButtonAddVector,
        form->SpeedButtonAddCustom, form->SpeedButtonAddFolder, form->SpeedButtonRemove})
    EXPECT_FALSE(b->isEnabled());
  EXPECT_TRUE(form->StatusBar->text().isEmpty());
  form->AddLayer32();  // nothing without a canvas
  // An empty flag list shows the host received nothing.
  EXPECT_TRUE(host.flags.empty());
}

// Showing a layer's state never writes it back: an 8-bit layer keeps its
// protect-alpha flag while the box shows it disabled and clear.
TEST_F(FormLayerTest, SelectingALayerNeverChangesIt) {
  CCanvas canvas(&host.system);
  // The host must point at the canvas before Make, so the form finds the document when it is
  // built.
  host.child = canvas.child;
  auto form = Make();
  CMangaEngine* doc = canvas.Doc();
  int index = -1;
  CMangaLayer* gray = doc->AddLayer8(&index, false);
  gray->protectAlpha = true;
  gray->mode = kModeMultiply;
  doc->SetActive(index);
  form->UpdateControl();
  // Protect is disabled and shown clear for the 8-bit layer while its flag stays set, because
  // UpdateControl only reads the layer.
  EXPECT_FALSE(form->CheckBoxProtect->isEnabled());
  EXPECT_FALSE(form->CheckBoxProtect->isChecked());
  EXPECT_TRUE(gray->protectAlpha);
  // The 8-bit layer's mode list holds 11 entries and selects Multiply from the layer's own mode.
  EXPECT_EQ(form->ComboBoxMode->count(), 11);
  EXPECT_EQ(form->ComboBoxMode->currentText(), QStringLiteral("Multiply"));
  EXPECT_EQ(gray->mode, kModeMultiply);
  // No undo record confirms the refresh wrote nothing.
  EXPECT_FALSE(canvas.child->undo.CanUndo());
  // The box writes when the user clicks it.
  doc->SetActive(0);
  doc->LayerAt(0)->protectAlpha = false;
  form->UpdateControl();
  EXPECT_TRUE(form->CheckBoxProtect->isEnabled());
  // Layer 0's flag was cleared first, so the click visibly turns protect on.
  form->CheckBoxProtect->click();
  EXPECT_TRUE(doc->LayerAt(0)->protectAlpha);
}

TEST_F(FormLayerTest, RemoveButtonAsksWithTheNameAndDeleteDoesNot) {
  CCanvas canvas(&host.system);
  host.child = canvas.child;
  auto form = Make();
  CMangaEngine* doc = canvas.Doc();
  form->AddLayer8();
  ASSERT_EQ(doc->layers.Count(), 2);
  doc->ActiveLayer()->name = u"Tone";
  std::vector<std::u16string> asked;
  bool answer = false;
  // Records each question and returns the current answer, so the first click acts as Cancel and
  // the second as OK.
  form->askRemove = [&](const std::u16string& text) {
    asked.push_back(text);
    return answer;
  };
  form->UpdateControl();
  form->SpeedButtonRemove->click();  // Cancel
  ASSERT_EQ(asked.size(), 1u);
  // The question is followed by a blank line and then the layer's name.
  EXPECT_EQ(asked[0], u"Proceed to delete the layer?\n\nTone");
  EXPECT_EQ(doc->layers.Count(), 2);
  answer = true;
  form->SpeedButtonRemove->click();
  EXPECT_EQ(doc->layers.Count(), 1);
  form->AddLayer32();
  // OnDelete removes the new 32-bit layer without asking: the question count stays at 2.
  form->OnDelete();
  EXPECT_EQ(doc->layers.Count(), 1);
  EXPECT_EQ(asked.size(), 2u);
  form->OnDelete();  // never the last layer
  EXPECT_EQ(doc->layers.Count(), 1);
}

TEST_F(FormLayerTest, AutoScrollMovesHalfARowWhileDragging) {
  CCanvas canvas(&host.system);
  host.child = canvas.child;
  CMangaEngine* doc = canvas.Doc();
  // Twenty added layers make the list taller than the form, so the scroll bar becomes enabled.
  for (int i = 0; i < 20; ++i) {
    int index = -1;
    doc->SetActive(doc->layers.Count() - 1);
    doc->AddLayer32(&index, false, false);
  }
  auto form = Make();
  form->FormResize();
  ASSERT_TRUE(form->ScrollBarY->isEnabled());
  form->ScrollBarY->setValue(200);
  // barState.position follows the scroll bar's value.
  ASSERT_EQ(form->barState.position, 200);
  // The move sets the row under the pointer before the press, and the press on that row starts
  // dragging its layer.
  form->FormMouseMove(150, 20);
  form->FormMouseDown(150, 20, kButtonLeft);
  ASSERT_NE(form->layerView->dragLayer, -1);
  // While dragging, a point 5 px above the list scrolls up by half a row, 20, from 200 to 180; a
  // point 5 px below the list image scrolls back down by 20.
  form->AutoScrollAt(-5);
  EXPECT_EQ(form->barState.position, 180);
  form->AutoScrollAt(form->layerView->image.height + 5);
  EXPECT_EQ(form->barState.position, 200);
  form->AutoScrollAt(10);  // inside the list: no scroll
  EXPECT_EQ(form->barState.position, 200);
  form->FormMouseUp(150, 20, kButtonLeft);
  form->AutoScrollAt(-5);  // released: no scroll
  EXPECT_EQ(form->barState.position, 200);
}

// UI services stub with no wait cursor and no message pumping; IsKeyDown is true only for code
// 0x12.
class CAltHeld final : public IUiServices {
 public:
  CursorHandle BeginWaitCursor() override { return nullptr; }
  void EndWaitCursor(CursorHandle) override {}
  void ProcessMessages() override {}
  bool IsKeyDown(uint16_t k) override { return k == 0x12; }
};

// Rows are taken as 40 px high with the topmost layer first: layer 2 at 0-39, layer 1 at 40-79,
// layer 0 at 80-119. So y = 60 hits layer 1 and y = 100 hits layer 0.
TEST_F(FormLayerTest, AltClickOnAClippedRowRemovesItsClippingWithOneRecord) {
  CCanvas canvas(&host.system);
  host.child = canvas.child;
  CMangaEngine* doc = canvas.Doc();
  int index = -1;
  doc->AddLayer32(&index, false, false);
  doc->AddLayer32(&index, false, false);
  doc->LayerAt(1)->clipping = true;
  doc->SetActive(2);
  auto form = Make();
  form->FormResize();
  CAltHeld alt;
  // Installed only around the clicks and reset to nullptr afterwards, so nothing after sees the
  // key held.
  SetUiServices(&alt);
  form->FormMouseMove(150, 40 + 20);  // the middle row: layer 1
  form->FormMouseDown(150, 40 + 20, kButtonLeft);
  form->FormMouseUp(150, 40 + 20, kButtonLeft);
  SetUiServices(nullptr);
  EXPECT_FALSE(doc->LayerAt(1)->clipping);
  // The active layer stays 2, and one undo record labelled Clipping is pushed.
  EXPECT_EQ(doc->ActiveIndex(), 2);
  ASSERT_TRUE(canvas.child->undo.CanUndo());
  EXPECT_EQ(canvas.child->undo.NextUndo()->label, "Clipping");
  // Alt on the lowest layer, which cannot be clipped: nothing.
  SetUiServices(&alt);
  form->FormMouseMove(150, 80 + 20);
  form->FormMouseDown(150, 80 + 20, kButtonLeft);
  SetUiServices(nullptr);
  EXPECT_FALSE(doc->LayerAt(0)->clipping);
}

TEST(LayerPaletteModel, Values) {
  // The total sums all three sizes and truncates to whole megabytes: 5 + 300 + 7 = 312, and
  // 10485759 bytes, just under 10 MB, shows as 9MB. A nonzero undo size under 10 MB keeps two
  // decimals, so 10485759 shows as 10.00; zero and sizes from 10485760 up show none.
  EXPECT_EQ(LayerStatusText(10485759, 0, 0), u"Undo 10.00MB / Total 9MB");
  EXPECT_EQ(LayerStatusText(10485760, 0, 0), u"Undo 10MB / Total 10MB");
  EXPECT_EQ(LayerStatusText(0, 40 << 20, 0), u"Undo 0MB / Total 40MB");
  EXPECT_EQ(LayerStatusText(5 << 20, 300 << 20, 7 << 20), u"Undo 5.00MB / Total 312MB");
  // Per truncates value * 100 / 255: 128 gives 50.19, shown as 50%, while 1 and 2 both give 0%.
  EXPECT_EQ(Per(255), u"100%");
  EXPECT_EQ(Per(128), u"50%");
  EXPECT_EQ(Per(1), u"0%");
  EXPECT_EQ(Per(2), u"0%");
  // Index 11 maps to itself only when the second argument is true, index 0 becomes Through only
  // then, and -1 falls back to Normal.
  EXPECT_EQ(Index2LayerMode(11, false), kModeNormal);
  EXPECT_EQ(Index2LayerMode(11, true), 11);
  EXPECT_EQ(Index2LayerMode(0, false), kModeNormal);
  EXPECT_EQ(Index2LayerMode(0, true), kModeThrough);
  EXPECT_EQ(Index2LayerMode(-1, true), kModeNormal);
}

}  // namespace
}  // namespace sarn::test

namespace sarn::test {
namespace {

// A file that cannot be read as a project is named in the message and changes
// neither the layers nor the history; .VYP counts as .vyp.
TEST_F(FormLayerTest, UnreadableProjectImportLeavesDocumentAndHistory) {
  CCanvas canvas(&host.system);
  host.child = canvas.child;
  auto form = Make();
  CMangaEngine* doc = canvas.Doc();
  int index = -1;
  doc->AddLayer8(&index, false);
  doc->LayerAt(1)->name = u"Ink";
  QTemporaryDir dir;
  std::vector<std::u16string> told;
  // Collects each failure text in place of a message box.
  form->tellFailure = [&](const std::u16string& text) { told.push_back(text); };
  for (const char* name : {"bad.vyp", "BAD2.VYP"}) {
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Bytes that are not a project make AddLayerFile return false.
    f.write("not a project at all");
    f.close();
    EXPECT_FALSE(form->AddLayerFile(path.toStdU16String()));
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.back(), u"Failed to read the file\n\n" + path.toStdU16String());
  }
  EXPECT_EQ(told.size(), 2u);
  // After both failures the document still has two layers, the same name and active index, and no
  // undo record.
  EXPECT_EQ(doc->layers.Count(), 2);
  EXPECT_EQ(doc->LayerAt(1)->name, u"Ink");
  EXPECT_EQ(doc->ActiveIndex(), 1);
  EXPECT_FALSE(canvas.child->undo.CanUndo());
  // Another extension is an image; one that cannot be read adds nothing, silently.
  form->AddLayerFile(dir.filePath(QStringLiteral("missing.png")).toStdU16String());
  EXPECT_EQ(doc->layers.Count(), 2);
  EXPECT_EQ(told.size(), 2u);
}

}  // namespace
}  // namespace sarn::test

namespace sarn::test {
namespace {

TEST_F(FormLayerTest, LayerMenuEnablesWhatTheDocumentAllows) {
  auto form = Make();
  auto enabled = [&](const char* name) { return form->MenuItem(name)->isEnabled(); };
  // Before any canvas exists, LayerItemClick turns the add, file, delete and copy items off.
  form->LayerItemClick();
  for (const char* name : {"LayerAdd1Item", "LayerAddFileItem", "LayerDeleteItem", "LayerCopyItem"})
    EXPECT_FALSE(enabled(name)) << name;
  // The canvas is attached after the form was built; the next LayerItemClick reaches it through
  // host.child.
  CCanvas canvas(&host.system);
  host.child = canvas.child;
  form->LayerItemClick();
  EXPECT_TRUE(enabled("LayerAdd8Item"));
  EXPECT_TRUE(enabled("LayerAddFileItem"));
  EXPECT_FALSE(enabled("LayerDeleteItem"));  // the only layer
  form->AddLayer32();
  form->LayerItemClick();
  EXPECT_TRUE(enabled("LayerDeleteItem"));
  canvas.Doc()->ActiveLayer()->locked = true;
  form->LayerItemClick();
  // A locked active layer disables Delete again.
  EXPECT_FALSE(enabled("LayerDeleteItem"));
  // Delete removes without asking.
  canvas.Doc()->ActiveLayer()->locked = false;
  // Fails the test if called, proving the menu's Delete skips the question.
  form->askRemove = [](const std::u16string&) -> bool {
    ADD_FAILURE() << "asked";
    return false;
  };
  form->LayerItemClick();
  form->MenuItem("LayerDeleteItem")->trigger();
  EXPECT_EQ(canvas.Doc()->layers.Count(), 1);
}

}  // namespace
}  // namespace sarn::test

namespace sarn::test {
namespace {

// The hover preview: shown when the pointer rests on a row's thumbnail or name,
// ended on the eye or link cell, shown at once for another row, never again for the
// same one, and not within 400 ms of a press.
TEST_F(FormLayerTest, HoverPreviewFollowsThePointer) {
  CCanvas canvas(&host.system);
  host.child = canvas.child;
  // host.preview lets the form show previews; canvas.child->previews records each layer index
  // shown, in order.
  host.preview = true;
  CMangaEngine* doc = canvas.Doc();
  int index = -1;
  doc->AddLayer32(&index, false, false);
  doc->SetActive(0);
  auto form = Make();
  form->FormResize();
  std::vector<int>& shown = canvas.child->previews;
  form->FormMouseMove(150, 20);  // the top row's name: layer 1
  EXPECT_EQ(shown, (std::vector<int>{1}));
  EXPECT_EQ(form->previewLayer, 1);
  EXPECT_TRUE(form->cursorInside);
  form->FormMouseMove(160, 22);  // the same row: not again
  EXPECT_EQ(shown.size(), 1u);
  form->FormMouseMove(5, 22);  // the eye ends it
  EXPECT_EQ(form->previewLayer, -1);
  form->FormMouseMove(150, 60);  // another row at once
  EXPECT_EQ(shown, (std::vector<int>{1, 0}));
  // A press, and the pointer on another row within 400 ms: no preview.
  form->FormMouseDown(5, 60, kButtonRight);
  form->FormMouseUp(5, 60, kButtonRight);
  form->FormMouseMove(150, 20);
  EXPECT_EQ(shown.size(), 2u);
  // previewLayer stays on layer 0 from before the press; ClearLayerPreview then ends it.
  EXPECT_EQ(form->previewLayer, 0);
  form->ClearLayerPreview();
  EXPECT_EQ(form->previewLayer, -1);
  EXPECT_FALSE(form->LayerPreviewShowing());
}

}  // namespace
}  // namespace sarn::test
