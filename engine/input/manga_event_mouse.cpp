/*
 * Dispatches pointer events on the canvas. OnMouseDown accepts or refuses a press and records
 * where it landed in client, image and snapped coordinates. It then offers the press to the
 * rulers, the brush road, the stamp, the spoit, the handles, the move tool and point entry, in
 * that order. OnMouseMove tracks the pointer, smooths brush input, and runs the hand, move,
 * pen-size, zoom and shape-band drags. OnMouseUp closes strokes, commits moves through the hub's
 * Ops, applies click zooms and returns to idle. buttonDown, button and the tracked positions are
 * members shared by all of these, and Track must refresh them before any step reads them.
 */
#include "engine/input/manga_event_mouse.h"

#include <cmath>

#include "engine/brush/brush_info.h"
#include "engine/brush/manga_control.h"
#include "engine/brush/stroke_point.h"
#include "engine/document/manga_align.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_system.h"
#include "engine/input/event_ops.h"
#include "engine/input/event_view.h"
#include "engine/input/manga_event.h"
#include "engine/input/manga_event_brush.h"
#include "engine/input/manga_event_display.h"
#include "engine/input/manga_key_state.h"
#include "engine/input/manga_tool.h"
#include "engine/input/mouse_util.h"
#include "engine/util/angle.h"
#include "engine/util/key_sequence.h"
#include "engine/util/tick.h"

