// The comic page guide (bleed, trim and inner boxes, centre crosses, the spine of a
// spread) and its crop marks, laid out axis-aligned around the client position of
// the canvas centre and turned with the view line by line.

#include <algorithm>
#include <cmath>

#include "engine/document/manga_engine.h"
#include "engine/draw/draw_line.h"
#include "engine/draw/trunc_int.h"
#include "engine/util/units.h"
#include "engine/view/manga_view.h"
#include "engine/view/manga_view_aux.h"
#include "engine/view/manga_view_info.h"

namespace sarn {
namespace {

// Colour of the crop marks; DrawTombo draws them at full opacity and thick, while the guide boxes
// and crosses use ComicColor and ComicAlpha.
constexpr uint32_t kMarkColour = 0xFF000000u;

}  // namespace

// Both end points are turned about the canvas centre from GetCenter before drawing, so callers lay
// every guide out unrotated in client coordinates.
void CMangaViewAux::DrawRotLine(CImage32* image, double x0, double y0, double x1, double y1, TBpp32 colour,
                                int alpha, bool thick) {
  if (!image || !owner || !owner->document) return;
  double cx = 0.0;
  double cy = 0.0;
  GetCenter(&cx, &cy);
  // The turn runs against the view's rotation unless the mirror is in use, in which case it
  // follows it.
  const double a = owner->info->UseMirror() ? owner->info->rot : -owner->info->rot;
  const double c = std::cos(a);
  const double s = std::sin(a);
  // A plain rotation about (cx, cy), then ceil minus one; for example, with no rotation a point at
  // x = 100.0 lands on column 99 and one at 100.2 on column 100.
  auto turn = [&](double px, double py, int* ox, int* oy) {
    *ox = TruncInt(std::ceil(cx + (px - cx) * c - (py - cy) * s)) - 1;
    *oy = TruncInt(std::ceil(cy + (px - cx) * s + (py - cy) * c)) - 1;
  };
  int ax = 0;
  int ay = 0;
  int bx = 0;
  int by = 0;
  turn(x0, y0, &ax, &ay);
  turn(x1, y1, &bx, &by);
  // The alpha is narrowed to a byte, so values outside 0..255 wrap modulo 256.
  const auto op = static_cast<unsigned char>(alpha);
  DrawLine(image, ax, ay, bx, by, colour, op);
  if (!thick) return;
  // A thick line gets a one-pixel copy across its main direction: a mostly horizontal line such as
  // (0,0)-(10,2) is repeated one row down, any other one column to the right.
  if (std::abs(ax - bx) > std::abs(ay - by)) {
    DrawLine(image, ax, ay + 1, bx, by + 1, colour, op);
  } else {
    DrawLine(image, ax + 1, ay, bx + 1, by, colour, op);
  }
}

// w and h are in centimetres and are converted with CmToClient; if CmToClient(2) is 80, a 2 cm
// wide box spans cx - 40 to cx + 40.
void CMangaViewAux::DrawCenterBox(CImage32* image, double cx, double cy, double w, double h) {
  if (!image || !owner || !owner->document) return;
  const double hw = CmToClient(w) * 0.5;
  const double hh = CmToClient(h) * 0.5;
  const double l = cx - hw;
  const double r = cx + hw;
  const double t = cy - hh;
  const double b = cy + hh;
  const TBpp32 colour = ComicColor();
  const int alpha = ComicAlpha();
  DrawRotLine(image, l, t, r, t, colour, alpha, false);
  DrawRotLine(image, l, b, r, b, colour, alpha, false);
  DrawRotLine(image, l, t, l, b, colour, alpha, false);
  DrawRotLine(image, r, t, r, b, colour, alpha, false);
}

// The same box centred on the canvas centre.
void CMangaViewAux::DrawCenterBox(CImage32* image, double w, double h) {
  double cx = 0.0;
  double cy = 0.0;
  GetCenter(&cx, &cy);
  DrawCenterBox(image, cx, cy, w, h);
}

void CMangaViewAux::DrawComicTemplate(CImage32* image) {
  if (!image || !owner || !owner->document) return;
  const CMangaComicGuide& g = owner->document->comicGuide;
  const double zoom = owner->info->zoom;
  double cx = 0.0;
  double cy = 0.0;
  GetCenter(&cx, &cy);
  // Half a centimetre at the current zoom.
  const double arm = Cm2Pixel(0.5 * zoom, owner->document->dpi);
  auto cross = [&](double qx, double qy) {
    DrawRotLine(image, qx - arm, qy, qx + arm, qy, ComicColor(), ComicAlpha(), false);
    DrawRotLine(image, qx, qy - arm, qx, qy + arm, ComicColor(), ComicAlpha(), false);
  };
  const double b = g.nuritashi;
  const double W0 = g.outerWidth;
  const double H0 = g.outerHeight;
  const double S = g.spineWidth;
  // The inner box is drawn only when both of its sizes are positive.
  const bool inner = g.innerWidth > 0.0 && g.innerHeight > 0.0;

  if (!g.spread) {
    // The bleed box adds the bleed on all four sides, outside the trim box of the next line.
    DrawCenterBox(image, cx, cy, W0 + 2 * b, H0 + 2 * b);
    DrawCenterBox(image, cx, cy, W0, H0);
    if (inner) DrawCenterBox(image, cx, cy, g.innerWidth, g.innerHeight);
    cross(cx, cy);
  } else {
    if (S > 0.0) {
      DrawCenterBox(image, cx, cy, S, H0);
      if (S > zoom) cross(cx, cy);
    }
    // The bleed lies on the outer side of each page only.
    const double pl = cx - CmToClient((W0 + S) * 0.5);
    // The bleed box is W0 + b wide with its centre moved half a bleed outward, so its inner edge
    // meets the trim edge at the spine: pl - b/2 + (W0 + b)/2 = pl + W0/2.
    DrawCenterBox(image, pl - CmToClient(b) * 0.5, cy, W0 + b, H0 + 2 * b);
    DrawCenterBox(image, pl, cy, W0, H0);
    if (inner) DrawCenterBox(image, pl, cy, g.innerWidth, g.innerHeight);
    cross(pl, cy);
    const double pr = pl + CmToClient(W0 + S);
    DrawCenterBox(image, pr + CmToClient(b) * 0.5, cy, W0 + b, H0 + 2 * b);
    DrawCenterBox(image, pr, cy, W0, H0);
    if (inner) DrawCenterBox(image, pr, cy, g.innerWidth, g.innerHeight);
    cross(pr, cy);
  }
  // The crop marks follow every guide, single page or spread.
  DrawTombo(image);
}

void CMangaViewAux::DrawTombo(CImage32* image) {
  if (!image || !owner || !owner->document) return;
  const CMangaEngine* doc = owner->document;
  const CMangaComicGuide& g = doc->comicGuide;
  const double zoom = owner->info->zoom;
  double cx = 0.0;
  double cy = 0.0;
  GetCenter(&cx, &cy);
  const double b = g.nuritashi;
  const double W0 = g.outerWidth;
  const double H0 = g.outerHeight;
  const double S = g.spineWidth;
  // L is the smaller of (width + height) * zoom / 20 and 2 cm on screen. For a 1000 x 1400
  // document at zoom 0.5 the first gives 60, which wins if 2 cm is 75 client pixels.
  const double L = std::min((doc->width + doc->height) * zoom / 20.0, CmToClient(2.0));
  // hw and hh are half the bleed box of one page, so cx ± hw and cy ± hh are its outer edges.
  const double hw = CmToClient(W0 + 2 * b) * 0.5;
  const double hh = CmToClient(H0 + 2 * b) * 0.5;
  const double d = CmToClient(b);
  const TBpp32 black(kMarkColour);
  auto line = [&](double x0, double y0, double x1, double y1) {
    DrawRotLine(image, x0, y0, x1, y1, black, 255, true);
  };
  // Each edge line doubled, on the bleed edge and on the trim edge, pointing away.
  auto corner = [&](double X, double Y, double sx, double sy) {
    line(X, Y, X, Y + sy * L);
    line(X - sx * d, Y, X - sx * d, Y + sy * L);
    line(X, Y, X + sx * L, Y);
    line(X, Y - sy * d, X + sx * L, Y - sy * d);
  };
  // Centre marks start on the bleed edge and run outward by L; left and right shift their start by
  // hw from the page centre qx.
  auto top = [&](double qx) { line(qx, cy - hh, qx, cy - hh - L); };
  auto bottom = [&](double qx) { line(qx, cy + hh, qx, cy + hh + L); };
  auto left = [&](double qx) { line(qx - hw, cy, qx - hw - L, cy); };
  auto right = [&](double qx) { line(qx + hw, cy, qx + hw + L, cy); };

  if (!g.spread) {
    corner(cx - hw, cy - hh, -1, -1);
    corner(cx + hw, cy - hh, 1, -1);
    corner(cx - hw, cy + hh, -1, 1);
    corner(cx + hw, cy + hh, 1, 1);
    top(cx);
    bottom(cx);
    left(cx);
    right(cx);
    return;
  }
  // A spread always gets centre marks at cx, plus one pair at each spine edge when the spine has
  // width.
  top(cx);
  bottom(cx);
  double spineX = cx;
  if (S > 0.0) {
    // spineX ends on the left spine edge, cx - S/2; without a spine it stays cx.
    spineX = cx + CmToClient(S * 0.5);
    top(spineX);
    bottom(spineX);
    spineX -= CmToClient(S);
    top(spineX);
    bottom(spineX);
  }
  // pl equals cx - (W0 + S)/2, the same left-page centre that DrawComicTemplate uses, so the marks
  // line up with the guide.
  const double pl = spineX - CmToClient(W0 * 0.5);
  // Corners are marked only on the outer side of each page, at pl - hw and pr + hw.
  corner(pl - hw, cy - hh, -1, -1);
  corner(pl - hw, cy + hh, -1, 1);
  top(pl);
  bottom(pl);
  left(pl);
  const double pr = pl + CmToClient(W0 + S);
  corner(pr + hw, cy - hh, 1, -1);
  corner(pr + hw, cy + hh, 1, 1);
  top(pr);
  bottom(pr);
  right(pr);
}

}  // namespace sarn
