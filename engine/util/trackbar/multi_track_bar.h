#pragma once
// A slider with one or more thumbs on a continuous range of doubles, with limits,
// an optional ordering of the thumbs with a minimum gap, and optional thumb
// pictures. The owner forwards the mouse in its client coordinates, redraws and
// reads the values; the fields are public because owners set some of them directly.

#include <vector>

#include "engine/raster/image32.h"
#include "engine/raster/image_view_win32.h"
#include "engine/raster/rect.h"

namespace sarn {

class CMultiTrackBar : public CImageViewWin32 {
 public:
  CImage32 backBuffer;         // copied into the slider at every redraw
  bool enabled = true;         // false: plain grey, mouse ignored
  NRECT rect{0, 0, 100, 10};   // place in the owner's client area, and size
  double viewMin = 0.0;        // the value at the left edge
  double viewMax = 100.0;      // the value at x = width
  double upperLimit = 100.0;
  double lowerLimit = 0.0;
  std::vector<double> thumbs;
  std::vector<CImage32> arrows;    // picture i belongs to thumb i
  std::vector<int> arrowOffsets;   // the row picture i is drawn at
  bool dragging = false;
  int active = -1;                 // the thumb being dragged, kept after the drag
  bool keepOrder = true;
  double minGap = 1.0;

  CMultiTrackBar();

  using CImage32::Blt;
  using CImageViewWin32::Display;

  void InitPos(int x, int y, int w, int h);
  void InitRange(double min, double max, double upper);
  void SetMinOp(double v) { lowerLimit = v; }
  void UpperLimit(double* v) const;
  void LowerLimit(double* v) const;

  void AddPos(double v);
  double Pos(int i) const;
  bool ExistsIndex(int i) const;
  void SetPos(int i, double v);
  void SetPosForce(int i, double v);
  void SetMiddle(int i);
  int NearestIndex(int px) const;
  void ViewToValue(double px, double* v) const;
  void ValueToView(double v, double* px) const;

  void OnMouseDown(int x, int y);
  void OnMouseMove(int x, int y);
  void OnMouseUp(int x, int y);

  void UpdateView();

  void AddArrow(const CImage32* image, int y);
  CImage32* ArrowImg(int i);
  int ArrowNum() const { return static_cast<int>(arrows.size()); }

  // UpdateView, then a plain copy of the whole slider onto dst at (rect.x, rect.y).
  void Blt(CImage32* dst);
  // UpdateView, then the slider on the window at (rect.x, rect.y).
  void Display(ViewWindow wnd);

 private:
  void ApplyLimits(double* v) const;
  void ApplyOrder(int i, double* v) const;
};

}  // namespace sarn
