#include "engine/util/trackbar/step_track_bar.h"

#include <climits>
#include <cmath>

#include "engine/raster/pixel.h"
#include "engine/util/ui_color.h"

namespace sarn {

CStepTrackBar::CStepTrackBar() = default;

void CStepTrackBar::InitPos(int x, int y, int w, int h) {
  rect.Set(x, y, w, h);
  Resize(w, h);
}

void CStepTrackBar::InitRange(int minValue, int maxValue, int v) {
  min = minValue;
  max = maxValue;
  value = v;
}

void CStepTrackBar::SetValue(int v) {
  double d = v;
  if (d < min) d = min;
  if (d > max) d = max;
  value = d;
}

int CStepTrackBar::Step() const {
  const double n = std::trunc(max - min + 1.0);
  if (!(n > 0.0)) return 1;
  return n >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(n);
}

void CStepTrackBar::TrackPointer(int x) {
  const double p = std::fmin(static_cast<double>(x) - rect.x, static_cast<double>(rect.width));
  // A slider narrower than its steps has cells of no whole width; its fractional
  // cell width still spreads the steps over the slider, keeping presses in range.
  double cell = static_cast<double>(width / Step());
  if (cell <= 0.0) cell = static_cast<double>(width) / Step();
  const double v = std::trunc(p / cell + min);
  value = std::fmin(max, std::fmax(min, v));
  UpdateView();
}

void CStepTrackBar::OnMouseDown(int x, int y) {
  if (!enabled || !rect.Inside(x, y)) return;
  dragging = true;
  TrackPointer(x);
}

void CStepTrackBar::OnMouseMove(int x, int /*y*/) {
  if (enabled && dragging) TrackPointer(x);
}

void CStepTrackBar::OnMouseUp(int /*x*/, int /*y*/) { dragging = false; }

void CStepTrackBar::UpdateView() {
  if (!enabled) {
    Fill(Bpp32(0xFFC0C0C0));
    return;
  }
  Fill(Bpp32(0xFF808080));
  const int cell = width / Step();
  // Cells of two pixels or less have no inside to fill; skipping them also keeps a
  // huge range from running an endless-looking loop of empty fills.
  if (cell <= 2) return;
  TBpp32 lit = UIColorHighlight2();
  const TBpp32 over = UIColorHighlight();
  sarn::PixelSet(&lit, &over, 128);
  // At most width / cell cells can be seen, so the loop is bounded by the width.
  for (double e = std::trunc(min); e <= max; e += 1.0) {
    const double left = std::trunc((e - min) * cell) + 1.0;
    if (left >= width) break;
    const TBpp32 colour = value >= e ? lit : Bpp32(0xFFFFFFFF);
    Fill(static_cast<int>(left), 1, cell - 2, height - 2, colour, 255);
  }
}

void CStepTrackBar::Display(ViewWindow wnd) {
  UpdateView();
  CImageViewWin32::Display(wnd, rect.x, rect.y);
}

}  // namespace sarn
