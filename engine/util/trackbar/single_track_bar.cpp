/*
 * Implements CSingleTrackBar by handing the pixel-value conversion to its CSliderMapper in both
 * directions. SetValue raises the value to the minimum and then maps it to a pixel. The mouse sets
 * the pixel and reads the value back without applying that minimum.
 */
#include "engine/util/trackbar/single_track_bar.h"

#include "engine/util/trackbar/trackbar_grad.h"

namespace sarn {

CSingleTrackBar::CSingleTrackBar() = default;

void CSingleTrackBar::InitPos(int x, int y, int w, int h) {
  rect.Set(x, y, w, h);
  Resize(w, h);
  backBuffer.Resize(w, h);
  backBuffer.Fill(Bpp32(0xFFFFFFFF));
}

void CSingleTrackBar::SetValue(double v) {
  value = v < minimum ? minimum : v;
  position = mapper.GetValuePos(value, rect.width);
}

void CSingleTrackBar::TrackPointer(int x) {
  const double px = static_cast<double>(x) - rect.x;
  // Only the left edge clamps; a drag past the right edge leaves position above the width.
  position = px < 0.0 ? 0.0 : px;
  value = mapper.GetPosValue(position, rect.width);
  UpdateView();
}

void CSingleTrackBar::OnMouseDown(int x, int y) {
  if (!rect.Inside(x, y)) return;
  dragging = true;
  TrackPointer(x);
}

void CSingleTrackBar::OnMouseMove(int x, int /*y*/) {
  if (dragging) TrackPointer(x);
}

void CSingleTrackBar::OnMouseUp(int /*x*/, int /*y*/) { dragging = false; }

void CSingleTrackBar::UpdateView() {
  Copy(backBuffer);
  DrawTrackbarGrad(this, TrackbarTrunc(position));
  DrawTrackbarFrame(this, rect.width, rect.height);
}

void CSingleTrackBar::Blt(CImage32* dst) {
  UpdateView();
  if (dst) dst->Blt(rect.x, rect.y, this);
}

void CSingleTrackBar::Display(ViewWindow wnd) {
  UpdateView();
  CImageViewWin32::Display(wnd, rect.x, rect.y);
}

}  // namespace sarn
