// The script host of the dab engine: the interpreter of a type 11 stroke, the calls
// of the script's callbacks and the drawing primitives its bs_ functions use.

#include <lua.hpp>

#include <algorithm>
#include <cmath>

#include "engine/brush/brush_script.h"
#include "engine/brush/manga_brush.h"
#include "engine/brush/script_state.h"
#include "engine/draw/fill_circle_tile.h"
#include "engine/draw/fill_polygon_tile.h"
#include "engine/draw/trunc_int.h"
#include "engine/raster/tile_blt.h"
#include "engine/util/code_page.h"
#include "engine/util/file_read.h"
#include "engine/util/path_util.h"

namespace sarn {
namespace {

// The interpreters of the dab engines, kept outside the record so that its header
// needs no interpreter header.
CScriptState::TLimits Limits() {
  // Built from CBrushScript's static instruction, time and memory limits. InitLua passes them to
  // CScriptState::Open.
  CScriptState::TLimits l;
  l.instructions = CBrushScript::instructionLimit;
  l.timeMs = CBrushScript::timeLimitMs;
  l.memory = CBrushScript::memoryLimit;
  return l;
}

// r clipped to a w x h image; false when nothing is left.
bool Clip(const NRECT& r, int w, int h, NRECT* out) {
  // A null or non-positive rectangle is rejected before any arithmetic. The far edges are computed
  // in 64 bits so x + width cannot overflow int. Example: (-10,5,30,20) on 100x100 gives x0=0,
  // y0=5, x1=20, y1=25, so the result is (0,5,20,20).
  if (r.IsNull() || r.width <= 0 || r.height <= 0) return false;
  const int64_t x0 = std::max<int64_t>(r.x, 0);
  const int64_t y0 = std::max<int64_t>(r.y, 0);
  const int64_t x1 = std::min<int64_t>(int64_t(r.x) + r.width, w);
  const int64_t y1 = std::min<int64_t>(int64_t(r.y) + r.height, h);
  // An empty intersection, such as a rectangle lying wholly right of the image, returns false and
  // leaves *out unchanged.
  if (x1 <= x0 || y1 <= y0) return false;
  *out = NRECT(static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0));
  return true;
}

// Empties a work image under a rectangle by dropping its tiles: the work images are
// empty everywhere else.
template <class TTile>
void ClearTiles(TTile* image, const NRECT& r) {
  if (!image || r.width <= 0 || r.height <= 0) return;
  // Tile indices are pixel coordinates shifted right by 7, so each index spans 128 pixels. Whole
  // tiles are dropped even when r covers only part of them. Example: r=(100,0,200,10) deletes
  // columns 0 to 2 of row 0.
  const int c0 = std::max(r.x, 0) >> 7;
  const int r0 = std::max(r.y, 0) >> 7;
  // The last pixel is clamped to the image's last index, so no tile index passes the image edge.
  const int c1 = static_cast<int>(std::min<int64_t>(int64_t(r.x) + r.width - 1, image->Width() - 1)) >> 7;
  const int r1 = static_cast<int>(std::min<int64_t>(int64_t(r.y) + r.height - 1, image->Height() - 1)) >> 7;
  for (int row = r0; row <= r1; ++row) {
    for (int col = c0; col <= c1; ++col) image->TileDelete(col, row);
  }
}

// Returns an empty work image of at least 1x1, or null when Resize fails. ProgShape and ProgCircle
// test for null before drawing into it.
template <class TTile>
std::unique_ptr<TTile> WorkImage(int w, int h) {
  auto image = std::make_unique<TTile>();
  if (!image->Resize(std::max(w, 1), std::max(h, 1))) return nullptr;
  return image;
}

// 2^30, the clamp applied before doubles become int64 in PointBounds. It keeps the margins and
// differences near int range, and widths are further capped at INT32_MAX.
constexpr double kFar = 1073741824.0;

// The bounds of a point list grown by 2 on every side; null for no finite bounds.
NRECT PointBounds(const std::vector<CVector2<double>>& pts) {
  // The first point seeds all four bounds through the any flag, so the zero initial values never
  // take part in min or max.
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool any = false;
  for (const CVector2<double>& p : pts) {
    // One NaN or infinite coordinate makes the whole list unbounded, and callers then skip
    // drawing.
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return NRECT();
    if (!any) {
      x0 = x1 = p.x;
      y0 = y1 = p.y;
      any = true;
    }
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  // An empty list also yields a null rectangle.
  if (!any) return NRECT();
  auto clampInt = [](double v) { return static_cast<int64_t>(std::floor(std::clamp(v, -kFar, kFar))); };
  // The low edges are the floor minus 2 and the high edges the floor plus 3, because width is an
  // exclusive end. Example: x in [10.4, 20.7] gives ix0=8 and ix1=23, covering pixels 8 to 22.
  const int64_t ix0 = clampInt(x0) - 2, iy0 = clampInt(y0) - 2;
  const int64_t ix1 = clampInt(x1) + 3, iy1 = clampInt(y1) + 3;
  return NRECT(static_cast<int>(ix0), static_cast<int>(iy0), static_cast<int>(std::min<int64_t>(ix1 - ix0, INT32_MAX)),
               static_cast<int>(std::min<int64_t>(iy1 - iy0, INT32_MAX)));
}

}  // namespace

// ---- the interpreter

void CMangaBrush::FreeLua() {
  // Drops the interpreter and all three work images, and clears the raw pointer and the ready
  // flag, so every later caller sees no interpreter until InitLua runs again.
  luaHost_.reset();
  lua = nullptr;
  luaReady = false;
  scriptWork32.reset();
  scriptWork8.reset();
  scriptWork1.reset();
  // Cleared only when it points at this engine, so freeing one engine does not detach a script
  // running on another.
  if (CBrushScript::currentScriptBrush == this) CBrushScript::currentScriptBrush = nullptr;
}

void CMangaBrush::InitLua(CBrushStroke* stroke) {
  // Each load starts from a fresh interpreter, and the per-stroke script state returns to its
  // defaults before any script code runs.
  FreeLua();
  CBrushScript::currentScriptBrush = this;
  CBrushScript::brushScriptMode = 0;
  largeScriptRect = false;
  scriptStopped = false;
  scriptWidth = 1.0;
  scriptWidthMax = 1.0;
  scriptWidthMin = 0.5;
  scriptOpacity = 1.0;
  polygon.clear();
  path.Clear();
  CBrushInfo* brush = stroke ? stroke->Info() : nullptr;
  // The ten parameter slots are copied from the brush property values, or set to 0 when there is
  // no brush.
  for (int i = 0; i < 10; ++i) scriptParam[i] = brush ? brush->property.value[i] : 0;

  const int w = TargetWidth();
  const int h = TargetHeight();
  // Work images depend on depth. At 32 bits a 32-bit image is made only for mask, alpha protection
  // or erase (ProgShape's indirect path), plus an 8-bit one for density mode. At 8 bits only the
  // 8-bit image is made. At 1 bit a 1-bit image is made only for mask or erase.
  if (depth == 32) {
    if (mask32 || protectAlpha || erase) scriptWork32 = WorkImage<CImageTile32>(w, h);
    scriptWork8 = WorkImage<CImageTile8>(w, h);
  } else if (depth == 8) {
    scriptWork8 = WorkImage<CImageTile8>(w, h);
  } else if (depth == 1) {
    if (mask1 || erase) scriptWork1 = WorkImage<CImageTile1>(w, h);
    scriptWork8 = WorkImage<CImageTile8>(w, h);
  }
  // Skipped for an empty target, which leaves the dirty grid as it was.
  if (w > 0 && h > 0) scriptDirty.Resize(w, h, 128);

  errorText.clear();
  luaHost_ = std::make_unique<CScriptState>();
  // On failure lua stays null, so DrawProgram returns early and every query fails.
  if (!luaHost_->Open(Limits())) {
    luaHost_.reset();
    errorText = "not enough memory";
    return;
  }
  lua = luaHost_->L();
  CBrushScript::Register(lua);

  std::u16string file = brush ? brush->scriptFile : std::u16string();
  const std::u16string& root = CBrushScript::scriptRoot;
  // A bare file name with no slash or backslash is looked up under the script root; any other path
  // is used as given.
  if (!root.empty() && file.find(u'\\') == std::u16string::npos && file.find(u'/') == std::u16string::npos) {
    file = root + file;
  }
  // With no file the interpreter is open and registered, but luaReady stays false, so main is
  // never called.
  if (file.empty()) return;
  CFileRead read;
  std::string text;
  // A file that cannot be opened leaves text empty, and Run receives the empty chunk.
  if (read.Open(file)) text.assign(read.buffer.begin(), read.buffer.end());
  // The "@" prefix with the file name lets the interpreter's error messages name the script file.
  const std::string chunkName = "@" + unicode_to_utf8(GetFileName(file));
  luaReady = luaHost_->Run(text, chunkName.c_str(), &errorText);
  if (luaHost_->Stopped()) {
    // Also when the script caught the error itself: it is not run further.
    if (luaReady) errorText = "not enough memory";
    luaReady = false;
    scriptStopped = true;
  }
}

// Loads the script, calls main once with (0, 0, 1) and pops its single result, then frees the
// interpreter either way. The result only says whether the load and that one call succeeded.
bool CMangaBrush::CheckProgram(CBrushStroke* stroke) {
  InitLua(stroke);
  bool ok = false;
  if (luaReady) {
    lua_getglobal(lua, "main");
    lua_pushnumber(lua, 0.0);
    lua_pushnumber(lua, 0.0);
    lua_pushnumber(lua, 1.0);
    ok = luaHost_->Call(3, 1, &errorText);
    if (ok) lua_pop(lua, 1);
  }
  FreeLua();
  return ok;
}

void CMangaBrush::KeepQueryInterpreter(bool on) {
  // Turning keeping off frees a kept interpreter. In both cases the cached stroke and failure flag
  // are reset, so the next BeginQuery reloads.
  if (!on && keepQuery_) FreeLua();
  keepQuery_ = on;
  queryStroke_ = nullptr;
  queryFailed_ = false;
}

bool CMangaBrush::BeginQuery(CBrushStroke* stroke) {
  // The interpreter is reused only when keeping is on and the stroke pointer is the same one; any
  // other case reloads through InitLua.
  if (keepQuery_ && queryStroke_ == stroke) {
    // A script that did not load fails every query alike (errorText still says why).
    if (queryFailed_) return false;
    if (luaReady && lua) {
      // The parameter values the script reads may have changed since it was opened.
      CBrushInfo* brush = stroke ? stroke->Info() : nullptr;
      for (int i = 0; i < 10; ++i) scriptParam[i] = brush ? brush->property.value[i] : 0;
      return true;
    }
  }
  InitLua(stroke);
  queryStroke_ = stroke;
  // Marks a load failure that is not a limit stop. A stopped script gets false here, so EndQuery
  // frees it and the next query loads it again.
  queryFailed_ = !luaReady && !scriptStopped;
  return luaReady;
}

void CMangaBrush::EndQuery() {
  // A script error leaves the interpreter sound; one stopped by the limits does not.
  if (keepQuery_ && luaReady && !(luaHost_ && luaHost_->Stopped())) return;
  FreeLua();
  // After a kept load failure the stroke is remembered, so BeginQuery with the same stroke returns
  // false at once instead of reloading.
  if (!(keepQuery_ && queryFailed_)) queryStroke_ = nullptr;
}

bool CMangaBrush::GetProgramParam(CBrushStroke* stroke, int slot, std::u16string* name, int* minValue,
                                  int* maxValue, int* defaultValue) {
  // Slots 0 to 9 map to the callbacks param1 to param10.
  if (slot < 0 || slot >= 10) return false;
  if (!BeginQuery(stroke)) {
    EndQuery();
    return false;
  }
  const std::string callback = "param" + std::to_string(slot + 1);
  lua_getglobal(lua, callback.c_str());
  std::string error;
  // Four results are expected: name, minimum, maximum and default. A call error goes into a local
  // string, so errorText keeps its old text.
  if (!luaHost_->Call(0, 4, &error)) {
    EndQuery();
    return false;
  }
  size_t len = 0;
  // The results sit at stack indices -4 to -1, in the order they were returned.
  const char* text = lua_tolstring(lua, -4, &len);
  // A non-number reads as 0 through lua_tonumber. NaN or infinity also becomes 0, and finite
  // values are clamped to ±1e9 so the int cast stays in range.
  auto integer = [this](int index) {
    const double v = lua_tonumber(lua, index);
    return std::isfinite(v) ? static_cast<int>(std::clamp(v, -1e9, 1e9)) : 0;
  };
  int lo = integer(-3);
  int hi = integer(-2);
  const int def = integer(-1);
  // The text is copied before the pop, because the pointer belongs to the Lua string on the stack.
  const std::string utf8 = text ? std::string(text, len) : std::string();
  lua_pop(lua, 4);
  // The bounds are ordered first and then limited to 0..100; the default is not clamped. Example:
  // 150, -5, 40 become 0, 100 and 40.
  if (lo > hi) std::swap(lo, hi);
  lo = std::max(lo, 0);
  hi = std::min(hi, 100);
  if (name) *name = utf8_to_unicode(utf8);
  if (minValue) *minValue = lo;
  if (maxValue) *maxValue = hi;
  if (defaultValue) *defaultValue = def;
  EndQuery();
  return true;
}

bool CMangaBrush::GetProgramMark(CBrushStroke* stroke, bool* useBase) {
  bool ok = false;
  if (BeginQuery(stroke)) {
    // Any truthy Lua value counts as true. *useBase is left unchanged when the load or the call
    // fails.
    lua_getglobal(lua, "use_base");
    std::string error;
    if (luaHost_->Call(0, 1, &error)) {
      if (useBase) *useBase = lua_toboolean(lua, -1) != 0;
      lua_pop(lua, 1);
      ok = true;
    }
  }
  EndQuery();
  return ok;
}

void CMangaBrush::GetProgramDefault(CBrushStroke* stroke, double* width, double* ratio) {
  if (BeginQuery(stroke)) {
    lua_getglobal(lua, "default_size");
    std::string error;
    // Two results are read. Both outputs stay unchanged on a failed load or call. Example: 5000
    // and -0.3 give a width of 2000 and a ratio of 0.
    if (luaHost_->Call(0, 2, &error)) {
      const double w = lua_tonumber(lua, -2);
      const double r = lua_tonumber(lua, -1);
      lua_pop(lua, 2);
      // A NaN answer counts as the lowest value.
      if (width) *width = std::isnan(w) ? 1.0 : std::clamp(w, 1.0, 2000.0);
      if (ratio) *ratio = std::isnan(r) ? 0.0 : std::clamp(r, 0.0, 1.0);
    }
  }
  EndQuery();
}

void CMangaBrush::SetBrushScriptMode(int m) {
  // Any other value is ignored and the previous mode is kept. Mode 1 sends the primitives to the
  // density image.
  if (m == 0 || m == 1) CBrushScript::brushScriptMode = m;
}

void CMangaBrush::SetProgCanvas(int width, int height, int dpi, double angle) {
  // Stored as given, with no checks.
  canvasWidth = width;
  canvasHeight = height;
  canvasDpi = dpi;
  canvasAngle = angle;
}

void CMangaBrush::AddLuaRect(const NRECT* r) {
  // Null rectangles are ignored. Each other rectangle grows both this dab's luaRect and the dirty
  // grid.
  if (!r || r->IsNull()) return;
  luaRect.Add(r);
  scriptDirty.Add(r);
  scriptDirtyMarked_ = true;
}

void CMangaBrush::AddLuaRect(int x, int y) {
  // Records one pixel.
  const NRECT r(x, y, 1, 1);
  AddLuaRect(&r);
}

void CMangaBrush::RestoreStroke(CBrushStroke* stroke, NRECT* touched) {
  // Takes the union of the stroke's rectangle, the caller's rectangle, luaRect and the dirty
  // cells. The baseline is copied back over the target there, and the density is zeroed over the
  // same area.
  NRECT all = stroke ? stroke->rect : NRECT();
  if (touched && !touched->IsNull()) all.Add(touched);
  if (!luaRect.IsNull()) all.Add(&luaRect);
  NRECT cells;
  scriptDirty.GetRect(&cells);
  if (!cells.IsNull()) all.Add(&cells);
  NRECT r;
  if (!Clip(all, TargetWidth(), TargetHeight(), &r)) return;
  // Despite its name this is a plain copy, used to restore the 8-bit target from its baseline.
  CBltInfo<TBpp8> zero8;
  zero8.type = kBltCopy;
  auto clearDensity = [&](CImageTile8* density) {
    if (!density) return;
    CFillInfo<TBpp8> f;
    f.mode = kFillSet;
    f.opacity = 255;
    f.color = TBpp8(0);
    // The density is addressed with the mask offsets, as in every other density access, so the
    // cleared area matches the restored pixels.
    density->Fill(&f, r.x + maskOffsetX, r.y + maskOffsetY, r.width, r.height);
  };
  if (depth == 32 && target32 && baseline32) {
    CBltInfo<TBpp32> copy;
    copy.type = kBltCopy;
    BltTT(&copy, *target32, r.x, r.y, *baseline32, r.x, r.y, r.width, r.height);
    clearDensity(density32);
  } else if (depth == 8 && target8 && baseline8) {
    BltTT(&zero8, *target8, r.x, r.y, *baseline8, r.x, r.y, r.width, r.height);
    clearDensity(density8);
  } else if (depth == 1 && target1 && baseline1) {
    CBltInfo<TBpp1> copy;
    copy.type = kBltCopy;
    // A 1-bit target has no density to clear.
    BltTT(&copy, *target1, r.x, r.y, *baseline1, r.x, r.y, r.width, r.height);
  }
  // The restored area is reported to the caller and added to luaRect, so it is treated as touched.
  if (touched) touched->Add(&r);
  luaRect.Add(&r);
}

void CMangaBrush::DrawProgram(CMangaBrushParam* param, int segment, double h, double t, bool& drawn) {
  if (type != kBrushProgram) return;
  param->scriptMode = true;
  // After the first dab, steps with h below 0.01 are skipped; the first dab always runs.
  if (!firstDab && h < 0.01) return;
  CBrushStroke* stroke = param->stroke;
  double x = 0.0, y = 0.0, pressure = 0.0, len = 0.0;
  if (!stroke || !stroke->GetInterpolate(segment, t, &x, &y, &pressure, &len)) return;
  // The script is opened only on the first dab, and not again once scriptOpenFailed_ is set.
  if (firstDab && !scriptOpenFailed_) {
    InitLua(stroke);
    if (!luaReady) scriptOpenFailed_ = true;
    // A script stopped by the limits while loading has its drawing taken back at once.
    if (scriptStopped) RestoreStroke(stroke, &param->scriptRect);
  }
  if (!lua) return;
  // A query on another engine may have taken the pointer away.
  CBrushScript::currentScriptBrush = this;

  // The direction comes from a sample 0.01 further along. If that wraps past 1, the fractional
  // part is used on the next segment. Example: t=0.995 gives t2=0.005 on segment+1.
  double t2 = t + 0.01;
  t2 -= std::floor(t2);
  double x2 = x, y2 = y, p2 = 0.0, len2 = 0.0;
  stroke->GetInterpolate(t2 < t ? segment + 1 : segment, t2, &x2, &y2, &p2, &len2);
  dirX = x2 - x;
  dirY = y2 - y;
  const double length = std::sqrt(dirX * dirX + dirY * dirY);
  // A zero or non-finite step leaves the direction and the normal both zero.
  if (length != 0.0 && std::isfinite(length)) {
    dirX /= length;
    dirY /= length;
  } else {
    dirX = dirY = 0.0;
  }
  // The normal is the direction turned a quarter turn.
  normalX = -dirY;
  normalY = dirX;

  const CBrushInfo* brush = stroke->Info();
  foreColor = param->info->colour;
  backColor = param->info->backColour;
  scriptOpacity = brush ? brush->alpha : 1.0;
  scriptAntialias = param->info->antialias;
  baseOffsetX = maskOffsetX;
  baseOffsetY = maskOffsetY;
  // The script sees diameters, so each radius is doubled.
  scriptWidth = 2.0 * param->radius;
  scriptWidthMax = 2.0 * param->maxRadius;
  scriptWidthMin = 2.0 * param->minRadius;

  // Cleared so that luaRect collects only what this dab draws.
  luaRect.SetNull();
  // Stays true after a plain script error. Only a non-ready interpreter reports no drawing.
  drawn = true;
  if (luaReady) {
    lua_getglobal(lua, "main");
    lua_pushnumber(lua, x);
    lua_pushnumber(lua, y);
    lua_pushnumber(lua, pressure);
    // A plain error (not a limit stop) keeps the interpreter ready, so main runs again on the next
    // dab and errorText holds the message.
    if (luaHost_->Call(3, 1, &errorText)) {
      lua_pop(lua, 1);
    } else if (luaHost_->Stopped()) {
      // A script that ran away or ran out of memory is not called again in this
      // stroke, and what it drew is taken back.
      luaReady = false;
      scriptStopped = true;
      RestoreStroke(stroke, &param->scriptRect);
    }
  } else {
    drawn = false;
  }
  // A first dab that drew nothing still reports its own pixel.
  if (firstDab && luaRect.IsNull()) luaRect = NRECT(TruncInt(x), TruncInt(y), 1, 1);
  param->scriptRect.Add(&luaRect);
}

void CMangaBrush::LastProgram(CBrushStroke* stroke, double x, double y, double pressure) {
  // Opens the script when the stroke ends on its first dab.
  if (firstDab && !scriptOpenFailed_) InitLua(stroke);
  const CBrushInfo* brush = stroke ? stroke->Info() : nullptr;
  if (brush) {
    // For last, widths come from the brush's Width(1.0) and Width(0.0) rather than from the dab
    // radii.
    scriptWidth = scriptWidthMax = brush->Width(1.0);
    scriptWidthMin = brush->Width(0.0);
    scriptOpacity = brush->alpha;
  }
  luaRect.SetNull();
  if (!luaReady || !lua) return;
  CBrushScript::currentScriptBrush = this;
  lua_getglobal(lua, "last");
  // last is optional: when it is not a function, nothing more happens.
  if (!lua_isfunction(lua, -1)) {
    lua_pop(lua, 1);
    return;
  }
  lua_pushnumber(lua, x);
  lua_pushnumber(lua, y);
  lua_pushnumber(lua, pressure);
  std::string ignored;
  // The result is discarded. A plain error's message is dropped; only a limit stop copies it to
  // errorText.
  if (luaHost_->Call(3, 1, &ignored)) {
    lua_pop(lua, 1);
  } else if (luaHost_->Stopped()) {
    luaReady = false;
    scriptStopped = true;
    errorText = ignored;
    RestoreStroke(stroke, nullptr);
    return;
  }
  // Shapes put into the density by last are composed here: no walk follows to do it.
  NRECT r = luaRect;
  // Only density mode composes here, on luaRect grown by 2 and clipped. A 1-bit target is not
  // composed.
  if (CBrushScript::brushScriptMode == 1 && !r.IsNull()) {
    r.Extend(2, 2);
    if (Clip(r, TargetWidth(), TargetHeight(), &r)) {
      if (depth == 32) ScriptBlt32(foreColor, r);
      if (depth == 8) ScriptBlt8(foreColor, r);
    }
  }
}

// ---- density-mode rebuild

void CMangaBrush::ScriptBlt32(TBpp32 colour, const NRECT& r) {
  // Needs the target, the baseline and the density. The target is rebuilt from the baseline, then
  // the density is composed onto it in the ink colour.
  if (!target32 || !baseline32 || !density32) return;
  CBltInfo<TBpp32> copy;
  copy.type = kBltCopy;
  CBltInfo<TBpp32> compose;
  // The compose mode is chosen exactly as in ProgShape's indirect path.
  compose.type = erase ? kBltErase : protectAlpha ? kBltNormal : kBltNormalDA;
  compose.color = colour;
  auto part = [&](const NRECT& p) {
    BltTT(&copy, *target32, p.x, p.y, *baseline32, p.x, p.y, p.width, p.height);
    BltTT(&compose, *target32, p.x, p.y, *density32, p.x + maskOffsetX, p.y + maskOffsetY, p.width, p.height);
  };
  NRECT cells;
  scriptDirty.GetRect(&cells);
  // When the dirty cells span over 1000 pixels either way (and not erasing), each cell meeting r
  // is rebuilt separately, so the gaps between far-apart cells are not copied.
  if (!erase && !cells.IsNull() && (cells.width > 1000 || cells.height > 1000)) {
    // Strokes spread far (symmetry, scatter) are rebuilt per touched cell.
    std::vector<NRECT> list;
    scriptDirty.GetRects(list);
    for (const NRECT& cell : list) {
      NRECT p;
      NRECT both = cell;
      // The intersection is written into both, and Clip drops cells that miss r or the image.
      both.GetAnd(&both, &r);
      if (Clip(both, target32->Width(), target32->Height(), &p)) part(p);
    }
    return;
  }
  part(r);
}

void CMangaBrush::ScriptBlt8(TBpp32 colour, const NRECT& r) {
  // r is rebuilt in one pass, with no split per cell.
  if (!target8 || !baseline8 || !density8) return;
  CBltInfo<TBpp8> copy;
  copy.type = kBltCopy;
  BltTT(&copy, *target8, r.x, r.y, *baseline8, r.x, r.y, r.width, r.height);
  CBltInfo<TBpp8> compose;
  // Erasing subtracts the density from the 8-bit target. Otherwise the density's coverage applies
  // the 8-bit ink.
  compose.type = erase ? kBltSub : kBltColorByCoverage;
  compose.color = CBrushInfo::Color8(colour);
  BltTT(&compose, *target8, r.x, r.y, *density8, r.x + maskOffsetX, r.y + maskOffsetY, r.width, r.height);
}

// ---- drawing primitives

template <class TFill32, class TFill8, class TFill1>
void CMangaBrush::ProgShape(const NRECT& bounds, TBpp32 colour, uint8_t alpha, TFill32 fill32, TFill8 fill8,
                            TFill1 fill1) {
  NRECT r;
  // The bounds are clipped only to decide whether anything shows. The fill functors draw the whole
  // shape, and AddLuaRect records the unclipped bounds.
  if (!Clip(bounds, TargetWidth(), TargetHeight(), &r)) return;
  const int mode = CBrushScript::brushScriptMode;
  // Density mode renders the shape at full value with the given alpha into scriptWork8, cuts it by
  // the mask, and keeps the larger value per density pixel, so overlapping shapes in one stroke do
  // not build up.
  if ((depth == 32 || depth == 8) && mode == 1) {
    CImageTile8* density = depth == 32 ? density32 : density8;
    const CImageTile8* mask = depth == 32 ? mask32 : mask8;
    if (!scriptWork8 || !density) return;
    fill8(scriptWork8.get(), TBpp8(255), alpha);
    if (mask) {
      CBltInfo<TBpp8> cut;
      cut.type = kBltSubInv;
      BltTT(&cut, *scriptWork8, r.x, r.y, *mask, r.x + maskOffsetX, r.y + maskOffsetY, r.width, r.height);
    }
    CBltInfo<TBpp8> keep;
    keep.type = kBltKeepLarger;
    BltTT(&keep, *density, r.x + maskOffsetX, r.y + maskOffsetY, *scriptWork8, r.x, r.y, r.width, r.height);
    // The touched work tiles are dropped, so the work image is empty again for the next shape,
    // which ClearTiles depends on.
    ClearTiles(scriptWork8.get(), r);
  } else if (depth == 32 && target32) {
    // Mask, alpha protection or erase go through the work image and a composing blit. Otherwise
    // the shape is filled straight onto the target.
    if (mask32 || protectAlpha || erase) {
      if (!scriptWork32) return;
      fill32(scriptWork32.get(), colour, alpha);
      if (mask32) {
        CBltInfo<TBpp32> cut;
        cut.type = kBltInvErase;
        BltTT(&cut, *scriptWork32, r.x, r.y, *mask32, r.x + maskOffsetX, r.y + maskOffsetY, r.width, r.height);
      }
      CBltInfo<TBpp32> put;
      put.type = erase ? kBltErase : protectAlpha ? kBltNormal : kBltNormalDA;
      BltTT(&put, *target32, r.x, r.y, *scriptWork32, r.x, r.y, r.width, r.height);
      ClearTiles(scriptWork32.get(), r);
    } else {
      fill32(target32, colour, alpha);
    }
  } else if (depth == 8 && target8) {
    const TBpp8 ink = CBrushInfo::Color8(colour);
    if (erase || mask8) {
      if (!scriptWork8) return;
      // The 8-bit work coverage is filled at full opacity; the alpha is applied later, through
      // put.opacity.
      fill8(scriptWork8.get(), TBpp8(255), 255);
      if (mask8) {
        CBltInfo<TBpp8> cut;
        cut.type = kBltSubInv;
        BltTT(&cut, *scriptWork8, r.x, r.y, *mask8, r.x + maskOffsetX, r.y + maskOffsetY, r.width, r.height);
      }
      CBltInfo<TBpp8> put;
      put.type = erase ? kBltSub : kBltColorByCoverage;
      put.color = ink;
      put.opacity = alpha;
      BltTT(&put, *target8, r.x, r.y, *scriptWork8, r.x, r.y, r.width, r.height);
      ClearTiles(scriptWork8.get(), r);
    } else {
      fill8(target8, ink, alpha);
    }
  } else if (depth == 1 && target1) {
    // The ink bit comes from the colour and is always 0 when erasing.
    const bool ink = !erase && CBrushInfo::Color1(colour).v != 0;
    if (erase || mask1) {
      if (!scriptWork1) return;
      fill1(scriptWork1.get(), TBpp1(1));
      // Pixel by pixel, only set work pixels are written, and only where the mask is at least 128.
      for (int y = r.y; y < r.y + r.height; ++y) {
        for (int x = r.x; x < r.x + r.width; ++x) {
          if (!scriptWork1->PixelGet(x, y).v) continue;
          if (mask1 && mask1->PixelGet(x + maskOffsetX, y + maskOffsetY).v < 128) continue;
          target1->PixelSet(x, y, TBpp1(ink ? 1 : 0));
        }
      }
      ClearTiles(scriptWork1.get(), r);
    } else {
      fill1(target1, TBpp1(ink ? 1 : 0));
    }
  }
  AddLuaRect(&bounds);
}

void CMangaBrush::ProgPolygon(const std::vector<CVector2<double>>& points, TBpp32 colour, uint8_t alpha) {
  // Fewer than three points draw nothing.
  if (points.size() < 3) return;
  const NRECT bounds = PointBounds(points);
  if (bounds.IsNull()) return;
  CPolygonInfo info;
  info.antialias = scriptAntialias;
  info.oversample = scriptAntialias;
  // A generic lambda, instantiated once per depth. Each fill gets its own copy of info.
  auto fill = [&](auto* image, auto value, uint8_t a) {
    CPolygonInfo i = info;
    FillPolygonNZ_(image, points, value, a, &i);
  };
  ProgShape(
      bounds, colour, alpha, [&](CImageTile32* img, TBpp32 c, uint8_t a) { fill(img, c, a); },
      [&](CImageTile8* img, TBpp8 v, uint8_t a) { fill(img, v, a); },
      [&](CImageTile1* img, TBpp1 b) { fill(img, b, 255); });
}

void CMangaBrush::ProgPolygons(const std::vector<std::vector<CVector2<double>>>& contours, TBpp32 colour,
                               uint8_t alpha) {
  // A contour with null bounds adds nothing to the union but is still passed to FillPolygon_.
  NRECT bounds;
  for (const auto& c : contours) {
    const NRECT b = PointBounds(c);
    if (!b.IsNull()) bounds.Add(&b);
  }
  if (bounds.IsNull()) return;
  CPolygonInfo info;
  info.antialias = scriptAntialias;
  info.oversample = scriptAntialias;
  auto fill = [&](auto* image, auto value, uint8_t a) {
    CPolygonInfo i = info;
    FillPolygon_(image, contours, value, a, &i);
  };
  ProgShape(
      bounds, colour, alpha, [&](CImageTile32* img, TBpp32 c, uint8_t a) { fill(img, c, a); },
      [&](CImageTile8* img, TBpp8 v, uint8_t a) { fill(img, v, a); },
      [&](CImageTile1* img, TBpp1 b) { fill(img, b, 255); });
}

void CMangaBrush::ProgRect(int x, int y, int w, int h, TBpp32 colour, uint8_t alpha) {
  // Held to the layer before anything is filled.
  NRECT r;
  // The clipped r is passed to ProgShape and to every Fill. Each depth uses its own fill mode:
  // blend with destination alpha at 32 bits, blend at 8 bits, and set at 1 bit.
  if (!Clip(NRECT(x, y, w, h), TargetWidth(), TargetHeight(), &r)) return;
  auto fill = [&](auto* image, auto value, uint8_t a, int32_t mode) {
    CFillInfo<std::remove_cvref_t<decltype(value)>> f;
    f.mode = mode;
    f.opacity = a;
    f.color = value;
    image->Fill(&f, r.x, r.y, r.width, r.height);
  };
  ProgShape(
      r, colour, alpha, [&](CImageTile32* img, TBpp32 c, uint8_t a) { fill(img, c, a, kFillBlendDA); },
      [&](CImageTile8* img, TBpp8 v, uint8_t a) { fill(img, v, a, kFillBlend); },
      [&](CImageTile1* img, TBpp1 b) { fill(img, b, 255, kFillSet); });
}

void CMangaBrush::ProgCircle(double x, double y, double r, TBpp32 colour, uint8_t alpha, bool hard,
                             double power) {
  // Rejects a non-finite centre or power, and a radius that is not positive (the negated test also
  // catches NaN) or is above kMaxRadius.
  if (!std::isfinite(x) || !std::isfinite(y) || !(r > 0.0) || r > kMaxRadius || !std::isfinite(power)) return;
  // Far outside the layer nothing is drawn (and the integer bounds stay in range).
  const double w = TargetWidth(), h = TargetHeight();
  if (x + r < -2.0 || y + r < -2.0 || x - r > w + 2.0 || y - r > h + 2.0) return;
  // The bounds are a square around the circle grown by 1. Example: x=10.5 and r=3 give x 6 and
  // size 8.
  const NRECT bounds(TruncInt(x - r - 1.0), TruncInt(y - r - 1.0), TruncInt(2.0 * r + 2.0), TruncInt(2.0 * r + 2.0));
  auto circle = [&](auto value) {
    CCircleInfo<decltype(value)> c;
    c.colour = value;
    c.opacity = alpha;
    c.antialias = scriptAntialias;
    // Smaller circles get the finer subsampling.
    c.subsample = r < 5.0 ? 5 : 4;
    c.stepX = 1;
    c.stepY = 1;
    // Destination alpha is left alone while alpha is protected.
    c.destinationAlpha = !protectAlpha;
    c.softEdge = !hard;
    c.power = power;
    return c;
  };
  const int mode = CBrushScript::brushScriptMode;
  if ((depth == 32 || depth == 8) && mode == 1) {
    CImageTile8* density = depth == 32 ? density32 : density8;
    const CImageTile8* mask = depth == 32 ? mask32 : mask8;
    if (!density) return;
    CCircleInfo<TBpp8> c = circle(TBpp8(255));
    // maxMode plays the part of ProgShape's keep-larger. The mask offsets go into the centre, so
    // the fill works in density coordinates with zero offsets.
    c.maxMode = true;
    FillCircleAA8_Auto(density, mask, 0, 0, x + maskOffsetX, y + maskOffsetY, r, &c);
  } else if (depth == 32 && target32) {
    CCircleInfo<TBpp32> c = circle(colour);
    // When erasing, the circle goes into the work image, and only its clipped bounds are erased
    // from the target. Otherwise it is drawn directly with the mask.
    if (erase) {
      if (!scriptWork32) return;
      FillCircleAA32_Auto(scriptWork32.get(), mask32, maskOffsetX, maskOffsetY, x, y, r, &c);
      NRECT part;
      if (Clip(bounds, target32->Width(), target32->Height(), &part)) {
        CBltInfo<TBpp32> put;
        put.type = kBltErase;
        BltTT(&put, *target32, part.x, part.y, *scriptWork32, part.x, part.y, part.width, part.height);
        ClearTiles(scriptWork32.get(), part);
      }
    } else {
      FillCircleAA32_Auto(target32, mask32, maskOffsetX, maskOffsetY, x, y, r, &c);
    }
  } else if (depth == 8 && target8) {
    CCircleInfo<TBpp8> c = circle(CBrushInfo::Color8(colour));
    if (erase) {
      if (!scriptWork8) return;
      // Erasing at 8 bits uses full coverage, which is then subtracted from the target.
      c.colour = TBpp8(255);
      FillCircleAA8_Auto(scriptWork8.get(), mask8, maskOffsetX, maskOffsetY, x, y, r, &c);
      NRECT part;
      if (Clip(bounds, target8->Width(), target8->Height(), &part)) {
        CBltInfo<TBpp8> put;
        put.type = kBltSub;
        BltTT(&put, *target8, part.x, part.y, *scriptWork8, part.x, part.y, part.width, part.height);
        ClearTiles(scriptWork8.get(), part);
      }
    } else {
      FillCircleAA8_Auto(target8, mask8, maskOffsetX, maskOffsetY, x, y, r, &c);
    }
  } else if (depth == 1 && target1) {
    CCircleInfo<TBpp1> c = circle(TBpp1(!erase && CBrushInfo::Color1(colour).v ? 1 : 0));
    // Antialiasing is always on at 1 bit, and radii above 10 without a mask take FillCircle1Fast.
    c.antialias = true;
    if (r > 10.0 && !mask1) {
      FillCircle1Fast(target1, x, y, r, &c);
    } else {
      FillCircle1_Auto(target1, mask1, maskOffsetX, maskOffsetY, x, y, r, &c);
    }
  }
  AddLuaRect(&bounds);
}

TBpp32 CMangaBrush::ProgPixelGet(int x, int y) const {
  const bool inside = x >= 0 && y >= 0 && x < TargetWidth() && y < TargetHeight();
  // Outside the layer, a 32-bit target returns a default pixel. At 8 bits the value is inverted to
  // grey, so 0 or outside reads as white, and 1-bit ink reads as black.
  if (depth == 32 && target32) return inside ? target32->PixelGet(x, y) : TBpp32();
  if (depth == 8 && target8) {
    const uint8_t v = static_cast<uint8_t>(255 - (inside ? target8->PixelGet(x, y).v : 0));
    return TBpp32(v, v, v, 255);
  }
  if (depth == 1 && target1) {
    const bool ink = inside && target1->PixelGet(x, y).v != 0;
    return ink ? TBpp32(0, 0, 0, 255) : TBpp32(255, 255, 255, 255);
  }
  return TBpp32();
}

int CMangaBrush::ProgPixelGetAlpha(int x, int y) const {
  // The coverage is the alpha channel at 32 bits, the value itself at 8 bits, and 0 or 255 at 1
  // bit. Outside the layer it is 0.
  if (x < 0 || y < 0 || x >= TargetWidth() || y >= TargetHeight()) return 0;
  if (depth == 32 && target32) return target32->PixelGet(x, y).a;
  if (depth == 8 && target8) return target8->PixelGet(x, y).v;
  if (depth == 1 && target1) return target1->PixelGet(x, y).v ? 255 : 0;
  return 0;
}

void CMangaBrush::ProgPixelSet(int x, int y, int r, int g, int b, int alpha) {
  if (x < 0 || y < 0 || x >= TargetWidth() || y >= TargetHeight()) return;
  // The TBpp32 constructor takes blue, green, red, alpha. Each component keeps only its low byte,
  // so 300 becomes 44.
  const TBpp32 colour(static_cast<uint8_t>(b & 255), static_cast<uint8_t>(g & 255), static_cast<uint8_t>(r & 255), 255);
  alpha &= 255;
  const CImageTile8* mask = depth == 32 ? mask32 : depth == 8 ? mask8 : mask1;
  // The mask scales the alpha: alpha 200 with mask 128 gives 200*128/255 = 100.
  const int maskValue = mask ? mask->PixelGet(x + maskOffsetX, y + maskOffsetY).v : 255;
  if (mask) alpha = alpha * maskValue / 255;
  const int mode = CBrushScript::brushScriptMode;
  if (depth == 1 && target1) {
    // At 1 bit, luminance below 128 sets the pixel unless erasing; otherwise it is cleared. The
    // mask acts as a 128 threshold, and alpha is ignored.
    if (!mask || maskValue >= 128) target1->PixelSet(x, y, TBpp1(!erase && ARGB2Y(colour) < 128 ? 1 : 0));
  } else if (mode == 1 && (depth == 32 || depth == 8)) {
    CImageTile8* density = depth == 32 ? density32 : density8;
    if (density && alpha > 0) {
      const int dx = x + maskOffsetX, dy = y + maskOffsetY;
      // The density keeps the larger value, as the shapes do.
      if (density->PixelGet(dx, dy).v < alpha) density->PixelSet(dx, dy, TBpp8(static_cast<uint8_t>(alpha)));
    }
  } else if (depth == 32 && target32 && alpha > 0) {
    TBpp32 p = target32->PixelGet(x, y);
    if (erase) {
      // Erasing clears the whole pixel, whatever the alpha, once the alpha is above 0.
      p = TBpp32();
    } else if (protectAlpha) {
      PixelSet(&p, &colour, static_cast<uint8_t>(alpha));
    } else {
      PixelSetDA(&p, &colour, static_cast<uint8_t>(alpha));
    }
    target32->PixelSet(x, y, p);
  } else if (depth == 8 && target8 && alpha > 0) {
    TBpp8 p = target8->PixelGet(x, y);
    if (erase) {
      p = TBpp8(0);
    } else {
      // The 8-bit ink is the colour's luminance inverted.
      const TBpp8 ink(static_cast<uint8_t>(255 - ARGB2Y(colour)));
      PixelSet(&p, &ink, static_cast<uint8_t>(alpha));
    }
    target8->PixelSet(x, y, p);
  }
  // Any pixel inside the layer is recorded, even one that alpha 0 left unchanged.
  AddLuaRect(x, y);
}

}  // namespace sarn
