// The guides of the brush snap modes. Modes 1-5 and the script brush's base mark are
// drawn into the stretch image, so they turn and scale with the canvas; the curve
// ruler is drawn in client pixels over the finished display buffer, and what it drew
// (the smoothed stroke, its bar, buttons and handles) is kept in the snap state for
// the hit tests of tool input.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/document/manga_align.h"
#include "engine/document/manga_engine.h"
#include "engine/draw/catmull_rom.h"
#include "engine/draw/circle_info.h"
#include "engine/draw/draw_line.h"
#include "engine/draw/fill_circle_flat.h"
#include "engine/draw/line.h"
#include "engine/draw/trunc_int.h"
#include "engine/input/manga_tool.h"
#include "engine/raster/clip.h"
#include "engine/util/angle.h"
#include "engine/view/manga_view.h"
#include "engine/view/manga_view_aux.h"
#include "engine/view/manga_view_info.h"

namespace sarn {
namespace {

constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr double kPi = std::numbers::pi;

using TPoint = CVector2<double>;

// Red, then white one pixel below a flat line or right of a steep one.
void GuideLine(CImage32* image, double x0, double y0, double x1, double y1, int alpha) {
  // The white copy is offset across the line's main direction, so it shadows the red one: a
  // flatter line gets it one pixel lower, a steeper or exactly diagonal one a pixel to the right.
  const auto a = static_cast<unsigned char>(alpha);
  DrawLine(image, x0, y0, x1, y1, TBpp32(kRed), a);
  if (std::fabs(x0 - x1) > std::fabs(y0 - y1)) {
    DrawLine(image, x0, y0 + 1.0, x1, y1 + 1.0, TBpp32(kWhite), a);
  } else {
    DrawLine(image, x0 + 1.0, y0, x1 + 1.0, y1, TBpp32(kWhite), a);
  }
}

void GuideLine(CImage32* image, const TPoint& p, const TPoint& q, int alpha) {
  GuideLine(image, p.x, p.y, q.x, q.y, alpha);
}

// The part of the segment inside rect, drawn as a guide line.
void ClippedGuideLine(CImage32* image, double x0, double y0, double x1, double y1, const NRECT& rect,
                      int alpha) {
  bool swapped = false;
  bool xMajor = false;
  // Nothing is drawn when ClipLine finds no part of the segment inside rect.
  if (!ClipLine(x0, y0, x1, y1, &rect, &swapped, &xMajor)) return;
  GuideLine(image, x0, y0, x1, y1, alpha);
}

void Cross(CImage32* image, const TPoint& c, double half, int alpha) {
  GuideLine(image, c.x - half, c.y, c.x + half, c.y, alpha);
  GuideLine(image, c.x, c.y + half, c.x, c.y - half, alpha);
}

void Disc(CImage32* image, double cx, double cy, double r, uint32_t colour) {
  CCircleInfo<TBpp32> info;
  info.colour = TBpp32(colour);
  info.opacity = 255;
  info.destinationAlpha = true;
  FillCircleAA(image, cx, cy, r, &info);
}

}  // namespace

// Guides are computed in document coordinates and mapped by T through drawScale and canvasOrigin,
// which UVShownToTmp shifts to the work copy's corner for a partial update. Only the XY grid and
// the circle ticks are clipped to rect; the other modes draw across the whole image.
void CMangaViewAux::DrawBrushSnap(CImage32* image, const NRECT& rect, bool skip) {
  if (skip || !image || !owner || !owner->document || !owner->document->align) return;
  if (!MangaTool().BrushSnappable()) return;
  CMangaEngine* doc = owner->document;
  CMangaAlign& al = *doc->align;
  const double s = owner->drawScale;
  const double ox = owner->canvasOriginX;
  const double oy = owner->canvasOriginY;
  auto T = [&](double x, double y) { return TPoint(x * s + ox, y * s + oy); };
  // While the ruler is being entered, most guides use the stronger alpha of 196.
  const bool editing = al.rulerEntry;
  const double zoom = owner->info->zoom;
  const int W = doc->width;
  const int H = doc->height;

  // Either coordinate at -1 skips the mark. The mark is a cross with 30-pixel arms and a 5 x 5 red
  // square over a 7 x 7 white one, which leaves a one-pixel white rim.
  if (baseMark && al.marks[0] != -1.0 && al.marks[1] != -1.0) {
    const TPoint q = T(al.marks[0], al.marks[1]);
    GuideLine(image, q.x - 30, q.y, q.x + 30, q.y, 128);
    GuideLine(image, q.x, q.y - 30, q.x, q.y + 30, 128);
    image->Fill(TruncInt(q.x) - 3, TruncInt(q.y) - 3, 7, 7, TBpp32(kWhite), 128);
    image->Fill(TruncInt(q.x) - 2, TruncInt(q.y) - 2, 5, 5, TBpp32(kRed), 128);
  }

  switch (al.Brush()) {
    case kAlignBrushPara: {
      double cx = 0.0;
      double cy = 0.0;
      owner->GetViewCenter(&cx, &cy);
      const TPoint P = T(cx, cy);
      // Each line reaches L pixels both ways from the view centre. L is twice the document's width
      // plus height at the zoom: e.g. 1000 x 1400 at zoom 0.5 gives 2400.
      const int L = TruncInt(2.0 * zoom * (W + H));
      const double dx = L * std::cos(al.paraAngle);
      const double dy = L * std::sin(al.paraAngle);
      const int alpha = editing ? 196 : 64;
      // A flatter direction repeats the line at 50-pixel vertical offsets, a steeper one at
      // horizontal offsets. The count follows the display buffer: e.g. height 800 gives n 16 and
      // offsets -800 to 750.
      if (std::fabs(dx) > std::fabs(dy)) {
        const int n = owner->displayBuffer->height / 50;
        for (int k = -50 * n; k < 50 * n; k += 50) {
          GuideLine(image, P.x + dx, P.y + dy + k, P.x - dx, P.y - dy + k, alpha);
        }
      } else {
        const int n = owner->displayBuffer->width / 50;
        for (int k = -50 * n; k < 50 * n; k += 50) {
          GuideLine(image, P.x + dx + k, P.y + dy, P.x - dx + k, P.y - dy, alpha);
        }
      }
      if (editing) {
        image->Fill(TruncInt(al.directionStartX * s + ox) - 3, TruncInt(al.directionStartY * s + oy) - 3, 6,
                    6, TBpp32(kRed), 196);
      }
      break;
    }
    case kAlignBrushXY: {
      // Fixed to the stretch image, so a partial update continues the full one's lattice.
      const int xo = -(owner->workOffsetX % 100);
      const int yo = -(owner->workOffsetY % 100);
      const int w = image->width;
      const int h = image->height;
      for (int k = -100; k <= 100 * (h / 100 + 1); k += 100) {
        ClippedGuideLine(image, xo, k + yo, w + 100 + xo, k + yo, rect, 64);
      }
      for (int k = -100; k <= 100 * (w / 100 + 1); k += 100) {
        ClippedGuideLine(image, k + xo, yo, k + xo, h + 100 + yo, rect, 64);
      }
      break;
    }
    case kAlignBrushVanish: {
      // vanishCount is the number of points entered, two per line. Below four, the pointer shows a
      // cross before each line's first point and a rubber line after it, and the first line is
      // drawn once it is complete.
      const int n = al.vanishCount;
      const auto& v = al.vanishPoints;
      const TPoint c = T(al.pointerX, al.pointerY);
      if (n <= 3) {
        if (editing && (n == 0 || n == 2)) Cross(image, c, 30, 196);
        if (n == 1 || n == 3) GuideLine(image, c, T(v[n - 1].x, v[n - 1].y), 196);
        if (n >= 2) GuideLine(image, T(v[0].x, v[0].y), T(v[1].x, v[1].y), 196);
        break;
      }
      TPoint V;
      // Parallel lines have no vanishing point: the entry starts again.
      if (!CLine(v[0], v[1]).GetCrossPointNew(CLine(v[2], v[3]), &V)) {
        al.InitVanish();
        break;
      }
      al.vanishX = TruncInt(V.x);
      al.vanishY = TruncInt(V.y);
      // m1 and m2 point from V to the two lines' midpoints, and b is their mean. Nine lines fan
      // from V around b in steps of half the Atan3 angle between m1 and b; each ends ten times b
      // from V, and the lines at i = ±2 are drawn stronger.
      const TPoint m1 = (v[0] + v[1]) * 0.5 - V;
      const TPoint m2 = (v[2] + v[3]) * 0.5 - V;
      const TPoint b = (m1 + m2) * 0.5;
      const double a1 = Atan3(m1.y, m1.x);
      const double a2 = Atan3(b.y, b.x);
      const TPoint from = T(V.x, V.y);
      for (int i = -4; i <= 4; ++i) {
        const double t = i * (a1 - a2) * 0.5;
        const double ex = V.x + 10.0 * (b.x * std::cos(t) - b.y * std::sin(t));
        const double ey = V.y + 10.0 * (b.x * std::sin(t) + b.y * std::cos(t));
        GuideLine(image, from, T(ex, ey), (i == -2 || i == 2) ? 128 : 64);
      }
      break;
    }
    case kAlignBrushRadial: {
      // There are 32 spokes, one every 11.25 degrees. Each starts 25 pixels from the centre and
      // reaches L as in the parallel mode.
      const TPoint C = T(al.centerX, al.centerY);
      const int L = TruncInt(2.0 * zoom * (W + H));
      const int alpha = editing ? 196 : 96;
      for (int i = 0; i < 32; ++i) {
        const double th = (i / 32.0) * 2.0 * kPi;
        const double c = std::cos(th);
        const double sn = std::sin(th);
        GuideLine(image, C.x + 25 * c, C.y + 25 * sn, C.x + L * c, C.y + L * sn, alpha);
      }
      Cross(image, C, 5, alpha);
      break;
    }
    case kAlignBrushCircle: {
      // Rings lie step image pixels apart, out to twice the width plus height. The step is 30
      // below a sum of 1000 and 100 otherwise: e.g. 800 x 600 gives 28 rings.
      const int S = W + H;
      const int step = S < 1000 ? 30 : 100;
      const int n = 2 * S / step;
      if (n <= 0) break;
      const TPoint C = T(al.centerX, al.centerY);
      const int alpha = editing ? 196 : 128;
      for (int i = 0; i < n; ++i) {
        // Each ring is a row of tangent ticks 2h long. There are 48 ticks, or, on a ring shorter
        // than 768 pixels, one per 10 pixels (at least 4) of half-length 4: e.g. R 50 gives 31.
        const double R = i * step * zoom;
        const double U = 2.0 * kPi * R;
        int ticks = 48;
        double h = 7.0;
        if (U < 768.0) {
          ticks = std::max(TruncInt(U / 10.0), 4);
          h = 4.0;
        }
        for (int j = 0; j < ticks; ++j) {
          // The innermost ring is a plus sign.
          if (i == 0 && j != 0 && j != ticks / 4) continue;
          const double th = (static_cast<double>(j) / ticks) * 2.0 * kPi;
          const double qx = C.x + R * std::cos(th);
          const double qy = C.y + R * std::sin(th);
          ClippedGuideLine(image, qx - h * std::sin(th), qy + h * std::cos(th), qx + h * std::sin(th),
                           qy - h * std::cos(th), rect, alpha);
        }
      }
      break;
    }
    default:
      break;
  }
}

// Works in client pixels through ImageToClient. The stroke, bar, button and handle rectangles it
// stores are those of the last call.
void CMangaViewAux::DrawBrushSnapCurve(CImage32* image, const NRECT& rect, bool skip) {
  if (skip || !image || !owner || !owner->document || !owner->document->align) return;
  CMangaEngine* doc = owner->document;
  CMangaAlign& al = *doc->align;
  if (al.Brush() != kAlignBrushCurve) return;
  const bool editing = al.rulerEntry;
  TPoint P;
  owner->ImageToClient(al.pointerX, al.pointerY, &P.x, &P.y);

  // The pointer gets a cross while at most one point is entered.
  if (editing && al.curvePoints.size() <= 1) Cross(image, P, 30, 196);

  NRECT B;
  std::vector<TPoint> list;
  TPoint last(-1.0, -1.0);
  for (const TPoint& p : al.curvePoints) {
    TPoint c;
    owner->ImageToClient(p.x, p.y, &c.x, &c.y);
    B.Add(TruncInt(c.x), TruncInt(c.y));
    // Repeated client positions stay out of the spline list but still widen B.
    if (c.x == last.x && c.y == last.y) continue;
    list.push_back(c);
    last = c;
  }
  // While entering, the pointer joins the list as a rubber point unless Ctrl is held.
  if (editing && !doc->IsCtrlKeyDown()) list.push_back(P);
  for (const TPoint& p : list) {
    image->Fill(TruncInt(p.x) - 3, TruncInt(p.y) - 3, 6, 6, TBpp32(kWhite), 196);
    image->Fill(TruncInt(p.x) - 2, TruncInt(p.y) - 2, 4, 4, TBpp32(kRed), 196);
  }

  // Cleared first, so fewer than two entered points leave no stale stroke. The count is of
  // curvePoints, so the rubber point alone never makes a stroke.
  al.curveSubdiv.clear();
  if (al.curvePoints.size() < 2) return;
  std::vector<TPoint> stroke;
  CCatmullRom::CreateStroke(list, stroke);
  for (size_t i = 0; i + 1 < stroke.size(); ++i) {
    B.Add(TruncInt(stroke[i].x), TruncInt(stroke[i].y));
    ClippedGuideLine(image, stroke[i].x, stroke[i].y, stroke[i + 1].x, stroke[i + 1].y, rect,
                     editing ? 196 : 128);
  }
  al.curveSubdiv = stroke;

  if (!editing) {
    B.Extend(15, 15);
    // B is extended by 15. A box no wider than 149 is then extended on x by half its shortfall
    // from 150.
    if (B.width <= 149) B.Extend((150 - B.width) / 2, 0);
    const auto red = TBpp32(kRed);
    const auto white = TBpp32(kWhite);
    // x2 and y2 are the last column and row, at least one past B.x and B.y. The red frame lies on
    // them, and a white one lies a pixel inside.
    const int x2 = B.x + std::max(B.width - 1, 1);
    const int y2 = B.y + std::max(B.height - 1, 1);
    DrawLine(image, B.x, B.y, x2, B.y, red, 196);
    DrawLine(image, B.x, y2, x2, y2, red, 196);
    DrawLine(image, B.x, B.y + 1, B.x, y2 - 1, red, 196);
    DrawLine(image, x2, B.y + 1, x2, y2 - 1, red, 196);
    const int x3 = B.x + 1 + std::max(B.width - 3, 1);
    const int y3 = B.y + 1 + std::max(B.height - 3, 1);
    DrawLine(image, B.x + 1, B.y + 1, x3, B.y + 1, white, 196);
    DrawLine(image, B.x + 1, y3, x3, y3, white, 196);
    DrawLine(image, B.x + 1, B.y + 2, B.x + 1, y3 - 1, white, 196);
    DrawLine(image, x3, B.y + 2, x3, y3 - 1, white, 196);

    // A 24-pixel red bar sits on the box's top edge. Rotate, updown and mirror follow from its
    // left at 22-pixel steps, and close sits at its right end, all 20 x 20.
    const NRECT bar(B.x, B.y - 24, B.width, 24);
    al.curveBarRect = bar;
    image->Fill(bar.x, bar.y, bar.width, bar.height, red, 196);
    al.rotateButton.rect = NRECT(bar.x + 2, bar.y + 2, 20, 20);
    al.closeButton.rect = NRECT(bar.x + bar.width - 22, bar.y + 2, 20, 20);
    al.updownButton.rect = NRECT(al.rotateButton.rect.x + 22, al.rotateButton.rect.y, 20, 20);
    al.mirrorButton.rect = NRECT(al.updownButton.rect.x + 22, al.updownButton.rect.y, 20, 20);
    for (TAlignButton* b : {&al.rotateButton, &al.closeButton, &al.updownButton, &al.mirrorButton}) {
      image->Blt(b->rect.x, b->rect.y, &b->image);
    }
    // The handles sit at the middle of the right edge, the middle of the bottom edge and the
    // bottom-right corner. Each is a red disc of radius 8 around a white one of radius 6.
    al.handleRects[0] = NRECT(B.x + B.width, B.y + B.height / 2 - 8, 16, 16);
    al.handleRects[1] = NRECT(B.x + B.width / 2 - 8, B.y + B.height, 16, 16);
    al.handleRects[2] = NRECT(B.x + B.width, B.y + B.height, 16, 16);
    for (const NRECT& r : al.handleRects) {
      Disc(image, r.x + 8, r.y + 8, 8, kRed);
      Disc(image, r.x + 8, r.y + 8, 6, kWhite);
    }
  }

  // The rotation centre is the set one, or else the mean of curveSaved's points, converted to
  // client pixels in place.
  if (al.rotating || (al.barDragging && al.rotateCenterSet)) {
    TPoint c;
    if (al.rotateCenterSet) {
      c = TPoint(al.rotateCenterX, al.rotateCenterY);
    } else if (!al.curveSaved.empty()) {
      for (const TPoint& p : al.curveSaved) c = c + p;
      c = c * (1.0 / static_cast<double>(al.curveSaved.size()));
    }
    owner->ImageToClient(c.x, c.y, &c.x, &c.y);
    Cross(image, c, 30, 196);
  }
}

}  // namespace sarn
