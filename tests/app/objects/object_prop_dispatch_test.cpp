// The object palette's property dispatch offscreen: which editor a double click
// opens, what OK and Cancel leave and the undo record, with the dialogs answered by
// the test.
#include "app/objects/object_prop_dispatch.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTest>

#include "app/objects/form_object.h"
#include "app/objects/form_object_3d.h"
#include "app/objects/form_object_comic.h"
#include "app/objects/form_object_img.h"
#include "app/objects/form_object_property.h"
#include "app/objects/form_object_text.h"
#include "app/palettes/palette_links.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/util/font_list.h"
#include "engine/util/manga_string.h"
#include "engine/view/manga_view.h"
#include "platform/qt/trackbar_widget.h"
#include "tests/app/palettes/palette_env.h"
#include "tests/engine/util/fake_dialogs.h"
#include "tests/engine/vector/box_font_source.h"

namespace sarn::test {
namespace {

// Stands in for the palette links so the tests can see what the dispatch asks of the layer palette
// without opening anything there.
class CRecordingLinks final : public CPaletteLinks {
 public:
  // Layer index of each halftone popup request, in call order; the raster table expects at most
  // one per case.
  std::vector<int> halftone;
  // Counts layer view refreshes; the image OK test only needs it above zero after OK.
  int layerViews = 0;
  void LayerPopupHalftone(int index) override { halftone.push_back(index); }
  void LayerUpdateView() override { ++layerViews; }
};

class ObjectPropDispatchTest : public CPaletteWindowTest {
 protected:
  CBoxFontSource boxes;
  CFakeDialogs dialogs;
  CRecordingLinks links;
  std::unique_ptr<CCanvas> canvas;
  std::unique_ptr<TFormObject> form;
  CMangaLayer* layer = nullptr;
  std::vector<int> levels;
  int binarized = 0;
  int opened = 0;
  std::function<bool(QDialog&)> answer;
  int locale = 0;

