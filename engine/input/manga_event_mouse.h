#pragma once
// The pointer dispatch of one canvas: turns presses, moves, releases and double
// clicks into tool actions. Brush tools and the selection pen go to the brush road of
// the hub; the view tools change the view; shapes, selections, fills, the gradient,
// panel division and the move tool track a drag that one document operation commits
// on release; handles and rulers edit their object in place.

#include <cstdint>

#include "engine/document/form_update_flag.h"

namespace sarn {

class CMangaEvent;
class CMangaLayer;

class CMangaEventMouse {
 public:
  explicit CMangaEventMouse(CMangaEvent* owner) : event(owner) {}

  bool movingLayer = false;    // the move tool drags the active layer (and its company)
  bool rotatingLayer = false;  // the move tool turns the selected vector objects
  bool movingPart = false;     // the move tool drags the lifted selected part
  bool skipNextPress = false;  // set by a double click: its second press adds no point
  // The pen's jitter filter: the last two filtered client positions.
  double filteredX = 0.0;
  double filteredY = 0.0;
  double filteredPrevX = 0.0;
  double filteredPrevY = 0.0;
  CMangaEvent* event = nullptr;
  bool pressing = false;    // from the start of a press to its release
  bool buttonDown = false;  // the press was accepted
  int32_t button = 1;       // 1 left, 2 right, 4 middle; 1 when idle
  bool hadPolygonPoints = false;
  uint64_t downTick = 0;
  uint64_t rotateResetTick = 0;
  bool zoomDragged = false;
  // The last brush point: the start of the next Shift straight line.
  double straightX = 0.0;
  double straightY = 0.0;
  // The rotation pivot of the selected vector objects, taken at a move-tool press.
  double pivotX = 0.0;
  double pivotY = 0.0;
  bool movingMaterial = false;
  bool rotatingMaterial = false;
  int32_t downClientX = 0;  // the zoom drag's anchor, client pixels
  int32_t downClientY = 0;
  double clientX = 0.0;  // the pointer at the last move
  double clientY = 0.0;
  double imageX = 0.0;
  double imageY = 0.0;
  double pressClientX = 0.0;  // the press
  double pressClientY = 0.0;
  double pressImageX = 0.0;
  double pressImageY = 0.0;
  double snapClientX = 0.0;  // the pointer after point snapping
  double snapClientY = 0.0;
  double snapX = 0.0;
  double snapY = 0.0;
  double pressSnapClientX = 0.0;  // the press after point snapping
  double pressSnapClientY = 0.0;
  double pressSnapX = 0.0;
  double pressSnapY = 0.0;
  bool penSizeDrag = false;
  bool penSizeChanged = false;
  int32_t penSizeLastX = 0;
  bool selectMoveDrag = false;  // the select tool drags the existing selection
  bool handMoveKey = false;     // the temporary hand keys went down during this gesture
  bool handRotKey = false;
  int32_t stampSourceX = 0;
  int32_t stampSourceY = 0;
  int32_t stampTargetX = 0;
  int32_t stampTargetY = 0;
  bool stampPending = false;  // a source was picked, its offset not yet set
  bool stampSourceSet = false;  // a source was picked at some time: the copy previews show it

  TFormUpdateFlag OnMouseDown(int32_t btn, double x, double y, double pressure);
  TFormUpdateFlag OnMouseMove(int32_t btn, double x, double y, double pressure);
  TFormUpdateFlag OnMouseUp(int32_t btn, double x, double y, double pressure);
  TFormUpdateFlag OnMouseDouble();
  // Back to idle: no press, no button held.
  void InitStates(bool all = true);
  void ClearStates(bool all = true);

  bool ObjectMoving() const;
  bool HandEnabled() const { return !movingLayer && !rotatingLayer && !movingPart && !selectMoveDrag; }
  // 0 none, 1 hand move, 2 hand rotate.
  int HandMode() const;
  bool HandShift() const;

  // The rectangle of a fill or selection drag: the press point and the signed drag,
  // and the on-screen size in image pixels.
  void GetFillSelectRect(double* x, double* y, double* w, double* h, double* vw, double* vh, bool fixAspect,
                         bool fromCenter) const;
  // The rectangle of a brush rectangle or ellipse drag, with a positive size.
  void GetBrushRect(double* x, double* y, double* w, double* h) const;

 private:
  // ---- the press, move and release of the parts that serve one kind of gesture
  bool BrushRoad() const;
  void Track(double x, double y);
  TFormUpdateFlag MoveToolPress(bool* editable, CMangaLayer** layer);
  TFormUpdateFlag MoveDrag(double dx, double dy, bool editable);
  TFormUpdateFlag PenSizeDrag(double x);
  TFormUpdateFlag ZoomDrag(double x, double y);
  void HandDrag(double x, double y, double dx, double dy);
  void BrushCursor();
  void JitterFilter(double* x, double* y);
  // Shapes, selections and fills.
  void PointEntryPress(bool editable, bool selectable);
  TFormUpdateFlag ShapeBands(bool editable, bool selectable, int32_t btn);
  TFormUpdateFlag ShapeCommits(bool editable, bool selectable, double x, double y);
  // Handles of objects, materials and the floating transform.
  TFormUpdateFlag HandlesPress(double x, double y, bool editable, CMangaLayer* layer);
  bool HandlesMove(double x, double y, double dx, double dy, bool editable);
  TFormUpdateFlag HandlesRelease(double x, double y);
  // Rulers: each answers whether it consumed the event.
  bool RulerPress(int32_t btn, TFormUpdateFlag* flags);
  bool RulerMove(double dx, double dy);
  TFormUpdateFlag RulerRelease();
  TFormUpdateFlag RulerDouble();
  // Ctrl alone or no key: the rulers may be edited.
  bool RulerKeysAllow() const;
  bool CurveVertexDragging() const;
};

}  // namespace sarn
