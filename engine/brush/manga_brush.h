#pragma once
// The dab engine: turns the points of one stroke drawn with one brush into pixels of
// one layer. Each Update walks one stroke segment, places dabs at a spacing that
// depends on the brush type and the dab radius, lets the type's dab function stamp
// each dab into a work image, and then rebuilds the rectangle it touched.
//
// Most types stamp an 8-bit density into a document-sized density image; the
// rebuild restores the layer's pixels there from the before-stroke copy (the
// baseline) and composes the density over them once with the stroke colour. Since
// the pen's dabs only raise the density to their own opacity and the layer is always
// recomposed from the baseline, one stroke never exceeds its opacity however often
// it crosses itself. The pen, eraser, airbrush and dot line on 1-bit layers, the
// watercolour on 8-bit layers, the finger and the clone stamp on 8-bit and 1-bit
// layers draw straight into the layer instead.
//
// Stroke positions and the layer's own images (target, baseline, blur work) are in
// layer coordinates; the densities, the paint work image and the selection mask are
// in document coordinates, at the layer position plus the mask offset. None of the
// bound images is owned.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/brush/brush_info.h"
#include "engine/brush/brush_stroke.h"
#include "engine/brush/brush_type.h"
#include "engine/brush/draw_line_buffer.h"
#include "engine/draw/bezier_path.h"
#include "engine/raster/dirty_rect.h"
#include "engine/raster/blt_info.h"
#include "engine/raster/image_tile.h"
#include "engine/raster/rect.h"
#include "engine/raster/vector2.h"

struct lua_State;

namespace sarn {

class CScriptState;
class CStrokeMaterial;

// The stroke settings of one Update, filled by the caller.
struct CMangaBrushUpdateInfo {
  // Brush diameter at full pressure, passed to CBrushInfo::Size.
  double width = 10.0;
  // Foreground colour, and the background colour (the edge pen's core).
  TBpp32 colour = TBpp32(0, 0, 0, 255);
  TBpp32 backColour = TBpp32(255, 255, 255, 255);
  // On the first dab, mark a square of the full brush size around it as changed, so
  // that the brush-size outline drawn there is repainted.
  bool refreshFirstDab = false;
  // Anti-aliased dab edges; also lets the radius go below 0.5.
  bool antialias = true;
  // Dab opacity turned into a dither pattern.
  bool dither = false;
  // Step 1 % of the radius instead of 20 % or 2 %.
  bool fineSpacing = false;
};

// What the dab walk hands to every dab function for one dab.
struct CMangaBrushParam {
  // Union of the rectangles the dabs of this Update changed (layer coordinates).
  NRECT dirty;
  CBrushStroke* stroke = nullptr;
  CMangaBrushUpdateInfo* info = nullptr;
  // Edge supersampling grid of the dab: subsample units per pixel and the distance
  // between samples in those units, per axis.
  int32_t subsample = 5;
  int32_t stepX = 1;
  int32_t stepY = 1;
  double radius = 0.0;
  // Half of CBrushInfo::Size at pressure 1 and at pressure 0.
  double maxRadius = 0.0;
  double minRadius = 0.0;
  // Dab centre (layer coordinates).
  double x = 0.0;
  double y = 0.0;
  // Dab opacity 0..255.
  int32_t alpha = 255;
  // Distance from the last dab.
  double distance = 1.0;
  // Aliased pen and eraser dabs above this radius use the span fill.
  double fastRadius = 10.0;
  // The dot types draw one line per segment, from (lineX0, lineY0) to (lineX1, lineY1).
  bool lineMode = false;
  double lineX0 = 0.0;
  double lineY0 = 0.0;
  double lineX1 = 0.0;
  double lineY1 = 0.0;
  // Extent of the dab relative to the radius, for the first-dab square.
  double scale = 1.0;
  // Set by the script dab function: the walk reports scriptRect instead of dirty.
  bool scriptMode = false;
  // What the script touched during this Update (layer coordinates).
  NRECT scriptRect;
};

class CMangaBrush {
 public:
  // The largest dab radius the walk passes on: the dab fills draw nothing beyond it.
  static constexpr double kMaxRadius = 2000.0;
  // At most this many walk steps per stroke segment, however long the segment or
  // small the radius. Real segments stay far below it (2000 pixels at radius 0.2
  // with the 20 % step take 50000); only absurd positions reach it.
  static constexpr double kMaxStepsPerSegment = 65536.0;

