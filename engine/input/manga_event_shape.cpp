// The gestures of the pointer dispatch whose result is one shape: shape fills, the
// brush's line, rectangle, ellipse, polyline, polygon and curve modes, selection
// shapes, lasso and wand, bucket, gradient, panel division, the measuring ruler, the
// path tool's object band and the drag of an existing selection.

#include <cmath>

#include "engine/brush/manga_control.h"
#include "engine/document/manga_align.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/progress_link.h"
#include "engine/draw/geometry.h"
#include "engine/input/event_ops.h"
#include "engine/input/event_view.h"
#include "engine/input/manga_event.h"
#include "engine/input/manga_event_brush.h"
#include "engine/input/manga_event_display.h"
#include "engine/input/manga_event_mouse.h"
#include "engine/input/manga_key_state.h"
#include "engine/input/manga_tool.h"
#include "engine/input/mouse_util.h"
#include "engine/util/key_sequence.h"
#include "engine/util/size_constraint.h"
#include "engine/draw/shape.h"

namespace sarn {
namespace {

// The nearest integer, halves away from zero.
double RoundAway(double v) { return v < 0.0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5); }

// The Ctrl test used by the division band, the curve band and the path band's pop mode below.
bool CtrlAlone(const CMangaEvent& e) { return e.keySequence.JustKeydown(CMangaKeyState::kCtrl); }

// A point of the rulers' client space to image space and back.
CVector2<double> ToClient(const IEventView* v, double x, double y) {
  CVector2<double> c;
  // The view must be non-null; every caller checks it first.
  v->ImageToClient(x, y, &c.x, &c.y);
  return c;
}

// A fresh link is built on each call; the wand, bucket and gradient operations take its callback.
ProgressCallback Progress() { return ProgressLink().MangaCallback(); }

}  // namespace

// The rectangle of a fill or select drag between the snapped press point and the snapped current
// point. x,y,w,h are in image space, and w,h keep the drag's sign. vw,vh are the side lengths
// measured in client pixels divided by zoom. For example, a press at client (10,10), a current
// point at (50,30) and a zoom of 2 give vw=20 and vh=10. Without a view only the raw rectangle is
// set and vw=vh=0.
void CMangaEventMouse::GetFillSelectRect(double* x, double* y, double* w, double* h, double* vw, double* vh,
                                         bool fixAspect, bool fromCenter) const {
  const IEventView* view = event->view;
  *x = pressSnapX;
  *y = pressSnapY;
  *w = snapX - *x;
  *h = snapY - *y;
  *vw = *vh = 0.0;
  if (!view) return;
  const double z = view->Zoom();
  const double r = view->ShapeAngle();
  const CVector2<double> c0 = ToClient(view, pressSnapX, pressSnapY);
  const CVector2<double> c1 = ToClient(view, snapX, snapY);
  *vw = std::fabs(c0.x - c1.x) / z;
  *vh = std::fabs(c0.y - c1.y) / z;
  // Signed client deltas, so the midpoint taken below lies between the two corners whichever way
  // the drag went.
  double dx = c1.x - c0.x;
  double dy = c1.y - c0.y;
  // The aspect rule is applied to the image pair and to the client pair alike, and the client
  // sizes are then taken again from the adjusted client delta.
  if (fixAspect) {
    FixAspect(*w, *h);
    FixAspect(dx, dy);
    *vw = std::fabs(dx) / z;
    *vh = std::fabs(dy) / z;
  }
  // With a turned view but no shape angle, the client box does not follow the page axes, so the
  // sizes come from the image deltas.
  if (r == 0.0 && view->ViewAngle() != 0.0) {
    // Turned by a right angle: the page rectangle between the corners, its sides
    // measured on the page.
    *vw = std::fabs(*w);
    *vh = std::fabs(*h);
  }
  // The result becomes an unsigned box of the client-measured size, centred on the image point
  // under the client midpoint. For example, a midpoint at image (100,80) with vw=20 and vh=10
  // gives x=90, y=75, w=20, h=10.
  if (r != 0.0) {
    double cx, cy;
    view->ClientToImage(c0.x + dx * 0.5, c0.y + dy * 0.5, &cx, &cy);
    *x = cx - *vw * 0.5;
    *y = cy - *vh * 0.5;
    *w = *vw;
    *h = *vh;
  }
  // The press point is the centre, so both sides double: vw 20 becomes 40 and x = pressSnapX − 20.
  // This replaces w,h with vw,vh even when the view has no angle.
  if (fromCenter) {
    *vw *= 2.0;
    *vh *= 2.0;
    *x = pressSnapX - *vw * 0.5;
    *y = pressSnapY - *vh * 0.5;
    *w = *vw;
    *h = *vh;
  }
}

