/*
 * Supplies the message box service, the layer dialog replacements and the fixture that builds a
 * 100×100 canvas with a layer palette over it, plus helpers to add layers, open menus and mark a
 * selection. SetUp installs `boxes` and `dialogs` before the canvas and the form exist, so the
 * form starts out using them. TearDown undoes this in reverse order: form, then canvas, then the
 * service, then the saved locale.
 */
#pragma once
// The layer palette on a canvas without windows, with its message boxes answered from
// a list and the main window's layer dialogs faked: the fixture of the layer menu
// tests, here and where the palettes' set runs the same commands.

#include <gtest/gtest.h>

#include <QMenu>

#include <memory>
#include <string>
#include <vector>

#include "app/layers/form_layer.h"
#include "app/layers/layer_dialogs.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_select.h"
#include "engine/document/manga_undo.h"
#include "engine/util/manga_string.h"
#include "platform/dialog_services.h"
#include "tests/app/palettes/palette_env.h"

namespace sarn::test {

// Message boxes answered from a list, their texts kept.
class CScriptedBoxes final : public IDialogServices {
 public:
  std::vector<std::u16string> texts;
  std::vector<int> answers;
  // Each question's text is recorded before it is answered, and the queued answers are used front
  // first. With none left the box returns kIdCancel, so a test that queues nothing declines every
  // question.
  int MessageBox(ViewWindow, const std::u16string&, const std::u16string& text, uint32_t) override {
    texts.push_back(text);
    if (answers.empty()) return kIdCancel;
    const int a = answers.front();
    answers.erase(answers.begin());
    return a;
  }
  bool ChooseColor(ViewWindow, uint32_t, uint32_t*, uint32_t*) override { return false; }
  bool BrowseFolder(ViewWindow, const std::u16string&, std::u16string*) override { return false; }
};

// Each dialog writes its preset value into the out-parameter whether or not `ok` is set and
// returns `ok`. The inputs it was called with are kept for the test to check.
class CFakeDialogs final : public ILayerDialogs {
 public:
  bool ok = true;
  double width = 0, height = 0;
  int sizeW = 0, sizeH = 0;
  int pixels = 0, homogen = 0;
  std::vector<int> rotations;
  // Stays -1 until LayerDistance is called, so a test can tell that the distance dialog was never
  // asked.
  int distanceCaption = -1;
  bool LayerSize(CMangaEngine*, int w, int h, double* nw, double* nh) override {
    sizeW = w;
    sizeH = h;
    *nw = width;
    *nh = height;
    return ok;
  }
  bool LayerDistance(int captionId, int* p) override {
    distanceCaption = captionId;
    *p = pixels;
    return ok;
  }
  bool LayerHomogen(TBpp32, int* value) override {
    *value = homogen;
    return ok;
  }
  void RotateLayer(int n) override { rotations.push_back(n); }
  // Pushes -1 into the same list as RotateLayer's arguments, which keeps the order of both kinds
  // of call.
  void RotateLayerRad() override { rotations.push_back(-1); }
};

class LayerMenuTest : public CPaletteWindowTest {
 protected:
  CScriptedBoxes boxes;
  CFakeDialogs dialogs;
  std::unique_ptr<CCanvas> canvas;
  std::unique_ptr<TFormLayer> form;
  // Holds the locale from before SetUp switched to English; TearDown restores it.
  int locale = 0;

  void SetUp() override {
    CPaletteWindowTest::SetUp();
    locale = SLocale();
    SetSLocale(kLocaleEnglish);
    SetDialogServices(&boxes);
    host.dialogs = &dialogs;
    // host.child is pointed at this canvas's child, so the form built next works on this canvas's
    // document and undo list.
    canvas = std::make_unique<CCanvas>(&host.system, 100, 100);
    host.child = canvas->child;
    form = std::make_unique<TFormLayer>(&host, mainWindow.get());
    // Replaces the popup with a no-op, so menu commands run without a real menu being shown.
    form->popupMenu = [](QMenu*, const QPoint&) {};
  }
  void TearDown() override {
    // The form is destroyed while the canvas it was built over still exists.
    form.reset();
    canvas.reset();
    SetDialogServices(nullptr);
    SetSLocale(locale);
    CPaletteWindowTest::TearDown();
  }
  CMangaEngine* Doc() { return canvas->Doc(); }
  CMangaUndo& Undo() { return canvas->child->undo; }
  // Gives the label of the step an undo would take next, or an empty string when nothing can be
  // undone.
  std::string LastLabel() { return Undo().NextUndo() ? Undo().NextUndo()->label : std::string(); }
  // Adds a layer of the given kind and makes it active; the index filled in by the add call is
  // passed to SetActive. Any kind not listed gets a folder.
  CMangaLayer* Add(TLayerType kind) {
    int index = -1;
    CMangaLayer* L = nullptr;
    switch (kind) {
      case kLayer1bpp: L = Doc()->AddLayer1(&index, false); break;
      case kLayer8bpp: L = Doc()->AddLayer8(&index, false); break;
      case kLayer32bpp: L = Doc()->AddLayer32(&index, false, false); break;
      case kLayerVector: L = Doc()->AddLayerVector(&index, false); break;
      case kLayerText: L = Doc()->AddLayerText(&index, false); break;
      default: L = Doc()->AddLayerFolder(&index, false); break;
    }
    Doc()->SetActive(index);
    return L;
  }
  bool On(const char* name) { return form->AnyMenuItem(name)->isEnabled(); }
  // The Open* helpers emit aboutToShow, so the menu's handlers set their items before On reads
  // them.
  void OpenEdit() { emit form->EditItem->aboutToShow(); }
  void OpenConvert() { emit form->ConvertItem->aboutToShow(); }
  void OpenLayer() { emit form->LayerItem->aboutToShow(); }
  // Sets the pixels from (10,10) to (19,19) in the active selection mask to 255: a 10×10 square of
  // 100 pixels.
  void SelectSome() {
    CImageTile8& mask = Doc()->ActiveSelect()->mask;
    for (int y = 10; y < 20; ++y)
      for (int x = 10; x < 20; ++x) mask.PixelSet(x, y, TBpp8(255));
  }
};

}  // namespace sarn::test
