/*
 * Implements CMultiTrackBar on the image it derives from. SetPos applies the ordering and then the
 * limits, so the limits win over the gap. ViewToValue and ValueToView relate pixels and values
 * linearly over rect.width and the view range. A mouse press picks the nearest thumb, and moves
 * drag it. UpdateView repaints from backBuffer and draws the thumbs, then the frame.
 */
#include "engine/util/trackbar/multi_track_bar.h"

#include <cmath>

#include "engine/draw/fill_polygon.h"
#include "engine/raster/vector2.h"
#include "engine/raster/blt_info.h"
#include "engine/util/trackbar/trackbar_grad.h"

namespace sarn {

CMultiTrackBar::CMultiTrackBar() = default;

void CMultiTrackBar::InitPos(int x, int y, int w, int h) {
  rect.Set(x, y, w, h);
  Resize(w, h);
  backBuffer.Resize(w, h);
  backBuffer.Fill(Bpp32(0xFFFFFFFF));
}

// Equal bounds are refused because ValueToView divides by their difference; the lower limit resets
// to min.
void CMultiTrackBar::InitRange(double min, double max, double upper) {
  if (min == max) return;
  viewMin = min;
  viewMax = max;
  upperLimit = upper;
  lowerLimit = min;
}

void CMultiTrackBar::UpperLimit(double* v) const {
  if (v && *v > upperLimit) *v = upperLimit;
}

void CMultiTrackBar::LowerLimit(double* v) const {
  if (v && *v < lowerLimit) *v = lowerLimit;
}

// The upper limit first, so that the lower one wins when the limits cross.
void CMultiTrackBar::ApplyLimits(double* v) const {
  UpperLimit(v);
  LowerLimit(v);
}

// Equality counts as a collision; when the neighbours are closer than two gaps the
// upper neighbour has the last word.
void CMultiTrackBar::ApplyOrder(int i, double* v) const {
  // With thumbs 10, 20, 30 and minGap 1, moving thumb 1 to 35 gives 29, and moving it to 5 gives
  // 11.
  if (i > 0 && thumbs[i - 1] >= *v) *v = thumbs[i - 1] + minGap;
  if (ExistsIndex(i + 1) && *v >= thumbs[i + 1]) *v = thumbs[i + 1] - minGap;
}

// Appended with limits but no ordering; ApplyOrder only compares index neighbours, so it keeps
// order only for thumbs added in increasing order.
void CMultiTrackBar::AddPos(double v) {
  ApplyLimits(&v);
  thumbs.push_back(v);
}

double CMultiTrackBar::Pos(int i) const { return ExistsIndex(i) ? thumbs[i] : 0.0; }

bool CMultiTrackBar::ExistsIndex(int i) const { return i >= 0 && i < static_cast<int>(thumbs.size()); }

void CMultiTrackBar::SetPos(int i, double v) {
  if (!ExistsIndex(i)) return;
  if (keepOrder) ApplyOrder(i, &v);
  ApplyLimits(&v);
  thumbs[i] = v;
}

// Skips the ordering, so the thumb may pass its neighbours.
void CMultiTrackBar::SetPosForce(int i, double v) {
  if (!ExistsIndex(i)) return;
  ApplyLimits(&v);
  thumbs[i] = v;
}

// Goes through SetPos, so ordering and limits still apply to the midpoint.
void CMultiTrackBar::SetMiddle(int i) {
  if (!ExistsIndex(i - 1) || !ExistsIndex(i) || !ExistsIndex(i + 1)) return;
  SetPos(i, (thumbs[i - 1] + thumbs[i + 1]) * 0.5);
}

// px counts from the slider's left edge; on equal distances the strict comparison keeps the lower
// index; -1 with no thumbs.
int CMultiTrackBar::NearestIndex(int px) const {
  if (thumbs.empty()) return -1;
  double value = 0.0;
  ViewToValue(px, &value);
  int best = 0;
  double bestDistance = std::fabs(thumbs[0] - value);
  for (int i = 1; i < static_cast<int>(thumbs.size()); ++i) {
    const double d = std::fabs(thumbs[i] - value);
    if (d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return best;
}

// With viewMin 0, viewMax 100 and width 200, pixel 50 maps to 25.
void CMultiTrackBar::ViewToValue(double px, double* v) const {
  if (!v) return;
  // A slider of no width has only its left edge, so no pixel maps to infinity.
  if (rect.width <= 0) {
    *v = viewMin;
    return;
  }
  *v = viewMin + px * ((viewMax - viewMin) / rect.width);
}

void CMultiTrackBar::ValueToView(double v, double* px) const {
  if (px) *px = (v - viewMin) * (rect.width / (viewMax - viewMin));
}

void CMultiTrackBar::OnMouseDown(int x, int y) {
  if (!rect.Inside(x, y) || !enabled || thumbs.empty()) return;
  dragging = true;
  // Moves the chosen thumb to the pointer at once, so a click with no drag still sets a value.
  active = NearestIndex(x - rect.x);
  OnMouseMove(x, y);
}

void CMultiTrackBar::OnMouseMove(int x, int /*y*/) {
  if (!enabled || thumbs.empty() || !dragging || !ExistsIndex(active)) return;
  double v = 0.0;
  // A pointer past either edge maps to a value beyond the view, which the limits then clamp.
  ViewToValue(static_cast<double>(x) - rect.x, &v);
  SetPos(active, v);
}

void CMultiTrackBar::OnMouseUp(int /*x*/, int /*y*/) { dragging = false; }

void CMultiTrackBar::UpdateView() {
  if (!enabled) {
    Fill(Bpp32(0xFFC0C0C0));
    return;
  }
  Copy(backBuffer);

  CBltInfo<TBpp32> key;
  key.type = kBltColorKey;
  // Pixels of this key colour in a thumb picture are not copied.
  key.key = Bpp32(0xFF0000FF);
  double pos = 0.0;
  auto layArrow = [&](int i) {
    const CImage32& arrow = arrows[i];
    // Centres the picture on the thumb's pixel; row 0 is used when no offset is stored for it.
    const int x = TrackbarTrunc(pos - arrow.width / 2);
    const int y = i < static_cast<int>(arrowOffsets.size()) ? arrowOffsets[i] : 0;
    CImage32::Blt(&key, x, y, &arrow);
  };

  const int count = static_cast<int>(thumbs.size());
  if (count == 1) {
    ValueToView(thumbs[0], &pos);
    if (ArrowNum() >= 1) {
      layArrow(0);
    } else {
      DrawTrackbarGrad(this, TrackbarTrunc(pos));
    }
  } else if (count >= 2) {
    CPolygonInfo polygon;
    polygon.antialias = true;
    polygon.oversample = true;
    polygon.skipOddRows = false;
    for (int i = 0; i < count; ++i) {
      ValueToView(thumbs[i], &pos);
      if (i < ArrowNum()) {
        layArrow(i);
      } else if (std::isfinite(pos)) {
        // A triangle 6 pixels wide and 7 tall, with its tip on the top row at the thumb's pixel.
        const std::vector<CVector2<double>> triangle = {{pos, 0.0}, {pos + 3.0, 7.0}, {pos - 3.0, 7.0}};
        FillPolygon(this, triangle, Bpp32(0xFF000000), 255, &polygon);
      }
    }
  }

  // The frame goes last so it lies over the thumbs.
  DrawTrackbarFrame(this, rect.width, rect.height);
}

void CMultiTrackBar::AddArrow(const CImage32* image, int y) {
  if (!image) return;
  arrows.push_back(*image);
  arrowOffsets.push_back(y);
}

CImage32* CMultiTrackBar::ArrowImg(int i) {
  if (i < 0 || i >= ArrowNum()) return nullptr;
  return &arrows[i];
}

void CMultiTrackBar::Blt(CImage32* dst) {
  UpdateView();
  if (dst) dst->Blt(rect.x, rect.y, this);
}

void CMultiTrackBar::Display(ViewWindow wnd) {
  UpdateView();
  CImageViewWin32::Display(wnd, rect.x, rect.y);
}

}  // namespace sarn