// The brush's rectangle or ellipse box from the unsnapped press and current image points,
// normalised to a non-negative size. Only a nonzero shape angle makes it rebuild the box from
// client distances, as GetFillSelectRect does.
void CMangaEventMouse::GetBrushRect(double* x, double* y, double* w, double* h) const {
  *x = pressImageX;
  *y = pressImageY;
  *w = imageX - *x;
  *h = imageY - *y;
  // For example, a press at 50 and a current point at 20 give x=20 and w=30.
  if (*w < 0) {
    *x += *w;
    *w = -*w;
  }
  if (*h < 0) {
    *y += *h;
    *h = -*h;
  }
  const IEventView* view = event->view;
  // Without a view or with a zero angle, the normalised image box is the result.
  if (!view || view->ShapeAngle() == 0.0) return;
  const double z = view->Zoom();
  const CVector2<double> c0 = ToClient(view, pressImageX, pressImageY);
  const CVector2<double> c1 = ToClient(view, imageX, imageY);
  double cx, cy;
  view->ClientToImage((c1.x - c0.x) * 0.5 + c0.x, (c1.y - c0.y) * 0.5 + c0.y, &cx, &cy);
  *w = std::fabs(c0.x - c1.x) / z;
  *h = std::fabs(c0.y - c1.y) / z;
  *x = cx - *w * 0.5;
  *y = cy - *h * 0.5;
}

// On a press while a polygon or curve mode is active, edits the vertex list that FinishPolygon
// later commits. Button 2 removes the last vertex from both lists, and button 1 appends the press
// point rounded to whole pixels. Shift, a key state outside the selection keys, or a tool in
// neither mode leaves the lists alone. The press is then replayed as a move so the bands redraw.
void CMangaEventMouse::PointEntryPress(bool editable, bool selectable) {
  CMangaEvent& e = *event;
  if (!e.control) return;
  bool poly = e.tool->UIPolygon(*e.control);
  // Fill tools need an editable layer and select tools a selectable one, or this press adds no
  // vertex.
  if (e.tool->IsFill() && !editable) poly = false;
  if (e.tool->IsSelect() && !selectable) poly = false;
  const bool curve = e.tool->UICurve(*e.control);
  if (KeyHeld(e, CMangaKeyState::kShift) || !(poly || curve) || !e.SelectKeydown()) return;
  std::vector<CVector2<double>>& pts = e.polygonPoints;
  if (button == 2) {
    if (!pts.empty()) {
      pts.pop_back();
      if (!e.roundedPoints.empty()) e.roundedPoints.pop_back();
      // Once the last vertex is gone, the view is redrawn so no stale band remains.
      if (pts.empty()) e.view->UpdateView();
    }
  } else if (button == 1) {
    // +0.5 followed by truncation toward zero: 3.6 becomes 4, but −0.7 becomes 0.
    const CVector2<double> p(static_cast<int>(pressSnapX + 0.5), static_cast<int>(pressSnapY + 0.5));
    // Two presses on one snapped point add one point.
    const bool differs = pts.empty() || pts.back().x != pressSnapX || pts.back().y != pressSnapY;
    const CMangaLayer* layer = e.engine ? e.engine->ActiveLayer() : nullptr;
    // The point is added only if it is new, if it is not the first point of a selection move drag,
    // if a fill tool has no key down, and if the active layer is unlocked, though select tools may
    // still add on a locked layer.
    if ((pts.empty() || differs) && (!pts.empty() || !selectMoveDrag) &&
        (!e.tool->IsFill() || e.NoKeydown()) && (!(layer && layer->locked) || e.tool->IsSelect())) {
      pts.push_back(p);
      e.roundedPoints.push_back(p);
    }
  }
  OnMouseMove(button, pressClientX, pressClientY, 1.0);
}

