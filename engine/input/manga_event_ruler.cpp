// The ruler gestures of the pointer dispatch: entering a ruler's points whatever
// tool is current, and editing the finished curve ruler through its button bar and
// handles (move, rotate, stretch, drag a control point).

#include <cmath>

#include "engine/document/manga_align.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/input/event_view.h"
#include "engine/input/manga_event.h"
#include "engine/input/manga_event_brush.h"
#include "engine/input/manga_event_display.h"
#include "engine/input/manga_event_mouse.h"
#include "engine/input/manga_key_state.h"
#include "engine/input/mouse_util.h"
#include "engine/input/ruler_util.h"
#include "engine/util/angle.h"
#include "engine/util/key_sequence.h"
#include "engine/util/system.h"
#include "engine/util/tick.h"
#include "engine/vector/manga_vector.h"

namespace sarn {
namespace {

constexpr double kPi = 3.14159265358979323846;

// An empty or negative-size rectangle contains nothing. Edges are half-open: x == r.x is inside, x
// == r.x + width is not.
bool Inside(const NRECT& r, int x, int y) {
  return r.width > 0 && r.height > 0 && x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
}

// An empty list gives a default-constructed vector; otherwise the arithmetic mean.
CVector2<double> Mean(const std::vector<CVector2<double>>& pts) {
  CVector2<double> c;
  if (pts.empty()) return c;
  for (const CVector2<double>& p : pts) c += p;
  return c * (1.0 / static_cast<double>(pts.size()));
}

// Hovering over a 3D guide while its ruler is being set makes the primitive under
// the pointer the scene's current one, whose perspective the next redraw collects for
// the stroke snap. Hidden objects and layers are skipped: their guides are never
// followed. True when the current primitive changed.
bool PickScenePart(CMangaEngine& engine, double x, double y) {
  const int ix = static_cast<int>(x);
  const int iy = static_cast<int>(y);
  CObjects3DList* picked = nullptr;
  int part = -1;
  // Later layers and vectors overwrite earlier hits, so the last match in list order wins.
  for (int i = 0; i < engine.layers.Count(); ++i) {
    CMangaLayer* layer = engine.layers.At(i);
    if (!layer || layer->type != kLayerVector || !engine.LayerVisible(i)) continue;
    for (int j = 0; j < layer->vectors.Count(); ++j) {
      CMangaVector* v = layer->vectors.At(j);
      if (!v || v->prop.type != kVector3D || !v->prop.visible || !v->objects3d) continue;
      if (!Inside(v->rect, ix, iy)) continue;
      const NRECT frame(0, 0, v->rect.width, v->rect.height);
      const int k = v->scene.ObjectIndex(&frame, ix - v->rect.x, iy - v->rect.y);
      if (k == -1) continue;
      picked = v->objects3d.get();
      part = k;
    }
  }
  // Returning false when the same part is already current avoids a redraw on every move.
  if (!picked || picked->current == part) return false;
  picked->SelectOnly(part);
  return true;
}

}  // namespace

double ParallelAngle(double dx, double dy, bool snap15) {
  double a = Atan3(dy, dx);
  // Folds the direction into a half turn, so a line and its reverse give the same angle.
  if (a >= kPi / 2) a -= kPi;
  if (a <= -kPi / 2) a += kPi;
  if (!snap15) return a;
  // Rounds to the nearest 15 degrees; the +367 keeps the value positive for integer division. For
  // example, 20 gives 15, -20 gives -15, 8 gives 15 and 7 gives 0.
  const int d = static_cast<int>(a * 180.0 / kPi);
  return static_cast<double>(((d + 367) / 15) * 15 - 360) * kPi / 180.0;
}

bool CMangaEventMouse::RulerKeysAllow() const {
  return event->keySequence.NoKeydown() || event->keySequence.JustKeydown(CMangaKeyState::kCtrl);
}

bool CMangaEventMouse::CurveVertexDragging() const {
  const CMangaAlign* a = event->engine ? event->engine->align : nullptr;
  return a && a->vertexDragging;
}

bool CMangaEventMouse::RulerPress(int32_t btn, TFormUpdateFlag* flags) {
  CMangaEvent& e = *event;
  CMangaAlign* a = e.engine ? e.engine->align : nullptr;
  if (!a) return false;
  IEventView* view = e.view;
  // ctrlAlone means Ctrl is the only key down.
  const bool ctrlAlone = e.keySequence.JustKeydown(CMangaKeyState::kCtrl);
  // While a ruler is being entered, every accepted press goes to it, whatever tool is current.
  if (a->rulerEntry && RulerKeysAllow()) {
    // For the curve ruler, Ctrl alone starts an ellipse drag, the right button removes the last
    // point and the left button appends one.
    if (a->brush == kAlignBrushCurve) {
      if (ctrlAlone) {
        a->ellipseDragging = true;
      } else if (btn == 2) {
        if (!a->curvePoints.empty()) a->curvePoints.pop_back();
      } else if (btn == 1) {
        a->curvePoints.emplace_back(imageX, imageY);
      }
    } else if (a->brush == kAlignBrushVanish) {
      // The vanish count is clamped to 0..3 before indexing, so the four-point array is never
      // overrun. The fourth left press ends entry.
      if (a->vanishCount < 0 || a->vanishCount > 3) a->vanishCount = 0;
      if (btn == 2) {
        if (a->vanishCount > 0) --a->vanishCount;
      } else if (btn == 1) {
        a->vanishPoints[a->vanishCount] = CVector2<double>(imageX, imageY);
        if (++a->vanishCount == 4) a->rulerEntry = false;
      }
    } else {
      // For the other rulers, a press ends entry; their values were set by RulerMove.
      a->rulerEntry = false;
    }
    view->UpdateView();
    *flags = fuAlignControl;
    return true;
  }
  // Editing is allowed only on a finished curve ruler, and never while Space is held.
  if (a->rulerEntry || a->brush != kAlignBrushCurve || KeyHeld(e, CMangaKeyState::kSpace)) return false;

  double cx, cy;
  view->ImageToClient(imageX, imageY, &cx, &cy);
  const int K = static_cast<int>(cx);
  const int J = static_cast<int>(cy);
  // A Ctrl press near a vertex starts dragging that vertex, even if the press also lands on the
  // bar or a handle below.
  const int v = e.OnSnapCurveVertex();
  if (v != -1) {
    a->vertexDragging = true;
    a->dragVertex = v;
  }
  a->curveHover = e.brush->NearestSnapCurveSubdiv(nullptr) != -1;
  if (Inside(a->curveBarRect, K, J)) {
    TFormUpdateFlag f = 0;
    if (Inside(a->closeButton.rect, K, J)) {
      a->SetBrush(kAlignBrushNone);
      f = fuAlignControl;
    } else if (Inside(a->updownButton.rect, K, J)) {
      a->CurveUpdown();
      f = fuCanvasView;
    } else if (Inside(a->mirrorButton.rect, K, J)) {
      a->CurveMirror();
      f = fuCanvasView;
    } else if (Inside(a->rotateButton.rect, K, J)) {
      a->rotating = true;
      // The rotate button snapshots the curve; RulerMove rebuilds the points from this snapshot on
      // every move.
      a->curveSaved = a->curvePoints;
    } else if (K >= a->mirrorButton.rect.x + a->mirrorButton.rect.width) {
      a->barDragging = true;
    }
    view->UpdateViewBeforeCurveOp();
    *flags = f;
    return true;
  }
  // Each of the three stretch handles snapshots the curve for the same reason.
  for (int i = 0; i < 3; ++i) {
    if (Inside(a->handleRects[i], K, J)) {
      a->handleDragging[i] = true;
      a->curveSaved = a->curvePoints;
      view->UpdateViewBeforeCurveOp();
      *flags = 0;
      return true;
    }
  }
  return false;
}

bool CMangaEventMouse::RulerMove(double dx, double dy) {
  CMangaEvent& e = *event;
  CMangaAlign* a = e.engine ? e.engine->align : nullptr;
  if (!a) return false;
  IEventView* view = e.view;
  // The pointer is saved in image coordinates for OnSnapCurveVertex.
  a->pointerX = imageX;
  a->pointerY = imageY;
  if (a->rulerEntry && RulerKeysAllow()) {
    switch (a->brush) {
      case kAlignBrushPara: {
        // The parallel ruler's angle follows the pointer from its direction start, and Ctrl snaps
        // it to 15 degrees.
        a->paraAngle = ParallelAngle(imageX - a->directionStartX, imageY - a->directionStartY,
                                     KeyHeld(e, CMangaKeyState::kCtrl));
        view->UpdateView();
        double sx, sy;
        view->ImageToClient(a->directionStartX, a->directionStartY, &sx, &sy);
        TRubberBand band;
        RubberLine(band, static_cast<int>(sx), static_cast<int>(sy), static_cast<int>(clientX),
                   static_cast<int>(clientY));
        view->ShowRubberBand(band);
        return true;
      }
      case kAlignBrushRadial:
      case kAlignBrushCircle:
        a->centerX = static_cast<int32_t>(imageX);
        a->centerY = static_cast<int32_t>(imageY);
        view->UpdateView();
        return true;
      case kAlignBrushVanish:
        view->UpdateView();
        return true;
      case kAlignBrushCurve:
        if (a->ellipseDragging && e.keySequence.JustKeydown(CMangaKeyState::kCtrl))
          e.SetSnapCurveEllipse(false);
        view->UpdateView();
        return true;
      // The 3D ruler consumes the move only when the picked part changed.
      case kAlignBrush3D:
        if (e.engine && PickScenePart(*e.engine, imageX, imageY)) {
          view->UpdateView();
          return true;
        }
        break;
      default:
        break;  // the others let the move go on
    }
  }
  if (a->rulerEntry || a->brush != kAlignBrushCurve) return false;

  const double z = view->Zoom();
  const double b = view->ViewAngle();
  double cosB, sinB;
  CosSin(b, &cosB, &sinB);
  const double sx = view->MirrorX();
  const double sy = view->MirrorY();
  // The same client-to-image delta as MoveDrag.
  const double mx = (dx * sx * cosB - dy * sy * sinB) / z;
  const double my = (dx * sx * sinB + dy * sy * cosB) / z;
  if (a->barDragging) {
    for (CVector2<double>& p : a->curvePoints) p += CVector2<double>(mx, my);
    view->UpdateViewSnapCurve();
    return true;
  }
  if (a->vertexDragging) {
    if (a->dragVertex >= 0 && a->dragVertex < static_cast<int>(a->curvePoints.size()))
      a->curvePoints[a->dragVertex] += CVector2<double>(mx, my);
    view->UpdateView();
    return true;
  }
  if (a->rotating) {
    const CVector2<double> c =
        a->rotateCenterSet ? CVector2<double>(a->rotateCenterX, a->rotateCenterY) : Mean(a->curveSaved);
    double ccx, ccy;
    view->ImageToClient(c.x, c.y, &ccx, &ccy);
    a->rotateAngle += Atan3(clientY - ccy, clientX - ccx) - Atan3(clientY - dy - ccy, clientX - dx - ccx);
    double scale = 1.0;
    const double d0 = Distance(c.x - pressImageX, c.y - pressImageY);
    // The scale is the ratio of the pointer's distance from the center now to its distance at the
    // press; for example, 50 at the press and 100 now gives 2. Ctrl or rotateFixed keeps it at 1.
    if (d0 != 0.0) scale = Distance(c.x - imageX, c.y - imageY) / d0;
    if (KeyHeld(e, CMangaKeyState::kCtrl) || a->rotateFixed) scale = 1.0;
    const double cs = std::cos(a->rotateAngle);
    const double sn = std::sin(a->rotateAngle);
    // Points are rebuilt from curveSaved with the total angle, not stepped, so rounding does not
    // accumulate over a drag.
    a->curvePoints.resize(a->curveSaved.size());
    for (size_t i = 0; i < a->curveSaved.size(); ++i) {
      const CVector2<double> d = a->curveSaved[i] - c;
      a->curvePoints[i] =
          CVector2<double>(c.x + scale * (d.x * cs - d.y * sn), c.y + scale * (d.x * sn + d.y * cs));
    }
    view->UpdateViewSnapCurve();
    return true;
  }
  for (int h = 0; h < 3; ++h) {
    if (!a->handleDragging[h]) continue;
    const CVector2<double> c = Mean(a->curveSaved);
    const double d0 = Distance(c.x - pressImageX, c.y - pressImageY);
    // The same distance ratio as rotation; for example, handle 0 at scale 1.5 stretches only x by
    // 1.5 about the mean.
    const double s = d0 != 0.0 ? Distance(c.x - imageX, c.y - imageY) / d0 : 1.0;
    const double fx = h == 1 ? 1.0 : s;  // handle 0 (the first) scales x, 1 y, 2 both
    const double fy = h == 0 ? 1.0 : s;
    a->curvePoints.resize(a->curveSaved.size());
    for (size_t i = 0; i < a->curveSaved.size(); ++i) {
      const CVector2<double> d = a->curveSaved[i] - c;
      a->curvePoints[i] = CVector2<double>(c.x + d.x * fx, c.y + d.y * fy);
    }
    view->UpdateViewSnapCurve();
    return true;
  }
  return false;
}

TFormUpdateFlag CMangaEventMouse::RulerRelease() {
  CMangaEvent& e = *event;
  CMangaAlign* a = e.engine ? e.engine->align : nullptr;
  if (!a) return 0;
  IEventView* view = e.view;
  TFormUpdateFlag flags = 0;
  // After a bar, rotate or handle drag, the result becomes the new snapshot and the accumulated
  // angle is reset.
  bool ended = a->barDragging || a->rotating;
  for (bool h : a->handleDragging) ended = ended || h;
  if (ended) {
    a->barDragging = false;
    a->rotating = false;
    a->rotateAngle = 0.0;
    a->handleDragging = {false, false, false};
    a->curveSaved = a->curvePoints;
    view->UpdateView();
  }
  // A vertex drag ends on every release.
  a->vertexDragging = false;
  a->dragVertex = -1;
  const bool ellipse = a->ellipseDragging;
  a->ellipseDragging = false;
  // An ellipse is made only if Ctrl is still the only key down and the drag box is large enough.
  if (ellipse && a->rulerEntry && e.keySequence.JustKeydown(CMangaKeyState::kCtrl) &&
      a->brush == kAlignBrushCurve && e.SetSnapCurveEllipse(true)) {
    a->rulerEntry = false;
    a->barDragging = false;
    a->curveSaved = a->curvePoints;
    a->curveDoneTick = NTick();
    a->curveEllipse = true;
    a->ellipseMade = true;
    view->UpdateView();
    flags = fuAlignControl;
  }
  return flags;
}

TFormUpdateFlag CMangaEventMouse::RulerDouble() {
  CMangaEvent& e = *event;
  CMangaAlign* a = e.engine ? e.engine->align : nullptr;
  if (!a || !a->rulerEntry || !e.keySequence.NoKeydown() || a->brush != kAlignBrushCurve) return 0;
  a->rulerEntry = false;
  a->barDragging = false;
  // Fewer than 3 points cannot form a curve, so the previous snapshot is restored; otherwise the
  // points become the finished ruler.
  if (a->curvePoints.size() < 3) {
    a->curvePoints = a->curveSaved;
  } else {
    a->curveSaved = a->curvePoints;
    a->curveDoneTick = NTick();
    a->curveEllipse = false;
    a->ellipseMade = false;
  }
  e.view->UpdateView();
  return fuAlignControl;
}

// ---------------------------------------------------------------- hub side

bool CMangaEvent::SetSnapCurveEllipse(bool checkSize) {
  CMangaAlign* a = engine ? engine->align : nullptr;
  if (!a) return false;
  a->curvePoints.clear();
  // The ellipse fills the box from the press to the pointer. For example, a press at (0,0) and the
  // pointer at (20,10) give center (10,5) and radii 10 and 5, and since 10 × 5 = 50 exceeds 9 the
  // size check passes.
  const double cx = (mouse->pressImageX + mouse->imageX) / 2;
  const double cy = (mouse->pressImageY + mouse->imageY) / 2;
  const double rx = mouse->imageX - cx;
  const double ry = mouse->imageY - cy;
  if (checkSize && std::fabs(rx) * std::fabs(ry) <= 9.0) return false;
  // 33 points; k = 0 and k = 32 coincide, so the curve closes. It starts at (cx, cy + ry).
  for (int k = 0; k <= 32; ++k) {
    const double t = 2.0 * kPi * k / 32;
    a->curvePoints.emplace_back(cx + rx * std::sin(t), cy + ry * std::cos(t));
  }
  return true;
}

int CMangaEvent::OnSnapCurveVertex() const {
  const CMangaAlign* a = engine ? engine->align : nullptr;
  // Vertex picking needs a finished, non-ellipse curve ruler with Ctrl held.
  if (!a || !view || a->rulerEntry || a->brush != kAlignBrushCurve || a->curveEllipse ||
      !IsKeydown(CMangaKeyState::kCtrl) || a->curvePoints.empty())
    return -1;
  double px, py;
  view->ImageToClient(a->pointerX, a->pointerY, &px, &py);
  int best = -1;
  // Only vertices closer than 8 client pixels count; on a tie, the earliest vertex is kept.
  double bestD = 8.0;
  for (size_t i = 0; i < a->curvePoints.size(); ++i) {
    double cx, cy;
    view->ImageToClient(a->curvePoints[i].x, a->curvePoints[i].y, &cx, &cy);
    const double d = Distance(cx - px, cy - py);
    if (d < bestD) {
      bestD = d;
      best = static_cast<int>(i);
    }
  }
  return best;
}

}  // namespace sarn
