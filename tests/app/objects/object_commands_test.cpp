/*
 * Drives the Object and Select menu commands of an object form against real canvases and vector
 * layers, with dialogs, file choosers, prompts and messages answered or caught by lambdas the
 * tests install. The fixture builds the form over the palette-window host with the locale switched
 * to English, restores the locale on tear-down, and gathers shown messages in told. AddVector
 * makes an active vector layer of named rectangles and makes its canvas the host's, so tests that
 * act on a document call it first. Results are read from the layer's objects and selection and
 * from the label of the next undo step, often followed by one undo to show an action was a single
 * step. ObjectFileTest adds a temporary folder for export and import.
 */
#include "app/objects/object_commands.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "app/l10n/main_str.h"
#include "app/l10n/object_str.h"
#include "app/objects/form_object.h"
#include "app/objects/form_object_add.h"
#include "app/objects/form_object_add_polygon.h"
#include "app/objects/form_object_text.h"
#include "app/objects/object_add_origin.h"
#include "engine/brush/manga_control.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_undo.h"
#include "engine/files/rvl_file.h"
#include "engine/raster/image_malloc.h"
#include "engine/util/manga_string.h"
#include "platform/dialog_services.h"
#include "tests/app/palettes/palette_env.h"

namespace sarn::test {
namespace {

class ObjectCommandsTest : public CPaletteWindowTest {
 protected:
  std::unique_ptr<TFormObject> form;
  CObjectCommands* cmd = nullptr;
  std::vector<std::u16string> told;
  int locale = 0;
  void SetUp() override {
    CPaletteWindowTest::SetUp();
    locale = SLocale();
    SetSLocale(kLocaleEnglish);
    form = std::make_unique<TFormObject>(&host, mainWindow.get(), nullptr);
    form->popupMenus = false;
    cmd = form->Commands;
    // Messages are collected here, so a test can check how many were shown and what they said.
    cmd->tellMessage = [this](const std::u16string& t) { told.push_back(t); };
  }
  void TearDown() override {
    form.reset();
    SetSLocale(locale);
    CPaletteWindowTest::TearDown();
  }
  // A vector layer with n rectangles, made active; the canvas becomes the host's.
  CMangaLayer* AddVector(CCanvas& c, int n) {
    // Setting host.child points the commands at this canvas. The rectangles sit at x = 10·i, y =
    // 10, size 20 x 20, and are named R0, R1, … so tests can follow them through inserts and
    // deletes.
    host.child = c.child;
    int index = -1;
    CMangaLayer* layer = c.Doc()->AddLayerVector(&index, false);
    for (int i = 0; i < n; ++i) {
      CMangaVector* o = layer->vectors.add(nullptr);
      o->SetParent(c.Doc());
      o->SetRect(10 * i, 10, 20, 20);
      o->prop.name = u"R" + std::u16string(1, static_cast<char16_t>(u'0' + i));
    }
    c.Doc()->SetActive(index);
    return layer;
  }
  static std::string Label(CCanvas& c) {
    const TUndoData* d = c.child->undo.NextUndo();
    return d ? d->label : std::string();
  }
  static std::vector<int> Selected(const CMangaLayer* layer) {
    std::vector<int> out;
    for (int i = 0; i < layer->vectors.Count(); ++i)
      if (layer->vectors.IsSelected(i)) out.push_back(i);
    return out;
  }
  static void Select(CMangaLayer* layer, std::vector<int> picked) {
    layer->vectors.ClearSelection();
    for (int i : picked) layer->vectors.SetSelected(i, true);
    // The last picked index becomes current on both the list and its selection, which commands
    // such as Duplicate follow; picked must not be empty, as back() is read.
    layer->vectors.current = picked.back();
    layer->vectors.selected.current = picked.back();
  }
  // Reads the state left by the last ObjectItemClick or SelectItemClick, which tests call first to
  // refresh the menus.
  bool Enabled(const char* name) { return cmd->Item(QString::fromLatin1(name))->isEnabled(); }
  static void Type(QLineEdit* edit, const QString& text) {
    // Selecting all, then sending key clicks, replaces the text through real key events, so the
    // field's own handlers run.
    edit->selectAll();
    QTest::keyClicks(edit, text);
  }
};

// Choosing the centre position (item 2) disables X and places the 100 x 50 rectangle at
// ((1000−100)/2, (800−50)/2) = (450, 375).
TEST_F(ObjectCommandsTest, AddRectangleOnTheCanvasCentre) {
  CCanvas c(&host.system, 1000, 800);
  CMangaLayer* layer = AddVector(c, 0);
  cmd->runDialog = [](QDialog* d) {
    auto* add = static_cast<TFormObjectAdd*>(d);
    EXPECT_EQ(add->TabSheet->title(), QString::fromStdU16String(S(static_cast<TMangaString>(11))));
    add->ComboBoxPos->setCurrentIndex(2);
    EXPECT_FALSE(add->EditX->isEnabled());
    Type(add->EditW, QStringLiteral("100"));
    Type(add->EditH, QStringLiteral("50"));
    return true;
  };
  cmd->ObjectAddRectItemClick();
  ASSERT_EQ(layer->vectors.Count(), 1);
  const CMangaVector* o = layer->vectors.At(0);
  EXPECT_EQ(o->prop.type, kVectorRect);
  EXPECT_EQ(o->rect, NRECT(450, 375, 100, 50));
  EXPECT_EQ(Label(c), "Add (Rect)");
  // Cancel adds nothing.
  cmd->runDialog = [](QDialog*) { return false; };
  // With the dialog cancelled, the ellipse add leaves the count at one.
  cmd->ObjectAddEllipseItemClick();
  EXPECT_EQ(layer->vectors.Count(), 1);
}

TEST_F(ObjectCommandsTest, AddOriginByPositionItem) {
  struct Case {
    int item;
    TObjectAddOrigin want;
  };
  // Item 0 truncates the given corner (12.9 → 12). Item 1 centres the size on the point: 301.5 −
  // 100/2 = 251.5 → 251, and 201 − 50/2 = 176. Item 2 centres on the 1000 x 800 canvas: (1000 −
  // 100)/2 = 450.
  for (const Case& k : {Case{0, {12, 34}}, Case{1, {251, 176}}, Case{2, {450, 375}}})
    EXPECT_EQ(ObjectAddOrigin(k.item, 12.9, 34.2, 301.5, 201.0, 100, 50, 1000, 800).x, k.want.x) << k.item;
  EXPECT_EQ(ObjectAddOrigin(1, 0, 0, 301.5, 201.0, 100, 50, 1000, 800).y, 176);
}

// The dialog opens on position item 1 with X disabled. Item 0 enables X, Y and their unit combos;
// item 2 disables them again.
TEST_F(ObjectCommandsTest, AddDialogUnitsAndPositionFields) {
  TFormObjectAdd* d = cmd->FormObjectAdd();
  EXPECT_EQ(d->ComboBoxPos->currentIndex(), 1);
  EXPECT_FALSE(d->EditX->isEnabled());
  d->ComboBoxPos->setCurrentIndex(0);
  EXPECT_TRUE(d->EditX->isEnabled() && d->EditY->isEnabled() && d->ComboBoxX->isEnabled());
  d->ComboBoxPos->setCurrentIndex(2);
  EXPECT_FALSE(d->EditY->isEnabled() || d->ComboBoxY->isEnabled());
  // After Initialize(600) and a switch to the second width unit, the field shows 0.42. Typing text
  // that is not a number then leaves the stored pixel width at 100.
  d->Initialize(600);
  d->ComboBoxW->setCurrentIndex(1);
  emit d->ComboBoxW->activated(1);
  EXPECT_EQ(d->EditW->text(), QStringLiteral("0.42"));
  Type(d->EditW, QStringLiteral("abc"));
  EXPECT_DOUBLE_EQ(d->SizeUnits.widthPx, 100.0);  // not a number: unchanged
}

// A full bar (100) reads as roundness 1.0 and a bar of 1 as 0.01, so the bar is in hundredths. The
// radius 50 and count 5 are what the dialog opens with. A count that is not a number, 2, 201 or
// empty makes GetGear fail.
TEST_F(ObjectCommandsTest, GearDialogReadsRoundnessAndCount) {
  TFormObjectAddPolygon* d = cmd->FormObjectAddPolygon();
  double r = 0, round = 0;
  int n = 0;
  d->TrackBar->setValue(100);
  ASSERT_TRUE(d->GetGear(&r, &round, &n));
  EXPECT_EQ(r, 50.0);
  EXPECT_EQ(round, 1.0);
  EXPECT_EQ(n, 5);
  EXPECT_EQ(d->LabelPer->text(), QStringLiteral("100%"));
  d->TrackBar->setValue(1);
  ASSERT_TRUE(d->GetGear(&r, &round, &n));
  EXPECT_DOUBLE_EQ(round, 0.01);
  for (const char* bad : {"x", "2", "201", ""}) {
    d->EditNum->setText(QString::fromLatin1(bad));
    EXPECT_FALSE(d->GetGear(&r, &round, &n)) << bad;
  }
  // An unreadable count leaves only the checkerboard; a readable one fills the gear.
  auto checker = [d] {
    const uint32_t w = d->PreviewView.PixelGet(50, 50).Word();
    return w == 0xFFFFFFFFu || w == 0xFFE8E8E8u;
  };
  // The empty count left by the loop draws nothing over the preview's centre; a count of 6 draws
  // over it.
  d->UpdatePreview();
  EXPECT_TRUE(checker());
  d->EditNum->setText(QStringLiteral("6"));
  d->UpdatePreview();
  EXPECT_FALSE(checker());
}

// AddText puts a new object in the layer while the dialog runs, so four objects are seen from
// inside. Cancel takes it out again, leaving the names, selection, current index and undo as they
// were.
TEST_F(ObjectCommandsTest, AddTextCancelLeavesTheLayerAsItWas) {
  CCanvas c(&host.system, 400, 300);
  CMangaLayer* layer = AddVector(c, 3);
  Select(layer, {1});
  int shownCount = -1;
  cmd->runDialog = [&](QDialog*) {
    shownCount = layer->vectors.Count();  // the stand-in is there while it runs
    return false;
  };
  cmd->AddText(40, 50);
  EXPECT_EQ(shownCount, 4);
  ASSERT_EQ(layer->vectors.Count(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(layer->vectors.At(i)->prop.name, u"R" + std::u16string(1, u'0' + i));
  EXPECT_EQ(Selected(layer), std::vector<int>{1});
  EXPECT_EQ(layer->vectors.current, 1);
  EXPECT_FALSE(c.child->undo.CanUndo());
}

// OK with three lines leaves one text object, inserted after the current one (index 1 of 3) and
// placed at the click (40, 50). It is named by its first line, is selected, and is removed by a
// single undo.
TEST_F(ObjectCommandsTest, AddTextOkWithThreeLinesIsOneRecordAtTheClick) {
  CCanvas c(&host.system, 400, 300);
  CMangaLayer* layer = AddVector(c, 2);
  Select(layer, {0});
  cmd->runDialog = [](QDialog* d) {
    auto* t = static_cast<TFormObjectText*>(d);
    EXPECT_EQ(t->windowTitle(), QString::fromStdU16String(S(static_cast<TMangaString>(94))));
    t->Memo->setPlainText(QStringLiteral("one\ntwo\nthree"));
    return true;
  };
  cmd->AddText(40, 50);
  ASSERT_EQ(layer->vectors.Count(), 3);
  const CMangaVector* o = layer->vectors.At(1);
  EXPECT_EQ(o->prop.type, kVectorText);
  EXPECT_EQ(o->prop.name, u"one");
  EXPECT_EQ(o->balloon.lines, (std::vector<std::u16string>{u"one", u"two", u"three"}));
  EXPECT_EQ(o->rect.x, 40);
  EXPECT_EQ(o->rect.y, 50);
  EXPECT_GT(o->rect.height, 0);
  EXPECT_EQ(Label(c), "Vector (Add Text)");
  EXPECT_EQ(Selected(layer), std::vector<int>{1});
  c.child->UndoRedo(0);
  EXPECT_EQ(layer->vectors.Count(), 2);
  EXPECT_FALSE(c.child->undo.CanUndo());
}

// The dialog opens in the foreground colour, and its swatch shows that colour, not
// the one of its last use.
TEST_F(ObjectCommandsTest, AddTextSwatchesShowTheCurrentColours) {
  CCanvas c(&host.system, 400, 300);
  AddVector(c, 0);
  CMangaControl* control = c.child->event.control;
  ASSERT_NE(control, nullptr);
  const TBpp32 fore = control->Color();
  const TBpp32 back = control->ColorBG();
  // Distinct colours are set before the dialog runs; the originals saved above are put back once
  // it has.
  control->SetColor(TBpp32(0x30, 0x80, 0xE0, 255));
  control->SetColorBG(TBpp32(0x10, 0xC0, 0x20, 255));
  auto swatch = [](QPushButton* b) {
    // Samples the middle pixel of a button's icon.
    return b->icon().pixmap(b->iconSize()).toImage().pixelColor(b->iconSize().width() / 2, b->iconSize().height() / 2);
  };
  QColor text, edge;
  cmd->runDialog = [&](QDialog* d) {
    auto* t = static_cast<TFormObjectText*>(d);
    text = swatch(t->PaintBoxColor);
    edge = swatch(t->PaintBoxEdge);
    t->Memo->setPlainText(QStringLiteral("coloured"));
    return true;
  };
  cmd->AddText(40, 50);
  control->SetColor(fore);
  control->SetColorBG(back);
  // The swatches show the TBpp32's first and third bytes swapped against QColor's (r, g, b) order:
  // TBpp32(0x30, 0x80, 0xE0) appears as QColor(0xE0, 0x80, 0x30).
  EXPECT_EQ(text, QColor(0xE0, 0x80, 0x30));
  EXPECT_EQ(edge, QColor(0x20, 0xC0, 0x10));
  CMangaLayer* layer = c.Doc()->ActiveLayer();
  ASSERT_EQ(layer->vectors.Count(), 1);
  EXPECT_EQ(layer->vectors.At(0)->prop.color, TBpp32(0x30, 0x80, 0xE0, 255));
}

TEST_F(ObjectCommandsTest, AddTextNeedsAVectorLayer) {
  CCanvas c(&host.system, 400, 300);
  host.child = c.child;
  bool shown = false;
  // With no vector layer active, AddText shows no dialog and leaves no step.
  cmd->runDialog = [&](QDialog*) { return shown = true; };
  cmd->AddText(10, 10);
  EXPECT_FALSE(shown);
  EXPECT_FALSE(c.child->undo.CanUndo());
}

// Each layer holds one rectangle. Once the first layer holds a comic guide, the comic add is
// disabled while the general add stays enabled.
TEST_F(ObjectCommandsTest, ComicItemIsOffWhileAnyLayerHoldsAGuide) {
  CCanvas c(&host.system, 400, 300);
  CMangaLayer* first = AddVector(c, 1);
  CMangaLayer* second = AddVector(c, 1);
  (void)second;
  cmd->ObjectItemClick();
  EXPECT_TRUE(Enabled("ObjectAddComicItem"));
  first->vectors.At(0)->SetComic(u"Custom");
  cmd->ObjectItemClick();
  EXPECT_FALSE(Enabled("ObjectAddComicItem"));
  EXPECT_TRUE(Enabled("ObjectAddItem"));
}

// The comic add names the guide "Custom" and the document then counts one template; the 3D add
// makes a 640 x 480 object. Each leaves its own labelled step, and each shows one dialog, hence
// two recorded names.
TEST_F(ObjectCommandsTest, ComicGuideAndThreeDAddsAreOneRecordEach) {
  CCanvas c(&host.system, 1000, 800);
  CMangaLayer* layer = AddVector(c, 1);
  std::vector<QString> names;
  cmd->runDialog = [&](QDialog* d) {
    names.push_back(d->objectName());
    return true;
  };
  cmd->ObjectAddComicItemClick();
  ASSERT_EQ(layer->vectors.Count(), 2);
  EXPECT_EQ(layer->vectors.At(1)->prop.type, kVectorComic);
  EXPECT_EQ(layer->vectors.At(1)->prop.name, u"Custom");
  EXPECT_EQ(Label(c), "Vector (Add Template)");
  EXPECT_EQ(c.Doc()->ComicTemplateNum(), 1);
  cmd->ObjectAdd3DItemClick();
  ASSERT_EQ(layer->vectors.Count(), 3);
  const CMangaVector* o = layer->vectors.At(2);
  EXPECT_EQ(o->prop.type, kVector3D);
  EXPECT_EQ(o->prop.name, S(static_cast<TMangaString>(22)));
  EXPECT_EQ(o->rect.width, 640);
  EXPECT_EQ(o->rect.height, 480);
  EXPECT_EQ(Label(c), "Vector (3D)");
  ASSERT_EQ(names.size(), 2u);
  // Cancel adds nothing.
  cmd->runDialog = [](QDialog*) { return false; };
  cmd->ObjectAdd3DItemClick();
  cmd->ObjectAddComicItemClick();
  EXPECT_EQ(layer->vectors.Count(), 3);
}

// With two objects selected, Copy and Property are disabled while Delete and Export are enabled.
// Locking the layer disables adding, deleting and importing but keeps Export. A four-point frame
// offers conversion to a frame rectangle or a polygon, but not to a frame.
TEST_F(ObjectCommandsTest, MenuRulesFollowSelectionAndLock) {
  CCanvas c(&host.system, 400, 300);
  CMangaLayer* layer = AddVector(c, 3);
  Select(layer, {0, 2});
  cmd->ObjectItemClick();
  EXPECT_FALSE(Enabled("ObjectCopyItem"));  // two selected
  EXPECT_TRUE(Enabled("ObjectDeleteItem"));
  EXPECT_FALSE(Enabled("ObjectPropertyItem"));
  EXPECT_TRUE(Enabled("ObjectExportItem"));
  layer->locked = true;
  cmd->ObjectItemClick();
  EXPECT_FALSE(Enabled("ObjectAddItem") || Enabled("ObjectDeleteItem") || Enabled("ObjectImportItem"));
  EXPECT_TRUE(Enabled("ObjectExportItem"));
  layer->locked = false;
  Select(layer, {1});
  layer->vectors.At(1)->SetFrame({{0, 0}, {30, 0}, {30, 20}, {0, 20}}, 4);
  cmd->ObjectItemClick();
  EXPECT_TRUE(Enabled("ObjectConvertFrameRectItem"));
  EXPECT_TRUE(Enabled("ObjectConvertPolygonItem"));
  EXPECT_FALSE(Enabled("ObjectConvertFrameItem"));
  // Select: off when every object is selected.
  cmd->SelectItemClick();
  EXPECT_TRUE(Enabled("SelectInverseItem"));
  Select(layer, {0, 1, 2});
  cmd->SelectItemClick();
  EXPECT_FALSE(Enabled("SelectInverseItem") || Enabled("SelectAllItem"));
}

// Deleting one object and deleting several leave different labels. After R1 goes, indices 0 and 2
// hold R0 and R3, so R2 is what remains.
TEST_F(ObjectCommandsTest, DeleteNamesOneOrMany) {
  CCanvas c(&host.system, 400, 300);
  CMangaLayer* layer = AddVector(c, 4);
  Select(layer, {1});
  form->ObjectDeleteItemClick();
  EXPECT_EQ(Label(c), "Vector (Delete)");
  EXPECT_EQ(layer->vectors.Count(), 3);
  Select(layer, {0, 2});
  form->ObjectDeleteItemClick();
  EXPECT_EQ(Label(c), "Vector (Deletes)");
  ASSERT_EQ(layer->vectors.Count(), 1);
  EXPECT_EQ(layer->vectors.At(0)->prop.name, u"R2");
}

// The copy of R1 goes right after it at index 2, pushing R2 to 3, and the selection moves to the
// copy alone.
TEST_F(ObjectCommandsTest, DuplicateFollowsTheCurrentAndIsSelected) {
  CCanvas c(&host.system, 400, 300);
  CMangaLayer* layer = AddVector(c, 3);
  Select(layer, {1});
  cmd->ObjectCopyItemClick();
  ASSERT_EQ(layer->vectors.Count(), 4);
  EXPECT_EQ(layer->vectors.At(2)->prop.name, u"R1");
  EXPECT_EQ(layer->vectors.At(3)->prop.name, u"R2");
  EXPECT_EQ(Selected(layer), std::vector<int>{2});
  EXPECT_EQ(Label(c), "Vector (Copy)");
}

// Each bad X percentage is refused without leaving a step. The prompt then starts at 100, and 200%
// by 50% turns the selected 20 x 20 rectangle at (10, 10) into 40 x 10 at the same corner, leaving
// the unselected one alone. One undo restores it.
TEST_F(ObjectCommandsTest, StretchFixedIsOneRecordAndBadPercentagesChangeNothing) {
  CCanvas c(&host.system, 400, 300);
  CMangaLayer* layer = AddVector(c, 2);
  Select(layer, {1});
  for (const char16_t* bad : {u"0", u"-10", u"abc", u"inf", u"nan"}) {
    host.stretch = [bad](std::u16string* x, std::u16string* y) {
      *x = bad;
      *y = u"50";
      return true;
    };
    cmd->Zoom(true);
    EXPECT_FALSE(c.child->undo.CanUndo());
  }
  host.stretch = [](std::u16string* x, std::u16string* y) {
    EXPECT_EQ(*x, u"100");
    *x = u"200";
    *y = u"50";
    return true;
  };
  cmd->Zoom(true);
  EXPECT_EQ(host.stretchCaption, ObjectStr(4));
  EXPECT_EQ(Label(c), "Transform Vector");
  EXPECT_EQ(layer->vectors.At(1)->rect, NRECT(10, 10, 40, 10));
  EXPECT_EQ(layer->vectors.At(0)->rect, NRECT(0, 10, 20, 20));
  c.child->UndoRedo(0);
  EXPECT_EQ(layer->vectors.At(1)->rect, NRECT(10, 10, 20, 20));
  EXPECT_FALSE(c.child->undo.CanUndo());
}

// Converting to a frame rectangle and back reorders the four corners to start at (0, 10), in the
// order listed in want.
TEST_F(ObjectCommandsTest, FrameToFrameRectAndBackThroughTheMenu) {
  CCanvas c(&host.system, 400, 300);
  CMangaLayer* layer = AddVector(c, 1);
  CMangaVector* o = layer->vectors.At(0);
  o->SetFrame({{0, 40}, {0, 10}, {60, 10}, {60, 40}}, 4);
  cmd->ObjectConvertFrameRectItemClick();
  EXPECT_EQ(o->prop.type, kVectorFrameRect);
  cmd->ObjectConvertFrameItemClick();
  ASSERT_EQ(o->prop.type, kVectorFrame);
  const std::vector<CVector2<double>> want{{0, 10}, {60, 10}, {60, 40}, {0, 40}};
  for (size_t i = 0; i < 4; ++i) EXPECT_TRUE(o->points[i].x == want[i].x && o->points[i].y == want[i].y) << i;
  EXPECT_EQ(Label(c), "Vector Convert");
}

TEST_F(ObjectCommandsTest, SelectInverseWithOneOfThree) {
  CCanvas c(&host.system, 400, 300);
  CMangaLayer* layer = AddVector(c, 3);
  Select(layer, {0});
  // Inverting the selection leaves no undo step.
  cmd->SelectInverseItemClick();
  EXPECT_EQ(Selected(layer), (std::vector<int>{1, 2}));
  EXPECT_FALSE(c.child->undo.CanUndo());
}

// Records each message box text and answers OK; the colour and folder choosers decline.
class CMoveMessages final : public IDialogServices {
 public:
  int MessageBox(ViewWindow, const std::u16string&, const std::u16string& text, uint32_t) override {
    texts.push_back(text);
    return kIdOk;
  }
  bool ChooseColor(ViewWindow, uint32_t, uint32_t*, uint32_t*) override { return false; }
  bool BrowseFolder(ViewWindow, const std::u16string&, std::u16string*) override { return false; }
  std::vector<std::u16string> texts;
};

// Object > Move moves the selected objects by the distances asked for, as one step;
// when memory runs out on the way the objects stay where they were, no step is
// left, and the user reads "Not enough memory".
TEST_F(ObjectCommandsTest, MoveIsOneStepOrSaysNotEnoughMemory) {
  CMoveMessages messages;
  // Installed for this test and cleared at its end.
  SetDialogServices(&messages);
  host.move = [](double* dx, double* dy) {
    *dx = 30;
    *dy = 5;
    return true;
  };
  for (const bool shortOfMemory : {false, true}) {
    SCOPED_TRACE(shortOfMemory);
    messages.texts.clear();
    CCanvas c(&host.system, 400, 300);
    CMangaLayer* layer = AddVector(c, 2);
    Select(layer, {0, 1});
    // The call with 1 << 30 comes just before the move and the call with 0 just after, so only the
    // move runs short of memory.
    if (shortOfMemory) NImageMallocFailNext(1 << 30);
    cmd->ObjectMoveItemClick();
    NImageMallocFailNext(0);
    if (shortOfMemory) {
      EXPECT_EQ(layer->vectors.At(0)->rect, NRECT(0, 10, 20, 20));
      EXPECT_EQ(layer->vectors.At(1)->rect, NRECT(10, 10, 20, 20));
      EXPECT_FALSE(c.child->undo.CanUndo());
      ASSERT_EQ(messages.texts.size(), 1u);
      // rfind from position 0 matches only when the message starts with the phrase.
      EXPECT_EQ(messages.texts[0].rfind(u"Not enough memory", 0), 0u);
    } else {
      // Both objects move by (30, 5) in one step: (0, 10) → (30, 15) and (10, 10) → (40, 15).
      EXPECT_EQ(layer->vectors.At(0)->rect, NRECT(30, 15, 20, 20));
      EXPECT_EQ(layer->vectors.At(1)->rect, NRECT(40, 15, 20, 20));
      EXPECT_EQ(Label(c), "Move Vector");
      EXPECT_EQ(c.child->undo.steps, 1);
      EXPECT_TRUE(messages.texts.empty());
    }
  }
  SetDialogServices(nullptr);
}

// Object > Move on a locked layer, on one in a locked folder, and on a layer of a link
// group whose other member is locked: the locked layers stay where they are, and a
// locked active layer is refused before the dialog asks anything.
TEST_F(ObjectCommandsTest, MoveLeavesLockedLayersWhereTheyAre) {
  int asked = 0;
  host.move = [&asked](double* dx, double* dy) {
    ++asked;
    *dx = 30;
    *dy = 5;
    return true;
  };
  for (const char* lock : {"the layer", "its folder", "a linked layer"}) {
    SCOPED_TRACE(lock);
    asked = 0;
    CCanvas c(&host.system, 400, 300);
    // mate stays outside the folder; layer is moved into a new folder and made active.
    CMangaLayer* mate = AddVector(c, 1);
    CMangaLayer* layer = AddVector(c, 2);
    Select(layer, {0, 1});
    int at = c.Doc()->ActiveIndex();
    CMangaLayer* folder = c.Doc()->AddLayerFolder(&at, false);
    ASSERT_TRUE(c.Doc()->SetLayerParent(c.Doc()->layers.IndexOf(layer), folder->id));
    c.Doc()->SetActive(c.Doc()->layers.IndexOf(layer));
    const std::string linked = lock;
    if (linked == "the layer") layer->locked = true;
    if (linked == "its folder") folder->locked = true;
    if (linked == "a linked layer") {
      // Giving both layers group 2 links them; only mate is locked.
      layer->group = mate->group = 2;
      mate->locked = true;
    }
    cmd->ObjectMoveItemClick();
    EXPECT_EQ(mate->vectors.At(0)->rect, NRECT(0, 10, 20, 20));
    // A locked linked layer does not stop the move: the dialog asks once, the active layer moves,
    // mate stays, and the step is labelled for layers.
    if (linked == "a linked layer") {
      EXPECT_EQ(asked, 1);
      EXPECT_EQ(layer->vectors.At(0)->rect, NRECT(30, 15, 20, 20));
      EXPECT_EQ(Label(c), "Move Layers");
    } else {
      // A lock on the active layer or its folder refuses the move before the dialog asks anything.
      EXPECT_EQ(asked, 0) << "the dialog asked for a locked layer";
      EXPECT_EQ(layer->vectors.At(0)->rect, NRECT(0, 10, 20, 20));
      EXPECT_FALSE(c.child->undo.CanUndo());
    }
  }
}

// Gives each test a new folder under /tmp, removed in TearDown.
class ObjectFileTest : public ObjectCommandsTest {
 protected:
  std::string dir;
  void SetUp() override {
    ObjectCommandsTest::SetUp();
    char tmpl[] = "/tmp/objfileXXXXXX";
    dir = mkdtemp(tmpl);
  }
  void TearDown() override {
    std::system(("rm -rf '" + dir + "'").c_str());
    ObjectCommandsTest::TearDown();
  }
  std::u16string Path(const std::string& name) {
    const std::string p = dir + "/" + name;
    // Copying byte by byte into a u16string works for plain ASCII paths like these.
    return std::u16string(p.begin(), p.end());
  }
};

// Export writes the three rectangles. The layer then grows to five objects renamed P0..P4, and the
// import replaces them with the file's R0..R2 as one step, which undo turns back into the five.
TEST_F(ObjectFileTest, ExportThenImportReplacesTheObjectsAndUndoRestores) {
  CCanvas c(&host.system, 400, 300);
  CMangaLayer* layer = AddVector(c, 3);
  const std::u16string path = Path("three.rvl");
  cmd->chooseSaveFile = [&](const QString& filter) {
    EXPECT_EQ(filter, QStringLiteral("RVL (*.rvl)"));
    return path;
  };
  ASSERT_TRUE(cmd->ExportRVL());
  for (int i = 0; i < 2; ++i) layer->vectors.add(nullptr)->SetRect(0, 0, 5, 5);
  for (int i = 0; i < 5; ++i) layer->vectors.At(i)->prop.name = u"P" + std::u16string(1, u'0' + i);
  cmd->chooseOpenFile = [&](const QString&) { return path; };
  cmd->ObjectImportFileItemClick();
  ASSERT_EQ(layer->vectors.Count(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(layer->vectors.At(i)->prop.name, u"R" + std::u16string(1, u'0' + i));
  EXPECT_EQ(Label(c), "Vector (Import)");
  c.child->UndoRedo(0);
  ASSERT_EQ(layer->vectors.Count(), 5);
  EXPECT_EQ(layer->vectors.At(4)->prop.name, u"P4");
  EXPECT_TRUE(told.empty());
}

// A file that does not read as RVL fails to import: the five objects stay, no step is left, and
// one message gives the path after a blank line.
TEST_F(ObjectFileTest, FailedImportTellsThePathAndKeepsTheLayer) {
  CCanvas c(&host.system, 400, 300);
  CMangaLayer* layer = AddVector(c, 5);
  std::ofstream(dir + "/bad.rvl") << "not xml at all <";
  const std::u16string path = Path("bad.rvl");
  EXPECT_FALSE(cmd->ImportRVL(path));
  EXPECT_EQ(layer->vectors.Count(), 5);
  EXPECT_FALSE(c.child->undo.CanUndo());
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0], ObjectStr(5) + u"\n\n" + path);
}

// An empty path from the chooser is a cancel: false, and no message. A path inside a folder that
// does not exist fails with one message naming it.
TEST_F(ObjectFileTest, CancelledOrFailedExportWritesNothingAndAnswersFalse) {
  CCanvas c(&host.system, 400, 300);
  AddVector(c, 2);
  cmd->chooseSaveFile = [](const QString&) { return std::u16string(); };
  EXPECT_FALSE(cmd->ExportRVL());
  EXPECT_TRUE(told.empty());
  const std::u16string unwritable = Path("missing-folder/x.rvl");
  cmd->chooseSaveFile = [&](const QString&) { return unwritable; };
  EXPECT_FALSE(cmd->ExportRVL());
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0], MainStr(46) + u"\n\n" + unwritable);
  // The shell test succeeds only when ls -A lists nothing, so neither export left a file behind.
  EXPECT_EQ(std::system(("test -z \"$(ls -A '" + dir + "')\"").c_str()), 0);
}

// Choosing a file that does not exist adds nothing, leaves no step and shows one message ending in
// the path.
TEST_F(ObjectFileTest, AddImageFailureNamesThePath) {
  CCanvas c(&host.system, 400, 300);
  CMangaLayer* layer = AddVector(c, 1);
  const std::u16string path = Path("nothing.png");
  cmd->chooseOpenFile = [&](const QString&) { return path; };
  cmd->ObjectAddImageItemClick();
  EXPECT_EQ(layer->vectors.Count(), 1);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0], ObjectStr(5) + u"\n\n" + path);
  EXPECT_FALSE(c.child->undo.CanUndo());
}

}  // namespace
}  // namespace sarn::test
