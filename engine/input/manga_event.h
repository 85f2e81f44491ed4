#pragma once
// The input hub of one canvas window: every pointer, pen and view event of its
// document comes in here. The hub keeps the per-canvas input state (held keys, the
// status captions) and hands the work to the handlers it owns: the pointer dispatch
// and the brush stroke handler. Every entry point returns the refresh bits for the
// main window.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/brush/stroke_point.h"
#include "engine/document/form_update_flag.h"
#include "engine/input/anchor_info.h"
#include "engine/input/caption_input.h"
#include "engine/raster/vector2.h"
#include "engine/util/key_sequence.h"

namespace sarn {

class CBrushInfo;
class CMangaControl;
class CMangaEngine;
class CMangaEventBrush;
class CMangaEventDisplay;
class CMangaEventMouse;
class CMangaKeyState;
class CMangaTool;
class CMangaUndo;
class CTablet;
class IEventOps;
class IEventView;
struct TTabletPacket;

class CMangaEvent {
 public:
  // Brushes wider than this at full pressure are drawn from pointer events, not pen
  // events.
  static constexpr double kTabletMaxWidth = 100.0;

  IEventView* view = nullptr;
  CMangaEngine* engine = nullptr;
  CMangaTool* tool = nullptr;
  CMangaUndo* undo = nullptr;
  CMangaControl* control = nullptr;
  CTablet* tablet = nullptr;
  // The document operations gestures commit; null uses the installed ones
  // (EventOps()).
  IEventOps* ops = nullptr;
  std::unique_ptr<CMangaEventBrush> brush;
  std::unique_ptr<CMangaEventMouse> mouse;
  std::unique_ptr<CMangaEventDisplay> display;
  std::u16string captionCoord;
  std::u16string captionTemporary;
  std::u16string captionDefault;
  CKeySequence keySequence;
  std::unique_ptr<CMangaKeyState> modifiers;
  int32_t keyState = 0;
  // A key went down during a stroke: the release realigns and redraws the view.
  bool pendingHandUpdate = false;
  // The script base-point crosshair is on screen.
  bool baseMarkShown = false;
  // The view was redrawn for a hand drag.
  bool handPrepared = false;
  // A text edit popup was just opened; the next pointer move clears it.
  bool afterTextPopup = false;
  CAnchorInfo anchor;
  CTransformInfo transform;
  // Hit distance of anchors and handles, client pixels.
  double anchorRadius = 7.0;
  // The image points of the polygon, line, frame or curve being entered, and the
  // same rounded to whole pixels.
  std::vector<CVector2<double>> polygonPoints;
  std::vector<CVector2<double>> roundedPoints;
  // The fifth icon of the material bar (the material's properties); may be empty.
  std::function<void()> materialHandler;

  CMangaEvent();
  ~CMangaEvent();
  CMangaEvent(const CMangaEvent&) = delete;
  CMangaEvent& operator=(const CMangaEvent&) = delete;

  // Binds what the canvas window owns (none of it is owned here).
  void Initialize(IEventView* v, CMangaEngine* document, CMangaTool* t, CMangaUndo* u, CMangaControl* c,
                  CTablet* pen);
  // Back to idle. A stroke in progress is committed first, so it is never left open.
  void InitStates(bool all);
  void ClearStates(bool all);

  // ---- pointer and pen entry points (client pixels)
  TFormUpdateFlag OnMouseDown(int32_t button, double x, double y, double pressure);
  TFormUpdateFlag OnMouseMove(int32_t button, double x, double y, double pressure);
  TFormUpdateFlag OnMouseUp(int32_t button, double x, double y, double pressure);
  TFormUpdateFlag OnMouseDouble();
  // The mouse road into the brush handler.
  TFormUpdateFlag OnMouseBrushDraw(int32_t button, double x, double y, double pressure, bool force);
  // Ends the stroke at an image point.
  TFormUpdateFlag OnBrushClose(const TStrokePoint& point);
  // One pen event: the reader takes it, and it becomes one stroke point with its own
  // position and pressure. *closed tells whether it ended the stroke.
  TFormUpdateFlag OnTabletPacket(const TTabletPacket& packet, bool* closed);
  // Proximity enter and leave.
  TFormUpdateFlag OnTabletProximity(bool enter);
  // One pen point at client (x, y) with the reader's current pressure.
  TFormUpdateFlag OnTabletMove(double x, double y, bool* closed);

  // The operations this hub commits through.
  IEventOps& Ops() const;

  // The stroke brush, or null.
  CBrushInfo* StrokeBrush() const;
  // The brush is driven by pointer events rather than pen events.
  bool UseMouseEvent() const;
  // A reader exists, delivers events and the pen is in proximity.
  bool UsingTablet() const;

