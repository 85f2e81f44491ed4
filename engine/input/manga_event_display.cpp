/*
 * Builds each rubber band by converting the pointer dispatch's image-space positions (press, snap,
 * straight-line start, entered points) to client pixels through the view, shaping them into lines,
 * rectangles, rounded rectangles, ellipses or a Catmull-Rom curve, and returning the figure. Each
 * Display operation pairs one builder with Show, which passes the figure to the view. Every
 * builder returns an empty band when there is no view. Rectangle and ellipse share DragBox, so the
 * fixed-aspect and from-centre options act on both alike.
 */
#include "engine/input/manga_event_display.h"

#include <cmath>

#include "engine/brush/manga_control.h"
#include "engine/document/manga_align.h"
#include "engine/document/manga_engine.h"
#include "engine/draw/catmull_rom.h"
#include "engine/input/event_view.h"
#include "engine/input/manga_event.h"
#include "engine/input/manga_event_mouse.h"
#include "engine/input/manga_key_state.h"
#include "engine/input/manga_tool.h"
#include "engine/util/key_sequence.h"
#include "engine/util/size_constraint.h"
#include "engine/draw/shape.h"

namespace sarn {
namespace {

// Wraps the view's out-parameter conversion so points convert inline; the view must not be null
// here.
CVector2<double> ToClient(const IEventView* view, double x, double y) {
  CVector2<double> c;
  view->ImageToClient(x, y, &c.x, &c.y);
  return c;
}

}  // namespace

// Does nothing without a view, so a band can be built and shown in any state.
void CMangaEventDisplay::Show(const TRubberBand& band) const {
  if (event->view) event->view->ShowRubberBand(band);
}

TRubberBand CMangaEventDisplay::StraightBand() const {
  TRubberBand band;
  const CMangaAlign* align = event->engine ? event->engine->align : nullptr;
  if (!event->view || (align && align->rulerEntry)) return band;
  const CMangaEventMouse& m = *event->mouse;
  const CVector2<double> a = ToClient(event->view, m.straightX, m.straightY);
  const CVector2<double> b = ToClient(event->view, m.imageX, m.imageY);
  // Client coordinates are truncated toward zero into ints, losing up to one pixel of fraction.
  RubberLine(band, static_cast<int>(a.x), static_cast<int>(a.y), static_cast<int>(b.x),
             static_cast<int>(b.y));
  return band;
}

bool CMangaEventDisplay::DragBox(bool pathCase, double* sx, double* sy, double* w, double* h) const {
  const CMangaEventMouse& m = *event->mouse;
  CVector2<double> s;
  CVector2<double> e;
  // The path tool uses the raw press and pointer image positions. Other tools use snapped
  // positions truncated to whole image pixels before conversion.
  if (pathCase) {
    s = ToClient(event->view, m.pressImageX, m.pressImageY);
    e = ToClient(event->view, m.imageX, m.imageY);
  } else {
    s = ToClient(event->view, std::trunc(m.pressSnapX), std::trunc(m.pressSnapY));
    e = ToClient(event->view, std::trunc(m.snapX), std::trunc(m.snapY));
  }
  // On false the out-parameters are left unwritten, so callers must not read them.
  if (m.selectMoveDrag) return false;
  double bw = e.x - s.x;
  double bh = e.y - s.y;
  const CMangaTool* tool = event->tool;
  const CMangaControl* c = event->control;
  if (tool && c) {
    // Aspect is fixed before centring, so the doubled box keeps the fixed ratio.
    if ((tool->IsFill() && c->fillAspect) || (tool->IsSelect() && c->selectAspect)) FixAspect(bw, bh);
    // From-centre makes the press the centre. Press at client (100, 100) and pointer at (130, 120)
    // give bw 30 and bh 20, so the box becomes start (70, 80) with size 60×40.
    if ((tool->IsFill() && c->fillCenter) || (tool->IsSelect() && c->selectCenter)) {
      s.x -= bw;
      s.y -= bh;
      bw *= 2.0;
      bh *= 2.0;
    }
  }
  *sx = s.x;
  *sy = s.y;
  *w = bw;
  *h = bh;
  return true;
}

TRubberBand CMangaEventDisplay::RectBand() const {
  TRubberBand band;
  if (!event->view) return band;
  const CMangaTool* tool = event->tool;
  double x, y, w, h;
  if (!DragBox(tool && tool->IsPath(), &x, &y, &w, &h)) return band;
  const CMangaControl* c = event->control;
  const bool fillRound = tool && c && tool->IsFillRect() && c->fillRound;
  const bool selectRound = tool && c && tool->IsSelectRect() && c->selectRound;
  if (!fillRound && !selectRound) {
    // The signed width and height go in unchanged, so a drag up or left still draws.
    RubberRect(band, static_cast<int>(x), static_cast<int>(y), static_cast<int>(w), static_cast<int>(h));
    return band;
  }
  const double rate = fillRound ? c->fillRoundRatio : c->selectRoundRatio;
  CShape shape;
  // The shape takes a centre and a positive size, so the signed box becomes its midpoint and
  // absolute extents. A drag up-left then gives the same outline as one down-right.
  shape.RoundRect(x + 0.5 * w, y + 0.5 * h, std::fabs(w), std::fabs(h), 0.0, rate);
  RubberPolygon(band, shape.points);
  return band;
}

TRubberBand CMangaEventDisplay::EllipseBand() const {
  TRubberBand band;
  if (!event->view) return band;
  double x, y, w, h;
  if (!DragBox(false, &x, &y, &w, &h)) return band;
  // The ellipse takes two opposite corners, not a size, hence x + w and y + h.
  RubberEllipse(band, static_cast<int>(x), static_cast<int>(y), static_cast<int>(x + w),
                static_cast<int>(y + h));
  return band;
}

TRubberBand CMangaEventDisplay::PolygonBand(bool closed) const {
  TRubberBand band;
  const CMangaEventMouse& m = *event->mouse;
  if (!event->view || m.selectMoveDrag) return band;
  const std::vector<CVector2<double>>& pts = event->polygonPoints;
  std::vector<CVector2<double>> client;
  client.reserve(pts.size());
  for (const CVector2<double>& p : pts) client.push_back(ToClient(event->view, p.x, p.y));
  auto line = [&band](const CVector2<double>& a, const CVector2<double>& b) {
    RubberLine(band, static_cast<int>(a.x), static_cast<int>(a.y), static_cast<int>(b.x),
               static_cast<int>(b.y));
  };
  // Edges between entered points come first. With no points nothing else is drawn; with one point
  // only the edge to the pointer (and back, when closed) appears.
  for (size_t i = 1; i < client.size(); ++i) line(client[i - 1], client[i]);
  if (client.empty()) return band;
  // The pointer end uses the snapped client position directly, not a converted image point.
  const CVector2<double> pointer(m.snapClientX, m.snapClientY);
  line(client.back(), pointer);
  if (closed) line(pointer, client.front());
  return band;
}

TRubberBand CMangaEventDisplay::LineBand() const {
  TRubberBand band;
  if (!event->view) return band;
  const CMangaEventMouse& m = *event->mouse;
  const CVector2<double> s = ToClient(event->view, m.pressSnapX, m.pressSnapY);
  CVector2<double> e(m.snapClientX, m.snapClientY);
  const bool shift = event->keySequence.KeyState(0)[CMangaKeyState::kShift] != 0;
  bool lock = false;
  // The division tool locks to an axis unless Shift is held. Tools whose UIShiftSnap is set lock
  // only while Shift is held. All others never lock.
  if (event->tool && event->tool->IsDiv())
    lock = !shift;
  else if (event->tool && event->tool->UIShiftSnap())
    lock = shift;
  if (lock) {
    // The larger displacement wins: from (0, 0) to (50, 20) the end becomes (50, 0). On a tie x is
    // locked, giving a vertical line.
    if (std::fabs(s.x - e.x) > std::fabs(s.y - e.y))
      e.y = s.y;
    else
      e.x = s.x;
  }
  RubberLine(band, static_cast<int>(s.x), static_cast<int>(s.y), static_cast<int>(e.x),
             static_cast<int>(e.y));
  return band;
}

TRubberBand CMangaEventDisplay::CurveBand() const {
  TRubberBand band;
  if (!event->view) return band;
  std::vector<CVector2<double>> client;
  for (const CVector2<double>& p : event->polygonPoints) client.push_back(ToClient(event->view, p.x, p.y));
  // The unsnapped client pointer is appended as the last control point, so the curve bends toward
  // it as it moves.
  client.emplace_back(event->mouse->clientX, event->mouse->clientY);
  std::vector<CVector2<double>> dense;
  // The control points are expanded into a dense point list, then drawn as a polyline of short
  // segments.
  CCatmullRom::CreateStroke(client, dense);
  for (size_t i = 1; i < dense.size(); ++i)
    RubberLine(band, static_cast<int>(dense[i - 1].x), static_cast<int>(dense[i - 1].y),
               static_cast<int>(dense[i].x), static_cast<int>(dense[i].y));
  return band;
}

void CMangaEventDisplay::DisplayStraight() { Show(StraightBand()); }

void CMangaEventDisplay::DisplayRect() {
  if (!event->RectEllipseEnabled()) return;
  Show(RectBand());
}

void CMangaEventDisplay::DisplayEllipse() {
  if (!event->RectEllipseEnabled()) return;
  Show(EllipseBand());
}

void CMangaEventDisplay::DisplayPolygon(bool closed) { Show(PolygonBand(closed)); }

void CMangaEventDisplay::DisplayLine() { Show(LineBand()); }

void CMangaEventDisplay::DisplayCurve() { Show(CurveBand()); }

}  // namespace sarn
