/*
 * Implements the CBrushInfo operations: a field-by-field copy, the type presets, the pressure and
 * width arithmetic, the type predicates and the grey conversions for 8-bit and 1-bit layers. Every
 * preset goes through SetPlain or BeginPreset, and both do nothing when the type is unchanged.
 * BeginPreset sets property.count before the preset fills slots 0 to count-1 with a label and
 * three numbers. SetType reaches a preset through a table of member-function pointers. Size and
 * Control turn pen pressure into a width and a curve value, while SetR, ForceR and SetRMin hold
 * width and minR in range.
 */
#include "engine/brush/brush_info.h"

#include <algorithm>
#include <cmath>

namespace sarn {

namespace {

// Parameter labels, stored and shown as they stand.
constexpr const char16_t* kMixing = u"混ざりやすさ";
constexpr const char16_t* kRefill = u"色補充";
constexpr const char16_t* kEdgeWidth = u"ふち幅";
constexpr const char16_t* kBlurAmount = u"ぼかし量";
constexpr const char16_t* kApplyColor = u"前景色の適用";
constexpr const char16_t* kInterval = u"描画間隔";
constexpr const char16_t* kRotate = u"回転";
constexpr const char16_t* kRandomRotate = u"ランダム回転";
constexpr const char16_t* kColorJitter = u"色ジッター";
constexpr const char16_t* kHueJitter = u"色相ジッター";
constexpr const char16_t* kScatter = u"散布強さ";
constexpr const char16_t* kParticleSize = u"粒子サイズ";
constexpr const char16_t* kParticleRandom = u"粒子ランダム";
constexpr const char16_t* kParticleRotate = u"粒子回転";

}  // namespace

// Fields are copied one by one, so a field missing from this list keeps its default in a
// copy-constructed brush and its old value on assignment.
void CBrushInfo::Copy(const CBrushInfo* other) {
  if (!other || other == this) return;
  type = other->type;
  name = other->name;
  group = other->group;
  scriptFile = other->scriptFile;
  useBase = other->useBase;
  bitmapFile = other->bitmapFile;
  tips = other->tips;
  width = other->width;
  savedWidth = other->savedWidth;
  alpha = other->alpha;
  minR = other->minR;
  pressWidth = other->pressWidth;
  pressTrans = other->pressTrans;
  control = other->control;
  softEdge = other->softEdge;
  iriNuki = other->iriNuki;
  stampOffsetX = other->stampOffsetX;
  stampOffsetY = other->stampOffsetY;
  scatterDistance = other->scatterDistance;
  dotSize = other->dotSize;
  property = other->property;
}

void CBrushInfo::SetPlain(TBrushType t) {
  if (type == t) return;
  type = t;
  // A count of 0 marks a type with no parameters; the slot contents are not touched here.
  property.count = 0;
}

bool CBrushInfo::BeginPreset(TBrushType t, int count) {
  if (type == t) return false;
  type = t;
  // The count is set before the caller fills the slots.
  property.count = count;
  return true;
}

void CBrushInfo::SetPen() { SetPlain(kBrushPen); }
void CBrushInfo::SetErase() { SetPlain(kBrushErase); }
void CBrushInfo::SetAir() { SetPlain(kBrushAir); }
void CBrushInfo::SetProgram() { SetPlain(kBrushProgram); }
void CBrushInfo::SetFinger() { SetPlain(kBrushFinger); }

void CBrushInfo::SetWC() {
  // Example: a pen brush switched to watercolour gets two fresh slots, and a second SetWC returns
  // early, keeping any edited values.
  if (!BeginPreset(kBrushWaterColor, 2)) return;
  property.SetSlot(0, kMixing, 0, 100, 70);
  property.SetSlot(1, kRefill, 0, 100, 30);
}

void CBrushInfo::SetEdge() {
  if (!BeginPreset(kBrushEdge, 1)) return;
  property.SetSlot(0, kEdgeWidth, 5, 80, 25);
}

void CBrushInfo::SetBlur() {
  if (!BeginPreset(kBrushBlur, 1)) return;
  property.SetSlot(0, kBlurAmount, 0, 100, 40);
}

void CBrushInfo::SetPattern() {
  if (!BeginPreset(kBrushPattern, 1)) return;
  property.SetSlot(0, kApplyColor, 0, 1, 0);
}

void CBrushInfo::SetBitmap() {
  if (!BeginPreset(kBrushBitmap, 6)) return;
  property.SetSlot(0, kInterval, 5, 100, 50);
  property.SetSlot(1, kRotate, 0, 1, 1);
  property.SetSlot(2, kRandomRotate, 0, 1, 0);
  property.SetSlot(3, kApplyColor, 0, 1, 1);
  property.SetSlot(4, kColorJitter, 0, 100, 0);
  property.SetSlot(5, kHueJitter, 0, 100, 0);
}

void CBrushInfo::SetScatter() {
  if (!BeginPreset(kBrushScatter, 7)) return;
  property.SetSlot(0, kScatter, 1, 100, 20);
  property.SetSlot(1, kParticleSize, 5, 100, 30);
  property.SetSlot(2, kParticleRandom, 0, 100, 0);
  property.SetSlot(3, kParticleRotate, 0, 1, 1);
  property.SetSlot(4, kApplyColor, 0, 1, 1);
  property.SetSlot(5, kColorJitter, 0, 100, 0);
  property.SetSlot(6, kHueJitter, 0, 100, 0);
  // Scatter types also turn on pressure opacity, as do SetScatterWC and SetBitmapWC; a later
  // change of type does not turn it off again.
  pressTrans = true;
}

void CBrushInfo::SetScatterWC() {
  if (!BeginPreset(kBrushScatterWC, 6)) return;
  property.SetSlot(0, kScatter, 1, 100, 20);
  property.SetSlot(1, kParticleSize, 5, 100, 70);
  property.SetSlot(2, kParticleRandom, 0, 100, 20);
  property.SetSlot(3, kParticleRotate, 0, 1, 1);
  property.SetSlot(4, kMixing, 0, 100, 70);
  property.SetSlot(5, kRefill, 0, 100, 30);
  pressTrans = true;
}

void CBrushInfo::SetBitmapWC() {
  if (!BeginPreset(kBrushBitmapWC, 5)) return;
  property.SetSlot(0, kInterval, 5, 100, 25);
  property.SetSlot(1, kRotate, 0, 1, 1);
  property.SetSlot(2, kRandomRotate, 0, 1, 1);
  property.SetSlot(3, kMixing, 0, 100, 70);
  property.SetSlot(4, kRefill, 0, 100, 30);
  pressTrans = true;
}

void CBrushInfo::SetType(TBrushType t) {
  using TPreset = void (CBrushInfo::*)();
  // Types absent from this table fall through the loop and change nothing.
  static constexpr struct {
    TBrushType type;
    TPreset preset;
  } kPresets[] = {
      {kBrushPen, &CBrushInfo::SetPen},
      {kBrushErase, &CBrushInfo::SetErase},
      {kBrushWaterColor, &CBrushInfo::SetWC},
      {kBrushAir, &CBrushInfo::SetAir},
      {kBrushEdge, &CBrushInfo::SetEdge},
      {kBrushBlur, &CBrushInfo::SetBlur},
      {kBrushPattern, &CBrushInfo::SetPattern},
      {kBrushProgram, &CBrushInfo::SetProgram},
      {kBrushBitmap, &CBrushInfo::SetBitmap},
      {kBrushScatter, &CBrushInfo::SetScatter},
      {kBrushScatterWC, &CBrushInfo::SetScatterWC},
      {kBrushFinger, &CBrushInfo::SetFinger},
      {kBrushBitmapWC, &CBrushInfo::SetBitmapWC},
  };
  for (const auto& p : kPresets) {
    if (p.type == t) {
      (this->*p.preset)();
      return;
    }
  }
}

double CBrushInfo::Size(double w, double p) const {
  // With pressure width off, the pressure is ignored.
  if (!pressWidth) return w;
  if (std::isnan(p)) p = 0.0;
  // Example: w = 20, minR = 0.25, p = 0.5 gives 20 x 0.625 = 12.5; p = 0 gives 5. The pressure is
  // not clamped, so p above 1 gives more than w.
  return w * ((1.0 - minR) * p + minR);
}

double CBrushInfo::Control(double p) const {
  // Written as !(p >= 0) so that NaN is caught as well.
  if (!(p >= 0.0)) return 0.0;
  // Example: control 2, p = 0.5 gives 0.25; p = 0 with control -1 gives infinity, which is turned
  // into 0 on the next line.
  const double r = std::pow(p, control);
  return std::isfinite(r) ? r : 0.0;
}

void CBrushInfo::SetStatus(double w, bool pressWidthOn, bool pressTransOn, double ratio) {
  // savedWidth follows as well, so the brush list keeps the new width.
  width = savedWidth = w;
  pressWidth = pressWidthOn;
  pressTrans = pressTransOn;
  minR = ratio;
}

void CBrushInfo::SetR(double w) {
  if (std::isnan(w)) return;
  // The NaN check is needed because std::clamp returns a NaN input unchanged.
  width = std::clamp(w, MinR(), MaxR());
}

void CBrushInfo::ForceR() {
  // Each width is held on its own; e.g. 0.5 becomes 1 and 5000 becomes 2000.
  width = std::isnan(width) ? 10.0 : std::clamp(width, MinR(), MaxR());
  savedWidth = std::isnan(savedWidth) ? 10.0 : std::clamp(savedWidth, MinR(), MaxR());
}

void CBrushInfo::SetRMin(double r) {
  if (std::isnan(r)) return;
  minR = std::clamp(r, MinRMin(), 1.0);
}

bool CBrushInfo::SoftEdgeEnabled() const {
  return type == kBrushErase || type == kBrushWaterColor || type == kBrushPattern;
}

bool CBrushInfo::ExtendType() const {
  if (type == kBrushAir || type == kBrushBlur || type == kBrushFinger) return true;
  // softEdge counts only for types that offer the option; a pen with softEdge set is not enlarged.
  return softEdge && SoftEdgeEnabled();
}

bool CBrushInfo::RedrawEnabled() const { return type == kBrushPen || type == kBrushEdge; }

bool CBrushInfo::DitherEnabled() const { return type != kBrushProgram; }

bool CBrushInfo::UseMouseEvent() const { return type == kBrushBlur; }

bool CBrushInfo::CanKeepEdge() const { return !pressTrans && alpha == 1.0; }

bool CBrushInfo::UseBitmapFile() const {
  return type == kBrushPattern || type == kBrushBitmap || type == kBrushScatter || type == kBrushScatterWC ||
         type == kBrushBitmapWC;
}

bool CBrushInfo::UseWC() const {
  return type == kBrushWaterColor || type == kBrushScatterWC || type == kBrushBitmapWC;
}

// Subtracts ARGB2Y2 of c from 255, so a larger value from it gives a smaller density.
TBpp8 CBrushInfo::Color8(TBpp32 c) { return TBpp8(static_cast<uint8_t>(255 - ARGB2Y2(c))); }

// Values below 128 become 1 and the rest become 0.
TBpp1 CBrushInfo::Color1(TBpp32 c) { return TBpp1(ARGB2Y2(c) < 128 ? 1 : 0); }

}  // namespace sarn
