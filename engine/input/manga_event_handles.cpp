// The handle gestures of the pointer dispatch: vertices and whole objects of the
// active vector layer, the materials of a raster layer with their icon bar, and the
// box of the floating transform. Each edit pushes its undo record once, at the press.

#include <cmath>

#include "engine/document/manga_align.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_undo.h"
#include "engine/input/event_ops.h"
#include "engine/input/event_view.h"
#include "engine/input/manga_event.h"
#include "engine/input/manga_event_mouse.h"
#include "engine/input/manga_key_state.h"
#include "engine/input/manga_tool.h"
#include "engine/input/mouse_util.h"
#include "engine/util/angle.h"
#include "engine/util/key_sequence.h"
#include "engine/vector/manga_vector.h"

namespace sarn {
namespace {

// Used only for the quarter-sine falloff weights of the reshape gesture.
constexpr double kPi = 3.14159265358979323846;

// Ctrl as the key just pressed, per the key sequence; the path tool's delete-vertex modifier.
// ShiftAlone below is its add-anchor modifier.
bool CtrlAlone(const CMangaEvent& e) { return e.keySequence.JustKeydown(CMangaKeyState::kCtrl); }
bool ShiftAlone(const CMangaEvent& e) { return e.keySequence.JustKeydown(CMangaKeyState::kShift); }

// Null for a missing or non-vector layer, so callers need only one null check.
CMangaVector* CurrentObject(CMangaLayer* layer) {
  return layer && layer->TypeVector() ? layer->vectors.Current() : nullptr;
}

// Records the object's before-edit state under the active layer index and its current object. It
// is skipped without an undo stack or engine, and must run before the object is changed.
void PushVector(CMangaEvent& e, const CMangaVector* v, const char* label) {
  if (e.undo && e.engine)
    e.undo->PushUndoVector(v, e.engine->ActiveIndex(), e.engine->ActiveLayer()->vectors.current, label);
}

// Records the material overlay state of the layer under the active index, before the items are
// changed.
void PushMaterial(CMangaEvent& e, const CMangaLayer* layer, const char* label) {
  if (e.undo && e.engine) e.undo->PushUndoMatMove(layer, e.engine->ActiveIndex(), label);
}

// Moves material item handle h (a box or polygon handle) by (mx, my).
void StretchFrame(CMangaLayerOverlayData& m, int h, double mx, double my) {
  CMangaLayerOverlayProp& p = m.prop;
  // Rect handles run clockwise from the top-left: 0 top-left, 1 top, 2 top-right, 3 right, 4
  // bottom-right, 5 bottom, 6 bottom-left, 7 left. Handle 4, for example, moves only x1 and y1;
  // other values move nothing.
  if (m.kind == kMaterialFrameRect) {
    const bool left = h == 0 || h == 6 || h == 7;
    const bool right = h == 2 || h == 3 || h == 4;
    const bool top = h == 0 || h == 1 || h == 2;
    const bool bottom = h == 4 || h == 5 || h == 6;
    if (left) p.x0 += mx;
    if (right) p.x1 += mx;
    if (top) p.y0 += my;
    if (bottom) p.y1 += my;
  } else if (m.kind == kMaterialFramePoly) {
    // Polygon handles 0..n-1 are vertices and n..2n-1 are edges, and an edge moves both of its
    // ends, wrapping to the first vertex. With n = 4, handle 7 moves points 3 and 0. Higher values
    // and an empty polygon change nothing.
    const int n = static_cast<int>(p.points.size());
    if (n == 0) return;
    if (h < n) {
      p.points[h] += CVector2<double>(mx, my);
    } else if (h < 2 * n) {
      p.points[h - n] += CVector2<double>(mx, my);
      p.points[(h - n + 1) % n] += CVector2<double>(mx, my);
    }
  }
}

}  // namespace

// Starts the gestures that the hover state in the anchor info found: add, move or delete a vertex,
// reshape a line, stretch, move or rotate a material, icon-bar actions, text moves, and
// floating-transform handles. Each started gesture pushes its undo record here, before anything
// moves, so the record holds the pre-drag state. HandlesMove then changes the data and
// HandlesRelease finishes. Returns the refresh bits.
TFormUpdateFlag CMangaEventMouse::HandlesPress(double x, double y, bool editable, CMangaLayer* layer) {
  CMangaEvent& e = *event;
  CAnchorInfo& an = e.anchor;
  IEventView* view = e.view;
  const CMangaTool& t = *e.tool;
  TFormUpdateFlag flags = 0;
  const bool rm = view->UseRM();
  const bool space = KeyHeld(e, CMangaKeyState::kSpace);

  // Only the path tool's hover looks for objects under the pointer: what it found
  // last is stale for any other tool, which draws its own gesture instead.
  if (t.IsPath() && an.insideObject && !space) an.movingObject = true;

  int textLayer = -1;
  // A text-tool press on an editable text layer first makes that layer active, so the rest of the
  // press works on it.
  if (t.IsText() && e.CanEditTextLayer(&textLayer)) {
    an.movingObject = true;
    e.engine->SetActive(textLayer);
    layer = e.engine->ActiveLayer();
    flags |= fuLayerView | fuObjectView | fuCanvasView;
  }

  CMangaVector* object = CurrentObject(layer);
  // Add mode is the dedicated add tool, or the path tool with Shift when the view's UseRM is off.
  const bool addMode = t.IsPathAdd() || (t.IsPath() && ShiftAlone(e) && !rm);
  if (addMode && editable && an.nearSegment) {
    // An insertIndex of -1 means no segment was found, and nothing is inserted.
    if (object && an.insertIndex != -1) {
      PushVector(e, object, "Anchor (Add)");
      const CVector2<double> q(an.insertX, an.insertY);
      const int i = an.insertIndex;
      const int type = object->prop.type;
      // Point-list types insert after segment start i, clamped to the end: i = 2 in 5 points
      // inserts at index 3.
      if (type == 21 || type == 2 || type == 5) {
        auto& pts = object->points;
        const size_t at = std::min<size_t>(static_cast<size_t>(i) + 1, pts.size());
        pts.insert(pts.begin() + static_cast<std::ptrdiff_t>(at), q);
      } else if (type == 20) {
        auto& sp = object->strokePoints;
        if (i >= 0 && static_cast<size_t>(i) + 1 < sp.size()) {
          CStrokePoint s;
          s.x = q.x;
          s.y = q.y;
          // The new stroke sample takes its neighbours' mean pressure (0.4 and 0.8 give 0.6). On
          // the last segment start there is no next sample, so nothing is inserted.
          s.pressure = (sp[i].pressure + sp[i + 1].pressure) * 0.5;
          sp.insert(sp.begin() + i + 1, s);
        }
      }
      an.modified = true;
    }
    // Hover flags are cleared whether or not a point was inserted, so the vertex branch below
    // cannot also fire on this press.
    an.nearSegment = false;
    an.nearVertex = false;
    view->UpdateView();
  }

  // Vertex gestures need the hovered vertex to belong to the layer's current object.
  if (editable && an.nearVertex && !rm && object && an.object == layer->vectors.current) {
    const int type = object->prop.type;
    const bool polygonal = type == 2 || type == 5 || type == 21;
    if (t.IsPathVertex() && e.SelectKeydown()) {
      an.movingVertex = true;
      const char* label = "Anchor (Move)";
      // Rect-movable objects keep their press-time edges; HandlesMove resizes against the edges
      // the handle does not move.
      if (object->prop.MovableVertexRect()) {
        label = "Anchor (Rect)";
        an.rectX0 = object->rect.x;
        an.rectY0 = object->rect.y;
        an.rectX1 = object->rect.x + object->rect.width;
        an.rectY1 = object->rect.y + object->rect.height;
      }
      // Saves the press-time position of the grabbed vertex, or of both ends of a grabbed edge
      // (handles n..2n-1), truncated to ints. HandlesMove adds the drag delta to these.
      if (polygonal && !object->points.empty()) {
        const int n = static_cast<int>(object->points.size());
        if (an.vertex < n) {
          an.vertexX = static_cast<int>(object->points[an.vertex].x);
          an.vertexY = static_cast<int>(object->points[an.vertex].y);
        } else if (an.vertex < 2 * n) {
          const CVector2<double>& a = object->points[an.vertex % n];
          const CVector2<double>& b = object->points[(an.vertex + 1) % n];
          an.vertexX = static_cast<int>(a.x);
          an.vertexY = static_cast<int>(a.y);
          an.nextX = static_cast<int>(b.x);
          an.nextY = static_cast<int>(b.y);
        }
      }
      view->SetHighlightVertex(true, an.vertex);
      view->UpdateView();
      PushVector(e, object, label);
      an.modified = true;
    } else if ((t.IsPathDelete() || (t.IsPath() && CtrlAlone(e))) && object->prop.TypeVertex()) {
      // At least 2 points stay for types 20 and 21 and 3 for the others. A 3-point type-21 object
      // can lose a vertex, a 2-point one cannot.
      const int keep = (type == 20 || type == 21) ? 2 : 3;
      const int count = type == 20 ? static_cast<int>(object->strokePoints.size())
                                   : static_cast<int>(object->points.size());
      if (count > keep && an.vertex < count) {
        PushVector(e, object, "Remove Vertex");
        if (type == 20)
          object->strokePoints.erase(object->strokePoints.begin() + an.vertex);
        else
          object->points.erase(object->points.begin() + an.vertex);
        view->UpdateView();
        an.modified = true;
      }
    } else if (t.IsPathPick() && (type == 20 || type == 21)) {
      // The snapshot keeps positions only. HandlesMove rebuilds every point from it on each step,
      // so rounding does not pile up across moves.
      an.reshaping = true;
      PushVector(e, object, type == 20 ? "Transform (Stroke)" : "Transform (Line)");
      an.savedPoints.clear();
      if (type == 20) {
        for (const CStrokePoint& s : object->strokePoints) an.savedPoints.emplace_back(s.x, s.y);
      } else {
        an.savedPoints = object->points;
      }
      an.modified = true;
    }
  }

  // Materials are handled only on a raster layer (not vector, not folder) that has overlay items,
  // with no modifier key. A handle wins over the icon bar, and the bar wins over the item body.
  if (t.IsPath() && e.NoKeydown() && layer && !layer->TypeVector() && layer->type != kLayerFolder &&
      layer->overlay.Exists()) {
    const int h = OnAnchorMaterial(e, static_cast<int>(pressClientX), static_cast<int>(pressClientY));
    an.materialHandle = h;
    const NRECT bar = view->MaterialBarRect();
    const bool onBar =
        bar.height > 0 && x >= bar.x && x < bar.x + bar.width && y >= bar.y && y < bar.y + bar.height;
    if (h != -1) {
      an.stretchingMaterial = true;
      PushMaterial(e, layer, "Stretch Material");
    } else if (onBar) {
      // Bar cells are square, bar.height wide: with height 24, a point 50 past the bar's left edge
      // is cell 2 (lower). Cell 0 rotates (image items only), 1 raises, 3 deletes, 4 calls the
      // hub's material handler.
      const int i = (static_cast<int>(x) - bar.x) / bar.height;
      const CMangaLayerOverlayData* cur = layer->overlay.items.Current();
      if (i == 3) {
        e.Ops().EventDeleteMaterial(e, "Delete Material");
        flags |= fuLayerView | fuNaviResize | fuCanvasResize;
      } else if (i == 1) {
        e.Ops().EventUpperMaterial(e, "Upper");
        flags |= fuLayerView | fuNaviResize | fuCanvasResize;
      } else if (i == 2) {
        e.Ops().EventLowerMaterial(e, "Lower");
        flags |= fuLayerView | fuNaviResize | fuCanvasResize;
      } else if (i == 0) {
        if (cur && cur->kind == kMaterialImage) {
          rotatingMaterial = true;
          PushMaterial(e, layer, "Rot Material");
        }
      } else if (i == 4 && e.materialHandler) {
        e.materialHandler();
      }
    } else {
      int index = -1;
      // A body hit selects only that item and makes it current, so the move applies to it alone.
      if (layer->overlay.IsInside(static_cast<int>(imageX), static_cast<int>(imageY), &index) && index >= 0) {
        movingMaterial = true;
        layer->overlay.items.ClearSelection();
        layer->overlay.items.SetSelected(index, true);
        layer->overlay.items.current = index;
        PushMaterial(e, layer, "Move Material");
      }
    }
  }

  int textObject = -1;
  // An editable text object becomes the sole selection and current object, and is moved as an
  // object until release.
  if (e.CanEditTextVector(&textObject, true)) {
    CMangaLayer* l = e.engine->ActiveLayer();
    l->vectors.ClearSelection();
    l->vectors.SetSelected(textObject, true);
    l->vectors.current = textObject;
    an.movingObject = true;
    flags |= fuObjectResize | fuCanvasView | fuLayerResize;
  }

  // The transform hit test returns 2 for rotate, 1 for move and 0 for a scale handle; any other
  // result starts nothing.
  if (view->TransformMode() != 0) {
    const int r = OnTransform(e, static_cast<int>(x), static_cast<int>(y), e.transform);
    if (r == 2) e.transform.rotating = true;
    if (r == 1) e.transform.moving = true;
    if (r == 0) {
      e.transform.scaling = true;
      if (KeyHeld(e, CMangaKeyState::kCtrl)) {
        if (TFloatingTransform* f = view->Floating(); f && !f->free) {
          // The free transform starts from the corners the box shows.
          f->v = AffineCorners(*f);
          f->free = true;
        }
        view->UpdateView();
      }
    }
  }
  return flags;
}

// Runs on each pointer move. It refreshes hover between gestures, then advances whichever gestures
// HandlesPress started. Client deltas dx, dy become image deltas by undoing the mirror, zoom and
// view rotation. Always returns false.
bool CMangaEventMouse::HandlesMove(double x, double y, double dx, double dy, bool editable) {
  CMangaEvent& e = *event;
  CAnchorInfo& an = e.anchor;
  IEventView* view = e.view;
  const CMangaTool& t = *e.tool;
  const bool space = KeyHeld(e, CMangaKeyState::kSpace);
  const bool rm = view->UseRM();
  const double z = view->Zoom();
  const double b = view->ViewAngle();
  double cosB, sinB;
  CosSin(b, &cosB, &sinB);

  // Hover is recomputed only between gestures, so the grabbed vertex index stays fixed during a
  // drag.
  if (t.IsPath() && !an.Operating()) OnAnchor(e, static_cast<int>(x), static_cast<int>(y), an);

  if (view->TransformMode() != 0) {
    if (!space && !e.transform.Operating())
      OnTransform(e, static_cast<int>(x), static_cast<int>(y), e.transform);
    TFloatingTransform* f = view->Floating();
    if (f && buttonDown && !space && e.transform.Operating()) {
      const double mirror = view->UseMirror() ? -1.0 : 1.0;
      const double ddx = dx * mirror;
      // With zoom 2 and no view rotation, a 10-pixel client move is 5 image pixels. The mirror
      // flips x before the rotation.
      const double mx = ddx / z * cosB - dy / z * sinB;
      const double my = ddx / z * sinB + dy / z * cosB;
      // The box centre includes the pending offset; its client position is the pivot for rotating
      // and scaling.
      const CVector2<double> centre(f->rect.x + f->rect.width * 0.5 + f->ofsX,
                                    f->rect.y + f->rect.height * 0.5 + f->ofsY);
      CVector2<double> cc;
      view->ImageToClient(centre.x, centre.y, &cc.x, &cc.y);
      if (e.transform.moving) {
        if (f->free) {
          for (CVector2<double>& v : f->v) v += CVector2<double>(mx, my);
        } else {
          f->ofsX += mx;
          f->ofsY += my;
        }
      } else if (e.transform.rotating) {
        // A free box turns about the mean of its four corners: that point goes to client space to
        // measure the angle and stays in image space for the rotation.
        CVector2<double> rc = cc;
        CVector2<double> vc;
        if (f->free) {
          for (const CVector2<double>& v : f->v) vc += v * 0.25;
          view->ImageToClient(vc.x, vc.y, &rc.x, &rc.y);
        }
        // The step angle is the change in the pointer's bearing around the pivot between its
        // previous and current client positions.
        double da = Atan3(y - rc.y, x - rc.x) - Atan3(y - dy - rc.y, x - dx - rc.x);
        da *= mirror;
        if (da != 0.0) {
          if (f->free) {
            const double cs = std::cos(da);
            const double sn = std::sin(da);
            for (CVector2<double>& v : f->v) {
              const CVector2<double> d = v - vc;
              v = CVector2<double>(vc.x + d.x * cs - d.y * sn, vc.y + d.x * sn + d.y * cs);
            }
          } else {
            f->rot = TransformRotOnce(f->rot + da);
          }
        }
      } else if (e.transform.scaling && e.transform.handle != -1) {
        const int h = e.transform.handle;
        if (f->free) {
          // Free handles 0-3 are corners and 4-7 are edges moving corner h-4 and the next one:
          // handle 7 moves corners 3 and 0.
          if (h < 4) {
            f->v[h] += CVector2<double>(mx, my);
          } else {
            f->v[h - 4] += CVector2<double>(mx, my);
            f->v[(h - 3) % 4] += CVector2<double>(mx, my);
          }
        } else if (f->rect.width > 0 && f->rect.height > 0) {
          // The pointer offset from the centre is carried into the box frame by undoing the box
          // and view rotations, then divided by zoom and the half-size. A pointer on the box edge
          // therefore gives zoom 1. Even handles set a uniform zoom from the mean of both axes, 1
          // and 5 set y, 3 and 7 set x. A zero-size box is skipped.
          const double px = (x - cc.x) * mirror;
          const double py = y - cc.y;
          const double a = f->rot;
          const double u = px * std::cos(a) + py * std::sin(a);
          const double v = -px * std::sin(a) + py * std::cos(a);
          const double lx = std::fabs((u * cosB - v * sinB) / z / (f->rect.width * 0.5));
          const double ly = std::fabs((u * sinB + v * cosB) / z / (f->rect.height * 0.5));
          if (h % 2 == 0) {
            f->zoomX = f->zoomY = (lx + ly) * 0.5;
          } else if (h == 1 || h == 5) {
            f->zoomY = ly;
          } else {
            f->zoomX = lx;
          }
        }
      }
      view->UpdateViewDirty();
    }
    e.SetCaptionOffset();
  }

  CMangaLayer* layer = e.engine ? e.engine->ActiveLayer() : nullptr;
  CMangaVector* object = layer && layer->TypeVector() ? layer->vectors.At(an.object) : nullptr;
  if (editable && an.movingVertex && e.SelectKeydown() && !rm && object) {
    // The delta is taken from the snapped press. With Shift the smaller component is zeroed to
    // keep one axis, and a tie moves only vertically.
    int ddx = static_cast<int>(snapX - pressSnapX);
    int ddy = static_cast<int>(snapY - pressSnapY);
    const bool shift = KeyHeld(e, CMangaKeyState::kShift);
    if (shift) {
      if (std::abs(ddx) <= std::abs(ddy))
        ddx = 0;
      else
        ddy = 0;
    }
    const int type = object->prop.type;
    const int h = an.vertex;
    // The grabbed handle's edges follow the snapped pointer while the other edges stay at the
    // press-time box. Handles are numbered as in StretchFrame, 0 top-left clockwise to 7 left.
    if (object->prop.MovableVertexRect()) {
      const int sx = static_cast<int>(snapX), sy = static_cast<int>(snapY);
      const int x0 = static_cast<int>(an.rectX0), y0 = static_cast<int>(an.rectY0);
      const int x1 = static_cast<int>(an.rectX1), y1 = static_cast<int>(an.rectY1);
      int rx = x0, ry = y0, rw = x1 - x0, rh = y1 - y0;
      switch (h) {
        case 0:
          rx = sx;
          ry = sy;
          rw = x1 - sx;
          rh = y1 - sy;
          break;
        case 1:
          ry = sy;
          rh = y1 - sy;
          break;
        case 2:
          ry = sy;
          rw = sx - x0;
          rh = y1 - sy;
          break;
        case 3:
          rw = sx - x0;
          break;
        case 4:
          rw = sx - x0;
          rh = sy - y0;
          break;
        case 5:
          rh = sy - y0;
          break;
        case 6:
          rx = sx;
          rw = x1 - sx;
          rh = sy - y0;
          break;
        case 7:
          rx = sx;
          rw = x1 - sx;
          break;
        default:
          break;
      }
      // Dragging past the opposite edge flips the box instead of giving a negative size. With x0 =
      // 10 and handle 3 dragged to x 0, rw is -10, so the box becomes x 0 with width 10.
      if (rw < 0) {
        rx += rw;
        rw = -rw;
      }
      if (rh < 0) {
        ry += rh;
        rh = -rh;
      }
      object->rect.Set(rx, ry, rw, rh);
    } else if (type == 2 || type == 5 || type == 21) {
      const int n = static_cast<int>(object->points.size());
      // A vertex follows the snapped pointer directly, or with Shift its press position plus the
      // axis-locked delta. An edge always moves both ends by the delta.
      if (h >= 0 && h < n) {
        object->points[h] =
            shift ? CVector2<double>(an.vertexX + ddx, an.vertexY + ddy) : CVector2<double>(snapX, snapY);
      } else if (h >= n && h < 2 * n) {
        object->points[h - n] = CVector2<double>(an.vertexX + ddx, an.vertexY + ddy);
        object->points[(h - n + 1) % n] = CVector2<double>(an.nextX + ddx, an.nextY + ddy);
      }
    } else if (type == 20) {
      if (h >= 0 && h < static_cast<int>(object->strokePoints.size())) {
        // Stroke samples take the snapped position only while a snap shape is on, otherwise the
        // raw pointer.
        const bool snapOn = e.engine->align && e.engine->align->Shape() != 0;
        object->strokePoints[h].x = snapOn ? snapX : imageX;
        object->strokePoints[h].y = snapOn ? snapY : imageY;
      }
    }
    view->UpdateViewDirty();
  }

  if (editable && an.reshaping && e.NoKeydown() && !rm && object) {
    const bool snapOn = e.engine->align && e.engine->align->Shape() != 0;
    const CVector2<double> target =
        snapOn ? CVector2<double>(snapX, snapY) : CVector2<double>(imageX, imageY);
    const std::vector<CVector2<double>>& S = an.savedPoints;
    const int n = static_cast<int>(S.size());
    const int i = an.vertex;
    std::vector<CVector2<double>> out = S;
    if (n >= 2 && i >= 0 && i < n) {
      // Dragging an end turns and scales the whole line about the other end. Each point's
      // along-chord component scales by the length ratio while its across component keeps its
      // size, so moving an end from distance 10 to 20 doubles the length. A zero-length chord
      // gives scale 0.
      if (i == 0 || i == n - 1) {
        const CVector2<double> P = S[i == 0 ? n - 1 : 0];
        const CVector2<double> A = S[i] - P;
        const CVector2<double> B = target - P;
        const double a0 = Atan3(A.y, A.x);
        const double a1 = Atan3(B.y, B.x);
        const double la = Distance(A.x, A.y);
        const double s = la != 0.0 ? Distance(B.x, B.y) / la : 0.0;
        const double ca = std::cos(a0), sa = std::sin(a0);
        const double cr = std::cos(a1), sr = std::sin(a1);
        for (int k = 0; k < n; ++k) {
          const CVector2<double> d = S[k] - P;
          const double along = (d.x * ca + d.y * sa) * s;
          const double across = -d.x * sa + d.y * ca;
          // rot(a0) then rot(a1 - a0) is rot(a1).
          out[k] = CVector2<double>(P.x + along * cr - across * sr, P.y + along * sr + across * cr);
        }
      } else {
        // The grabbed inner point moves by the full drag; the others move by a quarter-sine
        // weight, and the two end points stay. With n = 5 and i = 2, point 1 moves by sin(π/4) ≈
        // 0.71 of the drag and point 3 by sin(π/3) ≈ 0.87.
        const CVector2<double> ex = target - S[i];
        for (int k = 1; k <= n - 2; ++k) {
          double w = 1.0;
          if (k < i) w = std::sin((static_cast<double>(k) / i) * kPi * 0.5);
          if (k > i) w = std::sin((1.0 - static_cast<double>(k - i) / (n - i)) * kPi * 0.5);
          out[k] = S[k] + ex * w;
        }
      }
      // Stroke objects get only x and y back, keeping their pressures.
      if (object->prop.type == 20) {
        for (int k = 0; k < n && k < static_cast<int>(object->strokePoints.size()); ++k) {
          object->strokePoints[k].x = out[k].x;
          object->strokePoints[k].y = out[k].y;
        }
      } else {
        object->points = out;
      }
      view->UpdateViewDirty();
    }
  }

  CMangaLayerOverlayData* m = layer ? layer->overlay.items.Current() : nullptr;
  if (m && (movingMaterial || rotatingMaterial || an.stretchingMaterial)) {
    // Client deltas are scaled to image units by zoom alone here.
    const double mx = dx / z;
    const double my = dy / z;
    CMangaLayerOverlayProp& p = m->prop;
    // An image item moves its position, a rect frame both corners, and any other kind every
    // polygon point.
    if (movingMaterial) {
      if (m->kind == kMaterialImage) {
        p.x += mx;
        p.y += my;
      } else if (m->kind == kMaterialFrameRect) {
        p.x0 += mx;
        p.y0 += my;
        p.x1 += mx;
        p.y1 += my;
      } else {
        for (CVector2<double>& q : p.points) q += CVector2<double>(mx, my);
      }
    } else if (rotatingMaterial && m->kind == kMaterialImage) {
      const CVector2<double> c = m->GetCenterCoordinate();
      double ccx, ccy;
      view->ImageToClient(c.x, c.y, &ccx, &ccy);
      // Material rotation uses the same bearing difference, about the item's centre in client
      // space, negated when mirrored.
      double da = Atan3(y - ccy, x - ccx) - Atan3(y - dy - ccy, x - dx - ccx);
      if (view->UseMirror()) da = -da;
      p.rot += da;
    } else if (an.stretchingMaterial) {
      const int h = an.materialHandle;
      if (m->kind == kMaterialImage) {
        double gx, gy;
        m->GetMul(imageX, imageY, &gx, &gy);
        // The uniform scale is the mean of the two factors GetMul gives for the pointer. The
        // single-axis checks follow it, so a handle flagged for one axis as well overwrites that
        // factor.
        if (CAnchorInfo::MaterialAnchorXY(h)) p.mulx = p.muly = (gx + gy) * 0.5;
        if (CAnchorInfo::MaterialAnchorY(h)) p.muly = gy;
        if (CAnchorInfo::MaterialAnchorX(h)) p.mulx = gx;
      } else {
        StretchFrame(*m, h, mx, my);
      }
    }
    layer->overlay.UpdateMoving(z);
    view->UpdateView();
    view->DisposeScrollCache();
  }
  return false;
}

// Ends the gestures in a fixed order: vertex and reshape edits commit through VectorEdit, object
// moves through EventLayerMove, the transform hover is refreshed, then materials are aligned and
// the overlay updated. Each clears its flag and adds refresh bits. Hover is recomputed after
// vertex and object gestures, so the next move sees the new geometry.
TFormUpdateFlag CMangaEventMouse::HandlesRelease(double x, double y) {
  CMangaEvent& e = *event;
  CAnchorInfo& an = e.anchor;
  IEventView* view = e.view;
  TFormUpdateFlag flags = 0;
  CMangaLayer* layer = e.engine ? e.engine->ActiveLayer() : nullptr;
  if (an.movingVertex || an.reshaping) {
    if (layer && layer->TypeVector() && layer->vectors.Current())
      e.Ops().VectorEdit(e, layer, layer->vectors.current);
    view->SetHighlightVertex(false, -1);
    view->UpdateView();
    flags |= fuLayerView | fuObjectView | fuNaviView;
    an.movingVertex = an.reshaping = false;
    OnAnchor(e, static_cast<int>(x), static_cast<int>(y), an);
  }
  if (an.movingObject) {
    // Holds the wait cursor for as long as the layer move runs.
    TWaitCursor wait;
    flags |= e.Ops().EventLayerMove(e, true);
    an.movingObject = false;
    OnAnchor(e, static_cast<int>(x), static_cast<int>(y), an);
  }
  if (view->TransformMode() != 0) OnTransform(e, static_cast<int>(x), static_cast<int>(y), e.transform);
  CMangaLayerOverlayData* m = layer ? layer->overlay.items.Current() : nullptr;
  if (movingMaterial || rotatingMaterial) {
    movingMaterial = rotatingMaterial = false;
    if (m) m->Align();
    if (layer) layer->overlay.Update();
    view->UpdateView();
    flags |= fuNaviResize;
  }
  // Unlike the move and rotate release, the stretch release also calls the engine's Edit.
  if (an.stretchingMaterial) {
    an.stretchingMaterial = false;
    if (m) m->Align();
    if (layer) layer->overlay.Update();
    view->UpdateView();
    if (e.engine) e.engine->Edit();
    flags |= fuNaviResize;
  }
  return flags;
}

}  // namespace sarn
