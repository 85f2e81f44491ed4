/*
 * Builds the status-bar caption strings of a canvas from a TCaptionInput: the default hint, the
 * snapped pointer, the rectangle being dragged, a move offset, the ruler's length and angle, and
 * the colour under the pointer. Every caption tolerates null members of the input and falls back
 * to fewer or no pieces. The default hint applies its rules in a fixed order, and each match
 * overwrites the text so far, so a later rule outranks an earlier one. The other captions join
 * string-table labels with formatted numbers in "( a, b )" pairs.
 */
#include "engine/input/manga_caption.h"

#include <cmath>
#include <cstdlib>

#include "engine/brush/brush_info.h"
#include "engine/brush/manga_control.h"
#include "engine/document/manga_align.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_system.h"
#include "engine/input/manga_key_state.h"
#include "engine/input/manga_tool.h"
#include "engine/raster/color_model.h"
#include "engine/util/angle.h"
#include "engine/util/manga_string.h"
#include "engine/util/size_constraint.h"
#include "engine/util/string_util.h"
#include "engine/util/units.h"

namespace sarn {
namespace {

constexpr double kPi = 3.14159265358979323846;

std::u16string M(int id) { return S(TMangaString(id)); }
std::u16string N(int v) { return IntToStringN(v); }
std::u16string D2(double v) { return DoubleToStringN(v, 2); }

// "( a, b )"
std::u16string Pair(int a, int b) { return u"( " + N(a) + u", " + N(b) + u" )"; }

// Null when there is no engine; every caption below checks the layer before using it.
CMangaLayer* Active(const TCaptionInput& in) { return in.engine ? in.engine->ActiveLayer() : nullptr; }

// Rounds half up: 2.5 gives 3, and -2.5 gives floor(-2.0) = -2.
int RoundOffset(double v) { return TruncInt(std::floor(v + 0.5)); }

// The hints of the layer under edit: vector objects and their path modes, or the
// raster tools. Each match replaces the hint so far.
void LayerHint(const TCaptionInput& in, const CMangaTool& t, std::u16string& r) {
  // A vector layer returns early, so the raster hints below never apply to it. The path hints also
  // need a current object.
  const CMangaLayer* layer = Active(in);
  if (layer && layer->type == kLayerVector) {
    if (const CMangaVector* v = layer->vectors.Current()) {
      const bool vertexType = v->prop.TypeVertex();
      if (t.IsPathVertex() && vertexType) r = M(72);
      if (t.IsPathAdd() && vertexType) r = M(73);
      if (t.IsPathDelete() && vertexType) r = M(74);
      if (t.IsPathPick() && (v->prop.type == 20 || v->prop.type == 21)) r = M(75);
    }
    if (t.IsDiv()) r = M(78);
    if (t.IsMoveMove()) r = M(69);
    return;
  }
  if (t.IsText()) r = M(60);
  if (t.IsDiv() && layer && layer->overlay.ExistsFrame()) r = M(78);
  // The pen-size drag outranks the move, brush and stamp hints. The stamp hint shows only with
  // stamp mode 0.
  if (in.penSizeDrag) {
    r = M(55);
  } else if (t.IsMoveMove()) {
    r = M(56);
  } else if (t.IsBrushBrush()) {
    r = M(57);
  } else if (t.IsBrushStamp() && in.control && in.control->stampMode == 0) {
    r = M(58);
  }
}

// Later matches win. A curve ruler being entered gives an empty hint once curve points exist,
// which erases any earlier hint.
void RulerHint(const CMangaAlign& a, std::u16string& r) {
  if (a.rulerEntry && a.brush == kAlignBrushVanish) r = M(62);
  if (!a.rulerEntry && !a.curveEllipse && a.brush == kAlignBrushCurve) r = M(65);
  if (a.rulerEntry && a.brush == kAlignBrushCurve) r = a.curvePoints.empty() ? M(63) : std::u16string();
  if (a.rulerEntry && a.brush == kAlignBrushPara) r = M(64);
}

}  // namespace

std::u16string CMangaCaption::Default(const TCaptionInput& in) {
  std::u16string r;
  if (!in.tool) return r;
  const CMangaTool& t = *in.tool;
  const CBrushInfo* brush = in.control ? in.control->BrushNormal() : nullptr;
  const CMangaLayer* layer = Active(in);

  if (t.IsSelect() && !t.IsSelectPen()) r = M(53);
  LayerHint(in, t, r);
  // The drag-zoom direction suffix is added only for directions 0 and 1; any other value leaves
  // the bare zoom hint.
  if (in.keys && (in.keys->OnZoomIn() || in.keys->OnZoomOut())) {
    r = in.keys->OnZoomIn() ? M(79) : M(80);
    const int dir = in.engine && in.engine->system ? in.engine->system->dragZoomDir : 0;
    if (dir == 0) r += M(81);
    if (dir == 1) r += M(82);
  }
  if (t.IsPath() && in.view && in.view->UseRM()) r = M(77);
  if (in.align) RulerHint(*in.align, r);
  if (t.IsGrad() || t.IsViewRuler()) r = M(71);
  if (t.IsBrushBrush() && brush && brush->type == kBrushEdge) r = brush->CanKeepEdge() ? M(66) : M(67);
  if (t.IsFillBucket() && in.control && in.control->bucketProtect && in.engine &&
      IsBlack(in.engine->PixelGetBucketProtect(TruncInt(in.imageX), TruncInt(in.imageY)))) {
    r = M(70);
  }
  if (t.IsBrushBrush() && brush && brush->type == kBrushProgram && brush->useBase) r = M(68);
  // A rotated view overrides every tool hint above. The locked-layer hint outranks it, and an
  // active transform then clears everything.
  if (in.view && in.view->ViewAngle() != 0.0) r = M(54);
  if (layer && layer->locked && t.TypeEdit()) r = M(59);
  if (in.view && in.view->TransformMode() == 1) r.clear();
  return r;
}

std::u16string CMangaCaption::Coord(const TCaptionInput& in) {
  return M(23) + u" " + Pair(TruncInt(in.snapX), TruncInt(in.snapY));
}

std::u16string CMangaCaption::Rect(const TCaptionInput& in) {
  const CMangaTool* t = in.tool;
  const CMangaControl* c = in.control;
  const bool fill = t && c && t->IsFill();
  const bool select = t && c && t->IsSelect();
  // c is dereferenced only when fill or select is set, and both of those require it to be
  // non-null.
  const bool aspect = (fill && c->fillAspect) || (select && c->selectAspect);
  const bool center = (fill && c->fillCenter) || (select && c->selectCenter);
  // With an aspect or centre constraint, only the size is shown. The centre doubles it because the
  // drag covers half the shape: press (10, 10) and pointer (15, 13) give size (10, 6).
  if (aspect || center) {
    double w = in.snapX - in.pressSnapX;
    double h = in.snapY - in.pressSnapY;
    if (aspect) FixAspect(w, h);
    if (center) {
      w *= 2;
      h *= 2;
    }
    return M(26) + u" " + Pair(std::abs(TruncInt(w)), std::abs(TruncInt(h)));
  }
  // Otherwise the caption shows both corners and the size. The size is truncated from the
  // difference, not from the truncated corners: press 1.6 and pointer 4.4 show corners 1 and 4 but
  // size trunc(2.8) = 2.
  const int x1 = TruncInt(in.pressSnapX);
  const int y1 = TruncInt(in.pressSnapY);
  const int x2 = TruncInt(in.snapX);
  const int y2 = TruncInt(in.snapY);
  return M(25) + u" " + Pair(x1, y1) + u" - " + Pair(x2, y2) + u"  " + M(26) + u" " +
         Pair(std::abs(TruncInt(in.snapX - in.pressSnapX)), std::abs(TruncInt(in.snapY - in.pressSnapY)));
}

std::u16string CMangaCaption::Offset(const TCaptionInput& in) {
  bool found = false;
  double dx = 0.0;
  double dy = 0.0;
  // Later sources override earlier ones: a transform outranks the selection drag, an object move
  // outranks the transform, and a raster part move outranks all of them. With none of these, the
  // caption is empty.
  if (in.selectMoveDrag) {
    dx = in.imageX - in.pressImageX;
    dy = in.imageY - in.pressImageY;
    found = true;
  }
  if (in.view && in.view->TransformMode() == 1) {
    dx = in.view->TransformOfsX();
    dy = in.view->TransformOfsY();
    found = true;
  }
  const CMangaLayer* layer = Active(in);
  if (in.objectMoving && layer) {
    dx = layer->MovingX();
    dy = layer->MovingY();
    found = true;
  }
  if (layer && layer->type != kLayerVector && in.movingPart && in.view) {
    // The layer is non-null only when the engine is, so dereferencing the engine here is sound.
    // Shift acts as the axis lock.
    const bool lock = in.engine->IsShiftKeyDown();
    dx = in.view->MovePartOfsX(lock);
    dy = in.view->MovePartOfsY(lock);
    found = true;
  }
  if (!found) return {};
  return M(43) + u" " + Pair(RoundOffset(dx), RoundOffset(dy));
}

std::u16string CMangaCaption::Ruler(const TCaptionInput& in) {
  const int px = TruncInt(in.pressSnapX);
  const int py = TruncInt(in.pressSnapY);
  int qx = TruncInt(in.snapX);
  int qy = TruncInt(in.snapY);
  ShiftSnap(px, py, qx, qy);
  const double dx = double(qx) - px;
  const double dy = double(qy) - py;
  const double d = Distance(dx, dy);
  const int dpi = in.engine ? in.engine->Dpi() : 0;
  // Centimetres are truncated to two decimals, not rounded.
  const double cm = TruncInt(Pixel2Cm(d, dpi) * 100) / 100.0;
  double a = 0.0;
  // A vertical line gets its angle directly, and a zero-length line gets 0.
  if (qx == px) {
    a = qy < py ? -kPi / 2 : (qy > py ? kPi / 2 : 0.0);
  } else {
    a = Atan3(dy, dx);
  }
  // Counter-clockwise on the screen, whose y axis points down.
  const double deg = a > 0 ? (2 * kPi - a) / (2 * kPi) * 360 : -a / (2 * kPi) * 360;
  return M(45) + u" ( " + N(TruncInt(d)) + u" pixel / " + D2(cm) + u" cm )" + u"  " + M(46) + u" ( " +
         D2(deg) + u" " + M(47) + u" )" + u" " + M(44) + u" " + Pair(px, py) + u" - " + Pair(qx, qy);
}

std::u16string CMangaCaption::Color(const TCaptionInput& in) {
  if (!in.engine) return {};
  const int x = TruncInt(in.imageX);
  const int y = TruncInt(in.imageY);
  // The composite image's colour comes first; the active layer's own pixel follows.
  const TBpp32 c = in.engine->PixelGetB(x, y);
  std::u16string r = M(48) + u" ( " + N(c.r) + u", " + N(c.g) + u", " + N(c.b) + u" )   ";
  const CMangaLayer* layer = Active(in);
  if (!layer) return r;
  // The layer's pixel is read in layer coordinates, which removes the layer offset.
  const int lx = x - layer->ofsx;
  const int ly = y - layer->ofsy;
  switch (layer->type) {
    case kLayer32bpp: {
      const TBpp32 p = layer->img32.PixelGet(lx, ly);
      r += M(49) + u" ( " + N(p.r) + u", " + N(p.g) + u", " + N(p.b) + u" / " + N(p.a) + u" )";
      break;
    }
    case kLayer8bpp: {
      const int v = layer->img8.PixelGet(lx, ly).v;
      // The percentage uses integer division: 128 gives 50%.
      r += M(50) + u" ( " + N(v) + u" / " + N(v * 100 / 255) + u"% )";
      break;
    }
    case kLayer1bpp:
      r += M(51) + (layer->img1.PixelGet(lx, ly).Bit() ? u" ( 1 )" : u" ( 0 )");
      break;
    // Any other layer type shows only the composite colour.
    default:
      break;
  }
  return r;
}

}  // namespace sarn
