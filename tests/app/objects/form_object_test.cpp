/*
 * Exercises the object palette window against a fake palette host, a memory clipboard and a links
 * object that always reports a layer palette at a set left edge. Each test builds the form through
 * Make, which passes the host and a fresh main window and turns popup menus off so right-clicks
 * can be checked through the menu items' state. SetUp saves the locale and forces English so
 * captions compare as English text, and TearDown puts the locale back and clears the clipboard
 * service. Canvases attach by setting host.child, and each test clears it again before its canvas
 * is destroyed.
 */
#include "app/objects/form_object.h"

#include "app/l10n/object_str.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QScrollBar>

#include "app/palettes/palette_links.h"
#include "app/objects/recent_fonts.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/palettes/manga_view_layer.h"
#include "engine/util/clipboard.h"
#include "engine/util/manga_string.h"
#include "platform/clipboard.h"
#include "tests/app/palettes/palette_env.h"

namespace sarn::test {
namespace {

// Links with a layer palette at a given left edge, recording halftone requests.
class CLayerLeft final : public CPaletteLinks {
 public:
  // Edge returned by LayerPaletteLeft; the first-start test expects the form's x to be this minus
  // the form width, 500 - 212 = 288.
  int left = 500;
  // Indexes passed to LayerPopupHalftone in call order, so a test can check that exactly one
  // request went out and for which layer.
  std::vector<int> halftone;
  // Always reports a layer palette present, writing the set edge through l.
  bool LayerPaletteLeft(int* l) const override {
    *l = left;
    return true;
  }
  void LayerPopupHalftone(int index) override { halftone.push_back(index); }
};

class FormObjectTest : public ::testing::Test {
 protected:
  CFakePaletteHost host;
  CLayerLeft links;
  CMemoryClipboard clipboard;
  std::unique_ptr<QWidget> mainWindow;
  // Locale in force before SetUp, restored in TearDown so the English forced here does not reach
  // other tests.
  int locale = 0;
  void SetUp() override {
    PaletteApp();
    SetClipboardService(&clipboard);
    locale = SLocale();
    SetSLocale(kLocaleEnglish);
    mainWindow = std::make_unique<QWidget>();
  }
  void TearDown() override {
    mainWindow.reset();
    SetSLocale(locale);
    SetClipboardService(nullptr);
  }
  std::unique_ptr<TFormObject> Make(CPaletteLinks* l) {
    auto form = std::make_unique<TFormObject>(&host, mainWindow.get(), l);
    // With popups off, a right-click does not show a menu; tests read the items' checked state
    // directly afterwards.
    form->popupMenus = false;
    return form;
  }
  // A vector layer with n rectangles on the canvas, made active.
  static CMangaLayer* AddVector(CCanvas& c, int n) {
    // AddLayerVector reports the new layer's index here, and SetActive needs it at the end.
    int index = -1;
    CMangaLayer* layer = c.Doc()->AddLayerVector(&index, false);
    for (int i = 0; i < n; ++i) {
      CMangaVector* o = layer->vectors.add(nullptr);
      o->SetParent(c.Doc());
      // Each rectangle is offset by 10 * i in its first coordinate, so no two coincide.
      o->SetRect(10 * i, 10, 20, 20);
      // Names come out as R0, R1, R2 for n = 3; the paste test uses them to tell which object was
      // copied.
      o->prop.name = u"R" + std::u16string(1, static_cast<char16_t>(u'0' + i));
    }
    c.Doc()->SetActive(index);
    return layer;
  }
};

TEST_F(FormObjectTest, FirstStartSitsLeftOfTheLayerPaletteAboveTheStatusBar) {
  auto form = Make(&links);
  // 212 x 225 is the size used when no ObjectWindow section is stored.
  EXPECT_EQ(form->size(), QSize(212, 225));
  EXPECT_EQ(form->x(), 500 - 212);
  // The bottom is kept clear of the status bar; the sum works out to 501.
  EXPECT_EQ(form->y(), 50 + 700 - 4 - 225 - 20);
  EXPECT_TRUE(form->isVisible());
  EXPECT_TRUE(form->visibleSetting);
  // Without a layer palette: left of the layer palette's default place.
  auto alone = Make(nullptr);
  // With no links the layer palette's default place is used instead: 100 + 1000 - 2 - 230 - 212 =
  // 656.
  EXPECT_EQ(alone->x(), 100 + 1000 - 2 - 230 - 212);
}

TEST_F(FormObjectTest, SectionWithVisibleFalsePlacesTheWindowHidden) {
  // Every ObjectWindow key is set, so position, size and visibility all come from config rather
  // than the first-start defaults.
  ConfigSetNum(host.config, "ObjectWindow", "Left", 40);
  ConfigSetNum(host.config, "ObjectWindow", "Top", 120);
  ConfigSetNum(host.config, "ObjectWindow", "Width", 230);
  ConfigSetNum(host.config, "ObjectWindow", "Height", 300);
  ConfigSetBool(host.config, "ObjectWindow", "Visible", false);
  auto form = Make(&links);
  EXPECT_EQ(form->pos(), QPoint(40, 120));
  EXPECT_EQ(form->size(), QSize(230, 300));
  EXPECT_FALSE(form->isVisible());
  EXPECT_FALSE(form->visibleSetting);
}

TEST_F(FormObjectTest, CaptionAndMenusFollowWhatTheListShows) {
  auto form = Make(&links);
  // With no child canvas the caption names no layer kind and the object menu stays off.
  form->FormResize();
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Layer Information"));
  EXPECT_FALSE(form->ObjectItem->isEnabled());
  CCanvas canvas(&host.system);
  // FormResize rereads the host's active child, so each caption check follows a change of layer.
  host.child = canvas.child;
  form->FormResize();
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Layer Information (Bitmap)"));
  EXPECT_FALSE(form->ObjectItem->isEnabled());
  EXPECT_FALSE(form->SelectItem->isEnabled());
  // Only a vector layer enables the object and selection menus.
  AddVector(canvas, 2);
  form->FormResize();
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Layer Information (Vector)"));
  EXPECT_TRUE(form->ObjectItem->isEnabled());
  EXPECT_TRUE(form->SelectItem->isEnabled());
  host.child = nullptr;
}

TEST_F(FormObjectTest, RightClickOnAOneBitLayerTicksTheScreensLineCount) {
  CCanvas canvas(&host.system);
  host.child = canvas.child;
  auto form = Make(&links);
  // Halftone at 60 lines and 600 dpi, so the right-click should tick the 60-line item.
  host.system.dither.SetHalftoneInfo(60, 600);
  host.system.dither.SetType(kDitherHalftone);
  int index = -1;
  canvas.Doc()->AddLayer8(&index, false);
  canvas.Doc()->SetActive(index);
  // Unticked first so the 8-bit check below sees only what a right-click would set.
  form->lineItems[0]->setChecked(false);
  form->FormMouseUp(30, 30, kButtonRight, QPoint());
  for (QAction* a : form->lineItems) EXPECT_FALSE(a->isChecked()) << "no menu on 8-bit layers";
  canvas.Doc()->AddLayer1(&index, false);
  canvas.Doc()->SetActive(index);
  form->FormMouseUp(30, 30, kButtonRight, QPoint());
  for (QAction* a : form->lineItems)
    EXPECT_EQ(a->isChecked(), a->objectName() == QStringLiteral("L60Item")) << a->objectName().toStdString();
  // Choosing 80L sets 80 lines at the document's resolution.
  canvas.Doc()->SetDpi(350);
  form->lineItems[0]->trigger();
  EXPECT_EQ(host.system.dither.lpi, 80);
  EXPECT_EQ(host.system.dither.dpi, 350);
  host.child = nullptr;
}

TEST_F(FormObjectTest, DoubleClickOnTheHalftonePanelAsksTheLayerPalette) {
  CCanvas canvas(&host.system);
  host.child = canvas.child;
  auto form = Make(&links);
  int index = -1;
  canvas.Doc()->AddLayer8(&index, false);
  canvas.Doc()->SetActive(index);
  form->FormResize();
  // After FormResize lays out the panels, the pointer at (40, 100) is over the halftone panel that
  // the double-click acts on.
  form->FormMouseMove(40, 100);
  form->FormDblClick();
  // Exactly one request, carrying the active layer's index.
  EXPECT_EQ(links.halftone, std::vector<int>{index});
  host.child = nullptr;
}

TEST_F(FormObjectTest, MessagesInTheThreeLanguages) {
  // An id past the table (6) and a negative id both give an empty string.
  const struct {
    int locale, id;
    const char16_t* text;
  } cases[] = {
      {kLocaleJapanese, 2, u"レイヤー情報 (Vector)"}, {kLocaleEnglish, 1, u"Layer Information (Bitmap)"},
      {kLocaleChinese, 0, u"图层信息"},              {kLocaleEnglish, 4, u"Stretch (Fixed Pos)"},
      {kLocaleChinese, 5, u"未能读取文件"},          {kLocaleEnglish, 6, u""},
      {kLocaleJapanese, -1, u""},
  };
  for (const auto& c : cases) {
    SetSLocale(c.locale);
    EXPECT_EQ(ObjectStr(c.id), c.text) << c.locale << " " << c.id;
  }
}

TEST_F(FormObjectTest, RecentFontsMoveToTheTop) {
  TRecentFonts fonts = {u"a", u"b", u"c", u"d", u"e", u"f", u"g", u"h", u"i", u"j"};
  // An existing name moves to the front, the names before it shift down one, and nothing is
  // dropped.
  UpdateRecentFont(&fonts, u"c");
  EXPECT_EQ(fonts, (TRecentFonts{u"c", u"a", u"b", u"d", u"e", u"f", u"g", u"h", u"i", u"j"}));
  // Repeating the front name leaves the order alone.
  UpdateRecentFont(&fonts, u"c");
  EXPECT_EQ(fonts[0], u"c");
  EXPECT_EQ(fonts[1], u"a");
  // A new name pushes the last one, j, off the end, so the list stays at ten.
  UpdateRecentFont(&fonts, u"new");
  EXPECT_EQ(fonts, (TRecentFonts{u"new", u"c", u"a", u"b", u"d", u"e", u"f", u"g", u"h", u"i"}));
  // The form keeps its own list while the host has none.
  auto form = Make(&links);
  form->UpdateRecentFont(u"Serif");
  EXPECT_EQ(form->RecentFonts()[0], u"Serif");
}

// Copy through the palette, paste back: the copies follow, selected; the cut marks
// follow the clipboard.
TEST_F(FormObjectTest, ClipboardCopyCutAndPasteOnOneCanvas) {
  CCanvas canvas(&host.system);
  host.child = canvas.child;
  auto form = Make(&links);
  CMangaLayer* layer = AddVector(canvas, 3);
  // Only object 1 is selected, so the copy holds just R1.
  layer->vectors.ClearSelection();
  layer->vectors.SetSelected(1, true);
  form->SetClipboardCopy();
  EXPECT_TRUE(form->ClipboardIsVector());
  // The paste appends after the three originals, so the copy lands at index 3 and becomes the
  // selection.
  form->PasteClipboard();
  ASSERT_EQ(layer->vectors.Count(), 4);
  EXPECT_EQ(layer->vectors.At(3)->prop.name, u"R1");
  EXPECT_TRUE(layer->vectors.IsSelected(3));
  EXPECT_EQ(canvas.child->undo.NextUndo()->label, "Paste Vector");

  // Cut marks the selected object, which is the pasted copy.
  form->SetClipboardCut();
  EXPECT_TRUE(layer->vectors.At(3)->prop.cutState);
  // A raster copy takes the clipboard: the mark goes.
  SetClipboardEmpty();
  // ChangeCutState rechecks the clipboard and clears the marks once it no longer holds vectors.
  form->ChangeCutState();
  EXPECT_FALSE(layer->vectors.At(3)->prop.cutState);
  // An empty clipboard pastes nothing, so the count stays at 4.
  form->PasteClipboard();
  EXPECT_EQ(layer->vectors.Count(), 4);
  host.child = nullptr;
}

}  // namespace
}  // namespace sarn::test
