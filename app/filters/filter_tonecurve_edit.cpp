/*
 * Maps pointer positions on the dialog into the tone curve editor, chooses the cursor, and filters
 * images with the curves. Move and release pass the left-button drag to CToneCurve and then run
 * AdaptRGB, which keeps the channel curves equal to the "RGB" curve while that curve is being
 * edited.
 */
#include "app/filters/filter_tonecurve_edit.h"

#include "engine/document/manga_layer.h"
#include "engine/filters/filter_table.h"

namespace sarn {

void ToneCurvePos(int px, int py, int* x, int* y) {
  *x = px - kToneCurveBoxLeft;
  *y = kToneCurveBoxTop - py + 255;
}

TToneCurveCursor ToneCurveCursor(const CToneCurve& c, int x, int y) {
  // An active index outside 0..3 falls back to curve 0.
  const CToneCurveData& curve = c.curves[c.active >= 0 && c.active < 4 ? c.active : 0];
  int index = 0;
  if (curve.OnVertex(x, y, &index)) return TToneCurveCursor::SizeAll;
  int segment = 0;
  double t = 0.0;
  if (curve.OnLine(x, y, &segment, &t)) return TToneCurveCursor::Cross;
  return TToneCurveCursor::Default;
}

void AdaptRGB(CToneCurve* c) {
  // Editing a single channel leaves the other curves alone.
  if (c->active != 0) return;
  for (int i = 1; i < 4; ++i) c->curves[i].Copy(&c->curves[0]);
}

void ToneCurveMove(CToneCurve* c, int x, int y, bool leftHeld) {
  c->OnMouseMove(x, y, CToneCurve::kLeft);
  if (leftHeld) AdaptRGB(c);
}

void ToneCurveRelease(CToneCurve* c, int x, int y) {
  c->OnMouseUp(x, y, CToneCurve::kLeft);
  AdaptRGB(c);
}

bool ToneCurveChannelsEnabled(int layerType) { return layerType == kLayer32bpp; }

void FilterToneCurve(CFilterInfo* info, CImageTile32* img, const CToneCurve& c) {
  // Curve 0 is not used for 32-bit images.
  FilterCurve(info, img, c.curves[1].Curve(), c.curves[2].Curve(), c.curves[3].Curve());
}

void FilterToneCurve(CFilterInfo* info, CImageTile8* img, const CToneCurve& c) {
  FilterCurve(info, img, c.curves[0].Curve());
}

}  // namespace sarn
