#include "engine/vector/comic_guide.h"

#include <algorithm>

#include "engine/draw/trunc_int.h"
#include "engine/util/units.h"

namespace sarn {
namespace {

const TBpp32 kGuideBlue(0xFF0040FFu);
constexpr uint8_t kGuideAlpha = 96;
const TBpp32 kMarkBlack(0xFF000000u);
constexpr uint8_t kMarkAlpha = 255;

// The outline of the pixel rectangle from (x0, y0) to (x1, y1): the top and bottom
// rows over the full width, the columns between them.
void Ring(CGuideLines& out, int x0, int y0, int x1, int y1) {
  out.Line(x0, y0, x1, y0, kGuideBlue, kGuideAlpha);
  out.Line(x0, y1, x1, y1, kGuideBlue, kGuideAlpha);
  out.Line(x0, y0 + 1, x0, y1 - 1, kGuideBlue, kGuideAlpha);
  out.Line(x1, y0 + 1, x1, y1 - 1, kGuideBlue, kGuideAlpha);
}

// A frame of w x h centimetres around (X, Y) as a two-pixel outline. A frame too
// small to show still keeps a two-pixel inner ring.
void Frame(CGuideLines& out, const CRenderVectorInfo& info, int dpi, double X, double Y, double w, double h) {
  const double Fw = info.scaleX * Cm2Pixel(w, dpi);
  const double Fh = info.scaleY * Cm2Pixel(h, dpi);
  const int K = TruncInt(Fw);
  const int Kh = TruncInt(Fh);
  const int left = TruncInt(X - 0.5 * Fw);
  const int top = TruncInt(Y - 0.5 * Fh);
  Ring(out, left, top, left + std::max(K - 1, 1), top + std::max(Kh - 1, 1));
  Ring(out, left - 1, top - 1, left + K, top + Kh);
}

void PageGuide(CGuideLines& out, const TComicTemplate& c, const CRenderVectorInfo& info, int dpi, double X,
               double Y, double a) {
  Frame(out, info, dpi, X, Y, c.innerWidth, c.innerHeight);
  Frame(out, info, dpi, X, Y, c.outerWidth, c.outerHeight);
  Frame(out, info, dpi, X, Y, c.outerWidth + 2 * c.cutSize, c.outerHeight + 2 * c.cutSize);
  const int tx = TruncInt(X);
  const int ty = TruncInt(Y);
  DrawLineX2(out, TruncInt(X - a), ty, TruncInt(X + a), ty, kGuideBlue, kGuideAlpha);
  DrawLineY2(out, tx, TruncInt(Y - a), tx, TruncInt(Y + a), kGuideBlue, kGuideAlpha);
}

// A vertical or horizontal crop mark, three pixels thick.
void MarkV(CGuideLines& out, double x, double y1, double y2) {
  DrawLineY3(out, TruncInt(x), TruncInt(y1), TruncInt(x), TruncInt(y2), kMarkBlack, kMarkAlpha);
}

void MarkH(CGuideLines& out, double y, double x1, double x2) {
  DrawLineX3(out, TruncInt(x1), TruncInt(y), TruncInt(x2), TruncInt(y), kMarkBlack, kMarkAlpha);
}

}  // namespace

TComicGuideGeometry ComicGuideGeometry(const TComicTemplate& c, int docWidth, int docHeight, int dpi,
                                       const CRenderVectorInfo& info) {
  TComicGuideGeometry g;
  g.cx = 0.5 * docWidth * info.scaleX + info.ofsX;
  g.cy = 0.5 * docHeight * info.scaleY + info.ofsY;
  g.Wo = info.scaleX * Cm2Pixel(c.outerWidth, dpi);
  g.Ho = info.scaleY * Cm2Pixel(c.outerHeight, dpi);
  g.f = info.scaleX * Cm2Pixel(c.cutSize, dpi);
  g.e = info.scaleX * Cm2Pixel(2.0, dpi);
  g.J = info.scaleX * Cm2Pixel(c.openOffset, dpi);
  g.a = info.scaleX * Cm2Pixel(1.0, dpi);
  return g;
}

void DrawComicGuide(CGuideLines& out, const TComicTemplate& c, int docWidth, int docHeight, int dpi,
                    const CRenderVectorInfo& info) {
  const TComicGuideGeometry g = ComicGuideGeometry(c, docWidth, docHeight, dpi, info);
  const double leftCentre = g.cx - 0.5 * g.Wo - g.J;
  const double rightCentre = g.cx + 0.5 * g.Wo + g.J;

  if (!info.skipGuides) {
    if (c.open) {
      PageGuide(out, c, info, dpi, leftCentre, g.cy, g.a);
      PageGuide(out, c, info, dpi, rightCentre, g.cy, g.a);
    } else {
      PageGuide(out, c, info, dpi, g.cx, g.cy, g.a);
    }
  }

  // The bleed box and the finished box of the page or the whole spread.
  const double halfW = c.open ? g.Wo + g.J : 0.5 * g.Wo;
  const double Lb = g.cx - halfW - g.f;
  const double Rb = g.cx + halfW + g.f;
  const double Tb = g.cy - 0.5 * g.Ho - g.f;
  const double Bb = g.cy + 0.5 * g.Ho + g.f;
  const double Lf = Lb + g.f;
  const double Rf = Rb - g.f;
  const double Tf = Tb + g.f;
  const double Bf = Bb - g.f;
  const double e = g.e;

  // Corner marks pointing away from the page.
  for (double x : {Lb, Lf}) MarkV(out, x, Tb, Tb - e);
  for (double y : {Tb, Tf}) MarkH(out, y, Lb, Lb - e);
  for (double x : {Rb, Rf}) MarkV(out, x, Tb, Tb - e);
  for (double y : {Tb, Tf}) MarkH(out, y, Rb, Rb + e);
  for (double x : {Lb, Lf}) MarkV(out, x, Bb, Bb + e);
  for (double y : {Bb, Bf}) MarkH(out, y, Lb, Lb - e);
  for (double x : {Rb, Rf}) MarkV(out, x, Bb, Bb + e);
  for (double y : {Bb, Bf}) MarkH(out, y, Rb, Rb + e);

  // Middle marks; a spread has them at both page centres and none at its spine.
  MarkH(out, g.cy, Lb - e, Lb);
  MarkH(out, g.cy, Rb, Rb + e);
  if (c.open) {
    for (double x : {leftCentre, rightCentre}) {
      MarkV(out, x, Tb - e, Tb);
      MarkV(out, x, Bb, Bb + e);
    }
  } else {
    MarkV(out, g.cx, Tb - e, Tb);
    MarkV(out, g.cx, Bb, Bb + e);
  }
}

}  // namespace sarn
