// The 60 global functions of brush scripts (prefix bs_). Each acts on the dab engine
// whose interpreter is open (CBrushScript::currentScriptBrush). Arguments are read
// from the end of the argument list; a value that is not a number reads as 0, and
// a number that is NaN or infinite is refused with an error.

#include <lua.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/brush/brush_script.h"
#include "engine/brush/manga_brush.h"
#include "engine/util/angle.h"
#include "engine/util/random_value.h"
#include "engine/util/tick.h"
#include "engine/draw/shape.h"

namespace sarn {
namespace {

// Shapes a script may build up before filling them: far more than any drawing
// needs, few enough that a runaway builder cannot exhaust memory outside the
// interpreter's own cap.
constexpr size_t kMaxPolygonPoints = 1 << 20;
// 2^18 = 262144 segments, checked before each segment is added.
constexpr int kMaxPathSegments = 1 << 18;
// 2^22 = 4194304 flattened points, summed over all segments before a fill.
constexpr int64_t kMaxFlatPoints = int64_t(1) << 22;
// How far beyond the layer a filled path keeps all its points.
constexpr double kFillMargin = 16.0;
// Integer arguments are held to this range before conversion.
constexpr double kIntRange = 1073741824.0;

// The n arguments of a function, read from the end of what was passed.
class CArgs {
 public:
  // base_ is the stack index just before the first of the n arguments: with 5 values passed and n
  // = 2, base_ is 3, so argument 0 is index 4 and argument 1 index 5; extra leading values are
  // ignored.
  CArgs(lua_State* L, int n, const char* name) : L_(L), base_(lua_gettop(L) - n), name_(name) {}

  double Number(int i) const {
    const int index = base_ + 1 + i;
    // Fewer values than n push the leading indices below 1 and those arguments read as 0: two
    // values passed to a function of 6 give base_ -4, arguments 0..3 read 0 and arguments 4 and 5
    // take the two values.
    if (index < 1) return 0.0;
    // lua_tonumber gives 0 for a value that is neither a number nor a numeric string.
    const double v = lua_tonumber(L_, index);
    // luaL_error raises a Lua error and does not return, so the function stops here; the message
    // numbers arguments from 1.
    if (!std::isfinite(v)) luaL_error(L_, "%s: argument %d is not a finite number", name_, i + 1);
    return v;
  }
  int Int(int i) const {
    const double v = Number(i);
    // Clamped to plus or minus 2^30 first so the cast cannot overflow an int; the fraction is then
    // cut toward zero, so -2.7 gives -2 and 5e12 gives 1073741824.
    return static_cast<int>(std::clamp(v, -kIntRange, kIntRange));
  }
  // A colour component or alpha, modulo 256.
  uint8_t Byte(int i) const { return static_cast<uint8_t>(static_cast<unsigned>(Int(i)) & 255u); }