  // Drawing type of the current stroke: a brush type, or 6 clone stamp, 7 dot line
  // and 8 dot eraser chosen by the stroke handler; none until a stroke sets it.
  TBrushType type = kBrushNone;
  // Depth of the bound layer (32, 8 or 1), 0 when nothing is bound.
  int32_t depth = 0;
  // 32-bit binding: the layer, its before-stroke copy, the two densities, the paint
  // work image, the selection mask and the blur work image (layer size).
  CImageTile32* target32 = nullptr;
  CImageTile32* baseline32 = nullptr;
  CImageTile8* density32 = nullptr;
  CImageTile8* innerDensity32 = nullptr;
  CImageTile32* paintWork32 = nullptr;
  const CImageTile8* mask32 = nullptr;
  CImageTile32* blurWork32 = nullptr;
  // 8-bit binding.
  CImageTile8* target8 = nullptr;
  CImageTile8* baseline8 = nullptr;
  CImageTile8* density8 = nullptr;
  CImageTile8* innerDensity8 = nullptr;
  const CImageTile8* mask8 = nullptr;
  CImageTile8* blurWork8 = nullptr;
  // 1-bit binding (no work image).
  CImageTile1* target1 = nullptr;
  CImageTile1* baseline1 = nullptr;
  CImageTile8* density1 = nullptr;
  CImageTile8* innerDensity1 = nullptr;
  const CImageTile8* mask1 = nullptr;
  CDrawLineBuffer lineBuffer;
  // The layer's protect-transparency flag.
  bool protectAlpha = false;
  // The layer's offset in the document.
  int32_t maskOffsetX = 0;
  int32_t maskOffsetY = 0;
  // The tick at the start of the stroke.
  uint64_t seed = 0;
  // The stroke erases.
  bool erase = false;
  // Pattern textures of the stamp tool in pattern mode (not owned; any may be null).
  const CImage32* texture32 = nullptr;
  const CImage8* texture8 = nullptr;
  const CImage1* texture1 = nullptr;
  // Position of the last dab drawn (layer coordinates).
  double lastDabX = 0.0;
  double lastDabY = 0.0;
  // Rectangle rebuilt by the previous Update of this stroke, and its end index.
  NRECT lastRect;
  int32_t lastTo = 0;
  // No dab of the current stroke has been drawn yet.
  bool firstDab = true;
  // The walk passes over the steps that provably fall short of the spacing without
  // working out their positions; false measures every step (the plain walk the
  // tests hold the fast one to).
  bool skipShortSteps = true;
  // The pattern rebuild reads the brush's own tip (the brush tool, the selection pen
  // and previews) rather than the pattern textures (the stamp tool).
  bool patternTip = true;

