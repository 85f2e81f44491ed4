/*
 * Runs a brush stroke from its first point to its commit. BrushDraw admits each point and opens
 * the stroke on its first point. It moves the point into the active layer's own coordinates and
 * snaps it to the ruler. It then adds the point to the control's stroke and lets the brush paint
 * into the image chosen by Bind, marking the layer, merged image and view dirty. Parallel, XY and
 * 3D rulers pick their direction once the stroke has moved far enough, and the stroke is redrawn
 * snapped. BrushClose finishes the stroke, Commit records undo against the pre-stroke copy and
 * refreshes it, and EndStroke resets the per-stroke state.
 */
#include "engine/input/manga_event_brush.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/brush/brush_info.h"
#include "engine/brush/manga_control.h"
#include "engine/devtools/manga_bench.h"
#include "engine/document/memory_rollback.h"
#include "engine/document/manga_align.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_merged.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_select.h"
#include "engine/document/manga_system.h"
#include "engine/document/manga_undo.h"
#include "engine/input/align_snap.h"
#include "engine/input/event_view.h"
#include "engine/input/manga_event.h"
#include "engine/input/manga_event_mouse.h"
#include "engine/input/manga_key_state.h"
#include "engine/input/manga_tool.h"
#include "engine/input/vk_string.h"
#include "engine/util/angle.h"
#include "engine/util/manga_string.h"
#include "engine/util/system.h"
#include "engine/util/tick.h"