  // ---- tool actions of the pointer dispatch
  // Commits the entered points with the current tool; 0 when none were entered.
  TFormUpdateFlag FinishPolygon();
  // The colour under the pointer becomes the foreground colour (not during a
  // floating transform); the arguments are not used.
  TFormUpdateFlag DoSpoit(int x, int y);
  // The topmost layer with a visible pixel at image (x, y), or at the press point,
  // becomes active.
  TFormUpdateFlag SetLayerActive(int x, int y);
  TFormUpdateFlag SetLayerActive();
  // The offset of a selection drag, 0 when none runs.
  double SelectMoveX() const;
  double SelectMoveY() const;
  // Makes the curve ruler an ellipse spanning the press and the pointer; with
  // checkSize a drag of at most 9 square pixels is refused.
  bool SetSnapCurveEllipse(bool checkSize);
  // The curve ruler's control point nearest the pointer within 8 client pixels while
  // Ctrl is held, or -1.
  int OnSnapCurveVertex() const;
  // The text tool's edit targets under the pointer: a visible text object of a
  // visible, unlocked vector layer (the topmost; activate makes its layer active),
  // or the text of a visible, unlocked text layer (the active one first).
  bool CanEditTextVector(int* object, bool activate) const;
  bool CanEditTextLayer(int* layer) const;
  // The text tool may place a new text at image (x, y): no key held, no floating
  // transform, the active layer visible and unlocked, and no text to edit there.
  bool CanAddText(int x, int y) const;

  // ---- keys and cursor
  TFormUpdateFlag OnKeyDown(uint16_t vk);
  TFormUpdateFlag OnKeyUp(uint16_t vk);
  void ChangeKeyState();
  void ClearKeyState();
  // The script brush's crosshair at the pointer.
  void OnMark();
  // The cursor to show now.
  int32_t Cursor() const;

  // ---- status captions
  // What the captions read about this canvas now.
  TCaptionInput CaptionInput() const;
  // Unless a stroke is being drawn: the pointer position and the tool's hint.
  void SetCaptionDefault();
  // The layer-pick list while the layer-pick key is held.
  void SetCaptionTemporary();
  void SetCaptionRect();
  void SetCaptionRuler();
  void SetCaptionColor();
  // Only when there is an offset to show.
  void SetCaptionOffset();

  // ---- view entry points
  // One zoom step in (down) or out (up) about the pointer, or about the view centre.
  TFormUpdateFlag OnWheelDown();
  TFormUpdateFlag OnWheelUp();
  TFormUpdateFlag OnWheelDownCenter();
  TFormUpdateFlag OnWheelUpCenter();
  TFormUpdateFlag OnSetZoom(double zoom);
  // The navigator: centre on an image point, zoom by a percentage and centre, end.
  TFormUpdateFlag OnNaviMouseMove(int x, int y);
  TFormUpdateFlag OnNaviZoom(int x, int y, int delta);
  TFormUpdateFlag OnNaviMouseUp();
  TFormUpdateFlag EndHandUpdate();
  // Zoom by a drag of delta pixels keeping image (imageX, imageY) at client
  // (clientX, clientY).
  TFormUpdateFlag OnDragZoom(int imageX, int imageY, int clientX, int clientY, int delta);
  // Turns the view to the next (or, reversed, the previous) multiple of step degrees.
  TFormUpdateFlag OnViewRotate(bool reverse, int step);

  // ---- changes that must not leave a stroke open; each commits a stroke in
  // progress with its undo record.
  TFormUpdateFlag OnToolChanged();
  TFormUpdateFlag OnLayerStateChanged();
  TFormUpdateFlag OnTransformStart();

  // ---- checks
  // The active layer (or, with the selection pen, the selection) may be edited by a
  // press of this button.
  bool Editable(int32_t button) const;
  bool Selectable(int32_t button) const;
  // The rectangle, ellipse and rectangular-frame fills cannot draw on a vector layer
  // of a rotated or mirrored view.
  bool RectEllipseEnabled() const;
  bool CursorIsInsideCanvas() const;
  // The active selection's value under the pointer: 255 when nothing is selected at
  // all (everything counts as selected), 0 outside the canvas or in an empty tile.
  int SelectPixelGet() const;
  bool SelectPixelExists() const;
  // The selection operation of the held keys: 2 subtract, 1 add, 0 new.
  int SelectOp() const;
  bool NoKeydown() const;
  bool SelectKeydown() const;
  // Ctrl alone.
  bool EllipseKeyDown() const;
};

}  // namespace sarn
