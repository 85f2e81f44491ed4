#pragma once
// An integer value shown as a row of cells, one cell per step; the cells up to and
// including the value are highlighted.

#include "engine/raster/image_view_win32.h"
#include "engine/raster/rect.h"

namespace sarn {

class CStepTrackBar : public CImageViewWin32 {
 public:
  NRECT rect{0, 0, 100, 10};
  bool enabled = true;
  bool dragging = false;
  double value = 0.0;
  // Whole numbers; owners call InitRange before anything else.
  double min = 0.0;
  double max = 0.0;

  CStepTrackBar();

  using CImageViewWin32::Display;

  void InitPos(int x, int y, int w, int h);
  // value is stored as given, also outside the range.
  void InitRange(int minValue, int maxValue, int v);
  void SetValue(int v);
  int Step() const;

  void OnMouseDown(int x, int y);
  void OnMouseMove(int x, int y);
  void OnMouseUp(int x, int y);

  void UpdateView();
  void Display(ViewWindow wnd);

 private:
  void TrackPointer(int x);
};

}  // namespace sarn