namespace sarn {

namespace {

// A rectangle with zero or negative size counts as empty.
bool NonEmpty(const NRECT& r) { return r.width > 0 && r.height > 0; }

// Shifts a layer-space rectangle by the layer offset into document space.
NRECT Moved(NRECT r, int dx, int dy) {
  r.x += dx;
  r.y += dy;
  return r;
}

bool RulerOn(const CMangaAlign* a) { return a && a->brush != kAlignBrushNone; }

// The rulers whose direction is decided from the stroke itself in BrushSnapRedraw.
bool DecidedRuler(const CMangaAlign* a) {
  return a && (a->brush == kAlignBrushPara || a->brush == kAlignBrushXY || a->brush == kAlignBrush3D);
}

// Bits per pixel of the layer; 0 for any other layer type, which Enabled then judges.
int LayerDepth(const CMangaLayer* layer) {
  if (!layer) return 0;
  switch (layer->type) {
    case kLayer1bpp:
      return 1;
    case kLayer8bpp:
      return 8;
    case kLayer32bpp:
      return 32;
    default:
      return 0;
  }
}

}  // namespace

// Density left by the previous stroke survives only if it was kept and Ctrl is still held. The
// flag is then re-armed only for an edge brush that can keep its edge, while Ctrl is down.
void ClearDensityInBrush_Begin(CMangaEngine* engine, CBrushInfo* brush) {
  CMangaTool& tool = MangaTool();
  const bool ctrl = IsKeydown(CMangaKeyState::kCtrl);
  if (tool.keepDensity && !ctrl) {
    engine->density.Clear();
    engine->innerDensity.Clear();
  }
  tool.keepDensity = false;
  if (brush && brush->type == kBrushEdge && brush->CanKeepEdge()) tool.keepDensity = ctrl;
}

// Density is cleared unless kept with Ctrl still held. The paint work buffer is cleared after
// every stroke.
void ClearDensityInBrush_Close(CMangaEngine* engine) {
  CMangaTool& tool = MangaTool();
  if (!(tool.keepDensity && IsKeydown(CMangaKeyState::kCtrl))) {
    engine->density.Clear();
    engine->innerDensity.Clear();
    tool.keepDensity = false;
  }
  engine->paintWork.Clear();
}

// Stamp and erase tools use the control's own pattern and eraser infos rather than the stroke
// brush.
CBrushInfo* CMangaEventBrush::CurrentBrush() const {
  CMangaControl* c = event->control;
  if (!c) return nullptr;
  const CMangaTool* t = event->tool;
  if (t && t->IsBrushStamp()) return &c->patternInfo;
  if (t && t->IsBrushErase()) return &c->eraserInfo;
  return event->StrokeBrush();
}

bool CMangaEventBrush::BrushIsOK() const {
  const CBrushInfo* b = CurrentBrush();
  if (!b || !event->engine) return false;
  int depth;
  // The selection pen paints into the 8-bit selection mask, so its brush is checked against depth
  // 8.
  if (event->engine->system && event->engine->system->selectPen) {
    depth = 8;
  } else {
    // Tools other than the plain brush, such as stamp or eraser, skip the depth check.
    if (!(event->tool && event->tool->IsBrushBrush())) return true;
    depth = LayerDepth(event->engine->ActiveLayer());
  }
  return CMangaBrush::Enabled(b->type, depth);
}

bool CMangaEventBrush::ValidKeyState() {
  const CMangaAlign* a = event->engine ? event->engine->align : nullptr;
  // On the curve ruler, drawing is refused while Ctrl is held, when the pointer is not over the
  // curve, and for 300 ticks after curveDoneTick.
  if (a && a->brush == kAlignBrushCurve) {
    if (IsKeydown(CMangaKeyState::kCtrl) || !a->curveHover) return false;
    if (NTick() - a->curveDoneTick < 300) return false;
  }
  static constexpr uint16_t kKeys[] = {CMangaKeyState::kSpace, CMangaKeyState::kAlt, CMangaKeyState::kShift,
                                       CMangaKeyState::kNonConvert, CMangaKeyState::kA};
  std::u16string text;
  for (uint16_t k : kKeys) {
    // Each held key's name is bracketed in the order of kKeys, so the caption lists exactly the
    // keys that block the stroke.
    if (IsKeydown(k)) text += u"[" + VKString(k) + u"]";
  }
  if (text.empty()) return true;
  event->captionTemporary = text + u" " + S(TMangaString(3));
  return false;
}

// Checks whether this point may draw. Cheap checks come first; ValidKeyState, which may write a
// caption, runs only after they pass. force skips the held-button test, which the flush in
// BrushClose relies on.
bool CMangaEventBrush::Admit(const TStrokePoint& point, bool force) {
  (void)point;
  const CMangaEventMouse& m = *event->mouse;
  CMangaEngine* engine = event->engine;
  if (!engine || !event->control || !event->view || !event->tool) return false;
  const bool selectPen = engine->system && engine->system->selectPen;
  if (!force && !m.buttonDown) return false;
  if (m.button == 4) return false;
  if (!event->tool->IsBrush() && !selectPen) return false;
  if (engine->system && engine->system->rightSpoit && m.button == 2) return false;
  if (event->view->TransformMode() != 0) return false;
  if (!ValidKeyState()) return false;
  if (!event->Editable(m.button)) return false;
  const CBrushInfo* b = CurrentBrush();
  if (!b || !BrushIsOK()) return false;
  // A script brush using the base point is refused while Ctrl is held.
  if (b->type == kBrushProgram && b->useBase && IsKeydown(CMangaKeyState::kCtrl)) return false;
  return true;
}

// Picks the brush type for the stroke; BrushDraw calls it on the first point only. It reports
// whether the tool mapped to a type; the selection pen always does.
bool CMangaEventBrush::SetBrushMethod(TStrokePoint* point) {
  CMangaControl* c = event->control;
  const CMangaTool* t = event->tool;
  CMangaEngine* engine = event->engine;
  brush.SetTexture(nullptr, nullptr, nullptr);
  brush.erase = false;
  brush.SetPatternTip(true);
  bool known = true;
  CBrushInfo* strokeBrush = event->StrokeBrush();
  if (t->IsBrushErase()) {
    brush.SetType(kBrushErase);
  } else if (t->IsBrushBrush() || t->IsExt(0)) {
    brush.SetType(strokeBrush ? strokeBrush->type : kBrushPen);
  } else if (t->IsBrushStamp()) {
    if (c->stampMode == 0) {
      brush.SetType(kBrushStamp);
    } else {
      brush.SetType(kBrushPattern);
      brush.SetTexture(c->patternTexture32, c->patternTexture8, c->patternTexture1);
      brush.SetPatternTip(false);
    }
  } else if (t->IsBrushDot()) {
    brush.SetType(kBrushDot);
    // The dot tool writes the control's dot size into the stroke brush.
    if (strokeBrush) strokeBrush->dotSize = c->dotSize;
  } else {
    known = false;
  }
  // Erasing comes from the eraser modifier, a negative altitude (the right button) or the
  // transparent colour.
  if (event->modifiers->OnEraser() || point->altitude < 0.0 || c->transparentColor) brush.erase = true;
  if (brush.erase) {
    const TBrushType ty = brush.Type();
    // Stamp, blur and finger have no erasing form of their own and become the plain eraser.
    if (t->IsBrushStamp() || ty == kBrushBlur || ty == kBrushFinger) brush.SetType(kBrushErase);
  }
  // The selection pen overrides the tool's type. Its erase setting can only add erasing, never
  // clear it.
  if (engine->system && engine->system->selectPen) {
    brush.SetType(strokeBrush ? strokeBrush->type : kBrushPen);
    if (engine->system->selectPenErase == 1) brush.erase = true;
    known = true;
  }
  return known;
}

// Width is taken at pressure 1.0. Dither comes from the brush, eraser or stamp setting depending
// on the tool, and stamps dither only for stampType 2.
void CMangaEventBrush::FillUpdateInfo(CMangaBrushUpdateInfo* info) const {
  CMangaControl* c = event->control;
  const CBrushInfo* b = CurrentBrush();
  const CMangaSystem* sys = event->engine->system;
  info->width = b ? b->Width(1.0) : 1.0;
  info->colour = c->Color();
  info->backColour = c->ColorBG();
  info->refreshFirstDab = sys && sys->brushSizeShow;
  info->antialias = c->brushAA;
  info->dither = c->brushDither;
  if (event->tool->IsBrushErase()) info->dither = c->eraseDither;
  if (event->tool->IsBrushStamp()) info->dither = c->stampType == 2;
  info->fineSpacing = false;
  if (sys && sys->selectPen) {
    // The selection pen paints white when erasing by setting or by modifier, and black otherwise,
    // with its own antialias setting.
    const bool white = sys->selectPenErase == 1 || event->modifiers->OnEraser();
    info->colour = white ? TBpp32(255, 255, 255, 255) : TBpp32(0, 0, 0, 255);
    info->antialias = c->selectPenAA;
  }
}

// Points the brush at its target image, that image's pre-stroke copy and the shared density
// buffers. It returns false when there is no target or the layer type is not a bitmap depth, and
// callers then draw nothing.
bool CMangaEventBrush::Bind(CMangaLayer* layer, bool selectPen) {
  CMangaEngine* e = event->engine;
  CBrushStroke* stroke = &event->control->stroke;
  CMangaSelect* sel = e->ActiveSelect();
  const CImageTile8* mask = strokeMask_;
  if (selectPen) {
    if (!sel) return false;
    // The selection mask is painted at offset 0, without alpha protection and without the stroke
    // mask.
    brush.SetMaskOffset(0, 0);
    brush.SetProtectAlpha(false);
    brush.Set8(stroke, &sel->mask, &e->copySelect, &e->density, &e->innerDensity, nullptr, &e->blurWork8);
    return true;
  }
  if (!layer) return false;
  // Layers paint at their own offset, limited by the selection captured when the stroke began.
  // Only 32-bit layers get the paint work buffer, and 1-bit layers get no blur buffer.
  brush.SetMaskOffset(layer->ofsx, layer->ofsy);
  brush.SetProtectAlpha(layer->protectAlpha);
  switch (layer->type) {
    case kLayer32bpp:
      brush.Set32(stroke, &layer->img32, &e->copy32, &e->density, &e->innerDensity, &e->paintWork, mask,
                  &e->blurWork32);
      return true;
    case kLayer8bpp:
      brush.Set8(stroke, &layer->img8, &e->copy8, &e->density, &e->innerDensity, mask, &e->blurWork8);
      return true;
    case kLayer1bpp:
      brush.Set1(stroke, &layer->img1, &e->copy1, &e->density, &e->innerDensity, mask);
      return true;
    default:
      return false;
  }
}

// Takes and returns document coordinates. Parallel, XY and 3D snapping apply only once the
// stroke's direction is decided (snapped); the other rulers snap every point. A point with no snap
// target stays where it is.
void CMangaEventBrush::SnapPoint(double* x, double* y) {
  const CMangaAlign* a = event->engine->align;
  const CMangaEventMouse& m = *event->mouse;
  double ox = *x;
  double oy = *y;
  switch (a->brush) {
    case kAlignBrushPara:
      if (snapped) SnapParaPoint(*a, m.pressImageX, m.pressImageY, *x, *y, &ox, &oy);
      break;
    case kAlignBrushXY:
      if (snapped) SnapXYPoint(*a, m.pressImageX, m.pressImageY, *x, *y, &ox, &oy);
      break;
    case kAlignBrushVanish:
      SnapRayPoint(a->vanishX, a->vanishY, m.pressImageX, m.pressImageY, *x, *y, &ox, &oy);
      break;
    case kAlignBrushRadial:
      SnapRayPoint(a->centerX, a->centerY, m.pressImageX, m.pressImageY, *x, *y, &ox, &oy);
      break;
    case kAlignBrushCircle:
      SnapCirclePoint(*a, *x, *y, &ox, &oy);
      break;
    case kAlignBrushCurve: {
      CMangaAlign* wa = event->engine->align;
      // Any real squared distance beats this initial value, so the first subdivision point checked
      // is taken.
      double best = 9999800001.0;
      int found = -1;
      const int n = static_cast<int>(a->curveSubdiv.size());
      for (int i = 0; i < n; ++i) {
        // After a first match, only subdivision points within 8 indices of the previous one are
        // tried. On an ellipse the count wraps, so with n 100, i 2 and nearest 97, the distance is
        // 5.
        if (a->curveNearest >= 0) {
          int d = std::abs(i - a->curveNearest);
          if (a->curveEllipse) d = std::min(d, n - d);
          if (d > 8) continue;
        }
        double ix, iy;
        // Subdivision points are stored in client pixels and compared here in image pixels.
        event->view->ClientToImage(a->curveSubdiv[i].x, a->curveSubdiv[i].y, &ix, &iy);
        const double d2 = (ix - *x) * (ix - *x) + (iy - *y) * (iy - *y);
        if (d2 < best) {
          best = d2;
          found = i;
          ox = ix;
          oy = iy;
        }
      }
      wa->curveNearest = found;
      break;
    }
    case kAlignBrush3D:
      if (snapped && a->guide3DFound != -1)
        SnapGuidePoint(guide3D, a->guide3DPoint, a->guide3DAngle, m.pressImageX, m.pressImageY, *x, *y, &ox,
                       &oy);
      break;
    default:
      break;
  }
  *x = ox;
  *y = oy;
}

// Measured in client pixels. Only hits closer than 100 count, so it returns −1 with distance 100
// when nothing is near, the ruler is not a curve, or a ruler is being entered.
int CMangaEventBrush::NearestSnapCurveSubdiv(double* distance) const {
  double best = 100.0;
  int found = -1;
  const CMangaAlign* a = event->engine ? event->engine->align : nullptr;
  if (a && event->view && a->brush == kAlignBrushCurve && !a->rulerEntry) {
    double px, py;
    event->view->ImageToClient(a->pointerX, a->pointerY, &px, &py);
    for (int i = 0; i < static_cast<int>(a->curveSubdiv.size()); ++i) {
      const double d = Distance(a->curveSubdiv[i].x - px, a->curveSubdiv[i].y - py);
      if (d < best) {
        best = d;
        found = i;
      }
    }
  }
  if (distance) *distance = best;
  return found;
}

// Stroke points are in layer space: each is moved to document space by the offset, snapped, then
// moved back.
void CMangaEventBrush::Snap3D(CBrushStroke* stroke) {
  const CMangaAlign* a = event->engine->align;
  if (a->guide3DFound == -1) return;
  const CMangaEventMouse& m = *event->mouse;
  for (TStrokePoint& p : stroke->points) {
    double x, y;
    SnapGuidePoint(guide3D, a->guide3DPoint, a->guide3DAngle, m.pressImageX, m.pressImageY, p.x + ofsX_,
                   p.y + ofsY_, &x, &y);
    p.x = x - ofsX_;
    p.y = y - ofsY_;
  }
}

// The same round trip through document space, along the parallel ruler's chosen direction.
void CMangaEventBrush::SnapPara(CBrushStroke* stroke) {
  const CMangaAlign* a = event->engine->align;
  const CMangaEventMouse& m = *event->mouse;
  for (TStrokePoint& p : stroke->points) {
    double x, y;
    SnapParaPoint(*a, m.pressImageX, m.pressImageY, p.x + ofsX_, p.y + ofsY_, &x, &y);
    p.x = x - ofsX_;
    p.y = y - ofsY_;
  }
}

// The same round trip, along the axis DecideXYAxis chose.
void CMangaEventBrush::SnapXY(CBrushStroke* stroke) {
  const CMangaAlign* a = event->engine->align;
  const CMangaEventMouse& m = *event->mouse;
  for (TStrokePoint& p : stroke->points) {
    double x, y;
    SnapXYPoint(*a, m.pressImageX, m.pressImageY, p.x + ofsX_, p.y + ofsY_, &x, &y);
    p.x = x - ofsX_;
    p.y = y - ofsY_;
  }
}

// Decides the ruler direction from the first to the last point, snaps every stored point, puts
// back the pre-stroke pixels around the stroke, and paints it again.
void CMangaEventBrush::BrushSnapRedraw() {
  CMangaEngine* e = event->engine;
  CMangaAlign* a = e->align;
  CBrushStroke& stroke = event->control->stroke;
  const int n = stroke.Count();
  if (n == 0) return;
  const double dx = stroke.points[n - 1].x - stroke.points[0].x;
  const double dy = stroke.points[n - 1].y - stroke.points[0].y;
  const double len = Distance(dx, dy);
  // A stroke that returned to its start gets a zero direction instead of a division by zero.
  strokeDirX = len > 0 ? dx / len : 0.0;
  strokeDirY = len > 0 ? dy / len : 0.0;
  if (a->brush == kAlignBrushXY) {
    DecideXYAxis(*a, dx, dy);
    SnapXY(&stroke);
  } else if (a->brush == kAlignBrushPara) {
    DecideParaCross(*a, dx, dy);
    SnapPara(&stroke);
  } else if (a->brush == kAlignBrush3D) {
    // Every 3D guide field is reset first, so a failed search leaves guide3DFound at −1 and Snap3D
    // does nothing.
    a->guide3DFound = a->guide3DLayer = a->guide3DObject = a->guide3DPoint = a->guide3DAngle = -1;
    guide3D = TPerspectiveGuide();
    const std::vector<TPerspectiveGuide> guides =
        perspectiveGuides ? perspectiveGuides() : std::vector<TPerspectiveGuide>();
    double cx = 0.0, cy = 0.0;
    event->view->ClientToImage(event->view->ClientWidth() / 2, event->view->ClientHeight() / 2, &cx, &cy);
    // The guide is chosen against the image point under the view centre; its line is then chosen
    // through the stroke's last point along its direction.
    const int g = ChooseGuide(guides, cx, cy);
    int point = -1, angle = -1;
    if (g != -1 && ChooseGuideLine(guides[g], stroke.points[n - 1].x + ofsX_, stroke.points[n - 1].y + ofsY_,
                                   strokeDirX, strokeDirY, &point, &angle)) {
      guide3D = guides[g];
      a->guide3DFound = 0;
      a->guide3DLayer = guide3D.layer;
      a->guide3DObject = guide3D.object;
      a->guide3DPoint = point;
      a->guide3DAngle = angle;
    }
    Snap3D(&stroke);
  } else {
    // Other rulers have no direction to decide, so nothing is redrawn.
    return;
  }
  const bool selectPen = e->system && e->system->selectPen;
  CMangaLayer* layer = selectPen ? nullptr : e->ActiveLayer();
  NRECT R = stroke.rect;
  // The restored area is the stroke's rectangle grown by 8 pixels on each side.
  R.Extend(8, 8);
  e->ClearBrushTmp();
  // The levels catch up with the stroke before its pixels are put back.
  if (layer) layer->mip32.Settle();
  if (selectPen) {
    if (CMangaSelect* sel = e->ActiveSelect()) sel->mask.Sync(e->copySelect, &R);
  } else if (layer) {
    switch (layer->type) {
      case kLayer32bpp:
        layer->img32.Sync(e->copy32, &R);
        break;
      case kLayer8bpp:
        layer->img8.Sync(e->copy8, &R);
        break;
      case kLayer1bpp:
        layer->img1.Sync(e->copy1, &R);
        break;
      default:
        break;
    }
  }
  const TBrushType t = brush.Type();
  // Only pen, erase and edge types are repainted, from point 0 to n with fine spacing.
  if ((t == kBrushPen || t == kBrushErase || t == kBrushEdge) && Bind(layer, selectPen)) {
    CMangaBrushUpdateInfo info;
    FillUpdateInfo(&info);
    info.fineSpacing = true;
    brush.firstDab = true;
    NRECT D;
    if (brush.Update(&stroke, &D, &info, 0, n)) R.Add(&D);
  }
  if (selectPen) {
    if (CMangaSelect* sel = e->ActiveSelect()) sel->OnUpdate(R.x, R.y, R.width, R.height);
    // The selection is in document space already; layer areas are shifted by the layer offset for
    // the merged image and the view.
    event->view->UpdateViewPart(R);
  } else if (layer) {
    layer->OnUpdate(R.x, R.y, R.width, R.height);
    e->merged->AddDirty(R.x + layer->ofsx, R.y + layer->ofsy, R.width, R.height);
    event->view->UpdateViewPart(Moved(R, layer->ofsx, layer->ofsy));
  }
}

void CMangaEventBrush::BrushDraw(TStrokePoint point, bool force) {
  if (!Admit(point, force)) return;
  CMangaEngine* e = event->engine;
  CMangaControl* c = event->control;
  CMangaAlign* a = e->align;
  CBrushStroke& stroke = c->stroke;
  const bool selectPen = e->system && e->system->selectPen;
  CMangaLayer* layer = selectPen ? nullptr : e->ActiveLayer();
  // An empty stroke means this point opens a new one.
  const bool first = stroke.Count() == 0;
  if (first) {
    drawing = true;
    snapped = false;
    // The stroke draws with the brush of the current tool.
    stroke.SetInfo(CurrentBrush());
    CMangaSelect* sel = e->ActiveSelect();
    // A selection mask limits the stroke only when it has allocated pixels; the selection pen
    // never uses one.
    strokeMask_ = !selectPen && sel && !sel->mask.AllocatedRect().IsNull() ? &sel->mask : nullptr;
    ClearDensityInBrush_Begin(e, stroke.Info());
    brush.UpdateSeed();
  }
  ofsX_ = layer ? layer->ofsx : 0;
  ofsY_ = layer ? layer->ofsy : 0;
  // With both taper ends on, the first two points get zero pressure.
  if (stroke.Count() <= 1 && c->taperIn && c->taperOut) point.pressure = 0.0;
  // The straight-line anchor keeps the unshifted document position.
  event->mouse->straightX = point.x;
  event->mouse->straightY = point.y;
  point.x -= ofsX_;
  point.y -= ofsY_;
  // Once a decided ruler's stroke has three points and this point is 15 client pixels from the
  // first, the direction is fixed and the stroke is redrawn snapped. At zoom 2 that is 7.5 image
  // pixels.
  if (stroke.Count() >= 3 && !snapped && c->lineMode == 0 && DecidedRuler(a)) {
    double cx0, cy0, cx1, cy1;
    event->view->ImageToClient(stroke.points[0].x + ofsX_, stroke.points[0].y + ofsY_, &cx0, &cy0);
    event->view->ImageToClient(point.x + ofsX_, point.y + ofsY_, &cx1, &cy1);
    if (Distance(cx1 - cx0, cy1 - cy0) >= 15.0) {
      BrushSnapRedraw();
      snapped = true;
    }
  }
  const bool dot = event->tool->IsBrushDot();
  // Points closer than 1 pixel or 25 ticks may be thinned. The dot tool keeps every position and
  // drops the time limit.
  stroke.thinDistance = 1.0;
  stroke.thinTime = 25;
  stroke.keepSamePos = true;
  if (dot) {
    stroke.keepSamePos = false;
    stroke.thinTime = 0;
  }
  // The stabilizer is clamped to 0–1000 and used only when no ruler snaps freehand drawing; with
  // one, smoothing and averaging are off.
  if (c->lineMode != 0 || !RulerOn(a)) {
    stroke.smoothing = static_cast<int32_t>(std::clamp<int64_t>(c->stabilizer, 0, 1000));
    stroke.average3 = true;
  } else {
    stroke.smoothing = 0;
    stroke.average3 = false;
  }
  // Values other than 0 or 1 leave the stroke's bezier setting unchanged.
  if (c->bezier == 1) stroke.bezier = true;
  if (c->bezier == 0) stroke.bezier = false;
  if (c->lineMode == 0 && RulerOn(a)) {
    double x = point.x + ofsX_;
    double y = point.y + ofsY_;
    SnapPoint(&x, &y);
    point.x = x - ofsX_;
    point.y = y - ofsY_;
  }
  CMangaBrushUpdateInfo info;
  FillUpdateInfo(&info);
  // Runs after snapping, so it sees the point's final altitude for the erase decision.
  if (first) SetBrushMethod(&point);
  // Scripted brushes see the base point the user placed and the document they draw on.
  if (a) {
    brush.baseX = a->marks[0];
    brush.baseY = a->marks[1];
  }
  brush.SetProgCanvas(e->Width(), e->Height(), e->Dpi(), event->view->ViewAngle());
  // A point the stroke thins away paints nothing. force or the dot tool makes it count.
  if (!stroke.Add(point, event->view->Zoom(), force || dot, dot)) return;
  // Only steps on a layer's pixels are timed; the selection pen is not a stroke step.
  CMangaBench* bench = MangaBench();
  if (!selectPen) bench->Begin(kBenchDraw);
  if (!Bind(layer, selectPen)) return;
  NRECT R;
  R.SetNull();
  const bool changed = brush.Update(&stroke, &R, &info, true);
  if (!selectPen) bench->End(kBenchDraw);
  if (!changed) return;
  if (selectPen) {
    CMangaSelect* sel = e->ActiveSelect();
    // The selection itself is updated per point only below zoom 1.
    if (sel && event->view->Zoom() < 1.0) sel->OnUpdate(R.x, R.y, R.width, R.height);
    if (NonEmpty(R)) event->view->UpdateViewPart(R);
    return;
  }
  // Watercolour layers grow the area by their edge width, since their edges change beyond the
  // painted pixels.
  if (layer->type == kLayer32bpp && NonEmpty(R) && layer->EffectTypeWc())
    R.Extend(layer->wcEdgePx, layer->wcEdgePx);
  bench->Begin(kBenchMipmap);
  layer->OnUpdateBrush(R.x, R.y, R.width, R.height);
  bench->End(kBenchMipmap);
  if (layer->type == kLayer8bpp && layer->halftoneType != kHalftoneNone) {
    // Zoomed out the view draws the halftone from whole tiles.
    if (event->view->Zoom() < 1.0) R.Align(128);
    if (NonEmpty(R)) layer->UpdateHalftone(R.x, R.y, R.width, R.height);
  }
  if (!NonEmpty(R)) return;
  // Back to document space for the merged image and the view.
  const NRECT D = Moved(R, ofsX_, ofsY_);
  e->merged->AddDirty(D.x, D.y, D.width, D.height);
  bench->Begin(kBenchView);
  event->view->UpdateViewPart(D);
  bench->End(kBenchView);
}

TFormUpdateFlag CMangaEventBrush::BrushClose(TStrokePoint point) {
  // Reset on every close, so it reports only this close's flush.
  lastFlushCount = 0;
  // Even without a stroke, the per-stroke state is reset.
  if (!drawing) {
    EndStroke();
    return 0;
  }
  CMangaEngine* e = event->engine;
  CMangaControl* c = event->control;
  if (!e || !c || !event->view || !event->tool) {
    EndStroke();
    return 0;
  }
  CBrushStroke& stroke = c->stroke;
  const bool selectPen = e->system && e->system->selectPen;
  CMangaLayer* layer = selectPen ? nullptr : e->ActiveLayer();
  const int idx = e->ActiveIndex();
  // Everything that the finishing touches need; when the tool, the layer's lock or
  // visibility or a floating transform changed mid-stroke they are skipped, but what
  // was drawn is still committed below so the stroke never stays open.
  const bool live = (selectPen || event->tool->IsBrush()) && BrushIsOK() &&
                    (selectPen || (idx >= 0 && e->LayerVisible(idx) && !e->LayerLocked(idx))) &&
                    event->view->TransformMode() == 0;
  const CBrushInfo* b = CurrentBrush();
  bool taper = false;
  // Pen and edge brushes taper only with taper-in on, the brush tool and no kept density. Other
  // types need both ends on.
  if (live && !selectPen && b) {
    const bool redrawable = b->type == kBrushPen || b->type == kBrushEdge;
    if (redrawable) {
      taper = c->taperIn && event->tool->IsBrushBrush() && !MangaTool().keepDensity;
    } else {
      taper = c->taperIn && c->taperOut;
    }
  }
  ofsX_ = layer ? layer->ofsx : 0;
  ofsY_ = layer ? layer->ofsy : 0;
  // Strokes of at least 5 points repeat the last input point smoothing + 3 times with force. For
  // example, smoothing 10 gives 13 copies. The offset is added back because BrushDraw subtracts it
  // again. Pen strokes end at pressure 0; mouse strokes keep a close pressure strictly between 0
  // and 1, or use 1.
  if (live && flushOnClose && stroke.Count() >= 5) {
    TStrokePoint q = stroke.lastInput;
    q.x += ofsX_;
    q.y += ofsY_;
    if (event->UsingTablet()) {
      q.pressure = 0.0;
    } else {
      q.pressure = point.pressure > 0.0 && point.pressure < 1.0 ? point.pressure : 1.0;
    }
    const int copies = stroke.smoothing + 3;
    for (int i = 0; i < copies; ++i) BrushDraw(q, true);
    lastFlushCount = copies;
  }
  // A stroke too short to have decided its ruler direction is snapped now.
  if (live && !snapped && c->lineMode == 0 && DecidedRuler(e->align)) {
    BrushSnapRedraw();
    snapped = true;
  }
  NRECT R = stroke.rect;
  if (live && b && b->type == kBrushProgram && event->tool->TypeBrushScript() && stroke.Count() > 0) {
    // The script's last callback may still draw.
    const TStrokePoint& q = stroke.lastInput;
    brush.LastProgram(&stroke, q.x, q.y, q.pressure);
    R.Add(&brush.luaRect);
    if (NonEmpty(R)) {
      if (selectPen) {
        if (CMangaSelect* sel = e->ActiveSelect()) sel->OnUpdate(R.x, R.y, R.width, R.height);
        event->view->UpdateViewPart(R);
      } else if (layer) {
        layer->OnUpdateBrush(R.x, R.y, R.width, R.height);
        const NRECT D = Moved(R, ofsX_, ofsY_);
        e->merged->AddDirty(D.x, D.y, D.width, D.height);
        event->view->UpdateViewPart(D);
      }
    }
  }
  // S keeps the grown area before Commit clips R, so a tapered repaint still refreshes all of it.
  R.Extend(8, 8);
  const NRECT S = R;
  // Only the selection pen or a bitmap layer is committed here.
  const bool committable = selectPen || (layer && layer->TypeBitmap());
  TFormUpdateFlag result = 0;
  if (committable && NonEmpty(R)) result = Commit(R, S, taper);
  EndStroke();
  return result;
}

// Records undo against the pre-stroke copy and brings the copy up to date for the next stroke. It
// returns refresh bits, or 0 when nothing was recorded.
TFormUpdateFlag CMangaEventBrush::Commit(NRECT R, const NRECT& S, bool taper) {
  CMangaEngine* e = event->engine;
  CMangaControl* c = event->control;
  CBrushStroke& stroke = c->stroke;
  const bool selectPen = e->system && e->system->selectPen;
  CMangaLayer* layer = selectPen ? nullptr : e->ActiveLayer();
  std::string label = "Brush";
  if (selectPen) label = e->system->selectPenErase == 1 ? "SelectErase" : "SelectPen";
  // The levels catch up with the stroke before its pixels are tidied or redrawn.
  if (layer) layer->mip32.Settle();
  if (selectPen) {
    CMangaSelect* sel = e->ActiveSelect();
    if (!sel) return 0;
    // The area is clipped to the mask before recording, so undo never covers pixels outside it.
    R.Clip(sel->mask.Width(), sel->mask.Height());
    if (!NonEmpty(R)) return 0;
    event->undo->PushUndoSelectRect(e->copySelect, &R, e->ActiveSelectIndex(), kSelectShape, label);
    sel->mask.Optimize(&R);
    e->UpdateCopySelect(R.x, R.y, R.width, R.height);
    sel->OnUpdate(R.x, R.y, R.width, R.height);
    sel->kind = kSelectShape;
  } else {
    const int idx = e->ActiveIndex();
    // Generic over the three image depths, each paired with its own copy. It returns whether an
    // undo record was kept.
    auto push = [&](auto& image, auto& copy) {
      R.Clip(image.Width(), image.Height());
      if (!NonEmpty(R)) return false;
      if (taper) {
        // Draw the whole stroke again with tapered ends over the restored pixels.
        if (c->taperOut == 1) {
          stroke.SetIriNuki();
          stroke.bezier = true;
        }
        if (c->taperIn == 1) stroke.SetAverage3();
        // Density and paint work start empty, as for a fresh stroke, so the repaint does not add
        // to the first pass.
        e->density.Clear();
        e->innerDensity.Clear();
        e->paintWork.Clear();
        image.Sync(copy, &R);
        if (Bind(layer, false)) {
          CMangaBrushUpdateInfo info;
          FillUpdateInfo(&info);
          brush.firstDab = true;
          NRECT D;
          D.SetNull();
          if (brush.Update(&stroke, &D, &info, 0, stroke.Count())) R.Add(&D);
          R.Clip(image.Width(), image.Height());
        }
      }
      if (!PushedWhole(event->undo, [&](CMangaUndo& undo) { undo.PushUndoRect(copy, &R, idx, label); })) {
        // No record of the stroke could be kept: the stroke goes, and the layer is
        // as it was before it.
        image.Sync(copy, &R);
        layer->OnUpdate(R.x, R.y, R.width, R.height);
        e->merged->AddDirty(R.x + layer->ofsx, R.y + layer->ofsy, R.width, R.height);
        event->view->AddDirty(Moved(R, layer->ofsx, layer->ofsy));
        return false;
      }
      // The copy is refreshed only after a successful record, so it always holds the pixels the
      // next stroke's undo starts from.
      image.Optimize(&R);
      e->UpdateCopy(R.x, R.y, R.width, R.height);
      return true;
    };
    bool pushed = false;
    switch (layer->type) {
      case kLayer32bpp:
        pushed = push(layer->img32, e->copy32);
        break;
      case kLayer8bpp:
        pushed = push(layer->img8, e->copy8);
        break;
      case kLayer1bpp:
        pushed = push(layer->img1, e->copy1);
        break;
      default:
        break;
    }
    if (!pushed) return 0;
    // The tapered repaint covers the original area too. The view area is grown by 64 and aligned
    // to 128-pixel tiles.
    if (taper) {
      R.Add(&S);
      layer->OnUpdate(R.x, R.y, R.width, R.height);
      NRECT V = R;
      V.Extend(64, 64);
      V.Align(128);
      event->view->UpdateViewPart(Moved(V, layer->ofsx, layer->ofsy));
    } else {
      // Tiles the commit found empty and freed leave no halftone dots behind.
      if (layer->type == kLayer8bpp) layer->UpdateHalftone(R.x, R.y, R.width, R.height);
      layer->OnUpdateBrushClose(R.x, R.y, R.width, R.height);
    }
    e->merged->AddDirty(R.x + layer->ofsx, R.y + layer->ofsy, R.width, R.height);
  }
  event->view->AddDirty(selectPen ? R : Moved(R, layer->ofsx, layer->ofsy));
  ClearDensityInBrush_Close(e);
  e->Edit();
  return layer && layer->TypeVector() ? 0x8080 : 0;
}

// Runs after every close. Resetting curveNearest lets the next stroke's curve snap search all
// subdivision points again.
void CMangaEventBrush::EndStroke() {
  strokeMask_ = nullptr;
  if (event->control) event->control->stroke.Clear();
  drawing = false;
  brush.firstDab = true;
  if (event->engine && event->engine->align) event->engine->align->curveNearest = -1;
}

}  // namespace sarn
