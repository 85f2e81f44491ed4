/*
 * Maps each built-in brush type that has parameters to fixed tables of parameter names in English
 * and in Chinese, and copies the matching table into a brush's per-slot names. Each table is a
 * static array that NamesOf turns into a pointer-and-count pair. Each row of kParameterNameRows
 * pairs a type with its two tables. BrushParameterNames looks the row up by type and language, and
 * WriteBrushParameterNames calls it and writes over the brush's first slots.
 */
#include "engine/palettes/brush_parameter_names.h"

#include <algorithm>

#include "engine/brush/brush_info.h"
#include "engine/util/manga_string.h"

namespace sarn {

namespace {

// Entry i names the brush's parameter slot i. Within one type the English and Chinese arrays have
// the same length and the same slot order.
const char16_t* const kWaterColorEnglish[] = {u"Mixing Colors", u"Load Color"};
const char16_t* const kWaterColorChinese[] = {u"混合难易度", u"补色"};
const char16_t* const kEdgeEnglish[] = {u"Edge Width"};
const char16_t* const kEdgeChinese[] = {u"中空宽度"};
const char16_t* const kBlurEnglish[] = {u"Blur Intensity"};
const char16_t* const kBlurChinese[] = {u"模糊强度"};
const char16_t* const kPatternEnglish[] = {u"Fore Color"};
const char16_t* const kPatternChinese[] = {u"应用前景色"};
const char16_t* const kBitmapEnglish[] = {u"Brush Spacing", u"Rotate",       u"Random Rot",
                                          u"Fore Color",    u"Color Jitter", u"Hue Jitter"};
const char16_t* const kBitmapChinese[] = {u"绘图间隔", u"旋转", u"随机旋转", u"应用前景色", u"色彩抖动", u"色相抖动"};
const char16_t* const kScatterEnglish[] = {u"Strength",   u"Particle Size", u"Particle Rand", u"Particle Rot",
                                           u"Fore Color", u"Color Jitter",  u"Hue Jitter"};
const char16_t* const kScatterChinese[] = {u"散布强度",   u"粒子尺寸", u"粒子随机", u"粒子旋转",
                                           u"应用前景色", u"色彩抖动", u"色相抖动"};
const char16_t* const kScatterWCEnglish[] = {u"Strength",     u"Particle Size", u"Particle Rand",
                                             u"Particle Rot", u"Mixing Colors", u"Load Color"};
const char16_t* const kScatterWCChinese[] = {u"散布强度", u"粒子尺寸",   u"粒子随机",
                                             u"粒子旋转", u"混合难易度", u"补色"};
const char16_t* const kBitmapWCEnglish[] = {u"Brush Spacing", u"Rotate", u"Random Rot", u"Mixing Colors",
                                            u"Load Color"};
const char16_t* const kBitmapWCChinese[] = {u"绘图间隔", u"旋转", u"随机旋转", u"混合难易度", u"补色"};

struct TParameterNameRow {
  TBrushType type;
  TBrushParameterNames english;
  TBrushParameterNames chinese;
};

// The count comes from the array's own length, so adding a name to an array needs no other change;
// kBitmapEnglish, for example, becomes {pointer, 6}.
template <size_t N>
constexpr TBrushParameterNames NamesOf(const char16_t* const (&names)[N]) {
  return {names, static_cast<int>(N)};
}

// A type with no row here gets the empty result from BrushParameterNames. The lookup stops at the
// first matching row, so a type listed twice would only ever use its first row.
const TParameterNameRow kParameterNameRows[] = {
    {kBrushWaterColor, NamesOf(kWaterColorEnglish), NamesOf(kWaterColorChinese)},
    {kBrushEdge, NamesOf(kEdgeEnglish), NamesOf(kEdgeChinese)},
    {kBrushBlur, NamesOf(kBlurEnglish), NamesOf(kBlurChinese)},
    {kBrushPattern, NamesOf(kPatternEnglish), NamesOf(kPatternChinese)},
    {kBrushBitmap, NamesOf(kBitmapEnglish), NamesOf(kBitmapChinese)},
    {kBrushScatter, NamesOf(kScatterEnglish), NamesOf(kScatterChinese)},
    {kBrushScatterWC, NamesOf(kScatterWCEnglish), NamesOf(kScatterWCChinese)},
    {kBrushBitmapWC, NamesOf(kBitmapWCEnglish), NamesOf(kBitmapWCChinese)},
};

}  // namespace

TBrushParameterNames BrushParameterNames(TBrushType type, int locale) {
  // Any other locale index gives the empty pair {nullptr, 0}, and WriteBrushParameterNames then
  // copies nothing.
  if (locale != kLocaleEnglish && locale != kLocaleChinese) return {};
  for (const TParameterNameRow& row : kParameterNameRows) {
    if (row.type == type) return locale == kLocaleEnglish ? row.english : row.chinese;
  }
  return {};
}

void WriteBrushParameterNames(CBrushInfo* brush, int locale) {
  if (!brush) return;
  const TBrushParameterNames names = BrushParameterNames(brush->type, locale);
  // Copies only as many names as all three limits allow. A scatter brush has 7 names; if it shows
  // 5 slots, slots 0 to 4 are written and the rest keep their names. An empty lookup gives 0 and
  // writes nothing.
  const int count = std::min({names.count, brush->property.count, CBrushProperty::kMax});
  for (int i = 0; i < count; ++i) brush->property.name[i] = names.names[i];
}

}  // namespace sarn
