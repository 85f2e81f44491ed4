#pragma once
// One freehand stroke of the brush tools or the selection pen, from the first
// accepted point to pen-up: admission of each point, ruler snapping, the dab engine
// on the active layer (or selection) with partial redraws, and at pen-up exactly one
// undo record holding the before-stroke pixels of the stroke's rectangle.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/brush/manga_brush.h"
#include "engine/brush/stroke_point.h"
#include "engine/document/form_update_flag.h"
#include "engine/input/perspective_guide.h"

namespace sarn {

class CBrushInfo;
class CBrushStroke;
class CMangaEngine;
class CMangaEvent;
class CMangaLayer;

// Stroke work images at the start and end of a stroke; the edge pen keeps its
// density while Ctrl is held so that consecutive strokes share one edge.
void ClearDensityInBrush_Begin(CMangaEngine* engine, CBrushInfo* brush);
void ClearDensityInBrush_Close(CMangaEngine* engine);

class CMangaEventBrush {
 public:
  explicit CMangaEventBrush(CMangaEvent* owner) : event(owner) {}

  CMangaEvent* event = nullptr;
  CMangaBrush brush;
  bool flushOnClose = true;
  bool snapped = false;
  double strokeDirX = 0.0;
  double strokeDirY = 0.0;
  bool drawing = false;
  // Copies of the last raw sample fed at the last pen-up (smoothing + 3, or 0).
  int32_t lastFlushCount = 0;
  // The perspective guides of the document's 3D objects, asked for when a stroke on
  // the 3D ruler decides its direction; the hub gives those of its document.
  std::function<std::vector<TPerspectiveGuide>()> perspectiveGuides;
  // The guide the current stroke follows.
  TPerspectiveGuide guide3D;

  // One image point into the stroke. force accepts it without a held button and
  // keeps a repeated position (the pen-up flush).
  void BrushDraw(TStrokePoint point, bool force);
  // Ends the stroke; a stroke in progress is always committed with its undo record
  // and the handler always returns to idle.
  TFormUpdateFlag BrushClose(TStrokePoint point);
  bool BrushIsOK() const;
  bool ValidKeyState();
  bool SetBrushMethod(TStrokePoint* point);
  void BrushSnapRedraw();
  void SnapPara(CBrushStroke* stroke);
  void SnapXY(CBrushStroke* stroke);
  void Snap3D(CBrushStroke* stroke);
  // The vertex of the drawn curve ruler nearest the ruler state's pointer within 100
  // client pixels, or -1 (distance 100) when none, when the ruler is not the curve or
  // while a ruler is entered.
  int NearestSnapCurveSubdiv(double* distance) const;
  // The brush of the current tool (pattern for the stamp, eraser for the eraser).
  CBrushInfo* CurrentBrush() const;

 private:
  bool Admit(const TStrokePoint& point, bool force);
  void SnapPoint(double* x, double* y);
  // Binds the dab engine to the active target; false when nothing can be drawn.
  bool Bind(CMangaLayer* layer, bool selectPen);
  void FillUpdateInfo(CMangaBrushUpdateInfo* info) const;
  // Pushes the undo record over R (target coordinates), re-syncs the before-stroke
  // copy and returns the refresh bits.
  TFormUpdateFlag Commit(NRECT R, const NRECT& S, bool taper);
  void EndStroke();
  // The selection that limits the stroke, taken at its first point (scanning the
  // mask's tile table on every point would cost more than a small dab).
  const CImageTile8* strokeMask_ = nullptr;
  int32_t ofsX_ = 0;
  int32_t ofsY_ = 0;
};

}  // namespace sarn