  void SetUp() override {
    CPaletteWindowTest::SetUp();
    // The locale is switched to English so captions, status text and undo labels compare with the
    // English literals below; TearDown puts the old one back.
    locale = SLocale();
    SetSLocale(kLocaleEnglish);
    canvas = std::make_unique<CCanvas>(&host.system, 400, 300);
    // The form finds its document through host.child, so it must point at this canvas before any
    // PopupProp.
    host.child = canvas->child;
    form = std::make_unique<TFormObject>(&host, mainWindow.get(), &links);
    form->popupMenus = false;
    // The three hooks replace the levels, binarisation and modal run, so no real window blocks and
    // each request is only recorded.
    ObjectPropHooks().levels = [this](int preset) { levels.push_back(preset); };
    ObjectPropHooks().binarize = [this](CMangaEngine*) { ++binarized; };
    // Counts each dialog, lets the test's answer work on it while it is still open, then closes it
    // with the same verdict it returns to the dispatch.
    ObjectPropHooks().run = [this](QDialog& d) {
      ++opened;
      // With no answer set, every dialog is cancelled.
      const bool ok = answer ? answer(d) : false;
      d.done(ok ? QDialog::Accepted : QDialog::Rejected);
      return ok;
    };
  }
  void TearDown() override {
    // The hooks capture this, so they are reset before the form and canvas go away; host.child is
    // cleared before the canvas is freed so host never points at a deleted child.
    ObjectPropHooks() = TObjectPropHooks();
    form.reset();
    host.child = nullptr;
    canvas.reset();
    SetSLocale(locale);
    CPaletteWindowTest::TearDown();
  }
  CMangaEngine* Doc() const { return canvas->Doc(); }
  CMangaUndo& Undo() const { return canvas->child->undo; }
  // Label of the newest undo record, or an empty string when there is none; the tests use it to
  // see which kind of record an OK left.
  std::string TopLabel() const {
    const TUndoData* d = Undo().NextUndo();
    return d ? d->label : std::string();
  }
  void AddVectorLayer() {
    int index = -1;
    // AddLayerVector reports the new layer's index through its out-parameter; making that layer
    // active is what makes PopupProp look at its objects.
    layer = Doc()->AddLayerVector(&index, false);
    Doc()->SetActive(index);
  }
  // A 40 by 20 32-bit picture, fully opaque, so the status bar reads "40 * 20 (32bpp)" and any
  // slider drag shows as alpha below 255.
  CMangaVector* AddImage() {
    CMangaVector* o = Doc()->AddVector(layer, layer->vectors.Count());
    CImage32 pixels;
    pixels.Resize(40, 20);
    pixels.Fill(TBpp32(0xFF3060A0u));
    o->SetImg32(pixels, kVectorImage);
    o->prop.name = u"Picture";
    o->prop.alpha = 255;
    return o;
  }
  CMangaVector* AddRect() {
    CMangaVector* o = Doc()->AddVector(layer, layer->vectors.Count());
    o->SetRect(10, 10, 50, 40);
    o->prop.name = u"Box";
    return o;
  }
  // UpdateText lays the caption out once, so rect holds a measured width that the preview test
  // compares against.
  CMangaVector* AddText(const std::u16string& line) {
    CMangaVector* o = Doc()->AddVector(layer, layer->vectors.Count());
    o->prop.type = kVectorText;
    o->balloon.font = u"Box";
    o->balloon.unit = 1;
    o->balloon.cs = 20;
    o->balloon.lines = {line};
    UpdateText(o, o->balloon);
    return o;
  }
  // A drag of the opacity slider to x, ended there.
  static void DragAlpha(CObjectAlphaSlider& alpha, int x) {
    // Press and release at the same point with no move between, so the slider takes its value from
    // that single position.
    QTest::mousePress(alpha.PaintBox, Qt::LeftButton, {}, QPoint(x, 8));
    QTest::mouseRelease(alpha.PaintBox, Qt::LeftButton, {}, QPoint(x, 8));
  }
};

TEST_F(ObjectPropDispatchTest, ImageOpacityDraggedThenCancelledIsRestoredWithoutARecord) {
  AddVectorLayer();
  CMangaVector* o = AddImage();
  // Taken before the dialog, so the test can show that Cancel adds no undo step.
  const int steps = Undo().steps;
  answer = [&](QDialog& d) {
    auto& img = dynamic_cast<TFormObjectImg&>(d);
    EXPECT_EQ(img.StatusBar->currentMessage(), QStringLiteral("40 * 20 (32bpp)"));
    EXPECT_EQ(img.PreviewImage.width, 150);
    DragAlpha(img.Alpha, 60);
    EXPECT_LT(o->prop.alpha, 255);  // shown on the canvas while the dialog is open
    return false;
  };
  form->PopupProp(0);
  EXPECT_EQ(opened, 1);
  // After Cancel the live change from the drag is rolled back.
  EXPECT_EQ(o->prop.alpha, 255);
  EXPECT_EQ(Undo().steps, steps);
}

TEST_F(ObjectPropDispatchTest, ImageOkThenUndoBringsOpacityAndNameBack) {
  AddVectorLayer();
  CMangaVector* o = AddImage();
  answer = [&](QDialog& d) {
    auto& img = dynamic_cast<TFormObjectImg&>(d);
    EXPECT_EQ(img.EditName->text(), QStringLiteral("Picture"));
    DragAlpha(img.Alpha, 60);
    img.EditName->setText(QStringLiteral("Faded"));
    // A resolution of "0" is not accepted, so dpi keeps the value read just below.
    img.ComboBoxDpi->setEditText(QStringLiteral("0"));
    return true;
  };
  const int32_t dpi = o->prop.dpi;
  form->PopupProp(0);
  const uint8_t faded = o->prop.alpha;
  EXPECT_LT(faded, 255);
  EXPECT_EQ(o->prop.name, u"Faded");
  EXPECT_EQ(o->prop.dpi, dpi);
  EXPECT_EQ(TopLabel(), "Vector Property");
  EXPECT_GT(links.layerViews, 0);
  // UndoRedo(0) steps back once; the object is read again from the layer afterwards rather than
  // through o.
  canvas->child->UndoRedo(0);
  CMangaVector* back = layer->vectors.At(0);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->prop.alpha, 255);
  EXPECT_EQ(back->prop.name, u"Picture");
}

TEST_F(ObjectPropDispatchTest, ShapeDialogOkRecordsThePropertiesFromBefore) {
  AddVectorLayer();
  CMangaVector* o = AddRect();
  o->prop.alpha = 255;
  answer = [&](QDialog& d) {
    auto& shape = dynamic_cast<TFormObjectProperty&>(d);
    // A rectangle without rounding opens with the anti-aliasing box disabled.
    EXPECT_FALSE(shape.CheckBoxAA->isEnabled());
    DragAlpha(shape.Alpha, 75);
    shape.EditName->setText(QStringLiteral("Half"));
    return true;
  };
  form->PopupProp(0);
  EXPECT_EQ(o->prop.name, u"Half");
  EXPECT_LT(o->prop.alpha, 255);
  EXPECT_EQ(TopLabel(), "Vector Property");
  canvas->child->UndoRedo(0);
  EXPECT_EQ(layer->vectors.At(0)->prop.alpha, 255);
  EXPECT_EQ(layer->vectors.At(0)->prop.name, u"Box");

  // Cancel puts back what the dialog showed live.
  const int steps = Undo().steps;
  answer = [&](QDialog& d) {
    DragAlpha(dynamic_cast<TFormObjectProperty&>(d).Alpha, 10);
    return false;
  };
  form->PopupProp(0);
  EXPECT_EQ(layer->vectors.At(0)->prop.alpha, 255);
  EXPECT_EQ(Undo().steps, steps);
}

TEST_F(ObjectPropDispatchTest, TwoTextsAndARectangleAreRestyledTogetherInOneRecord) {
  AddVectorLayer();
  CMangaVector* a = AddText(u"One");
  CMangaVector* r = AddRect();
  CMangaVector* b = AddText(u"Two");
  // All three are selected with the first text current, so the text dialog opens in its
  // several-object mode and the rectangle is left out of the restyle.
  for (int i = 0; i < 3; ++i) layer->vectors.SetSelected(i, true);
  layer->vectors.current = 0;
  const int steps = Undo().steps;
  answer = [&](QDialog& d) {
    auto& text = dynamic_cast<TFormObjectText&>(d);
    EXPECT_TRUE(text.Memo->isHidden());
    EXPECT_EQ(text.windowTitle(), QStringLiteral("Edit Text Objects"));
    EXPECT_FALSE(text.CheckBoxPreview->isEnabled());
    text.CheckBoxBold->setChecked(true);
    return true;
  };
  form->PopupProp(0);
  EXPECT_TRUE(a->balloon.bold);
  EXPECT_TRUE(b->balloon.bold);
  EXPECT_EQ(a->balloon.lines, std::vector<std::u16string>{u"One"});
  EXPECT_EQ(b->balloon.lines, std::vector<std::u16string>{u"Two"});
  EXPECT_EQ(r->prop.type, kVectorRect);
  // Both texts are restyled under a single record, not one per object.
  EXPECT_EQ(Undo().steps, steps + 1);
  EXPECT_EQ(TopLabel(), "Vector Property");

  // One text alone: the memo is back with the single caption.
  layer->vectors.ClearSelection();
  layer->vectors.SetSelected(2, true);
  // current moves to the lone selected text so the dialog opens on it.
  layer->vectors.current = 2;
  answer = [&](QDialog& d) {
    auto& text = dynamic_cast<TFormObjectText&>(d);
    EXPECT_FALSE(text.Memo->isHidden());
    EXPECT_EQ(text.windowTitle(), QStringLiteral("Edit Text Object"));
    return false;
  };
  form->PopupProp(2);
  EXPECT_EQ(opened, 2);
}

TEST_F(ObjectPropDispatchTest, OneTextPreviewedThenCancelledIsAsBeforeAndOkIsOneRecord) {
  AddVectorLayer();
  CMangaVector* t = AddText(u"Hi");
  t->SetOffset(30, 40);
  // Width after the first layout, compared again once the preview is rolled back.
  const int w = t->rect.width;
  const int steps = Undo().steps;
  answer = [&](QDialog& d) {
    auto& text = dynamic_cast<TFormObjectText&>(d);
    EXPECT_EQ(text.Memo->toPlainText(), QStringLiteral("Hi"));
    text.Memo->setPlainText(QStringLiteral("Much longer"));
    text.UpdateChild();  // the live preview on the canvas
    EXPECT_EQ(t->balloon.lines, std::vector<std::u16string>{u"Much longer"});
    EXPECT_NE(t->rect.width, w);
    return false;
  };
  form->PopupProp(0);
  EXPECT_EQ(t->balloon.lines, std::vector<std::u16string>{u"Hi"});
  EXPECT_EQ(t->rect.width, w);
  EXPECT_EQ(t->rect.x, 30);
  EXPECT_EQ(t->rect.y, 40);
  EXPECT_EQ(Undo().steps, steps);

  answer = [&](QDialog& d) {
    dynamic_cast<TFormObjectText&>(d).Memo->setPlainText(QStringLiteral("Bye"));
    return true;
  };
  form->PopupProp(0);
  EXPECT_EQ(t->balloon.lines, std::vector<std::u16string>{u"Bye"});
  // On OK the object's name follows the new caption.
  EXPECT_EQ(t->prop.name, u"Bye");
  EXPECT_EQ(Undo().steps, steps + 1);
  EXPECT_EQ(TopLabel(), "Vector Property");
}

TEST_F(ObjectPropDispatchTest, MissingFontAsksFirstAndCancelOpensNothing) {
  CFontList fonts;
  // Only "Box" is known to the font list, so the text's font "Vanished" is reported missing before
  // any dialog opens.
  fonts.AddFont(u"Box", nullptr);
  host.fonts = &fonts;
  AddVectorLayer();
  CMangaVector* t = AddText(u"Gone");
  t->balloon.font = u"Vanished";
  dialogs.answer = kIdCancel;
  form->PopupProp(0);
  // The message is string 30, a blank line, then the missing font's name.
  EXPECT_EQ(dialogs.text, S(TMangaString(30)) + u"\n\nVanished");
  EXPECT_EQ(dialogs.style & kMbButtonMask, kMbOkCancel);
  EXPECT_EQ(opened, 0);
  dialogs.answer = kIdOk;
  form->PopupProp(0);
  EXPECT_EQ(opened, 1);
  // fonts is local to this test, so the pointer is dropped before it goes out of scope.
  host.fonts = nullptr;
}

TEST_F(ObjectPropDispatchTest, RasterPanelsOpenLevelsBinarisationOrHalftoneByPointerRow) {
  // The canvas starts with one 32-bit layer.
  struct Case {
    int layerType;
    int y;
    std::vector<int> levels;
    int binarized;
    size_t halftone;
  };
  // With index -1 the dispatch works on the active raster layer and picks by pointer row: on
  // 32-bit, row 20 asks for levels preset 0, row 100 preset 1, row 150 nothing; on 8-bit, row 20
  // gives preset 0 and row 80 a halftone request; on 1-bit, row 20 binarises and row 80 does
  // nothing.
  const Case cases[] = {
      {kLayer32bpp, 100, {1}, 0, 0}, {kLayer32bpp, 20, {0}, 0, 0}, {kLayer32bpp, 150, {}, 0, 0},
      {kLayer8bpp, 20, {0}, 0, 0},   {kLayer8bpp, 80, {}, 0, 1},   {kLayer1bpp, 20, {}, 1, 0},
      {kLayer1bpp, 80, {}, 0, 0},
  };
  for (const Case& c : cases) {
    levels.clear();
    binarized = 0;
    links.halftone.clear();
    // The active layer's type is changed in place, so the one starting layer covers every case.
    Doc()->ActiveLayer()->type = c.layerType;
    form->objectList->mouseY = c.y;
    form->PopupProp(-1);
    EXPECT_EQ(levels, c.levels) << c.layerType << " at " << c.y;
    EXPECT_EQ(binarized, c.binarized) << c.layerType << " at " << c.y;
    EXPECT_EQ(links.halftone.size(), c.halftone) << c.layerType << " at " << c.y;
  }
}

TEST_F(ObjectPropDispatchTest, LockedLayersShowTheLockMessageAndOpenNothing) {
  AddVectorLayer();
  AddRect();
  layer->locked = true;
  form->PopupProp(0);
  // A locked vector layer gives message 59 with a warning icon instead of the dialog.
  EXPECT_EQ(dialogs.text, S(TMangaString(59)));
  EXPECT_EQ(dialogs.style & kMbIconMask, kMbIconWarning);
  EXPECT_EQ(opened, 0);

  dialogs.text.clear();
  // Layer 0 is the raster layer the canvas started with; row 100 would otherwise ask for levels
  // preset 1, as in the raster table.
  Doc()->SetActive(0);
  Doc()->ActiveLayer()->locked = true;
  form->objectList->mouseY = 100;
  form->PopupProp(-1);
  EXPECT_EQ(dialogs.text, S(TMangaString(59)));
  EXPECT_TRUE(levels.empty());
}

TEST_F(ObjectPropDispatchTest, ComicAnd3DObjectsGetTheirOwnDialogsAndRecords) {
  AddVectorLayer();
  CMangaVector* comic = Doc()->AddVector(layer, 0);
  comic->SetComic(u"Page");
  answer = [&](QDialog& d) {
    auto& f = dynamic_cast<TFormObjectComic&>(d);
    EXPECT_EQ(f.EditName->text(), QStringLiteral("Page"));
    // Preset 1 replaces the name and the template sizes, checked after OK together with the "Comic
    // Template" record.
    f.SelectPreset(1);
    return true;
  };
  form->PopupProp(0);
  EXPECT_EQ(TopLabel(), "Comic Template");
  EXPECT_EQ(comic->prop.name, u"Doujin Manga");
  EXPECT_DOUBLE_EQ(comic->prop.comic.outerWidth, 18.2);

  CMangaVector* scene = Doc()->AddVector(layer, 1);
  scene->Set3D(u"Scene");
  // One entry, so the 3D dialog's list starts with a count of 1.
  scene->objects3d->Add(nullptr);
  answer = [&](QDialog& d) {
    auto& f = dynamic_cast<TFormObject3D&>(d);
    EXPECT_EQ(f.List.Count(), 1);
    f.InitScene();
    return false;
  };
  form->PopupProp(1);
  EXPECT_EQ(scene->objects3d->Count(), 1);  // Cancel: the object's own list stays
  answer = [&](QDialog& d) {
    dynamic_cast<TFormObject3D&>(d).InitScene();
    return true;
  };
  form->PopupProp(1);
  EXPECT_EQ(scene->objects3d->Count(), 1);  // the stage of a fresh scene
  // After OK the scene's list is the object's own objects3d.
  EXPECT_EQ(scene->scene.list, scene->objects3d.get());
  EXPECT_EQ(TopLabel(), "Vector(3D)");
}

TEST_F(ObjectPropDispatchTest, AnObjectOutsideTheViewIsBroughtIntoItUnlessSeveralAreSelected) {
  AddVectorLayer();
  CMangaVector* far = AddRect();
  // An 8 by 8 rectangle at 390,290 lies outside a 100 by 80 view centred at 20,20.
  far->SetRect(390, 290, 8, 8);
  AddRect();
  CMangaView& view = canvas->child->view;
  view.ResizeView(100, 80);
  view.SetViewCenter(20, 20);
  double x0 = 0, y0 = 0;
  view.GetViewCenter(&x0, &y0);
  layer->vectors.SetSelected(0, true);
  layer->vectors.SetSelected(1, true);
  // With two objects selected the view stays where it was.
  form->PopupProp(0);
  double x = 0, y = 0;
  view.GetViewCenter(&x, &y);
  EXPECT_DOUBLE_EQ(x, x0);
  EXPECT_DOUBLE_EQ(y, y0);

  layer->vectors.ClearSelection();
  layer->vectors.SetSelected(0, true);
  // With one selected the view centres on it: 390 + 8/2 = 394 and 290 + 8/2 = 294.
  form->PopupProp(0);
  view.GetViewCenter(&x, &y);
  EXPECT_NEAR(x, 394, 1.0);
  EXPECT_NEAR(y, 294, 1.0);
  EXPECT_EQ(opened, 2);
}

TEST_F(ObjectPropDispatchTest, NothingOpensWithoutACanvasOrAnObject) {
  AddVectorLayer();
  AddRect();
  // Index -1 with a vector layer active, index 5 past the only object, and no child: none of these
  // opens a dialog.
  form->PopupProp(-1);
  form->PopupProp(5);
  host.child = nullptr;
  form->PopupProp(0);
  EXPECT_EQ(opened, 0);
}

}  // namespace
}  // namespace sarn::test