// During a drag, picks the rubber-band previews and the caption for the current tool; more than
// one block can fire in a call, and it always returns 0. When bands is false (hand-rotate key,
// pen-size drag or Space held), previews are skipped but captions are still set.
TFormUpdateFlag CMangaEventMouse::ShapeBands(bool editable, bool selectable, int32_t btn) {
  CMangaEvent& e = *event;
  const CMangaTool& t = *e.tool;
  const CMangaControl* c = e.control;
  CMangaEventDisplay& d = *e.display;
  const CMangaLayer* layer = e.engine ? e.engine->ActiveLayer() : nullptr;
  const bool bands = !handRotKey && !penSizeDrag && !KeyHeld(e, CMangaKeyState::kSpace);
  // Fill tools show bands with any button, other tools only with button 1.
  const bool drag = buttonDown && (t.IsFill() || btn == 1);
  const bool rm = e.view->UseRM();
  const bool onlyCtrl = e.NoKeydown() || CtrlAlone(e);
  const bool pathBand = t.IsPath() && !rm && !e.anchor.Operating();

  if (drag && selectable && e.SelectKeydown() &&
      (t.IsFillRect() || t.IsFillFrameRect() || t.IsSelectRect() || pathBand)) {
    // The 32, 8 and 1 bpp types count as raster; the path tool shows its rectangle only on a layer
    // of another type, while the rectangle tools always show theirs.
    const bool raster =
        layer && (layer->type == kLayer32bpp || layer->type == kLayer8bpp || layer->type == kLayer1bpp);
    if (bands && (!t.IsPath() || (layer && !raster))) d.DisplayRect();
    // While the selection is being moved, the caption gives the offset instead of the rectangle
    // size.
    if (selectMoveDrag)
      e.SetCaptionOffset();
    else
      e.SetCaptionRect();
  }
  if (drag && onlyCtrl && e.SelectKeydown() && t.IsDiv()) d.DisplayLine();
  if (drag && selectable && e.SelectKeydown() && (t.IsFillEllipse() || t.IsSelectEllipse())) {
    if (bands) d.DisplayEllipse();
    if (selectMoveDrag)
      e.SetCaptionOffset();
    else
      e.SetCaptionRect();
  }
  // On a non-vector layer, key state 10 shows the straight band in preference to any line mode,
  // and line modes 1, 4 and 5 show their bands only while the button is down.
  if (editable && t.IsBrush() && c && layer && !layer->TypeVector() && bands) {
    if (e.keyState == 10)
      d.DisplayStraight();
    else if (buttonDown && c->lineMode == 1)
      d.DisplayLine();
    else if (buttonDown && c->lineMode == 4)
      d.DisplayRect();
    else if (buttonDown && c->lineMode == 5)
      d.DisplayEllipse();
  }
  if (c && t.UIPolygon(*c) && !e.polygonPoints.empty()) {
    // Passes true only for brush line mode 3, the mode that FinishPolygon closes by repeating the
    // first point.
    if (bands) d.DisplayPolygon(t.IsBrush() && c->lineMode == 3);
    if (selectMoveDrag) e.SetCaptionOffset();
  }
  if (onlyCtrl && c && t.UICurve(*c) && !e.polygonPoints.empty() && bands) d.DisplayCurve();
  if (editable && selectMoveDrag && (t.IsSelectWand() || t.IsSelectPolygon())) {
    // Wand and polygon selections move without a band: the band is cleared and only the offset
    // caption shows.
    e.view->ShowRubberBand({});
    e.SetCaptionOffset();
  }
  if (selectable && buttonDown && t.IsSelectRope() && e.SelectKeydown()) {
    // The lasso records each snapped position while button 1 is held, except during a selection
    // move.
    if (btn == 1 && !selectMoveDrag) e.polygonPoints.emplace_back(snapX, snapY);
    d.DisplayPolygon(false);
    if (selectMoveDrag) e.SetCaptionOffset();
  }
  // The gradient on a non-vector layer and the ruler share a line band with the ruler caption.
  if (editable && buttonDown && e.SelectKeydown() &&
      ((t.IsGrad() && layer && !layer->TypeVector()) || t.IsViewRuler())) {
    d.DisplayLine();
    e.SetCaptionRuler();
  }
  return 0;
}

