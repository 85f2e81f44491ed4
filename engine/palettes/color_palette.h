#pragma once
// The HSV colour picker that the colour window, the paper colour dialog and the
// property dialogs embed. It owns no window: it composes itself into `view`, turns
// pointer positions (in the host's paint-box coordinates) into a picked colour and
// moves its markers to a colour given from outside.
//
// Two layouts: 0, a saturation/value square with a 20-pixel hue bar at its right;
// 1, an anti-aliased hue ring with the square inside. Two slots, 0 foreground and
// 1 background, each with its own marker and hue, so that swapping the colours
// swaps the slot too.
//
// Use: construct; SetType; Initialize; OnResize(paint box size); on paint
// UpdateView(bg) and show `view`; forward the pointer; read GetColor after a move or
// release; OnSpoit when the colour changed elsewhere; SwapColor after a swap.

#include <cstdint>

#include "engine/palettes/manga_view_layer.h"
#include "engine/raster/image32.h"
#include "engine/raster/image8.h"
#include "engine/raster/image_view_win32.h"
#include "engine/raster/pixel.h"
#include "engine/raster/rect.h"

namespace sarn {

class CColorPalette {
 public:
  int32_t slot = 0;
  int32_t type = 0;
  CImageViewWin32 view;
  CImage32 hueBar;
  CImage32 grad;
  CImage32 hueBarShown;
  CImage32 gradShown;
  CImage8 ringMask;
  CImage32 ring;
  // Set by the first press or OnSpoit; while false, OnResize resets both slots.
  bool touched = false;
  NRECT hueRect;
  NRECT areaRect;
  int32_t huePos[2] = {0, 0};
  int32_t areaX[2] = {0, 0};
  int32_t areaY[2] = {0, 0};
  // Ring angle in radians from +x towards +y (y grows downwards).
  double hueAngle[2] = {0.0, 0.0};
  bool areaDrag = false;
  bool hueDrag = false;

  CColorPalette() = default;
  CColorPalette(const CColorPalette&) = delete;
  CColorPalette& operator=(const CColorPalette&) = delete;

  void SetType(int t);
  int Type() const { return type; }
  void Initialize();
  void InitColor();
  // Lays the picker out for a paint box of w x h. A box too small for a square
  // at least 2 pixels high (or any square at all) keeps the previous layout.
  void OnResize(int w, int h);
  void SwapColor();
  void RefreshView(bool regrad);
  void UpdateView(TBpp32 bg);
  void OnMouseDown(int x, int y, TButtonType button);
  void OnMouseMove(int x, int y, TButtonType button);
  void OnMouseUp(int x, int y, TButtonType button);
  // The square's pixel under the current marker, always opaque.
  TBpp32 GetColor() const;
  // Moves the current slot's markers to the place nearest to c.
  void OnSpoit(TBpp32 c);

  static void DrawGrad(TBpp32 hue, CImage32& img);
  static void DrawCurrent(CImage32& img, int x, int y);
  static void DrawForeBG(CImage32* view, TBpp32 fore, TBpp32 back, int size, int sq, bool foreActive);
  static void DrawToumei(CImage32* view, int margin, bool active);

  TBpp32 HueRadToHue(double a) const;
  static TBpp32 PosToCircleHue(int dx, int dy);
  double PosToCircleRad(int x, int y) const;
  // Ring width.
  int CHW() const;

 private:
  void ResetSlots();
  // The half of the shorter paint-box side (the ring's centre).
  int Half() const { return ringMask.width / 2; }
};

// The opaque colour of a fully saturated hue in degrees.
TBpp32 HueColor(double hue);

}  // namespace sarn