 private:
  lua_State* L_;
  int base_;
  const char* name_;
};

// Every function that reads or changes drawing state goes through this, so calling one with no
// open interpreter raises a script error instead of using a null engine.
CMangaBrush* Brush(lua_State* L) {
  CMangaBrush* b = CBrushScript::currentScriptBrush;
  if (!b) luaL_error(L, "no brush is drawing");
  return b;
}

// Blue is passed first and alpha is fixed at 255; each drawing call passes its own alpha
// separately.
TBpp32 Colour(uint8_t r, uint8_t g, uint8_t b) { return TBpp32(b, g, r, 255); }

// Pushes the values in order and returns their count, which a Lua C function returns as its number
// of results.
int PushNumbers(lua_State* L, std::initializer_list<double> values) {
  for (double v : values) lua_pushnumber(L, v);
  return static_cast<int>(values.size());
}

template <int Slot>
int Param(lua_State* L) {
  // Slot is 0-based: bs_param1 reads slot 0.
  lua_pushinteger(L, Brush(L)->scriptParam[Slot]);
  return 1;
}

int SetMode(lua_State* L) {
  Brush(L)->SetBrushScriptMode(CArgs(L, 1, "bs_setmode").Int(0));
  return 0;
}

int Preview(lua_State* L) {
  lua_pushboolean(L, CBrushScript::scriptPreview);
  return 1;
}

int Lang(lua_State* L) {
  const std::string& lang = CBrushScript::scriptLang;
  lua_pushstring(L, lang.empty() ? "en" : lang.c_str());
  return 1;
}

int CanvasWidth(lua_State* L) { return PushNumbers(L, {double(Brush(L)->canvasWidth)}); }
int CanvasHeight(lua_State* L) { return PushNumbers(L, {double(Brush(L)->canvasHeight)}); }
int CanvasDpi(lua_State* L) { return PushNumbers(L, {double(Brush(L)->canvasDpi)}); }
int CanvasAngle(lua_State* L) { return PushNumbers(L, {Brush(L)->canvasAngle}); }
int Width(lua_State* L) { return PushNumbers(L, {Brush(L)->scriptWidth}); }
int WidthMax(lua_State* L) { return PushNumbers(L, {Brush(L)->scriptWidthMax}); }
int WidthMin(lua_State* L) { return PushNumbers(L, {Brush(L)->scriptWidthMin}); }
int Opacity(lua_State* L) { return PushNumbers(L, {Brush(L)->scriptOpacity}); }

int Ms(lua_State* L) {
  lua_pushinteger(L, static_cast<lua_Integer>(NTick()));
  return 1;
}

int Count(lua_State* L) {
  lua_pushinteger(L, CBrushScript::scriptStrokeCount);
  return 1;
}

int Base(lua_State* L) {
  const CMangaBrush* b = Brush(L);
  // (-1, -1) means no base point and is returned as is; otherwise the offset is subtracted from
  // both coordinates.
  if (b->baseX == -1.0 && b->baseY == -1.0) return PushNumbers(L, {-1.0, -1.0});
  return PushNumbers(L, {b->baseX - b->baseOffsetX, b->baseY - b->baseOffsetY});
}

int Dir(lua_State* L) { return PushNumbers(L, {Brush(L)->dirX, Brush(L)->dirY}); }
int Normal(lua_State* L) { return PushNumbers(L, {Brush(L)->normalX, Brush(L)->normalY}); }

int PushColour(lua_State* L, TBpp32 c) {
  lua_pushinteger(L, c.r);
  lua_pushinteger(L, c.g);
  lua_pushinteger(L, c.b);
  return 3;
}

int Fore(lua_State* L) { return PushColour(L, Brush(L)->foreColor); }
int Bg(lua_State* L) { return PushColour(L, Brush(L)->backColor); }

int ForeBg(lua_State* L) {
  const double t = CArgs(L, 1, "bs_forebg").Number(0);
  const CMangaBrush* b = Brush(L);
  // t*255 is cut toward zero and taken modulo 256, so t = 0.5 gives 127, t = 1 gives 255 and t = 2
  // gives 510 mod 256 = 254; a negative t wraps through the cast, -0.5 giving 129.
  const auto op = static_cast<uint8_t>(static_cast<int64_t>(std::fmod(std::trunc(t * 255.0), 256.0)));
  TBpp32 out = b->backColor;
  TBpp32 fore = b->foreColor;
  // The foreground's stored alpha is replaced by 255 so that PixelSet blends it over the
  // background at op alone.
  fore.a = 255;
  PixelSet(&out, &fore, op);
  return PushColour(L, out);
}

int DistanceFn(lua_State* L) {
  CArgs a(L, 2, "bs_distance");
  return PushNumbers(L, {Distance(a.Number(0), a.Number(1))});
}

int AtanFn(lua_State* L) {
  CArgs a(L, 2, "bs_atan");
  // The arguments are swapped: bs_atan(a, b) calls Atan3(b, a).
  return PushNumbers(L, {Atan3(a.Number(1), a.Number(0))});
}

int Rotate(lua_State* L) {
  CArgs a(L, 3, "bs_rotate");
  const double x = a.Number(0), y = a.Number(1), t = a.Number(2);
  // Standard rotation by t radians: (1, 0) turned by pi/2 gives (0, 1).
  return PushNumbers(L, {x * std::cos(t) - y * std::sin(t), x * std::sin(t) + y * std::cos(t)});
}

int GrandFn(lua_State* L) {
  CArgs a(L, 2, "bs_grand");
  return PushNumbers(L, {Grand(a.Number(0), a.Number(1))});
}

int PixelGet(lua_State* L) {
  CArgs a(L, 2, "bs_pixel_get");
  const TBpp32 c = Brush(L)->ProgPixelGet(a.Int(0), a.Int(1));
  PushColour(L, c);
  // Alpha is pushed after the three colour values, giving four results.
  lua_pushinteger(L, c.a);
  return 4;
}

int PixelGetAlpha(lua_State* L) {
  CArgs a(L, 2, "bs_pixel_get_alpha");
  lua_pushinteger(L, Brush(L)->ProgPixelGetAlpha(a.Int(0), a.Int(1)));
  return 1;
}

int PixelSetFn(lua_State* L) {
  CArgs a(L, 6, "bs_pixel_set");
  const int x = a.Int(0), y = a.Int(1);
  // Colour values wrap modulo 256 through Byte, so 256 reads as 0 and -1 as 255.
  const uint8_t r = a.Byte(2), g = a.Byte(3), b = a.Byte(4), alpha = a.Byte(5);
  Brush(L)->ProgPixelSet(x, y, r, g, b, alpha);
  return 0;
}

// ---- polygon builder

int Polygon(lua_State* L) {
  CArgs a(L, 2, "bs_polygon");
  const double x = a.Number(0), y = a.Number(1);
  CMangaBrush* b = Brush(L);
  // Refuses the point once 2^20 are held, leaving the list as it was.
  if (b->polygon.size() >= kMaxPolygonPoints) return luaL_error(L, "bs_polygon: too many points");
  b->polygon.emplace_back(x, y);
  return 0;
}

int PolygonMove(lua_State* L) {
  CArgs a(L, 2, "bs_polygon_move");
  const double dx = a.Number(0), dy = a.Number(1);
  for (CVector2<double>& p : Brush(L)->polygon) {
    p.x += dx;
    p.y += dy;
  }
  return 0;
}

int PolygonMoveCenter(lua_State* L) {
  std::vector<CVector2<double>>& pts = Brush(L)->polygon;
  // An empty polygon is left alone, which also keeps the mean below from dividing by zero.
  if (pts.empty()) return 0;
  double sx = 0.0, sy = 0.0;
  for (const CVector2<double>& p : pts) {
    sx += p.x;
    sy += p.y;
  }
  // The centre is the mean of the points, not of the area: (0,0), (2,0), (2,2), (0,2) give (1,1)
  // and the points become plus or minus 1.
  sx /= static_cast<double>(pts.size());
  sy /= static_cast<double>(pts.size());
  for (CVector2<double>& p : pts) {
    p.x -= sx;
    p.y -= sy;
  }
  return 0;
}

int PolygonRotate(lua_State* L) {
  const double t = CArgs(L, 1, "bs_polygon_rotate").Number(0);
  const double c = std::cos(t), s = std::sin(t);
  for (CVector2<double>& p : Brush(L)->polygon) {
    const double x = p.x * c - p.y * s;
    const double y = p.x * s + p.y * c;
    p.x = x;
    p.y = y;
  }
  return 0;
}

int PolygonMul(lua_State* L) {
  CArgs a(L, 2, "bs_polygon_mul");
  const double sx = a.Number(0), sy = a.Number(1);
  for (CVector2<double>& p : Brush(L)->polygon) {
    p.x *= sx;
    p.y *= sy;
  }
  return 0;
}

int PushRegion(lua_State* L, bool any, double x0, double y0, double x1, double y1) {
  // An empty shape answers x, y 0 and width, height -1.
  if (!any) return PushNumbers(L, {0.0, 0.0, -1.0, -1.0});
  return PushNumbers(L, {x0, y0, x1 - x0, y1 - y0});
}

int PolygonRegion(lua_State* L) {
  const std::vector<CVector2<double>>& pts = Brush(L)->polygon;
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  for (size_t i = 0; i < pts.size(); ++i) {
    // The first point seeds the box so that a shape lying wholly away from the origin is not
    // stretched to include (0, 0).
    if (i == 0) {
      x0 = x1 = pts[i].x;
      y0 = y1 = pts[i].y;
    }
    x0 = std::min(x0, pts[i].x);
    y0 = std::min(y0, pts[i].y);
    x1 = std::max(x1, pts[i].x);
    y1 = std::max(y1, pts[i].y);
  }
  return PushRegion(L, !pts.empty(), x0, y0, x1, y1);
}

int PolygonClear(lua_State* L) {
  Brush(L)->polygon.clear();
  return 0;
}

// ---- path builder

CBezierPath& GrowingPath(lua_State* L, const char* name) {
  CBezierPath& path = Brush(L)->path;
  // Checked before the segment is added; bs_bezier_begin needs no check because it clears the path
  // first.
  if (path.SegmentCount() >= kMaxPathSegments) luaL_error(L, "%s: too many segments", name);
  return path;
}

int BezierBegin(lua_State* L) {
  CArgs a(L, 2, "bs_bezier_begin");
  const double x = a.Number(0), y = a.Number(1);
  CBezierPath& path = Brush(L)->path;
  // Discards any earlier path, so each bs_bezier_begin starts a new figure at (x, y).
  path.Clear();
  path.SetM(x, y);
  return 0;
}

int BezierM(lua_State* L) {
  CArgs a(L, 2, "bs_bezier_m");
  const double x = a.Number(0), y = a.Number(1);
  GrowingPath(L, "bs_bezier_m").AddM(x, y);
  return 0;
}

int BezierC(lua_State* L) {
  CArgs a(L, 6, "bs_bezier_c");
  double v[6];
  for (int i = 0; i < 6; ++i) v[i] = a.Number(i);
  GrowingPath(L, "bs_bezier_c").AddC(v[0], v[1], v[2], v[3], v[4], v[5]);
  return 0;
}

int BezierV(lua_State* L) {
  CArgs a(L, 4, "bs_bezier_v");
  double v[4];
  for (int i = 0; i < 4; ++i) v[i] = a.Number(i);
  GrowingPath(L, "bs_bezier_v").AddV(v[0], v[1], v[2], v[3]);
  return 0;
}

int BezierY(lua_State* L) {
  CArgs a(L, 4, "bs_bezier_y");
  double v[4];
  for (int i = 0; i < 4; ++i) v[i] = a.Number(i);
  GrowingPath(L, "bs_bezier_y").AddY(v[0], v[1], v[2], v[3]);
  return 0;
}

int BezierL(lua_State* L) {
  CArgs a(L, 2, "bs_bezier_l");
  const double x = a.Number(0), y = a.Number(1);
  GrowingPath(L, "bs_bezier_l").AddL(x, y);
  return 0;
}

int BezierMove(lua_State* L) {
  CArgs a(L, 2, "bs_bezier_move");
  const double dx = a.Number(0), dy = a.Number(1);
  Brush(L)->path.Move(dx, dy);
  return 0;
}

int BezierMoveCenter(lua_State* L) {
  Brush(L)->path.MoveCenter();
  return 0;
}

int BezierRotate(lua_State* L) {
  const double t = CArgs(L, 1, "bs_bezier_rotate").Number(0);
  Brush(L)->path.Rotate(t);
  return 0;
}

int BezierMul(lua_State* L) {
  CArgs a(L, 2, "bs_bezier_mul");
  const double sx = a.Number(0), sy = a.Number(1);
  Brush(L)->path.Mul(sx, sy);
  return 0;
}

int BezierRegion(lua_State* L) {
  const CBezierPath& path = Brush(L)->path;
  const int n = path.SegmentCount();
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  for (int i = 0; i < n; ++i) {
    const CBezier& bx = *path.X(i);
    const CBezier& by = *path.Y(i);
    if (i == 0) {
      x0 = x1 = bx.a;
      y0 = y1 = by.a;
    }
    // All four values a..d of each segment's x and y curves go into the box, not only the end
    // values.
    for (double x : {bx.a, bx.b, bx.c, bx.d}) {
      x0 = std::min(x0, x);
      x1 = std::max(x1, x);
    }
    for (double y : {by.a, by.b, by.c, by.d}) {
      y0 = std::min(y0, y);
      y1 = std::max(y1, y);
    }
  }
  return PushRegion(L, n > 0, x0, y0, x1, y1);
}

int BezierClear(lua_State* L) {
  Brush(L)->path.Clear();
  return 0;
}

// ---- drawing

int Fill(lua_State* L) {
  CArgs a(L, 4, "bs_fill");
  const TBpp32 c = Colour(a.Byte(0), a.Byte(1), a.Byte(2));
  const uint8_t alpha = a.Byte(3);
  CMangaBrush* b = Brush(L);
  // A path of huge coordinates would flatten into more points than memory holds.
  b->path.SetSubdivQuality(1);
  int64_t flat = 0;
  // The sum stops once it passes 2^22, so counting never walks a huge path to its end.
  for (int i = 0, n = b->path.SegmentCount(); i < n && flat <= kMaxFlatPoints; ++i) flat += b->path.SubdivNum(i);
  if (flat > kMaxFlatPoints) {
    // On refusal both the path and the polygon are dropped, so the next bs_fill does not meet the
    // same oversized shape.
    b->path.Clear();
    b->polygon.clear();
    return luaL_error(L, "bs_fill: the path is too large to fill");
  }
  if (!b->polygon.empty()) {
    // The points are moved out and the vector cleared before drawing, so the builder is certainly
    // empty for the next shape while ProgPolygon still gets the full list.
    const std::vector<CVector2<double>> pts = std::move(b->polygon);
    b->polygon.clear();
    b->ProgPolygon(pts, c, alpha);
  }
  if (b->path.SegmentCount() > 0) {
    // Only the layer is filled, so what lies well beyond it is cut down before the
    // fill: a path far larger than the layer would otherwise hand the fill millions
    // of points and hold the script past its time limit in this one call.
    std::vector<std::vector<CVector2<double>>> lists;
    const double w = b->TargetWidth(), h = b->TargetHeight();
    // The clip box is the target size widened by 16 on every side.
    b->path.ExportVertexClipped(lists, -kFillMargin, -kFillMargin, w + kFillMargin, h + kFillMargin);
    b->path.Clear();
    // Pieces of fewer than three points enclose no area and are dropped; several remaining pieces
    // go to ProgPolygons in one call, a single one to ProgPolygon.
    std::erase_if(lists, [](const std::vector<CVector2<double>>& l) { return l.size() < 3; });
    if (lists.size() > 1) {
      b->ProgPolygons(lists, c, alpha);
    } else if (lists.size() == 1) {
      b->ProgPolygon(lists[0], c, alpha);
    }
  }
  return 0;
}

int Rect(lua_State* L) {
  CArgs a(L, 8, "bs_rect");
  const int x = a.Int(0), y = a.Int(1), w = a.Int(2), h = a.Int(3);
  const TBpp32 c = Colour(a.Byte(4), a.Byte(5), a.Byte(6));
  Brush(L)->ProgRect(x, y, w, h, c, a.Byte(7));
  return 0;
}

int Ellipse(lua_State* L) {
  CArgs a(L, 9, "bs_ellipse");
  const double x = a.Number(0), y = a.Number(1), w = a.Number(2), h = a.Number(3), t = a.Number(4);
  const TBpp32 c = Colour(a.Byte(5), a.Byte(6), a.Byte(7));
  const uint8_t alpha = a.Byte(8);
  CMangaBrush* b = Brush(L);
  // A circle of diameter up to 2000 goes to ProgCircle with radius w/2 and t unused; a larger
  // circle or any ellipse becomes a CShape polygon built with t.
  if (w == h && w <= 2000.0) {
    b->ProgCircle(x, y, w * 0.5, c, alpha, true, 1.0);
  } else {
    CShape shape;
    shape.Ellipse(x, y, w, h, t);
    b->ProgPolygon(shape.points, c, alpha);
  }
  return 0;
}

int Air(lua_State* L) {
  CArgs a(L, 8, "bs_air");
  const double x = a.Number(0), y = a.Number(1), w = a.Number(2), power = a.Number(3);
  const TBpp32 c = Colour(a.Byte(4), a.Byte(5), a.Byte(6));
  // The same ProgCircle call as bs_ellipse, but with its flag argument false and the script's
  // power instead of 1.
  Brush(L)->ProgCircle(x, y, w * 0.5, c, a.Byte(7), false, power);
  return 0;
}

// The names scripts call; bs_opaque and bs_opacity both map to Opacity.
constexpr luaL_Reg kFunctions[] = {
    {"bs_param1", Param<0>},
    {"bs_param2", Param<1>},
    {"bs_param3", Param<2>},
    {"bs_param4", Param<3>},
    {"bs_param5", Param<4>},
    {"bs_param6", Param<5>},
    {"bs_param7", Param<6>},
    {"bs_param8", Param<7>},
    {"bs_param9", Param<8>},
    {"bs_param10", Param<9>},
    {"bs_setmode", SetMode},
    {"bs_preview", Preview},
    {"bs_lang", Lang},
    {"bs_canvas_width", CanvasWidth},
    {"bs_canvas_height", CanvasHeight},
    {"bs_canvas_dpi", CanvasDpi},
    {"bs_canvas_angle", CanvasAngle},
    {"bs_width", Width},
    {"bs_width_max", WidthMax},
    {"bs_width_min", WidthMin},
    {"bs_opaque", Opacity},
    {"bs_opacity", Opacity},
    {"bs_ms", Ms},
    {"bs_count", Count},
    {"bs_base", Base},
    {"bs_dir", Dir},
    {"bs_normal", Normal},
    {"bs_fore", Fore},
    {"bs_bg", Bg},
    {"bs_forebg", ForeBg},
    {"bs_distance", DistanceFn},
    {"bs_atan", AtanFn},
    {"bs_rotate", Rotate},
    {"bs_grand", GrandFn},
    {"bs_pixel_get", PixelGet},
    {"bs_pixel_get_alpha", PixelGetAlpha},
    {"bs_pixel_set", PixelSetFn},
    {"bs_polygon", Polygon},
    {"bs_polygon_move", PolygonMove},
    {"bs_polygon_move_center", PolygonMoveCenter},
    {"bs_polygon_rotate", PolygonRotate},
    {"bs_polygon_mul", PolygonMul},
    {"bs_polygon_region", PolygonRegion},
    {"bs_polygon_clear", PolygonClear},
    {"bs_bezier_begin", BezierBegin},
    {"bs_bezier_m", BezierM},
    {"bs_bezier_c", BezierC},
    {"bs_bezier_v", BezierV},
    {"bs_bezier_y", BezierY},
    {"bs_bezier_l", BezierL},
    {"bs_bezier_move", BezierMove},
    {"bs_bezier_move_center", BezierMoveCenter},
    {"bs_bezier_rotate", BezierRotate},
    {"bs_bezier_mul", BezierMul},
    {"bs_bezier_region", BezierRegion},
    {"bs_bezier_clear", BezierClear},
    {"bs_fill", Fill},
    {"bs_rect", Rect},
    {"bs_ellipse", Ellipse},
    {"bs_air", Air},
};
// Holds the table to the count of 60 that the header states.
static_assert(sizeof(kFunctions) / sizeof(kFunctions[0]) == 60, "the script functions are 60");

}  // namespace

void CBrushScript::Register(lua_State* L) {
  // A null state is ignored.
  if (!L) return;
  for (const luaL_Reg& f : kFunctions) {
    // Each function is set as a plain global, so a script that assigns the same name replaces it.
    lua_pushcfunction(L, f.func);
    lua_setglobal(L, f.name);
  }
}

}  // namespace sarn