// On release, performs the drag's shape operation and returns the form-update flags the caller
// must apply; nothing happens without a control. Button 2 draws in the background colour, other
// buttons in the foreground colour, and transparentColor replaces either with a default TBpp32.
// fillAlpha is clamped, so 300 becomes 255 and −5 becomes 0.
TFormUpdateFlag CMangaEventMouse::ShapeCommits(bool editable, bool selectable, double x, double y) {
  CMangaEvent& e = *event;
  const CMangaTool& t = *e.tool;
  IEventView* view = e.view;
  IEventOps& ops = e.Ops();
  const CMangaControl* c = e.control;
  if (!c) return 0;
  TFormUpdateFlag flags = 0;
  TBpp32 color = button == 2 ? c->ColorBG() : c->Color();
  if (c->transparentColor) color = TBpp32();
  const uint8_t alpha = static_cast<uint8_t>(std::clamp(c->fillAlpha, 0, 255));
  const TSelectOp op = e.SelectOp();
  const bool curveDrag = CurveVertexDragging();
  const bool rm = view->UseRM();
  // Truncated per axis, so a drift of 0.9 client pixels counts as not moved.
  const bool moved = static_cast<int>(x - pressClientX) != 0 || static_cast<int>(y - pressClientY) != 0;
  const CMangaLayer* layer = e.engine ? e.engine->ActiveLayer() : nullptr;

  // Rectangles.
  const bool rectTool = t.IsFillRect() || t.IsFillFrameRect() || t.IsSelectRect();
  // A curve-vertex drag suppresses this block, and selection rectangles commit only on button 1.
  if (!curveDrag && (rectTool || (t.IsPath() && !rm)) && !(t.IsSelect() && button != 1)) {
    TWaitCursor wait;
    if (e.SelectKeydown() && e.RectEllipseEnabled() && layer) {
      double rx = 0, ry = 0, rw = 0, rh = 0, vw = 0, vh = 0;
      // The path tool leaves all six values at zero and measures its own box below.
      if (rectTool) {
        const bool fill = t.IsFill();
        GetFillSelectRect(&rx, &ry, &rw, &rh, &vw, &vh, fill ? c->fillAspect : c->selectAspect,
                          fill ? c->fillCenter : c->selectCenter);
      }
      // Commits when either the image box or the client box has area; a drag along one axis only
      // leaves both at zero and draws nothing.
      if ((t.IsFillRect() || t.IsFillFrameRect()) && editable && (rw * rh != 0.0 || vw * vh != 0.0)) {
        if (t.IsFillRect())
          ops.EventFillRect(e, rx, ry, rw, rh, vw, vh, color, alpha);
        else
          ops.EventFillFrameRect(e, rx, ry, rw, rh, vw, vh, color, alpha);
        view->UpdateView();
        flags |= fuLayerView | fuObjectResize | 0x8000;
      }
      if (t.IsSelectRect()) {
        // A completed move drag only clears the band; the move itself is done in the selection
        // section further down.
        if (selectable && (!moved || !selectMoveDrag)) {
          ops.EventSelectRect(e, rx, ry, rw, rh, vw, vh, op);
          view->UpdateView();
        } else {
          view->ShowRubberBand({});
        }
      }
      // The press corner goes to client space from whole image pixels, and the size is the
      // whole-pixel delta times zoom, truncated: a delta of 7 at zoom 1.5 gives 10. pop is 2 for
      // the Ctrl test, 1 for Shift alone, otherwise 0.
      if (t.IsPath() && layer->TypeVector() && selectable && !e.anchor.Operating() && !e.anchor.modified) {
        const double z = view->Zoom();
        const CVector2<double> cp =
            ToClient(view, static_cast<int>(pressImageX), static_cast<int>(pressImageY));
        const int w = static_cast<int>((static_cast<int>(imageX) - static_cast<int>(pressImageX)) * z);
        const int h = static_cast<int>((static_cast<int>(imageY) - static_cast<int>(pressImageY)) * z);
        const int pop = CtrlAlone(e) ? 2 : (e.keySequence.JustKeydown(CMangaKeyState::kShift) ? 1 : 0);
        flags |= ops.EventPathRect(e, static_cast<int>(cp.x), static_cast<int>(cp.y), w, h, pop);
        view->UpdateView();
        flags |= fuObjectResize | 0x8000;
      }
    }
  }

  // Panel division.
  if (t.IsDiv() && !curveDrag) {
    TWaitCursor wait;
    const int x0 = static_cast<int>(pressImageX);
    const int y0 = static_cast<int>(pressImageY);
    int ex = static_cast<int>(imageX);
    int ey = static_cast<int>(imageY);
    // Without Shift the end point goes through NoShiftSnap first; with Shift it is used as
    // dragged. Ctrl is passed on to the division.
    if (!KeyHeld(e, CMangaKeyState::kShift)) NoShiftSnap(x0, y0, ex, ey);
    ops.EventDivFrame(e, x0, y0, ex, ey, KeyHeld(e, CMangaKeyState::kCtrl));
    view->UpdateView();
    flags |= fuLayerView | fuNaviResize | fuObjectResize | 0x8000;
  }

  // Ellipses.
  if ((t.IsFillEllipse() || t.IsSelectEllipse()) && !curveDrag && !(t.IsSelect() && button != 1)) {
    TWaitCursor wait;
    if (e.SelectKeydown() && e.RectEllipseEnabled() && layer) {
      double rx, ry, rw, rh, vw, vh;
      const bool fill = t.IsFill();
      GetFillSelectRect(&rx, &ry, &rw, &rh, &vw, &vh, fill ? c->fillAspect : c->selectAspect,
                        fill ? c->fillCenter : c->selectCenter);
      if (fill && editable && (rw * rh != 0.0 || vw * vh != 0.0)) {
        ops.EventFillEllipse(e, rx, ry, rw, rh, vw, vh, color, alpha);
        view->UpdateView();
        flags |= fuLayerView | fuObjectResize | 0x8000;
      }
      if (!fill) {
        if (selectable && (!moved || !selectMoveDrag)) {
          ops.EventSelectEllipse(e, rx, ry, rw, rh, vw, vh, op);
          view->UpdateView();
        } else {
          view->ShowRubberBand({});
        }
      }
    }
  }

  // Every brush shape below needs an editable layer and a valid brush key state.
  const bool blocked = !editable || !e.brush->ValidKeyState();
  // Line mode 1 and extension tool 0 stroke the segment from the press point to the current point.
  if (!blocked && ((t.IsBrush() && c->lineMode == 1) || t.IsExt(0))) {
    ops.EventFillBrush(e, {{pressImageX, pressImageY}, {imageX, imageY}}, false, true);
    view->UpdateView();
  }
  if (!blocked && t.IsBrush() && c->lineMode == 4) {
    double bx, by, bw, bh;
    GetBrushRect(&bx, &by, &bw, &bh);
    double x0 = bx, y0 = by, x1 = bx + bw, y1 = by + bh;
    // Dot brushes put corners on pixel centres: x from 2.3 to 7.6 becomes 2.5 and 8.5, and with a
    // dotSize of 1 the far corner moves in to 7.5. A box with zero width or height is not pulled
    // in.
    if (t.IsBrushDot()) {
      const double nx0 = RoundAway(std::min(x0, x1)) + 0.5;
      const double nx1 = RoundAway(std::max(x0, x1)) + 0.5;
      const double ny0 = RoundAway(std::min(y0, y1)) + 0.5;
      const double ny1 = RoundAway(std::max(y0, y1)) + 0.5;
      x0 = nx0;
      x1 = nx1;
      y0 = ny0;
      y1 = ny1;
      if (x0 != x1 && y0 != y1) {
        x1 -= c->dotSize;
        y1 -= c->dotSize;
      }
    }
    // The first corner is repeated to close the outline, which is turned about its centre by the
    // shape angle.
    TPointList pts{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
    const double r = view->ShapeAngle();
    if (r != 0.0) Rotate(pts, (x0 + x1) / 2, (y0 + y1) / 2, r);
    ops.EventFillBrush(e, pts, false, false);
    view->UpdateView();
  }
  if (!blocked && t.IsBrush() && c->lineMode == 5) {
    double bx, by, bw, bh;
    GetBrushRect(&bx, &by, &bw, &bh);
    CShape shape;
    shape.Ellipse(bx + bw * 0.5, by + bh * 0.5, bw, bh, view->ShapeAngle());
    shape.CloseVertex();
    ops.EventFillBrush(e, shape.points, false, false);
    view->UpdateView();
  }

  if (selectable) {
    // The lasso commits on release through FinishPolygon, whichever button was used.
    if (t.IsSelectRope()) flags |= e.FinishPolygon();
    if (t.IsSelectWand() && e.SelectKeydown() && !selectMoveDrag && button == 1) {
      ops.EventSelectWand(e, static_cast<int>(pressImageX), static_cast<int>(pressImageY), op, c->wandExtend,
                          Progress());
      flags |= fuNaviResize | fuCanvasResize;
    }
    if (t.IsSelect() && selectMoveDrag) {
      // Rounded to the nearest pixel with halves going up: 2.5 gives 3 and −2.5 gives −2. A zero
      // offset skips the move, but the drag flag is cleared either way so the next press starts
      // fresh.
      const int dx = static_cast<int>(std::floor(e.SelectMoveX() + 0.5));
      const int dy = static_cast<int>(std::floor(e.SelectMoveY() + 0.5));
      if (dx != 0 || dy != 0) {
        ops.EventSelectMove(e, dx, dy);
        view->UpdateView();
      }
      selectMoveDrag = false;
    }
  }

  // The ruler only redraws on release; it changes nothing.
  if (t.IsViewRuler() && buttonDown) view->UpdateView();

  if (t.IsGrad()) {
    if (editable && buttonDown && e.SelectKeydown()) {
      const int x0 = static_cast<int>(pressSnapX);
      const int y0 = static_cast<int>(pressSnapY);
      int ex = static_cast<int>(snapX);
      int ey = static_cast<int>(snapY);
      // Shift sends the end point through ShiftSnap. The flags below are returned for the gradient
      // tool even when no fill ran.
      if (KeyHeld(e, CMangaKeyState::kShift)) ShiftSnap(x0, y0, ex, ey);
      buttonDown = false;
      ops.EventFillGrad(e, x0, y0, ex, ey, Progress());
    }
    flags |= fuLayerView | fuNaviView | fuObjectResize | fuCanvasResize | 0x8000;
  }

  // The bucket always uses the foreground colour at density 255, whatever the button or fillAlpha.
  if (editable && t.IsFillBucket() && e.SelectKeydown() && button == 1) {
    TBpp32 fg = c->Color();
    if (c->transparentColor) fg = TBpp32();
    ops.EventFillBucket(e, static_cast<int>(pressImageX), static_cast<int>(pressImageY), fg, 255,
                        c->bucketExtend, Progress());
    view->UpdateView();
    flags |= fuLayerView | fuObjectView | fuNaviResize;
  }
  return flags;
}

// ---------------------------------------------------------------- hub side

TFormUpdateFlag CMangaEvent::FinishPolygon() {
  // Commits the collected vertices with every operation that matches the tool, then empties both
  // vertex lists and redraws. An empty list returns 0 and clears nothing; otherwise the same flags
  // return even if no operation matched.
  if (polygonPoints.empty() || !tool || !control) return 0;
  {
    TWaitCursor wait;
    TBpp32 color = control->transparentColor ? TBpp32() : control->Color();
    const uint8_t density = static_cast<uint8_t>(std::clamp(control->fillAlpha, 0, 255));
    IEventOps& o = Ops();
    TPointList pts = polygonPoints;
    if (tool->IsFillPolygon()) o.EventFillPolygon(*this, pts, color, density);
    if (tool->IsFillLine()) o.EventFillLine(*this, pts, color, density);
    if (tool->IsFillFrame()) o.EventFillFrame(*this, pts, color, density);
    // Polygon selections are not made at the end of a selection move.
    if ((tool->IsSelectRope() || tool->IsSelectPolygon()) && !mouse->selectMoveDrag)
      o.EventSelectPolygon(*this, pts, SelectOp());
    if (tool->IsBrush()) {
      // Line mode 2 strokes an open polyline, mode 3 a closed one, and mode 6 passes true as the
      // last argument.
      if (control->lineMode == 2) o.EventFillBrush(*this, pts, false, false);
      if (control->lineMode == 3) {
        pts.push_back(pts.front());
        o.EventFillBrush(*this, pts, false, false);
      }
      if (control->lineMode == 6) o.EventFillBrush(*this, pts, false, true);
    }
    polygonPoints.clear();
    roundedPoints.clear();
    if (view) view->UpdateView();
  }
  return fuLayerView | fuObjectView | fuNaviView | 0x8000;
}

// Image-space offset from the press point to the pointer, 0 unless a selection move drag is
// active; ShapeCommits rounds it to whole pixels.
double CMangaEvent::SelectMoveX() const {
  return mouse->selectMoveDrag ? mouse->imageX - mouse->pressImageX : 0.0;
}

double CMangaEvent::SelectMoveY() const {
  return mouse->selectMoveDrag ? mouse->imageY - mouse->pressImageY : 0.0;
}

}  // namespace sarn