  // ---- script host (brush type 11)
  // The open interpreter of the current stroke, or null.
  lua_State* lua = nullptr;
  // The script text was loaded and its top level ran without error.
  bool luaReady = false;
  // Shapes are filled anti-aliased (the stroke's setting at the current dab).
  bool scriptAntialias = true;
  // The area the script touched during the current dab.
  NRECT luaRect;
  // The script's marked cells spread 256 pixels or more.
  bool largeScriptRect = false;
  // Layer-sized work images of the drawing primitives.
  std::unique_ptr<CImageTile32> scriptWork32;
  std::unique_ptr<CImageTile8> scriptWork8;
  std::unique_ptr<CImageTile1> scriptWork1;
  // 128-pixel cells over the layer that a drawing primitive touched.
  CDirtyRect scriptDirty;
  // Unit direction of the stroke at the current dab, and it turned by +90 degrees.
  double dirX = 0.0;
  double dirY = 0.0;
  double normalX = 0.0;
  double normalY = 0.0;
  // The shapes being built by the polygon and Bezier script functions.
  std::vector<CVector2<double>> polygon;
  CBezierPath path;
  // The stroke's colours at the current dab.
  TBpp32 foreColor = TBpp32(0, 0, 0, 255);
  TBpp32 backColor = TBpp32(255, 255, 255, 255);
  // The document's size and resolution and the view's rotation (radians).
  int32_t canvasWidth = 1;
  int32_t canvasHeight = 1;
  int32_t canvasDpi = 600;
  double canvasAngle = 0.0;
  // Brush diameter at the current dab, at full and at zero pressure.
  double scriptWidth = 1.0;
  double scriptWidthMax = 1.0;
  double scriptWidthMin = 0.5;
  double scriptOpacity = 1.0;
  int32_t scriptParam[10] = {};
  // The base point placed by the user (document pixels); (-1, -1) when none.
  double baseX = -1.0;
  double baseY = -1.0;
  // The layer offset, copied from the mask offset at every dab.
  int32_t baseOffsetX = 0;
  int32_t baseOffsetY = 0;
  // The interpreter's last error message.
  std::string errorText;
  // The running script was stopped (instruction or memory limit): it is not called
  // again in this stroke and what it drew was taken back.
  bool scriptStopped = false;
  // The query interpreter is kept between queries (KeepQueryInterpreter), and for
  // which stroke it was opened.
  bool keepQuery_ = false;
  CBrushStroke* queryStroke_ = nullptr;
  // The kept interpreter's script did not load (not for the limits): the queries
  // fail without opening another.
  bool queryFailed_ = false;
  // Opens the interpreter of a query, or takes the one kept; true when the script's
  // top level ran. EndQuery closes it unless it is kept and sound.
  bool BeginQuery(CBrushStroke* stroke);
  void EndQuery();

  CMangaBrush();
  ~CMangaBrush();
  CMangaBrush(const CMangaBrush&) = delete;
  CMangaBrush& operator=(const CMangaBrush&) = delete;

  void SetType(TBrushType t) { type = t; }
  TBrushType Type() const { return type; }
  void SetProtectAlpha(bool on) { protectAlpha = on; }
  void SetMaskOffset(int x, int y) {
    maskOffsetX = x;
    maskOffsetY = y;
  }
  void SetTexture(const CImage32* t32, const CImage8* t8, const CImage1* t1) {
    texture32 = t32;
    texture8 = t8;
    texture1 = t1;
  }
  void SetPatternTip(bool on) { patternTip = on; }
  // seed = the tick; once at the first point of a stroke.
  void UpdateSeed();

  // depth 0 and every binding null.
  void ClearSet();
  // Each clears every binding, then binds one set. The stroke is not used.
  void Set32(CBrushStroke* stroke, CImageTile32* target, CImageTile32* baseline, CImageTile8* density,
             CImageTile8* innerDensity, CImageTile32* paintWork, const CImageTile8* mask,
             CImageTile32* blurWork);
  void Set8(CBrushStroke* stroke, CImageTile8* target, CImageTile8* baseline, CImageTile8* density,
            CImageTile8* innerDensity, const CImageTile8* mask, CImageTile8* blurWork);
  void Set1(CBrushStroke* stroke, CImageTile1* target, CImageTile1* baseline, CImageTile8* density,
            CImageTile8* innerDensity, const CImageTile8* mask);

  // Draws the newest complete segment of the stroke (with Bezier segments the one
  // ending at the fourth point from the end, else the third), smoothing the point
  // after it first when allowSmooth and the stroke asks for it. True when a dab was
  // drawn; *out receives the rectangle of the layer that changed.
  bool Update(CBrushStroke* stroke, NRECT* out, CMangaBrushUpdateInfo* info, bool allowSmooth);
  // The dab walk over stroke parameter [from, to) (segment s runs from point s to
  // point s + 1), then the rebuild of the rectangle it touched, clipped to the
  // layer. A from below the previous call's to starts a new stroke. False without a
  // stroke, brush, update info or bound layer, with a width that is not finite, when
  // the stroke cannot be read, or when nothing was drawn.
  bool Update(CBrushStroke* stroke, NRECT* out, CMangaBrushUpdateInfo* info, int from, int to);
  // Start-of-stroke work: the watercolour paint of the types that mix, and the last
  // dab position at the first point.
  void UpdateInit(CBrushStroke* stroke, CMangaBrushUpdateInfo* info);

