#pragma once
// The snap palette: one row of icons that shows and switches the snap mode of the
// current tool (the ruler brush strokes follow, or the grid or ruler shape points
// snap to) and a button that starts the set-up of rulers placed on the canvas. It
// owns the one snap state of the program; every document points to it.

#include <QRect>

#include <array>
#include <string>
#include <memory>

#include "app/l10n/translate/registered_window.h"
#include "app/tools/align_icons.h"
#include "app/palettes/palette_form.h"
#include "engine/document/manga_align.h"
#include "engine/raster/image32.h"
#include "engine/raster/image_view_win32.h"

class QToolButton;

namespace sarn {

class TFormAlign : public TPaletteForm {
  Q_OBJECT

 public:
  static constexpr int kClientW = 184;
  static constexpr int kClientH = 29;

  // navi: the navigator, below which the palette sits by default (may be null).
  TFormAlign(IPaletteHost* host, QWidget* mainWindow, QWidget* navi);

  // The snap state shared by every document.
  CMangaAlign align;
  // 0 brush snap, 1 shape snap.
  int page = 0;
  std::array<CImage32, kAlignIcons> icons;
  CImageViewWin32 offCanvas;
  CImageViewWin32 stripCanvas;
  QWidget* PaintBoxBrushOff = nullptr;
  QWidget* PaintBoxBrush = nullptr;
  QToolButton* SpeedButtonBrush = nullptr;

  // The set-up state, the button, the caption, the icons and the canvas after any
  // change of the modes.
  void UpdateControl();
  // Redraws the icons of the current page.
  void UpdateView();
  // The page follows the current tool, then UpdateControl.
  void UpdateSnapView();
  // Starts the set-up of the current brush ruler on the active canvas.
  void BeginSetting();
  void InitWindowPos() override;
  void SaveConfig() override { SavePlacement(); }
  static std::u16string Str(int id);
  static QString NStr(int id);
  // Dims one icon cell: white, then black, each at opacity 64.
  static void Off(CImage32* image, int x, int y);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void PaintBoxBrushOffMouseDown();
  void PaintBoxBrushMouseDown(int x);

  QWidget* mainWindow_;
  QWidget* navi_;
  std::unique_ptr<CRegisteredWindow> registered_;
};

}  // namespace sarn
