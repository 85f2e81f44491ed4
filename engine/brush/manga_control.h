#pragma once
// What the next tool action paints with: the foreground and background colours, the
// drawing brush, the eraser and pattern-stamp brushes, the current stroke and the
// options of the tool options palette. The application keeps one; the palettes and
// main-window actions write it, the engine only reads the options.

#include <cstdint>

#include "engine/brush/brush_info.h"
#include "engine/brush/brush_stroke.h"
#include "engine/raster/pixel.h"

namespace sarn {

class CImage32;
class CImage8;
class CImage1;

class CMangaControl {
 public:
  // The brush the brush tool draws with; never null. Not owned.
  CBrushInfo* brushNormal = nullptr;
  // The stroke being drawn; bound to normalInfo.
  CBrushStroke stroke;
  // Fallback drawing brush: a pen with the brush defaults.
  CBrushInfo normalInfo;
  // The eraser tool's brush.
  CBrushInfo eraserInfo;
  // The pattern-stamp brush.
  CBrushInfo patternInfo;
  // Foreground and background colours, always stored opaque.
  TBpp32 color = Bpp32(0xFF000000);
  TBpp32 colorBG = Bpp32(0xFFFFFFFF);
  // Brushes erase and polygon fills fill with 0.
  bool transparentColor = false;
  bool brushAA = true;
  bool brushPressure = true;
  bool brushDither = false;
  bool eraseDither = false;
  // 0 freehand, 1 line, 2 polyline, 3 polygon, 4 rectangle, 5 ellipse, 6 curve.
  int64_t lineMode = 0;
  // Curve interpolation between stroke points (0 or 1).
  int64_t bezier = 1;
  int64_t taperIn = 0;
  int64_t taperOut = 0;
  // Hand-shake correction 0..20, copied into the stroke's smoothing.
  int64_t stabilizer = 0;
  // Pen packets are ignored and the pointer's own events draw.
  bool tabletAsMouse = false;
  // Dot pen size in pixels, 1..3.
  int32_t dotSize = 1;
  // Stamp tool: 0 copy (clone), 1 pattern.
  int64_t stampMode = 0;
  // Stamp edge: 0 solid, 1 soft, 2 dither.
  int64_t stampType = 0;
  // The pattern palette's texture while the stamp is in pattern mode; not owned.
  CImage32* patternTexture32 = nullptr;
  CImage8* patternTexture8 = nullptr;
  CImage1* patternTexture1 = nullptr;
  bool spoitIgnoreLayerColor = true;
  bool spoitIgnoreDraft = false;
  bool fillAA = false;
  bool fillCenter = false;
  double fillWidth = 10.0;
  // Fill density 1..255.
  int32_t fillAlpha = 255;
  bool fillOddEven = false;
  bool fillAspect = false;
  bool fillRound = false;
  double fillRoundRatio = 1.0;
  bool bucketAA = false;
  // 0 merged image, 1 active layer.
  int32_t bucketType = 0;
  // Growth in pixels, 0..32.
  int32_t bucketExtend = 0;
  // The bucket does not fill over black main lines.
  bool bucketProtect = true;
  // 0 linear, 1 circle, 2 second circle form.
  int32_t gradType = 0;
  // 0 clamp, 1 repeat, 2 mirror.
  int32_t gradWrap = 0;
  // 0 foreground to background, 1 foreground only.
  int32_t gradFill = 1;
  bool selectAA = true;
  bool selectCenter = false;
  // 0 merged image, 1 active layer.
  int32_t wandType = 0;
  int32_t wandExtend = 0;
  bool wandRef = true;
  bool wandAA = false;
  bool selectOddEven = false;
  bool selectAspect = false;
  bool selectRound = false;
  double selectRoundRatio = 1.0;
  bool selectPenAA = true;
  bool moveActive = false;
  bool divUseSettings = true;
  // Panel gaps, 1..1000, in pixels (unit 0) or millimetres (unit 1).
  int32_t divWidth = 4;
  int32_t divHeight = 8;
  int32_t divWidthUnit = 0;
  int32_t divHeightUnit = 0;

  CMangaControl();
  // brushNormal and the stroke point into this object.
  CMangaControl(const CMangaControl&) = delete;
  CMangaControl& operator=(const CMangaControl&) = delete;

  // Null points back at normalInfo, so there is always a brush to draw with.
  void SetBrushNormal(CBrushInfo* brush) { brushNormal = brush ? brush : &normalInfo; }
  CBrushInfo* BrushNormal() const { return brushNormal; }

  TBpp32 Color() const { return Opaque(color); }
  TBpp32 ColorBG() const { return Opaque(colorBG); }
  void SetColor(TBpp32 c) { color = Opaque(c); }
  void SetColorBG(TBpp32 c) { colorBG = Opaque(c); }
  void SwapColor();
  void InitColor();

  // Ink density for 8-bit layers: 255 - the mean of R, G and B.
  TBpp8 Color8() const { return CBrushInfo::Color8(color); }
  TBpp8 ColorBG8() const { return CBrushInfo::Color8(colorBG); }
  // 1 (ink) when the mean of R, G and B is below 128, else 0 (paper).
  TBpp1 Color1() const { return CBrushInfo::Color1(color); }
  TBpp1 ColorBG1() const { return CBrushInfo::Color1(colorBG); }

 private:
  static TBpp32 Opaque(TBpp32 c) {
    c.a = 255;
    return c;
  }
};

}  // namespace sarn