  // False for the types that cannot draw on 1-bit layers (watercolour, blur, scatter
  // watercolour, finger, bitmap watercolour).
  static bool Enabled(TBrushType t, int depth);
  // Appends a 17 x 17 grid covering [x - size/2, x + size/2]^2, step size/16, row by
  // row.
  static void SetAveragePos(std::vector<CVector2<double>>& points, double x, double y, double size);
  // Alpha-weighted mean colour under the points, alpha the mean alpha; points outside
  // or on missing tiles read 0, and no alpha at all gives 0.
  static TBpp32 PixelGetAverage(const CImageTile32* image, const std::vector<CVector2<double>>& points);
  // Plain integer mean; 0 for no points.
  static TBpp8 PixelGetAverage(const CImageTile8* image, const std::vector<CVector2<double>>& points);

  // The edge supersampling grid of a dab after a move of (dx, dy) (absolute values):
  // 25 units with a step of 5 along the dominant axis, 16 with a step of 4 for dabs
  // of diameter 250 or more, and 11 (steps 1) when dx equals dy.
  static void SampleGrid(double dx, double dy, double radius, CMangaBrushParam* param);
  // The walk's step in stroke parameter over a segment of the given length (0.1 at
  // least): 20 % of the radius (0.2 at least) below radius 15, else 2 %; 2 % always
  // for watercolour and airbrush; 1 % with fine spacing. Never below
  // 1 / kMaxStepsPerSegment.
  static double WalkStep(double radius, TBrushType t, bool fineSpacing, double length);
  // A bound on how fast the segment's position moves with its parameter (pixels per
  // unit), or -1 when the walk must measure every step on it: its pressure (and so
  // the dab radius and the walk's step) changes along it, or its points are not
  // finite or so far out that rounding could reach the margin the skip keeps.
  static double SkipSpeed(const TStrokeSegment& path);

  // ---- dab functions of the round types: each returns at once unless type is its
  // own, and draws only on the first dab of a stroke or once the distance since the
  // last dab reaches its spacing (h is that distance in radii).
  void DrawPen(CMangaBrushParam* param, double h, bool& drawn);
  void DrawErase(CMangaBrushParam* param, double h, bool& drawn);
  void DrawEdge(CMangaBrushParam* param, double h, bool& drawn);
  void DrawAir(CMangaBrushParam* param, double h, bool& drawn);
  void DrawWC(CMangaBrushParam* param, double h, bool& drawn);
  void DrawStamp(CMangaBrushParam* param, double h, bool& drawn);
  void DrawPattern(CMangaBrushParam* param, double h, bool& drawn);
  void DrawBlur(CMangaBrushParam* param, double h, bool& drawn);
  void DrawFinger(CMangaBrushParam* param, double h, bool& drawn);
  // One line of square dots per segment (types 7 and 8).
  void DrawDot(CMangaBrushParam* param, int segment, bool& drawn);

  // ---- dab functions of the tip types (12 bitmap, 13 scatter, 14 scatter
  // watercolour, 16 bitmap watercolour); v is the walk position (segment + fraction).
  void DrawBitmap(CMangaBrushParam* param, int segment, double h, double v, bool& drawn);
  void DrawScatter(CMangaBrushParam* param, int segment, double h, double v, bool& drawn);
  void DrawScatterWC(CMangaBrushParam* param, int segment, double h, double v, bool& drawn);
  void DrawBitmapWC(CMangaBrushParam* param, int segment, double h, double v, bool& drawn);
  // The scratch size of a tip level of w x h drawn at scale and turned by angle: the
  // turned box scaled, rounded up, made even, plus 2.
  static void MwMh(int w, int h, double scale, double angle, int* mw, int* mh);
  // The mip level (0 the tip itself, 1..7) and the scale to draw it at for a tip
  // scaled by s.
  static int MipLevel(double s, double* levelScale);

