#pragma once
// The brush control window's client area: a square preview of the brush's size on
// screen, sliders for size, minimum width and opacity, and one row per brush
// parameter (slider, steps or check). Every change goes straight into the brush the
// control state's stroke draws with; nothing here is saved or undone.

#include <string>

#include "engine/palettes/manga_view_layer.h"
#include "engine/palettes/text_image_cache.h"
#include "engine/raster/image_view_win32.h"

namespace sarn {

class CBrushInfo;

class CMangaBrushControlView {
 public:
  static constexpr int kPreview = 64;
  static constexpr int kSliderX = 83;
  static constexpr int kSliderW = 120;
  static constexpr int kSliderH = 15;

  CImageViewWin32 image;
  CImageViewWin32 preview;
  // The brush shown and changed; not owned, may be null.
  CBrushInfo* brush = nullptr;
  bool pressed = false;
  int hoverX = -1;
  int hoverY = -1;
  int dragOption = -1;
  bool optionDrag = false;
  // 0 none, 1 size, 2 minimum width, 3 opacity.
  int sliderDrag = 0;

  CMangaBrushControlView();

  void SetBrush(CBrushInfo* b) { brush = b; }
  void OnResize(int width, int height);
  // The client height for the brush's parameter count, status bar excluded.
  int ClientHeight() const;
  // Draws at zoom (the active canvas's, 1 without one).
  void UpdateView(double zoom);

  void OnMouseDown(int x, int y, TButtonType button);
  void OnMouseMove(int x, int y, TButtonType button);
  void OnMouseUp(int x, int y, TButtonType button);

  static NRECT SliderRect(int row);
  static NRECT OptionTrackRect(int index);

 private:
  void DrawSlider(int row, double fraction);
  CTextImageCache texts_;
};

}  // namespace sarn
