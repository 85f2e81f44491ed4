#pragma once
// The pointer state of one canvas and the dispatch of presses, moves and releases to
// the current tool. Brush tools and the selection pen go to the brush road of the
// hub; the other tools' gestures plug in here (each returns no refresh until then).

#include <cstdint>

#include "engine/document/form_update_flag.h"

namespace sarn {

class CMangaEvent;

class CMangaEventMouse {
 public:
  explicit CMangaEventMouse(CMangaEvent* owner) : event(owner) {}

  CMangaEvent* event = nullptr;
  // A button is held on the canvas, and which (1 left, 2 right, 4 middle).
  bool buttonDown = false;
  int32_t button = 0;
  // The latest pointer position, client and image pixels.
  double clientX = 0.0;
  double clientY = 0.0;
  double imageX = 0.0;
  double imageY = 0.0;
  // Where the press happened, image pixels.
  double pressImageX = 0.0;
  double pressImageY = 0.0;
  // The last brush point: the start of the next Shift straight line.
  double straightX = 0.0;
  double straightY = 0.0;
  // The pen's jitter filter: the last two filtered client positions.
  double filteredX = 0.0;
  double filteredY = 0.0;
  double filteredPrevX = 0.0;
  double filteredPrevY = 0.0;

  TFormUpdateFlag OnMouseDown(int32_t btn, double x, double y, double pressure);
  TFormUpdateFlag OnMouseMove(int32_t btn, double x, double y, double pressure);
  TFormUpdateFlag OnMouseUp(int32_t btn, double x, double y, double pressure);
  // Back to idle: no button held.
  void InitStates();
  void ClearStates();

 private:
  // The current tool lays brush strokes (or the selection pen is on).
  bool BrushRoad() const;
  void Track(double x, double y);
};

}  // namespace sarn
