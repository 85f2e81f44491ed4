#pragma once
// The application object of the palette tests, a host that records what the palettes
// ask of the main window, and a canvas window with a document to work on.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>

#include <functional>
#include <memory>
#include <vector>

#include "app/canvas/mdi_child.h"
#include "app/palettes/palette_host.h"
#include "engine/document/manga_align.h"
#include "engine/document/manga_system.h"
#include "engine/input/manga_tool.h"
#include "engine/util/config_file.h"

namespace sarn::test {

QApplication& PaletteApp();

class CFakePaletteHost final : public IPaletteHost {
 public:
  TMDIChild* child = nullptr;
  std::vector<int> flags;
  CConfigFile config;
  CMangaSystem system;
  QRect main{100, 50, 1000, 700};
  int statusBar = 20;
  int menuBottom = 80;
  // The stretch dialog: fills the two texts, false for Cancel (none: Cancel).
  std::function<bool(std::u16string* x, std::u16string* y)> stretch;
  std::u16string stretchCaption;
  bool AskStretch(const std::u16string& caption, std::u16string* x, std::u16string* y) override {
    stretchCaption = caption;
    return stretch && stretch(x, y);
  }
  // The move dialog: fills the distances, false for Cancel (none: Cancel).
  std::function<bool(double* dx, double* dy)> move;
  bool AskMove(int, double* dx, double* dy) override { return move && move(dx, dy); }
  bool endTransforming = true;
  std::vector<int> keysDown;
  bool preview = false;
  std::u16string settings;
  CFontList* fonts = nullptr;

  TMDIChild* AC() override { return child; }
  void FormUpdate(int f) override { flags.push_back(f); }
  void RefreshAll() override {}
  bool EndTransforming() override { return endTransforming; }
  void OnWheneverKeydown(int vk) override { keysDown.push_back(vk); }
  void OnWheneverKeyup(int) override {}
  CConfigFile* Config() override { return &config; }
  CMangaSystem& MangaSystem() override { return system; }
  QRect MainRect() const override { return main; }
  int MainStatusBarHeight() const override { return statusBar; }
  int MaxTop(int y) const override { return std::max(y, menuBottom); }
  bool LayerPreviewEnabled() const override { return preview; }
  std::u16string SettingsFolder() const override { return settings; }
  ILayerDialogs* dialogs = nullptr;
  ILayerDialogs* LayerDialogs() override { return dialogs; }
  CFontList* Fonts() override { return fonts; }
};

// A canvas window that records the layer previews it is asked to show.
class CPreviewChild : public TMDIChild {
 public:
  using TMDIChild::TMDIChild;
  std::vector<int> previews;
  void DisplayLayerPreview(int index) override { previews.push_back(index); }
};

// A canvas window in an MDI area holding a w x h document with one 32-bit layer.
class CCanvas {
 public:
  CMangaAlign align;
  std::unique_ptr<QMdiArea> area = std::make_unique<QMdiArea>();
  CPreviewChild* child = nullptr;
  CCanvas(CMangaSystem* system, int w = 200, int h = 100);
  CMangaEngine* Doc() const { return child->Engine(); }
};

// A bare main window for palettes to sit beside; the current tool is put back after
// each test, since palettes change it.
class CPaletteWindowTest : public ::testing::Test {
 protected:
  CFakePaletteHost host;
  std::unique_ptr<QWidget> mainWindow;
  CMangaTool saved;
  void SetUp() override {
    PaletteApp();
    mainWindow = std::make_unique<QWidget>();
    saved.Copy(MangaTool());
  }
  void TearDown() override {
    mainWindow.reset();
    MangaTool().Copy(saved);
  }
};

}  // namespace sarn::test
