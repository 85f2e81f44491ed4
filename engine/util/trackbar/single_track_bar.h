#pragma once
// A slider with one thumb whose pixel position and value are related by a
// piecewise-linear mapping; a drag may carry the thumb beyond the right edge.

#include "engine/raster/image32.h"
#include "engine/raster/image_view_win32.h"
#include "engine/raster/rect.h"
#include "engine/util/trackbar/slider_mapper.h"

namespace sarn {

class CSingleTrackBar : public CImageViewWin32 {
 public:
  CImage32 backBuffer;
  bool dragging = false;
  CSliderMapper mapper;
  double minimum = 999999.0;  // SetValue raises values below it to it
  double value = 0.0;
  double position = 0.0;      // pixels from the left edge; may exceed the width
  NRECT rect{0, 0, 100, 10};

  CSingleTrackBar();

  using CImage32::Blt;
  using CImageViewWin32::Display;

  void InitPos(int x, int y, int w, int h);
  void ClearPosValue() { mapper.ClearPosValue(); }
  void AddPosValue(double pos, double v) { mapper.AddPosValue(pos, v); }
  void SetMinValue(double v) { minimum = v; }
  void SetValue(double v);
  double GetValue() const { return value; }

  // The mouse sets the value unbounded by the minimum.
  void OnMouseDown(int x, int y);
  void OnMouseMove(int x, int y);
  void OnMouseUp(int x, int y);

  void UpdateView();
  void Blt(CImage32* dst);
  void Display(ViewWindow wnd);

 private:
  void TrackPointer(int x);
};

}  // namespace sarn