namespace sarn {

// ---------------------------------------------------------------- state

void CMangaEventMouse::InitStates(bool) {
  // pressing is also set by a press that is later refused, whereas buttonDown is set only once a
  // press gets past the view, ruler and double-click checks.
  pressing = false;
  buttonDown = false;
  skipNextPress = false;
  selectMoveDrag = false;
  button = 1;
}

// Clears only the per-gesture drag flags and the pivot; the press and button state belong to
// InitStates.
void CMangaEventMouse::ClearStates(bool) {
  handMoveKey = handRotKey = false;
  movingLayer = rotatingLayer = movingPart = false;
  penSizeDrag = penSizeChanged = false;
  movingMaterial = rotatingMaterial = false;
  pivotX = pivotY = 0.0;
}

// True both for a move-tool layer drag and for an object dragged through the hub's anchor.
bool CMangaEventMouse::ObjectMoving() const { return movingLayer || event->anchor.movingObject; }

int CMangaEventMouse::HandMode() const {
  const CMangaEvent& e = *event;
  // Hand mode is off while a move, rotate, part or selection drag owns the pointer, so the view
  // cannot shift under an edit.
  if (movingLayer || movingPart || rotatingLayer || selectMoveDrag) return 0;
  if (KeyHeld(e, CMangaKeyState::kCtrl)) return 0;
  const bool transform = e.view && e.view->TransformMode() != 0;
  // The temporary hand keys work only while their key state is current and a press has been
  // accepted.
  if (handMoveKey && e.keyState == 1 && buttonDown) return 1;
  if (handRotKey && e.keyState == 2 && buttonDown) return 2;
  // With the view-move tool, Shift turns panning into rotating; both tools are inert while a
  // transform is active.
  if (e.tool && e.tool->IsViewMove() && buttonDown) {
    if (transform) return 0;
    return KeyHeld(e, CMangaKeyState::kShift) ? 2 : 1;
  }
  if (e.tool && e.tool->IsViewRot() && buttonDown) return transform ? 0 : 2;
  return 0;
}

bool CMangaEventMouse::HandShift() const {
  return event->tool && event->tool->IsViewMove() && KeyHeld(*event, CMangaKeyState::kShift);
}

// True when the brush road handles the pointer: any brush tool, or any tool while the select pen
// is on.
bool CMangaEventMouse::BrushRoad() const {
  if (!event->tool) return false;
  if (event->tool->IsBrush()) return true;
  return SelectPenOn(*event);
}

// Fills three coordinate pairs from one client point: image coordinates, the snapped image point,
// and that snapped point mapped back to client pixels for drawing.
void CMangaEventMouse::Track(double x, double y) {
  clientX = x;
  clientY = y;
  IEventView* view = event->view;
  if (!view) return;
  view->ClientToImage(x, y, &imageX, &imageY);
  SnapPoint(*event, imageX, imageY, &snapX, &snapY);
  view->ImageToClient(snapX, snapY, &snapClientX, &snapClientY);
}

// ---------------------------------------------------------------- press

TFormUpdateFlag CMangaEventMouse::OnMouseDown(int32_t btn, double x, double y, double pressure) {
  CMangaEvent& e = *event;
  IEventView* view = e.view;
  pressing = true;
  hadPolygonPoints = !e.polygonPoints.empty();
  if (!view || !e.tool) return 0;
  // A press outside the client area (or at no number at all) is refused whole.
  if (!(x >= 0.0 && x < static_cast<double>(view->ClientWidth()) && y >= 0.0 &&
        y < static_cast<double>(view->ClientHeight())))
    return 0;
  // A press on an overlay button of the view is consumed before any tool state changes.
  if (view->OverlayButtonPress(static_cast<int>(x), static_cast<int>(y))) return 0;

  // Track must run before the press copies below, because they read the imageX and snap values it
  // writes.
  Track(x, y);
  pressImageX = imageX;
  pressImageY = imageY;
  pressSnapX = snapX;
  pressSnapY = snapY;
  pressClientX = x;
  pressClientY = y;
  pressSnapClientX = snapClientX;
  pressSnapClientY = snapClientY;
  // The jitter filter of a new stroke starts at the press.
  filteredX = filteredPrevX = x;
  filteredY = filteredPrevY = y;

  CMangaAlign* align = e.engine ? e.engine->align : nullptr;
  const bool transform = view->TransformMode() != 0;
  const CBrushInfo* brush = e.control ? e.control->BrushNormal() : nullptr;
  // The base mark is shown only for a program brush that uses a base, and only with the brush
  // tool.
  const bool baseMark = brush && brush->type == kBrushProgram && brush->useBase && e.tool->IsBrushBrush();
  view->SetBaseMark(baseMark);
  // With the ellipse key held, the press sets the first base mark; OnMouseMove keeps marks 2 and 3
  // at the pointer.
  if (baseMark && e.EllipseKeyDown() && !transform && align) {
    align->marks[0] = imageX;
    align->marks[1] = imageY;
    view->UpdateView();
  }
  if (!transform) {
    e.SetCaptionDefault();
    e.SetCaptionTemporary();
  }
  // This press is the second press of a double click. It starts cleared, and in the polygon or
  // curve UI with the select key it is dropped so OnMouseDouble's finish is not followed by a
  // stray point. Otherwise it goes on, and buttonDown is set again below.
  if (skipNextPress) {
    skipNextPress = false;
    pressing = false;
    buttonDown = false;
    if (e.control && (e.tool->UIPolygon(*e.control) || e.tool->UICurve(*e.control)) && e.SelectKeydown())
      return 0;
  }
  {
    TFormUpdateFlag rf = 0;
    // A ruler that consumes the press returns before buttonDown is set, so the moves and the
    // release of this gesture leave the tools alone.
    if (RulerPress(btn, &rf)) return rf;
  }

  CMangaLayer* layer = e.engine ? e.engine->ActiveLayer() : nullptr;
  bool editable = e.Editable(btn);
  const bool selectable = e.Selectable(btn);
  buttonDown = true;
  button = btn;
  downTick = NTick();
  view->SetButtonHeld(true);
  // The circle ruler's radius is the press's distance from its center, truncated; for example, a
  // press at (13,14) with the center at (10,10) gives 5.
  if (align)
    align->circleRadius =
        static_cast<int32_t>(Distance(pressImageX - align->centerX, pressImageY - align->centerY));

  // Before the first hand drag, one full interactive redraw is made. handPrepared keeps it from
  // repeating until a zoom clears the flag.
  if (HandMode() != 0 && !transform && !e.handPrepared) {
    TWaitCursor wait;
    TViewRedraw r;
    r.interactive = true;
    r.forceFull = true;
    view->UpdateView(r);
    e.handPrepared = true;
  }

  const bool selectPen = SelectPenOn(e);
  if (e.tool->IsBrush() || selectPen) {
    // Only line mode 0 (freehand), or the select pen, draws from the press; the other line modes
    // draw from their bands and commits.
    if ((e.tool->IsBrush() && e.control && e.control->lineMode == 0) || selectPen)
      e.OnMouseBrushDraw(btn, x, y, pressure, false);
    // Key state 3 turns a brush press into a pen-size drag, but a dot brush has no size to drag.
    if (e.keyState == 3 && !e.tool->IsBrushDot()) {
      penSizeDrag = true;
      penSizeChanged = false;
      penSizeLastX = static_cast<int32_t>(x);
      e.SetCaptionDefault();
    }
  }

  TFormUpdateFlag flags = 0;
  if (e.keyState == 11 && selectable) flags = e.SetLayerActive();

  if (editable) {
    if (e.tool->IsBrushStamp()) {
      // Key state 9 picks the stamp source. The next press with no key held sets the target, and
      // the brush offset becomes source minus target; for example, source (100,50) and target
      // (130,40) give an offset of (-30,10).
      if (e.keyState == 9) {
        stampSourceX = static_cast<int32_t>(pressImageX);
        stampSourceY = static_cast<int32_t>(pressImageY);
        stampPending = true;
        stampSourceSet = true;
        flags |= fuToolbarView;
      } else if (e.NoKeydown() && stampPending) {
        stampTargetX = static_cast<int32_t>(pressImageX);
        stampTargetY = static_cast<int32_t>(pressImageY);
        stampPending = false;
        if (CBrushInfo* b = e.brush->CurrentBrush()) {
          b->stampOffsetX = stampSourceX - stampTargetX;
          b->stampOffsetY = stampSourceY - stampTargetY;
        }
      }
    }
    // Key state 10 fills a straight brush line from the last straight point to this press, then
    // moves the straight point here so that the lines chain. It is skipped while a ruler is being
    // entered.
    if (e.tool->IsBrush() && e.keyState == 10 && !(align && align->rulerEntry)) {
      TWaitCursor wait;
      e.Ops().EventFillBrush(e, {{straightX, straightY}, {pressImageX, pressImageY}}, false, true);
      view->UpdateView();
      straightX = pressImageX;
      straightY = pressImageY;
    }
  }

  flags |= HandlesPress(x, y, editable, layer);

  downClientX = static_cast<int32_t>(x);
  downClientY = static_cast<int32_t>(y);

  // The spoit picks a color only on a left press inside the canvas, and key state 8 does not pick
  // while the stamp tool is active.
  if (e.CursorIsInsideCanvas() && btn == 1 &&
      ((e.tool->IsViewSpoit() && e.NoKeydown()) || (e.keyState == 8 && !e.tool->IsBrushStamp())))
    flags |= e.DoSpoit(static_cast<int>(pressImageX), static_cast<int>(pressImageY));

  // MoveToolPress may re-point editable and layer at a newly activated layer, and it clears
  // buttonDown when lifting the part fails.
  flags |= MoveToolPress(&editable, &layer);
  if (!buttonDown) return flags;  // the move tool's lift was refused

  // A plain left press of the select tool on an existing selection, with no polygon under way,
  // drags that selection instead of starting a new one.
  if (selectable && e.tool->IsSelect() && e.NoKeydown() && btn == 1 && !selectPen && e.SelectPixelExists() &&
      e.polygonPoints.empty()) {
    selectMoveDrag = true;
    e.SetCaptionOffset();
  }

  PointEntryPress(editable, selectable);
  return flags;
}

TFormUpdateFlag CMangaEventMouse::MoveToolPress(bool* editable, CMangaLayer** layer) {
  CMangaEvent& e = *event;
  TFormUpdateFlag flags = 0;
  // The move tool acts only while its select key is down.
  if (!e.tool->IsMove() || !e.SelectKeydown()) return 0;
  // With moveActive, the press first makes a layer active, and editable and layer are then re-read
  // for that layer.
  if (e.control && e.control->moveActive && e.Selectable(button)) {
    flags |= e.SetLayerActive();
    *layer = e.engine ? e.engine->ActiveLayer() : nullptr;
    *editable = e.Editable(button);
  }
  if (!*editable || !*layer) return flags;
  CMangaLayer* l = *layer;
  // A vector layer's center is taken now and becomes the fixed pivot for the whole rotate drag and
  // its commit.
  if (l->TypeVector()) l->VectorCenter(&pivotX, &pivotY);
  // A locked layer, or one in a locked folder, neither moves nor turns (the select pen
  // lets a press through without asking).
  const bool locked = e.engine->LayerLocked(e.engine->ActiveIndex());
  if (e.tool->IsMoveMove() && !locked) {
    // With selected pixels on a raster layer, the selected part is lifted and moved; in every
    // other case the whole layer moves.
    if (e.SelectPixelExists() && !l->TypeVector()) {
      TWaitCursor wait;
      // A lift refused for want of memory ends the press as a refused command: no
      // button is held, and the drag and the release (which the message box may
      // take) move nothing.
      movingPart = e.view->BeginMovePart(!KeyHeld(e, CMangaKeyState::kCtrl));
      if (!movingPart) {
        pressing = false;
        buttonDown = false;
        e.view->SetButtonHeld(false);
        return flags;
      }
      e.view->UpdateView();
    } else {
      movingLayer = true;
    }
  } else if (e.tool->IsMoveRot() && !locked) {
    rotatingLayer = true;
  }
  e.SetCaptionOffset();
  return flags;
}

// ---------------------------------------------------------------- move

void CMangaEventMouse::JitterFilter(double* x, double* y) {
  // n is the number of points in the current stroke; smoothing waits until enough points exist to
  // average.
  CMangaEvent& e = *event;
  const int n = e.control ? e.control->stroke.Count() : 0;
  const double zoom = e.view->Zoom();
  const double d = Distance(*x - filteredX, *y - filteredY);
  if (e.UseMouseEvent()) {
    // Only small steps (3 client pixels or less) below 2x zoom are smoothed, so fast strokes and
    // zoomed-in detail keep their shape. The mouse path averages with the last filtered point; for
    // example, 10 following 8 gives 9.
    if (n >= 1 && d <= 3.0 && zoom < 2.0) {
      *x = (*x + filteredX) * 0.5;
      *y = (*y + filteredY) * 0.5;
    }
  } else if (n >= 2 && d <= 3.0 && zoom < 2.0) {
    *x = (filteredX + *x + filteredPrevX) / 3.0;
    *y = (filteredY + *y + filteredPrevY) / 3.0;
  }
  // The filtered result, not the raw input, feeds the next average.
  filteredPrevX = filteredX;
  filteredPrevY = filteredY;
  filteredX = *x;
  filteredY = *y;
}

TFormUpdateFlag CMangaEventMouse::OnMouseMove(int32_t btn, double x, double y, double pressure) {
  CMangaEvent& e = *event;
  IEventView* view = e.view;
  if (!view || !e.tool || !std::isfinite(x) || !std::isfinite(y)) return 0;
  // The deltas are taken before Track overwrites clientX and clientY, so they measure from the
  // previous move.
  const double dx = x - clientX;
  const double dy = y - clientY;
  view->TrackPointer(static_cast<int>(x), static_cast<int>(y));
  Track(x, y);

  const bool transform = view->TransformMode() != 0;
  CMangaAlign* align = e.engine ? e.engine->align : nullptr;
  const CBrushInfo* brushInfo = e.control ? e.control->BrushNormal() : nullptr;
  if (brushInfo && brushInfo->type == kBrushProgram) {
    view->SetBaseMark(brushInfo->useBase);
    if (brushInfo->useBase && align) {
      align->marks[2] = imageX;
      align->marks[3] = imageY;
    }
    // While the base mark is shown, the move goes to OnMark and nothing else handles it.
    if (e.baseMarkShown && !transform) {
      e.OnMark();
      return 0;
    }
  } else {
    view->SetBaseMark(false);
  }
  // The first move after a text popup only clears the pending drag state and is otherwise
  // swallowed.
  if (e.afterTextPopup) {
    e.afterTextPopup = false;
    e.anchor.movingObject = false;
    buttonDown = false;
    return 0;
  }
  e.SetCaptionDefault();
  e.SetCaptionTemporary();

  if (RulerMove(dx, dy)) return 0;

  const bool editable = e.Editable(button);
  const bool selectPen = SelectPenOn(e);
  // Jitter filtering is applied only to brush-road input; the other drags below use the raw
  // deltas.
  if ((e.tool->IsBrush() || selectPen) && editable) {
    double fx = x;
    double fy = y;
    JitterFilter(&fx, &fy);
    if ((e.tool->IsBrush() && e.control && e.control->lineMode == 0) || selectPen)
      e.OnMouseBrushDraw(button, fx, fy, pressure, false);
    // While a stroke is being drawn, the hand, move, zoom and band handling below is skipped.
    if (e.brush->drawing) return 0;
  }

  BrushCursor();
  HandDrag(x, y, dx, dy);
  HandlesMove(x, y, dx, dy, editable);

  // The display line of extension tool 0 follows the drag only when the ruler keys allow it.
  if (e.tool->IsExt(0) && buttonDown && RulerKeysAllow()) e.display->DisplayLine();

  TFormUpdateFlag flags = MoveDrag(dx, dy, editable);
  flags |= PenSizeDrag(x);
  flags |= ZoomDrag(x, y);
  flags |= ShapeBands(editable, e.Selectable(button), btn);

  if (e.tool->IsViewSpoit() || (e.keyState == 8 && !e.tool->IsBrushStamp())) e.SetCaptionColor();
  if (!e.brush->drawing) view->UpdateViewRuler();
  if (e.tool->IsBrushStamp()) flags |= fuToolbarView;
  return flags;
}

void CMangaEventMouse::BrushCursor() {
  CMangaEvent& e = *event;
  const CMangaSystem* sys = e.engine ? e.engine->system : nullptr;
  // Nothing is shown unless the system's brush-size display is on or a pen-size drag is running.
  if (!(sys && sys->brushSizeShow) && !penSizeDrag) return;
  const bool stampView = e.tool->IsBrushStamp() && !stampPending && e.control && e.control->stampMode != 1;
  const bool brushTool =
      e.tool->IsBrushBrush() || e.tool->IsBrushErase() || e.tool->IsBrushStamp() || e.tool->IsSelectPen();
  // plain is true when there is no size ring to draw: a non-brush tool, or a brush tool with the
  // button held. A pen-size drag or a pending stamp preview forces the ring back.
  const bool plain = (!brushTool || buttonDown) && !penSizeDrag && !stampView;
  CBrushInfo* b = e.brush->CurrentBrush();
  // Size 0 is passed for the hand keys, the plain case, or a missing brush.
  if (e.keyState == 1 || e.keyState == 2 || plain || !b) {
    e.view->UpdateBrushCursor(0);
    return;
  }
  // The ring is the brush width in client pixels; for example, width 10 at zoom 1.5 gives 15.
  e.view->UpdateBrushCursor(static_cast<int>(b->Width(1.0) * e.view->Zoom()));
  e.view->DisplayBrushSize(e.NoKeydown(), stampView, b->stampOffsetX, b->stampOffsetY);
}

void CMangaEventMouse::HandDrag(double x, double y, double dx, double dy) {
  CMangaEvent& e = *event;
  IEventView* view = e.view;
  const int mode = HandMode();
  if (mode == 1) {
    // Panning takes the raw client delta. A transform in progress gets a plain redraw instead of
    // an interactive one.
    view->AddViewOnWindow(dx, dy);
    TViewRedraw r;
    if (view->TransformMode() != 0) {
      r.plain = true;
    } else {
      r.interactive = true;
    }
    view->UpdateView(r);
    view->CorrectScrollBar();
  } else if (mode == 2 && NTick() >= rotateResetTick + 500) {
    const double cx = view->ClientWidth() / 2;
    const double cy = view->ClientHeight() / 2;
    // The turn is the change in angle of the pointer around the client center, from its previous
    // position to its current one.
    double da = Atan3(y - cy, x - cx) - Atan3(y - dy - cy, x - dx - cx);
    // A mirrored view turns the opposite way, so the sign is flipped.
    if (view->UseMirror()) da = -da;
    view->AddRotation(-da);
    view->CorrectScrollBar();
  }
}

TFormUpdateFlag CMangaEventMouse::MoveDrag(double dx, double dy, bool editable) {
  CMangaEvent& e = *event;
  IEventView* view = e.view;
  if (!editable || !e.engine) return 0;
  CMangaEngine* engine = e.engine;
  const double z = view->Zoom();
  const double r = view->ViewAngle();
  double cosR, sinR;
  CosSin(r, &cosR, &sinR);
  // The client delta is turned into image units by dividing by zoom, applying the mirror signs and
  // rotating by the view angle; for example, dx 10 at zoom 2 with no rotation or mirror gives mx
  // 5.
  const double ax = dx * view->MirrorX() / z;
  const double ay = dy * view->MirrorY() / z;
  const double mx = ax * cosR - ay * sinR;
  const double my = ax * sinR + ay * cosR;
  CMangaLayer* active = engine->ActiveLayer();
  if (buttonDown && e.tool->IsMove() && active) {
    if (e.tool->IsMoveMove() && movingLayer) {
      const int ai = engine->ActiveIndex();
      const bool activeFolder = active->type == kLayerFolder;
      const bool grouped = active->group != -1;
      for (int i = 0; i < engine->layers.Count(); ++i) {
        CMangaLayer* l = engine->LayerAt(i);
        // A locked layer, or one in a locked folder, stays where it is whatever moves
        // round it: with no drag offset the canvas draws it in place and the release
        // leaves it there.
        if (!l || engine->LayerLocked(i)) continue;
        const bool folder = l->type == kLayerFolder;
        // Every unlocked folder accumulates the drag offset, whether or not it is part of the
        // match below.
        if (folder) l->AddMoving(mx, my);
        bool match = false;
        // When the active layer is a folder, what moves is its non-folder members plus the layers
        // in its link group.
        if (activeFolder) {
          match = !folder && (engine->BelongFolder(i, active->id) || (grouped && l->group == active->group));
        } else {
          // Without a link group only the active layer moves: every unlinked layer
          // "shares" the group -1, and would be drawn moving with it.
          match =
              i == ai || (grouped && (l->group == active->group || engine->LayerLinked(i, active->group)));
        }
        if (match) l->AddMoving(mx, my);
      }
    } else if (e.tool->IsMoveMove() && movingPart) {
      view->AddMovePartOfs(mx, my);
    }
    if (e.tool->IsMoveMove() && (movingLayer || movingPart)) {
      view->UpdateViewDirty();
      e.SetCaptionOffset();
    }
    if (e.tool->IsMoveRot() && rotatingLayer) {
      // Each client pixel of horizontal drag adds 0.01 to the rotation, around the pivot taken at
      // the press.
      active->AddRoting(dx / 100.0, pivotX, pivotY);
      view->UpdateViewDirty();
    }
  }
  // An object dragged through the anchor moves the active layer by the same image delta, except
  // when UseRM is set.
  if (buttonDown && e.anchor.movingObject && !view->UseRM() && active) {
    active->AddMoving(mx, my);
    view->UpdateViewDirty();
    e.SetCaptionOffset();
  }
  return 0;
}

TFormUpdateFlag CMangaEventMouse::PenSizeDrag(double x) {
  if (!penSizeDrag) return 0;
  CMangaEvent& e = *event;
  // The delta is measured from the last move in whole pixels, since penSizeLastX is stored as an
  // integer.
  const double d = x - penSizeLastX;
  if (d != 0.0) penSizeChanged = true;
  CBrushInfo* b = e.brush->CurrentBrush();
  if (b) {
    const double w = b->Width(1.0);
    // A quarter image pixel per client pixel, doubled above width 100; for example, an 8-pixel
    // drag at zoom 2 adds 1.0, or 2.0 on a brush of width 120.
    double step = d * 0.25 / e.view->Zoom();
    if (w > 100.0) step *= 2.0;
    b->SetR(w + step);
  }
  penSizeLastX = static_cast<int32_t>(x);
  return fuBrushControl;
}

TFormUpdateFlag CMangaEventMouse::ZoomDrag(double x, double y) {
  CMangaEvent& e = *event;
  if ((e.keyState != 6 && e.keyState != 7) || !buttonDown) return 0;
  const CMangaSystem* sys = e.engine ? e.engine->system : nullptr;
  const int type = sys ? sys->dragZoomType : 0;
  const int dir = sys ? sys->dragZoomDir : 0;
  // By default dragging up (a negative dy) is positive; direction 1 uses horizontal travel
  // instead.
  int t = -static_cast<int>(y - downClientY);
  if (dir == 1) t = static_cast<int>(x - downClientX);
  bool stepped = false;
  if (type == 0) {
    // The first step needs 60 pixels of travel and each later step 30; for example, a 70-pixel
    // upward drag zooms in one step.
    const int threshold = zoomDragged ? 30 : 60;
    if (t < -threshold || t > threshold) {
      TWaitCursor wait;
      e.view->ZoomStep(t > threshold, static_cast<int>(pressClientX), static_cast<int>(pressClientY));
      stepped = true;
    }
  } else {
    // The continuous type starts after 15 pixels and then follows every pixel of travel beyond 1.
    const int threshold = zoomDragged ? 1 : 15;
    if (std::abs(t) > threshold) {
      e.OnDragZoom(static_cast<int>(pressImageX), static_cast<int>(pressImageY),
                   static_cast<int>(pressClientX), static_cast<int>(pressClientY), -t);
      stepped = true;
    }
  }
  if (!stepped) return 0;
  e.view->ResetMargin();
  e.handPrepared = false;
  // The anchor moves to the current point after each step, so the travel for the next step is
  // measured from here.
  downClientX = static_cast<int32_t>(x);
  downClientY = static_cast<int32_t>(y);
  zoomDragged = true;
  return fuScrollBar | fuNaviView | fuBrushControl;
}

// ---------------------------------------------------------------- release

TFormUpdateFlag CMangaEventMouse::OnMouseUp(int32_t btn, double x, double y, double pressure) {
  CMangaEvent& e = *event;
  IEventView* view = e.view;
  pressing = false;
  TFormUpdateFlag flags = 0;
  if (view && e.tool) {
    // A non-finite release keeps the last tracked position.
    if (std::isfinite(x) && std::isfinite(y)) Track(x, y);
    // A ruler drag always ends here, even when no press was accepted.
    flags = RulerRelease();
  }
  // A press that was refused or consumed by a ruler only resets the hub.
  if (!buttonDown || !view || !e.tool) {
    e.InitStates(false);
    return flags;
  }
  const bool editable = e.Editable(btn);
  const bool selectable = e.Selectable(btn);
  // Tablet strokes are not closed here; only mouse input closes its stroke on release.
  const bool tabletPen = e.UsingTablet() && !e.UseMouseEvent();

  // A stroke is closed whatever the tool and layer are now, so a change mid-stroke
  // cannot leave it open.
  if (e.brush->drawing && !tabletPen) {
    TStrokePoint p;
    InitStrokePoint(p);
    p.x = imageX;
    p.y = imageY;
    p.pressure = pressure;
    // An altitude of -1 marks a right-button stroke.
    p.altitude = btn == 2 ? -1.0 : 0.0;
    p.tick = static_cast<int64_t>(NTick());
    flags |= e.OnBrushClose(p);
  }

  flags |= ShapeCommits(editable, selectable, x, y);

  if (HandMode() != 0) {
    if (e.NoKeydown()) e.EndHandUpdate();
    flags |= fuNaviView;
  }
  if (e.pendingHandUpdate) e.EndHandUpdate();

  if (penSizeDrag) {
    penSizeDrag = false;
    // A pen-size press that never moved restores the saved width.
    if (!penSizeChanged) {
      if (CBrushInfo* b = e.brush->CurrentBrush()) b->width = b->savedWidth;
    }
    view->UpdateView();
    flags |= fuBrushControl | fuBrushResize;
  }

  // The drags tracked on moves are committed as document operations here, and then all three flags
  // are cleared.
  if (editable && e.tool->IsMove()) {
    TWaitCursor wait;
    if (movingLayer) flags |= e.Ops().EventLayerMove(e, true);
    if (movingPart) flags |= e.Ops().EventLayerMovePart(e);
    if (rotatingLayer) flags |= e.Ops().EventLayerRotate(e, pivotX, pivotY);
    movingLayer = rotatingLayer = movingPart = false;
  }

  flags |= HandlesRelease(x, y);

  // zoomed applies the same follow-up as ZoomDrag after a step.
  auto zoomed = [&]() {
    view->ResetMargin();
    e.handPrepared = false;
    downClientX = static_cast<int32_t>(x);
    downClientY = static_cast<int32_t>(y);
    flags |= fuScrollBar | fuNaviView | fuBrushControl;
  };
  // A key-state 6 or 7 click that never drag-zoomed zooms one step at the pointer: 6 zooms in, 7
  // zooms out.
  if (!zoomDragged && (e.keyState == 6 || e.keyState == 7)) {
    TWaitCursor wait;
    view->ZoomStep(e.keyState == 6, static_cast<int>(clientX), static_cast<int>(clientY));
    zoomed();
  }
  if ((e.tool->IsViewZoomIn() || e.tool->IsViewZoomOut()) && btn == 1 && e.NoKeydown() &&
      view->TransformMode() == 0) {
    TWaitCursor wait;
    view->ZoomStepCenter(e.tool->IsViewZoomIn());
    zoomed();
  }

  const CMangaSystem* sys = e.engine ? e.engine->system : nullptr;
  // A right-click color pick happens only when no stroke is open and no polygon points existed
  // before or after the press.
  if (sys && sys->rightSpoit && !e.brush->drawing && !hadPolygonPoints && e.polygonPoints.empty() && btn == 2)
    flags |= e.DoSpoit(static_cast<int>(imageX), static_cast<int>(imageY));

  if (zoomDragged && sys && sys->dragZoomType == 1) view->UpdateView();

  e.anchor.EndOperation();
  e.transform.EndOperation();
  if (e.keySequence.NoKeydownRT()) e.ClearKeyState();

  // Back to idle; button returns to 1 as the header defines for no press.
  buttonDown = false;
  button = 1;
  view->SetButtonHeld(false);
  view->SetHighlightVertex(false, -1);
  e.pendingHandUpdate = false;
  zoomDragged = false;
  return flags;
}

// ---------------------------------------------------------------- double click

TFormUpdateFlag CMangaEventMouse::OnMouseDouble() {
  CMangaEvent& e = *event;
  // skipNextPress is set even if the view or tool is missing, so the next press is still treated
  // as the second click.
  skipNextPress = true;
  if (!e.view || !e.tool) return 0;
  TFormUpdateFlag flags = 0;
  if (e.control && (e.tool->UIPolygon(*e.control) || e.tool->UICurve(*e.control)) && e.SelectKeydown())
    flags = e.FinishPolygon();
  flags |= RulerDouble();
  // A double click with the rope selection clears the points and the selection itself.
  if (e.SelectKeydown() && e.tool->IsSelectRope() && e.view->TransformMode() == 0) {
    e.polygonPoints.clear();
    e.roundedPoints.clear();
    e.Ops().EventSelectClear(e);
    e.view->UpdateView();
  }
  // The rotate tool, the rotate key, or Shift with the move tool resets the view angle to 0. The
  // reset tick then pauses HandDrag rotation for 500 ticks.
  if (e.tool->IsViewRot() || handRotKey || HandShift()) {
    TWaitCursor wait;
    e.view->SetRotation(0.0);
    e.view->CorrectScrollBar();
    e.EndHandUpdate();
    rotateResetTick = NTick();
    flags |= fuNaviView;
  }
  return flags;
}

}  // namespace sarn
