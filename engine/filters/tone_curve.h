#pragma once
// The tone curve editor's model: four curves (the combined "RGB" curve and one per
// red, green and blue channel), editing of the active one with the mouse, and the
// drawing of all four into a 256 x 256 image. Positions are editor coordinates:
// x = input level to the right, y = output level upward (image row 255 - y); the
// owner converts window positions before calling.

#include "engine/filters/tone_curve_data.h"
#include "engine/raster/image32.h"

namespace sarn {

// Mouse buttons as the views pass them: 1 left, 2 right.
using TButtonType = int;

class CToneCurve {
 public:
  static constexpr TButtonType kLeft = 1;
  static constexpr TButtonType kRight = 2;

  // 0 the combined curve, 1 red, 2 green, 3 blue.
  CToneCurveData curves[4];
  bool dragging = false;
  int dragIndex = 0;
  // The curve being edited, 0..3; the owner sets it.
  int active = 0;

  CToneCurve() { Init(); }

  // Every curve back to the identity, no drag, curve 0 active.
  void Init();
  // A left press on a point drags it, on the path away from the points adds one
  // there and drags it; a right press on an inner point removes it. A press 7.0 or
  // farther from the path does nothing.
  void OnMouseDown(int x, int y, TButtonType button);
  // Moves the dragged point, kept inside the square and between its neighbours'
  // input levels; an inner point dragged out of the square is removed.
  void OnMouseMove(int x, int y, TButtonType button);
  void OnMouseUp(int x, int y, TButtonType button);
  // The editor into a 256 x 256 image: white, a centre cross, every curve's table as
  // dots (the active one opaque) and the active curve's points as squares.
  void Draw(CImage32* image) const;

 private:
  CToneCurveData* Active();
  void MoveDragged(int x, int y);
};

}  // namespace sarn