  // ---- script host (brush type 11)
  // Opens a fresh interpreter for the stroke's brush and runs the script's top level.
  void InitLua(CBrushStroke* stroke);
  // Closes the interpreter and frees the script work images.
  void FreeLua();
  // Loads the script and calls main (0, 0, 1) once; true when both succeeded.
  bool CheckProgram(CBrushStroke* stroke);
  // While on, the queries below (parameters, use_base, default_size) share one
  // interpreter for the stroke's brush, opened by the first and kept while every
  // call ends within the limits (a call stopped by them closes it, so the next
  // query starts afresh, as each query did alone); a script that does not load is
  // not loaded again. Off closes it.
  void KeepQueryInterpreter(bool on);
  // One parameter query: the callback param<slot + 1>.
  bool GetProgramParam(CBrushStroke* stroke, int slot, std::u16string* name, int* minValue, int* maxValue,
                       int* defaultValue);
  // The script's use_base answer.
  bool GetProgramMark(CBrushStroke* stroke, bool* useBase);
  // The script's default_size, width clamped to 1..2000 and ratio to 0..1; both keep
  // what the caller passed when the script has no answer.
  void GetProgramDefault(CBrushStroke* stroke, double* width, double* ratio);
  // The end of a stroke: calls the script's last callback when it has one.
  void LastProgram(CBrushStroke* stroke, double x, double y, double pressure);
  // The dab function of type 11.
  void DrawProgram(CMangaBrushParam* param, int segment, double h, double t, bool& drawn);
  void SetBrushScriptMode(int m);
  void SetProgCanvas(int width, int height, int dpi, double angle);
  void AddLuaRect(const NRECT* r);
  void AddLuaRect(int x, int y);
  // The drawing primitives of the scripts (layer coordinates).
  void ProgPolygon(const std::vector<CVector2<double>>& points, TBpp32 colour, uint8_t alpha);
  void ProgPolygons(const std::vector<std::vector<CVector2<double>>>& contours, TBpp32 colour, uint8_t alpha);
  // The layer's size of the bound depth (0 x 0 when nothing is bound).
  int TargetWidth() const;
  int TargetHeight() const;
  void ProgRect(int x, int y, int w, int h, TBpp32 colour, uint8_t alpha);
  void ProgCircle(double x, double y, double r, TBpp32 colour, uint8_t alpha, bool hard, double power);
  TBpp32 ProgPixelGet(int x, int y) const;
  int ProgPixelGetAlpha(int x, int y) const;
  void ProgPixelSet(int x, int y, int r, int g, int b, int alpha);

  // ---- rebuild of a rectangle of the layer (layer coordinates) after a walk.
  void UpdateBlt32(CBrushInfo* brush, CMangaBrushUpdateInfo* info, const NRECT* rect);
  void UpdateBlt8(CBrushInfo* brush, CMangaBrushUpdateInfo* info, const NRECT* rect);
  void UpdateBlt1(CBrushInfo* brush, const NRECT* rect);
  // The blur of the rebuild: r = half the full-pressure size, sigma = (r/6 - r/32) x
  // blur amount / 100 + r/32, margin = int(3 sigma + 2).
  static void BltParam(const CBrushInfo* brush, double width, double& sigma, int& margin);
  // Composes density32 (density8) onto target32 (target8) over the rectangle, the
  // density read at the rectangle moved by the mask offset.
  void BltTT_MT32(CBltInfo<TBpp32>* info, const NRECT* rect);
  void BltTT_MT8(CBltInfo<TBpp8>* info, const NRECT* rect);
  // The clone stamp's rebuild: each pixel of the rectangle whose density d (read at
  // the mask offset) is not 0 gets the source pixel at the stamp offset (transparent
  // outside the source) composed over it at opacity d.
  static void BltStamp(CImageTile32* target, const CImageTile32* source, const NRECT* rect,
                       const CImageTile8* density, int stampX, int stampY, int maskX, int maskY);
  // The pattern's rebuild: the tip or the textures, wrapped around their size, laid
  // through the density.
  void PatternBlt32(CBrushInfo* brush, CMangaBrushUpdateInfo* info, const NRECT* rect);
  void PatternBlt8(CBrushInfo* brush, const NRECT* rect);
  void PatternBlt1(CBrushInfo* brush, const NRECT* rect);

