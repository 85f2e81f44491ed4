#pragma once
// One brush as the user designs and chooses it: type, name and group, width and
// opacity, how pen pressure acts on it, soft edge and taper, the tips or script it
// draws with and the type's named parameters. Plain data with value semantics; a
// copy never takes the running watercolour paint of a stroke with it.

#include <cstdint>
#include <string>

#include "engine/brush/brush_property.h"
#include "engine/brush/brush_type.h"
#include "engine/brush/water_color.h"
#include "engine/raster/pixel.h"

namespace sarn {

class CStrokeMaterialMulti;

class CBrushInfo {
 public:
  TBrushType type = kBrushPen;
  // Bitmap tips of the pattern, bitmap and scatter types; not owned (the brush
  // palette that loaded the bitmap file owns them). Copied as a pointer.
  CStrokeMaterialMulti* tips = nullptr;
  std::u16string name = u"NONAME";
  // Index of the brush group in the brush list; -1 = no group.
  int32_t group = -1;
  // Diameter in pixels at full pressure, 1.0..2000.0.
  double width = 10.0;
  // The width kept in the brush list; a pen-size drag changes width only.
  double savedWidth = 10.0;
  // Opacity 0.0..1.0.
  double alpha = 1.0;
  // Width at zero pressure as a fraction of width, 0.0..1.0.
  double minR = 0.0;
  bool pressWidth = true;
  bool pressTrans = false;
  // Exponent of the pressure curve.
  double control = 1.0;
  // Only meaningful where SoftEdgeEnabled.
  bool softEdge = false;
  // Pen brushes: the stroke is tapered at both ends when it is redrawn at pen-up.
  bool iriNuki = false;
  // Offset from the stroke to the clone source of the clone stamp.
  int32_t stampOffsetX = 0;
  int32_t stampOffsetY = 0;
  // Line width in pixels of the dot pens.
  int32_t dotSize = 1;
  // Running paint of a watercolour stroke; set at the first dab of every stroke.
  CWaterColor waterColor;
  CBrushProperty property;
  // Running particle count of the scatter types, carried from dab to dab.
  double scatterDistance = 0.0;
  // Script file of a scripted brush; a bare name is relative to the script folder.
  std::u16string scriptFile;
  // The script asks for a base point.
  bool useBase = false;
  // Image file of the bitmap-tip types.
  std::u16string bitmapFile;

  CBrushInfo() = default;
  CBrushInfo(const CBrushInfo& other) { Copy(&other); }
  CBrushInfo& operator=(const CBrushInfo& other) {
    Copy(&other);
    return *this;
  }

  // Every field but waterColor. A null other changes nothing.
  void Copy(const CBrushInfo* other);

  // ---- type presets: each runs only when the type changes, so choosing the type a
  // brush already has keeps its parameter values.
  void SetPen();
  void SetErase();
  void SetWC();
  void SetAir();
  void SetEdge();
  void SetBlur();
  void SetPattern();
  void SetProgram();
  void SetBitmap();
  void SetScatter();
  void SetScatterWC();
  void SetFinger();
  void SetBitmapWC();
  // The preset of a stored type; nothing for 6, 7, 8, 10 and values above 16.
  void SetType(TBrushType t);

  // ---- width, pressure and opacity
  // width x ((1 - minR) x p + minR) when pressWidth, else width.
  double Width(double p) const { return Size(width, p); }
  // The same with w in place of width. A NaN pressure counts as 0.
  double Size(double w, double p) const;
  // 0 for p < 0 (or NaN), else p to the power control. A result that is not finite
  // (zero pressure under a negative exponent) gives 0.
  double Control(double p) const;
  // Sets both widths, the pressure flags and minR as given, unclamped.
  void SetStatus(double w, bool pressWidthOn, bool pressTransOn, double ratio);
  // width = w clamped to MinR..2000; NaN leaves width unchanged.
  void SetR(double w);
  // Clamps width and savedWidth to MinR..2000; a NaN width becomes the default 10.
  void ForceR();
  static constexpr double MinR() { return 1.0; }
  static constexpr double MaxR() { return 2000.0; }
  // minR = r clamped to 0..1; NaN leaves minR unchanged.
  void SetRMin(double r);
  static constexpr double MinRMin() { return 0.0; }

  // ---- predicates
  // The soft-edge option is offered (eraser, watercolour, pattern).
  bool SoftEdgeEnabled() const;
  // The dab engine enlarges the dab radius by 1.4.
  bool ExtendType() const;
  // The stroke may be redrawn at pen-up with smoothing and taper.
  bool RedrawEnabled() const;
  bool DitherEnabled() const;
  // The blur brush follows mouse events even while a pen tablet is in use.
  bool UseMouseEvent() const;
  // The edge pen's density buffers may be kept from one stroke to the next.
  bool CanKeepEdge() const;
  bool UseBitmapFile() const;
  bool UseWC() const;

  // ---- colour conversions for 8-bit and 1-bit layers
  // Ink density: 255 - the mean of R, G and B.
  static TBpp8 Color8(TBpp32 c);
  // 1 (ink) when the mean of R, G and B is below 128, else 0.
  static TBpp1 Color1(TBpp32 c);

 private:
  // Type t with no parameters, when the type changes.
  void SetPlain(TBrushType t);
  // Starts a preset with parameters: false when the brush already has type t.
  bool BeginPreset(TBrushType t, int count);
};

}  // namespace sarn
