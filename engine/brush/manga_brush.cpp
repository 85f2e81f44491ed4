#include "engine/brush/manga_brush.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/brush/brush_script.h"
#include "engine/brush/script_state.h"
#include "engine/devtools/manga_bench.h"
#include "engine/draw/trunc_int.h"
#include "engine/util/tick.h"

namespace sarn {
namespace {

// A pressure or opacity held to 0..1, NaN counting as 0.
double Unit(double v) { return v >= 0.0 ? std::min(v, 1.0) : 0.0; }

}  // namespace

CMangaBrush::CMangaBrush() { scriptDirty.Resize(128 * 128, 128 * 128, 128); }

CMangaBrush::~CMangaBrush() { FreeLua(); }

void CMangaBrush::UpdateSeed() { seed = NTick(); }

void CMangaBrush::ClearSet() {
  depth = 0;
  target32 = baseline32 = paintWork32 = blurWork32 = nullptr;
  density32 = innerDensity32 = nullptr;
  mask32 = nullptr;
  target8 = baseline8 = density8 = innerDensity8 = blurWork8 = nullptr;
  mask8 = nullptr;
  target1 = baseline1 = nullptr;
  density1 = innerDensity1 = nullptr;
  mask1 = nullptr;
}

void CMangaBrush::Set32(CBrushStroke*, CImageTile32* target, CImageTile32* baseline, CImageTile8* density,
                        CImageTile8* innerDensity, CImageTile32* paintWork, const CImageTile8* mask,
                        CImageTile32* blurWork) {
  ClearSet();
  target32 = target;
  baseline32 = baseline;
  density32 = density;
  innerDensity32 = innerDensity;
  paintWork32 = paintWork;
  mask32 = mask;
  blurWork32 = blurWork;
  depth = 32;
}

void CMangaBrush::Set8(CBrushStroke*, CImageTile8* target, CImageTile8* baseline, CImageTile8* density,
                       CImageTile8* innerDensity, const CImageTile8* mask, CImageTile8* blurWork) {
  ClearSet();
  target8 = target;
  baseline8 = baseline;
  density8 = density;
  innerDensity8 = innerDensity;
  mask8 = mask;
  blurWork8 = blurWork;
  depth = 8;
}

void CMangaBrush::Set1(CBrushStroke*, CImageTile1* target, CImageTile1* baseline, CImageTile8* density,
                       CImageTile8* innerDensity, const CImageTile8* mask) {
  ClearSet();
  target1 = target;
  baseline1 = baseline;
  density1 = density;
  innerDensity1 = innerDensity;
  mask1 = mask;
  depth = 1;
}

int CMangaBrush::TargetWidth() const {
  if (depth == 32 && target32) return target32->Width();
  if (depth == 8 && target8) return target8->Width();
  if (depth == 1 && target1) return target1->Width();
  return 0;
}

int CMangaBrush::TargetHeight() const {
  if (depth == 32 && target32) return target32->Height();
  if (depth == 8 && target8) return target8->Height();
  if (depth == 1 && target1) return target1->Height();
  return 0;
}

bool CMangaBrush::Enabled(TBrushType t, int layerDepth) {
  if (layerDepth != 1) return true;
  return !(t == kBrushWaterColor || t == kBrushBlur || t == kBrushScatterWC || t == kBrushFinger ||
           t == kBrushBitmapWC);
}

void CMangaBrush::SetAveragePos(std::vector<CVector2<double>>& points, double x, double y, double size) {
  const double step = size / 16.0;
  const double x0 = x - size / 2.0;
  const double y0 = y - size / 2.0;
  for (int j = 0; j < 17; ++j) {
    for (int i = 0; i < 17; ++i) points.emplace_back(x0 + i * step, y0 + j * step);
  }
}

namespace {

// The pixel under a sample point, or false when the point is outside the image
// (tested before any conversion, so far-away or non-finite points are safe).
template <class TTile>
bool SampleAt(const TTile* image, const CVector2<double>& p, typename TTile::PixelType* out) {
  if (!image || !(p.x > -1.0 && p.y > -1.0 && p.x < image->Width() && p.y < image->Height())) return false;
  *out = image->PixelGet(static_cast<int>(p.x), static_cast<int>(p.y));
  return true;
}

}  // namespace

TBpp32 CMangaBrush::PixelGetAverage(const CImageTile32* image, const std::vector<CVector2<double>>& points) {
  int64_t sumA = 0, sumB = 0, sumG = 0, sumR = 0;
  for (const CVector2<double>& p : points) {
    TBpp32 c;
    if (!SampleAt(image, p, &c)) continue;
    sumA += c.a;
    sumB += int64_t(c.b) * c.a;
    sumG += int64_t(c.g) * c.a;
    sumR += int64_t(c.r) * c.a;
  }
  if (sumA == 0 || points.empty()) return TBpp32();
  return TBpp32(static_cast<uint8_t>(sumB / sumA), static_cast<uint8_t>(sumG / sumA),
                static_cast<uint8_t>(sumR / sumA),
                static_cast<uint8_t>(sumA / static_cast<int64_t>(points.size())));
}

TBpp8 CMangaBrush::PixelGetAverage(const CImageTile8* image, const std::vector<CVector2<double>>& points) {
  if (points.empty()) return TBpp8();
  int64_t sum = 0;
  for (const CVector2<double>& p : points) {
    TBpp8 v;
    if (SampleAt(image, p, &v)) sum += v.v;
  }
  return TBpp8(static_cast<uint8_t>(sum / static_cast<int64_t>(points.size())));
}

void CMangaBrush::SampleGrid(double dx, double dy, double radius, CMangaBrushParam* param) {
  const bool big = 2.0 * radius >= 250.0;
  const int coarse = big ? 4 : 5;
  param->subsample = big ? 16 : 25;
  param->stepX = dx > dy ? coarse : 1;
  param->stepY = dy > dx ? coarse : 1;
  if (dx == dy) param->subsample = 11;
}

double CMangaBrush::WalkStep(double radius, TBrushType t, bool fineSpacing, double length) {
  const double k = std::max(0.2, radius);
  double percent = (k < 15.0 && t != kBrushWaterColor && t != kBrushAir) ? 20.0 : 2.0;
  if (fineSpacing) percent = 1.0;
  if (!(length >= 0.1)) length = 0.1;
  const double step = k * percent / 100.0 / length;
  // A segment never takes more than kMaxStepsPerSegment steps, also when its length
  // overflows to infinity.
  return step >= 1.0 / kMaxStepsPerSegment ? step : 1.0 / kMaxStepsPerSegment;
}

double CMangaBrush::SkipSpeed(const TStrokeSegment& path) {
  if (!(path.p0.pressure == path.p1.pressure)) return -1.0;
  // Coordinates below 2^24 keep the rounding of a position below 1e-8 pixels, far
  // inside the 1 % of the spacing the skip leaves.
  constexpr double kFar = 16777216.0;
  auto near = [](double v) { return std::fabs(v) < kFar; };
  if (path.cubic) {
    const CBezier& x = path.x;
    const CBezier& y = path.y;
    if (!near(x.a) || !near(x.b) || !near(x.c) || !near(x.d) || !near(y.a) || !near(y.b) || !near(y.c) ||
        !near(y.d)) {
      return -1.0;
    }
    // The derivative is 3 times a weighted mean of the control legs. The legs are
    // far below overflow, so the plain root serves (hypot is a slow library call).
    auto leg = [](double dx, double dy) { return std::sqrt(dx * dx + dy * dy); };
    const double legs =
        std::max({leg(x.b - x.a, y.b - y.a), leg(x.c - x.b, y.c - y.b), leg(x.d - x.c, y.d - y.c)});
    return 3.0 * legs * (1.0 + 1e-9);
  }
  if (!near(path.p0.x) || !near(path.p0.y) || !near(path.p1.x) || !near(path.p1.y)) return -1.0;
  const double dx = path.p1.x - path.p0.x;
  const double dy = path.p1.y - path.p0.y;
  return std::sqrt(dx * dx + dy * dy) * (1.0 + 1e-9);
}

void CMangaBrush::UpdateInit(CBrushStroke* stroke, CMangaBrushUpdateInfo* info) {
  if (!stroke || stroke->Count() == 0) return;
  const TStrokePoint& first = stroke->points.front();
  CBrushInfo* brush = stroke->Info();
  if (brush && info && brush->UseWC() && (depth == 32 || depth == 8)) {
    // The refill parameter of each mixing type.
    const int slot = brush->type == kBrushWaterColor ? 1 : brush->type == kBrushScatterWC ? 5 : 4;
    const double amount = 1.0 - brush->property.value[slot] / 100.0;
    const double r = 0.5 * brush->Size(info->width, 1.0);
    std::vector<CVector2<double>> points;
    SetAveragePos(points, first.x, first.y, r);
    if (depth == 8) {
      const TBpp8 v = PixelGetAverage(target8, points);
      brush->waterColor.Initialize8(TBpp32(0, 0, v.v, 0), info->colour, amount);
    } else {
      brush->waterColor.Initialize32(PixelGetAverage(target32, points), info->colour, amount);
    }
  }
  if (brush && brush->type == kBrushProgram && !scriptCounted_) {
    ++CBrushScript::scriptStrokeCount;
    scriptCounted_ = true;
  }
  lastDabX = first.x;
  lastDabY = first.y;
}

bool CMangaBrush::Update(CBrushStroke* stroke, NRECT* out, CMangaBrushUpdateInfo* info, bool allowSmooth) {
  if (!stroke) return false;
  const int n = stroke->Count();
  const int from = stroke->bezier ? n - 4 : n - 3;
  const int smoothed = stroke->bezier ? n - 3 : n - 2;
  if (from >= 0 && stroke->average3 && allowSmooth) stroke->SetAverage3(smoothed);
  if (from < 0 && (type == kBrushProgram || type == kBrushBitmap || type == kBrushBitmapWC)) {
    firstDab = true;
    return false;
  }
  return Update(stroke, out, info, from, from + 1);
}

bool CMangaBrush::Update(CBrushStroke* stroke, NRECT* out, CMangaBrushUpdateInfo* info, int from, int to) {
  if (!stroke || !out || !info) return false;
  out->SetNull();
  CBrushInfo* brush = stroke->Info();
  if (!brush) return false;
  if (from < lastTo) {
    firstDab = true;
    lastRect.SetNull();
    scriptOpenFailed_ = false;
    scriptCounted_ = false;
  }
  lastTo = to;
  if (depth == 0 || !std::isfinite(info->width)) return false;
  if (firstDab) UpdateInit(stroke, info);

  // Segments past the last point all read the last point: walking more of them
  // could only repeat it.
  to = std::min(to, stroke->Count());

  CMangaBrushParam param;
  param.stroke = stroke;
  param.info = info;
  param.maxRadius = 0.5 * brush->Size(info->width, 1.0);
  param.minRadius = 0.5 * brush->Size(info->width, 0.0);
  const double opacity = Unit(brush->alpha);
  const bool extend = brush->ExtendType();
  // The steps between dabs only measure the distance: the dab function is not called
  // until its spacing is reached.
  const double spacing = DabSpacing(brush);
  // A script brush steps along the segment in hundredths of its chord, finer on long
  // segments, so that the script sees every pixel of travel.
  double scriptStep = 0.01;
  if (brush->type == kBrushProgram) scriptStep = ScriptStep(stroke, from);

  CMangaBench* bench = MangaBench();
  bench->Begin(kBenchBrushDraw);
  bool result = false;
  bool failed = false;
  double v = from;
  // The segment being walked, prepared once for all of its steps.
  TStrokeSegment path;
  int pathIndex = 0;
  bool havePath = false;
  // The walk's step for the radius and segment length it was last worked out for:
  // they rarely change from step to step, and the divisions would otherwise lie on
  // the path from one position to the next.
  double stepRadius = -1.0;
  double stepLength = -1.0;
  double step = 0.0;
  double skipSpeed = -1.0;
  while (v < to) {
    // Floor, not truncation: a position in (-1, 0) lies on the clamped segment
    // before the first point, not behind it on segment 0.
    const double segment = std::floor(v);
    const int seg = static_cast<int>(segment);
    if (!havePath || seg != pathIndex) {
      if (!stroke->GetSegment(seg, &path)) {
        failed = true;
        break;
      }
      pathIndex = seg;
      havePath = true;
      skipSpeed = skipShortSteps ? SkipSpeed(path) : -1.0;
    }
    double x = 0.0, y = 0.0, p = 0.0;
    path.At(v - segment, &x, &y, &p);
    if (!std::isfinite(x) || !std::isfinite(y)) {
      failed = true;
      break;
    }
    double len = path.length;
    if (!(len >= 0.1)) len = 0.1;
    p = brush->Control(Unit(p));

    double radius = 0.5 * brush->Size(info->width, p);
    if (!(radius >= 0.1)) radius = 0.1;
    if (radius < 0.5 && !info->antialias) radius = 0.5;
    if (extend) radius *= 1.4;
    radius = std::min(radius, kMaxRadius);

    const double dx = x - lastDabX;
    const double dy = y - lastDabY;
    const double d2 = dx * dx + dy * dy;
    // Most steps fall well short of the spacing: they are told apart by the squared
    // distance, with a margin that leaves the exact test below to the others.
    const double reach = spacing * radius;
    const bool near = !firstDab && spacing >= 0.0 && d2 < reach * reach * 0.999999;
    const double distance = near ? 0.0 : std::sqrt(d2);
    const double h = firstDab ? 1.0 : distance / radius;
    bool drawn = false;
    if (!near && (firstDab || spacing < 0.0 || h >= spacing)) {
      int alpha = static_cast<int>(opacity * 255.0 + 0.45);
      if (brush->pressTrans) alpha = static_cast<int>(alpha * Unit(p) + 0.45);
      SampleGrid(std::fabs(dx), std::fabs(dy), radius, &param);
      param.radius = radius;
      param.x = x;
      param.y = y;
      param.alpha = alpha;
      param.distance = distance;
      param.scale = 1.0;
      DrawDab(&param, seg, h, v, drawn);
    }

    if (param.lineMode) {
      const int grow = std::max(3, std::clamp(brush->dotSize, 1, 64));
      const int x0 = TruncInt(std::min(param.lineX0, param.lineX1));
      const int y0 = TruncInt(std::min(param.lineY0, param.lineY1));
      const int x1 = TruncInt(std::max(param.lineX0, param.lineX1));
      const int y1 = TruncInt(std::max(param.lineY0, param.lineY1));
      auto side = [](int64_t v) { return static_cast<int32_t>(std::min<int64_t>(v, INT32_MAX)); };
      NRECT line(x0 - grow, y0 - grow, side(int64_t(x1) - x0 + 1 + 2 * grow),
                 side(int64_t(y1) - y0 + 1 + 2 * grow));
      param.dirty.Add(&line);
    } else if (info->refreshFirstDab && firstDab) {
      const double e = param.scale * param.maxRadius + 8.0;
      const int side = TruncInt(2.0 * e + 4.0);
      NRECT square(TruncInt(x - e - 2.0), TruncInt(y - e - 2.0), side, side);
      param.dirty.Add(&square);
      if (param.scriptMode && !param.scriptRect.IsNull()) param.scriptRect.Extend(TruncInt(e), TruncInt(e));
    }
    if (drawn) {
      firstDab = false;
      result = true;
      lastDabX = x;
      lastDabY = y;
    }

    if (param.lineMode) {
      v += 1.0;
    } else if (param.scriptMode) {
      v += scriptStep;
    } else {
      if (radius != stepRadius || len != stepLength) {
        step = WalkStep(radius, type, info->fineSpacing, len);
        stepRadius = radius;
        stepLength = len;
      }
      const double from = v;
      v += step;
      // The position moves at most skipSpeed per unit of parameter, so the steps
      // that stay within 99 % of the spacing of the last dab only add the step, as
      // their positions would fall short: the radius and the step are the same at
      // each, the pressure being the same along the segment.
      // A dab drawn here is the last one, at distance 0.
      if ((near || (drawn && !param.lineMode)) && skipSpeed >= 0.0 && spacing >= 0.0) {
        const double slack = 0.99 * reach - (near ? std::sqrt(d2) : 0.0);
        if (slack > 0.0) {
          const double end = std::min(segment + 1.0, static_cast<double>(to));
          const double span = skipSpeed > 0.0 ? slack / skipSpeed : std::numeric_limits<double>::infinity();
          while (v < end && v - from <= span) v += step;
        }
      }
    }
  }
  bench->End(kBenchBrushDraw);
  if (failed) return false;

  // Only what lies on the layer changed. A script reports what it touched.
  NRECT dirty = param.dirty;
  if (param.scriptMode) {
    dirty = param.scriptRect;
    if (!dirty.IsNull()) {
      dirty.Extend(2, 2);
      largeScriptRect = dirty.width >= 256 || dirty.height >= 256;
    }
  }
  const NRECT layer(0, 0, TargetWidth(), TargetHeight());
  if (!dirty.IsNull()) dirty.GetAnd(&dirty, &layer);
  *out = dirty;
  if (dirty.IsNull()) {
    lastRect.SetNull();
    return false;
  }

  bench->Begin(kBenchBrushBlt);
  if (depth == 32) {
    UpdateBlt32(brush, info, &dirty);
  } else if (depth == 8) {
    UpdateBlt8(brush, info, &dirty);
  } else if (depth == 1) {
    UpdateBlt1(brush, &dirty);
  }
  bench->End(kBenchBrushBlt);

  stroke->rect.Add(&dirty);
  lastRect = dirty;
  // The cells are marked by scripts alone; clearing the whole grid costs more than
  // a small stroke step, so other strokes leave it be once it is clean.
  if (type == kBrushProgram || scriptDirtyMarked_) {
    scriptDirty.SetNull();
    scriptDirtyMarked_ = false;
  }
  return result;
}

double CMangaBrush::DabSpacing(const CBrushInfo* brush) const {
  switch (type) {
    case kBrushPen:
    case kBrushEdge:
      return 0.1;
    case kBrushErase:
      return brush && brush->softEdge ? 0.15 : 0.1;
    case kBrushAir:
    case kBrushWaterColor:
    case kBrushStamp:
    case kBrushPattern:
      return 0.15;
    case kBrushBlur:
      return 0.2;
    case kBrushFinger:
      return 0.05;
    default:
      // The dot line draws every segment; other types decide in their functions.
      return -1.0;
  }
}

double CMangaBrush::ScriptStep(CBrushStroke* stroke, int from) {
  // The chord lengths of the segment at quarters of its parameter.
  TStrokeSegment path;
  if (!stroke->GetSegment(from, &path)) return 0.01;
  double px = 0.0, py = 0.0, p = 0.0;
  path.At(0.0, &px, &py, &p);
  double length = 0.0;
  for (int i = 1; i <= 4; ++i) {
    double x = 0.0, y = 0.0;
    path.At(i * 0.25, &x, &y, &p);
    length += std::sqrt((x - px) * (x - px) + (y - py) * (y - py));
    px = x;
    py = y;
  }
  if (!(length >= 1.0)) return 0.01;
  // Never so fine that one segment takes more than the walk's step limit.
  return std::max(std::min(0.01, 1.0 / length), 1.0 / kMaxStepsPerSegment);
}

void CMangaBrush::DrawDab(CMangaBrushParam* param, int segment, double h, double v, bool& drawn) {
  switch (type) {
    case kBrushProgram:
      DrawProgram(param, segment, h, v - segment, drawn);
      break;
    case kBrushBitmap:
      DrawBitmap(param, segment, h, v, drawn);
      break;
    case kBrushScatter:
      DrawScatter(param, segment, h, v, drawn);
      break;
    case kBrushScatterWC:
      DrawScatterWC(param, segment, h, v, drawn);
      break;
    case kBrushBitmapWC:
      DrawBitmapWC(param, segment, h, v, drawn);
      break;
    case kBrushDot:
    case kBrushDotErase:
      DrawDot(param, segment, drawn);
      break;
    case kBrushPen:
      DrawPen(param, h, drawn);
      break;
    case kBrushEdge:
      DrawEdge(param, h, drawn);
      break;
    case kBrushAir:
      DrawAir(param, h, drawn);
      break;
    case kBrushWaterColor:
      DrawWC(param, h, drawn);
      break;
    case kBrushErase:
      DrawErase(param, h, drawn);
      break;
    case kBrushStamp:
      DrawStamp(param, h, drawn);
      break;
    case kBrushPattern:
      DrawPattern(param, h, drawn);
      break;
    case kBrushBlur:
      DrawBlur(param, h, drawn);
      break;
    case kBrushFinger:
      DrawFinger(param, h, drawn);
      break;
    default:
      // The bitmap, scatter and scripted types stamp through their own functions.
      break;
  }
}

}  // namespace sarn