 private:
  // The distance in radii at which the current type's dab function draws again, or
  // -1 when the function is to be asked at every step.
  double DabSpacing(const CBrushInfo* brush) const;
  // The walk's step over segment from of a script stroke.
  static double ScriptStep(CBrushStroke* stroke, int from);
  // The script could not be opened in this stroke: it is not tried again until the
  // next stroke.
  bool scriptOpenFailed_ = false;
  // This stroke was counted in the script stroke count.
  bool scriptCounted_ = false;
  // A script marked cells of scriptDirty since it was last cleared.
  bool scriptDirtyMarked_ = false;
  // The dab function of the current type; v is the walk position.
  void DrawDab(CMangaBrushParam* param, int segment, double h, double v, bool& drawn);
  // One tip dab at (cx, cy) of size d turned by angle (see manga_brush_bitmap.cpp).
  // grey: the density tip coloured with colour; otherwise the colour tip.
  // value8 >= 0 replaces the ink value of a grey tip on 8-bit layers (255 - luma of
  // the colour); tint draws the grey tip as the colour with the tip as its alpha and
  // composes it like a colour tip (the scatter watercolour).
  void TipDab(CMangaBrushParam* param, CStrokeMaterial* tip, double k, double cx, double cy, double d,
              double angle, bool grey, TBpp32 colour, int value8, bool tint, bool& drawn);
  // The dab colour after the colour and hue jitter of the bitmap and scatter types.
  TBpp32 JitterColour(TBpp32 colour, TBpp32 back, int colourJitter, int hueJitter) const;
  // The watercolour paint picks up the canvas at the four corners 0.8 r from (x, y)
  // (on 32-bit layers with this stroke's paint over it) and is refilled; mixing and
  // refill are the brush parameters 0..100. False on a 1-bit or unbound layer.
  bool MixWaterColor(CBrushInfo* brush, double x, double y, double r, int mixing, int refill);
  // The stroke direction at walk position v (Atan3 of the step to v + 0.01).
  double WalkDirection(CBrushStroke* stroke, double v) const;
  // The shape-filling scheme of the primitives: fill draws the shape into the image
  // it is given (the layer, a work image) with the colour or value and opacity.
  template <class TFill32, class TFill8, class TFill1>
  void ProgShape(const NRECT& bounds, TBpp32 colour, uint8_t alpha, TFill32 fill32, TFill8 fill8, TFill1 fill1);
  // Takes back everything a stopped script drew in this stroke; the area restored is
  // added to *touched (may be null) and to luaRect.
  void RestoreStroke(CBrushStroke* stroke, NRECT* touched);
  // Rebuild of a script stroke in density mode over r (layer coordinates).
  void ScriptBlt32(TBpp32 colour, const NRECT& r);
  void ScriptBlt8(TBpp32 colour, const NRECT& r);
  // The interpreter behind lua.
  std::unique_ptr<CScriptState> luaHost_;
  // The dab rectangle (int(x - r - 2), int(y - r - 2), n, n), n = int(2r + 4), added
  // to the param's dirty rectangle, and the drawn flag set.
  static void AddDab(CMangaBrushParam* param, bool& drawn);
  // The blur's rebuild over the rectangle.
  void UpdateBlur32(const CBrushInfo* brush, double width, const NRECT& r);
  void UpdateBlur8(const CBrushInfo* brush, double width, const NRECT& r);

  // Per-stroke scratch images reused from dab to dab (the finger's snapshot, the
  // blur's temporary image), kept so that a dab does not build a tile table.
  CImageTile32 scratch32_;
  CImageTile8 scratch8_;
};

}  // namespace sarn
