#pragma once
// The tool bar: the 26 tools as a grid of 24 x 24 icons two columns wide. Every tool
// change goes through SetActiveTool, which also keeps the tool the user chose last
// so that an automatic switch (the pen turned over) can be undone.

#include <array>
#include <functional>
#include <string>
#include <memory>

#include "app/l10n/translate/registered_window.h"
#include "app/palettes/palette_form.h"
#include "app/tools/tool_bar_model.h"
#include "engine/input/manga_tool.h"
#include "engine/raster/image32.h"
#include "engine/raster/image_view_win32.h"

class QLabel;

namespace sarn {

class TFormToolbar : public TPaletteForm {
  Q_OBJECT

 public:
  TFormToolbar(IPaletteHost* host, QWidget* mainWindow);

  int hoveredTool = -1;
  int iconCount = 0;
  int columns = 2;
  CMangaTool rememberedTool;
  CImageViewWin32 canvas;
  CImageViewWin32 toolImage;
  std::array<CImage32, kToolIcons> icons;
  bool cursorInside = false;
  QLabel* StatusBar = nullptr;
  // After every tool change: the tool options window and the snap palette follow
  // the tool.
  std::function<void(int index)> onToolChanged;

  void SetActiveTool(int index, bool automatic);
  void SetActiveTool() { SetActiveTool(ToolIndex(MangaTool()), false); }
  void SetActiveToolAuto() { SetActiveTool(ToolIndex(MangaTool()), true); }
  void UpdateView();
  void UpdateControlToolImage(int index);
  int OnIndex(int x, int y) const { return ToolHitTest(x, y, columns, iconCount); }
  void InitWindowPos() override;
  void SaveConfig() override { SavePlacement(); }
  void CheckCursorInside();
  // The tool's name in the current language.
  static std::u16string Str(int id);
  static QString NStr(int id);
  // Coverage in red, grey in green: into alpha and grey.
  static void MakeAlphaImage(CImage32& image);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  void ResizeCanvas();
  int StatusHeight() const;

 private:
  std::unique_ptr<CRegisteredWindow> registered_;
};

}  // namespace sarn
