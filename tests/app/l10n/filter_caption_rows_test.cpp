// The fifteen filter dialogs' caption rows: every row, in order, with its texts as
// the dialogs show them (slips and English words in Chinese rows included), and the
// rows each list rebuild is made of.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/l10n/translate/caption_tables.h"

namespace sarn {
namespace {

// Short names for the four row kinds so that the wanted table stays one row per line.
constexpr TCaptionProp kCaption = TCaptionProp::Caption;
constexpr TCaptionProp kRemoved = TCaptionProp::ItemsRemoved;
constexpr TCaptionProp kAdded = TCaptionProp::ItemAdded;
constexpr TCaptionProp kSelected = TCaptionProp::ItemSelected;

// One expected caption row: dialog names the table it must come from, and item is checked only on
// ItemAdded rows, where it gives the list position.
struct TFilterRowWanted {
  const char* dialog;
  const char* component;
  TCaptionProp prop;
  const char16_t* english;
  const char16_t* chinese;
  int item;
};

// The 112 rows of all fifteen tables, laid end to end in table order. A list rebuild takes four
// rows: a removal with empty texts, one add per entry with its position in item, and a selection
// row whose texts are both "0".
const TFilterRowWanted kFilterRowsWanted[] = {
    {"ARGB", "FormFilterARGB", kCaption, u"ARGB Transform", u"ARGB 转换", 0},
    {"ARGB", "BitBtnCancel", kCaption, u"Cancel", u"取消", 0},
    {"ARGB", "ButtonReset", kCaption, u"Reset", u"重置", 0},
    {"Balance", "FormFilterBalance", kCaption, u"Color Balance", u"色彩平衡", 0},
    {"Balance", "BitBtnCancel", kCaption, u"Cancel", u"取消", 0},
    {"Balance", "ButtonReset", kCaption, u"Reset", u"重置", 0},
    {"Balance", "LabelCyan", kCaption, u"Cyan", u"青色", 0},
    {"Balance", "LabelMazenda", kCaption, u"Mazenda", u"洋红", 0},
    {"Balance", "LabelYellow", kCaption, u"Yellow", u"黄色", 0},
    {"Balance", "LabelRed", kCaption, u"Red", u"红色", 0},
    {"Balance", "LabelGreen", kCaption, u"Green", u"绿色", 0},
    {"Balance", "LabelBlue", kCaption, u"Blue", u"蓝色", 0},
    {"Balance", "CheckBox", kCaption, u"Multi Channel Op", u"多通道操作", 0},
    {"Channel", "FormFilterChannel", kCaption, u"Channel Amplifier", u"通道混合器", 0},
    {"Channel", "BitBtnCancel", kCaption, u"Cancel", u"取消", 0},
    {"Channel", "ButtonR", kCaption, u"Reset", u"重置", 0},
    {"Channel", "ButtonG", kCaption, u"Reset", u"重置", 0},
    {"Channel", "ButtonB", kCaption, u"Reset", u"重置", 0},
    {"Concent", "FormFilterConcent", kCaption, u"Radial Lines", u"集中线", 0},
    {"Concent", "BitBtnCancel", kCaption, u"Cancel", u"取消", 0},
    {"Concent", "LabelLength", kCaption, u"Length", u"长度", 0},
    {"Concent", "LabelWidth", kCaption, u"Width", u"线条粗细", 0},
    {"Concent", "LabelDensity", kCaption, u"Density", u"密度", 0},
    {"Concent", "LabelLengthRandom", kCaption, u"Length Random", u"长度抖动", 0},
    {"Concent", "LabelWidthRandom", kCaption, u"Width Random", u"粗细抖动", 0},
    {"Concent", "LabelDensityRandom", kCaption, u"Density Random", u"间距抖动", 0},
    {"Concent", "LabelWavePower", kCaption, u"Wave Power", u"波振幅", 0},
    {"Concent", "LabelWavePhase", kCaption, u"Wave Phase", u"波相位", 0},
    {"Concent", "LabelAspect", kCaption, u"Width : Height", u"长宽比", 0},
    {"Concent", "ButtonReset", kCaption, u"Reset", u"重置", 0},
    {"Concent", "ButtonRnd", kCaption, u"Init Random", u"随机化", 0},
    {"Concent", "LabelWaveNum", kCaption, u"Wave Num", u"波数", 0},
    {"Concent", "CheckBoxAADraw", kCaption, u"Anti-aliasing", u"消除锯齿", 0},
    {"Gauss", "FormFilterGauss", kCaption, u"Gaussian Blur", u"高斯模糊", 0},
    {"Gauss", "BitBtnCancel", kCaption, u"Cancel", u"取消", 0},
    {"Gauss", "LabelStrength", kCaption, u"Strength", u"强度", 0},
    {"Gauss", "CheckBoxPreview", kCaption, u"Preview", u"预览", 0},
    {"HSV", "FormFilterHSV", kCaption, u"Hue Saturation Value", u"色相/饱和度/明度", 0},
    {"HSV", "BitBtnCancel", kCaption, u"Cancel", u"取消", 0},
    {"HSV", "LabelHue", kCaption, u"Hue", u"色相", 0},
    {"HSV", "LabelSaturation", kCaption, u"Saturation", u"饱和度", 0},
    {"HSV", "LabelValue", kCaption, u"Value", u"明度", 0},
    {"Level", "FormFilterLevel", kCaption, u"Levels", u"色阶", 0},
    {"Level", "BitBtnCancel", kCaption, u"Cancel", u"取消", 0},
    {"Level", "LabelInput", kCaption, u"Input", u"输入", 0},
    {"Level", "LabelOutput", kCaption, u"Output", u"输出", 0},
    {"Level", "LabelHistogram", kCaption, u"Histogram", u"直方图", 0},
    {"Mosaic", "FormFilterMosaic", kCaption, u"Mosaic", u"马赛克", 0},
    {"Mosaic", "BitBtnCancel", kCaption, u"Cancel", u"取消", 0},
    {"Mosaic", "LabelWidth", kCaption, u"Width", u"宽度", 0},
    {"Mosaic", "LabelHeight", kCaption, u"Height", u"高度", 0},
    {"Mosaic", "CheckBoxSync", kCaption, u"Constrain Proportions", u"宽高一致", 0},
    {"Mosaic", "LabelShape", kCaption, u"Shape", u"形状", 0},
    {"Mosaic", "CheckBoxPreview", kCaption, u"Preview", u"预览", 0},
    {"Motion", "FormFilterMotion", kCaption, u"Motion Blur", u"动感模糊", 0},
    {"Motion", "BitBtnCancel", kCaption, u"Cancel", u"取消", 0},
    {"Motion", "LabelDir", kCaption, u"Direction", u"方向", 0},
    {"Motion", "LabelStrength", kCaption, u"Strength", u"强度", 0},
    {"Motion", "CheckBoxPreview", kCaption, u"Preview", u"预览", 0},
    {"Noise", "FormFilterNoise", kCaption, u"Noise", u"杂色", 0},
    {"Noise", "BitBtnCancel", kCaption, u"Cancel", u"取消", 0},
    {"Noise", "LabelStrength", kCaption, u"Strength", u"强度", 0},
    {"Noise", "ComboBox", kRemoved, u"", u"", 0},
    {"Noise", "ComboBox", kAdded, u"RGB", u"RGB", 0},
    {"Noise", "ComboBox", kAdded, u"Grayscale", u"灰度", 1},
    {"Noise", "ComboBox", kSelected, u"0", u"0", 0},
    {"Poster", "FormFilterPoster", kCaption, u"Posterization", u"色调分离", 0},
    {"Poster", "BitBtnCancel", kCaption, u"Cancel", u"取消", 0},
    {"Poster", "LabelStep", kCaption, u"Steps", u"色阶", 0},
    {"Poster", "CheckBoxPreview", kCaption, u"Preview", u"预览", 0},
    {"Radial", "FormFilterRadial", kCaption, u"Radial Blur", u"径向模糊", 0},
    {"Radial", "BitBtnCancel", kCaption, u"Cancel", u"取消", 0},
    {"Radial", "LabelStrength", kCaption, u"Strength", u"强度", 0},
    {"Ryusen", "FormFilterRyusen", kCaption, u"Parallel Lines", u"流线", 0},
    {"Ryusen", "BitBtnCancel", kCaption, u"Cancel", u"取消", 0},
    {"Ryusen", "LabelLength", kCaption, u"Length", u"长度", 0},
    {"Ryusen", "LabelWidth", kCaption, u"Width", u"线条粗细", 0},
    {"Ryusen", "LabelDensity", kCaption, u"Density", u"密度", 0},
    {"Ryusen", "LabelLengthRandom", kCaption, u"Length Random", u"长度抖动", 0},
    {"Ryusen", "LabelWidthRandom", kCaption, u"Width Random", u"粗细抖动", 0},
    {"Ryusen", "LabelDensityRandom", kCaption, u"Density Random", u"间距抖动", 0},
    {"Ryusen", "LabelAngle", kCaption, u"Angle", u"角度", 0},
    {"Ryusen", "LabelDeg", kCaption, u"deg", u"度", 0},
    {"Ryusen", "CheckBoxNuki", kCaption, u"Fade Out", u"出锋", 0},
    {"Ryusen", "CheckBoxHalftone", kCaption, u"Halftone", u"网点", 0},
    {"Ryusen", "CheckBoxAADraw", kCaption, u"Anti-aliasing", u"消除锯齿", 0},
    {"Ryusen", "ButtonReset", kCaption, u"Reset", u"重置", 0},
    {"Ryusen", "ButtonRnd", kCaption, u"Init Random", u"随机化", 0},
    {"Ryusen", "ComboBoxType", kRemoved, u"", u"", 0},
    {"Ryusen", "ComboBoxType", kAdded, u"Default", u"默认设置", 0},
    {"Ryusen", "ComboBoxType", kAdded, u"Line", u"网屏线设置", 1},
    {"Ryusen", "ComboBoxType", kSelected, u"0", u"0", 0},
    {"Tonecurve", "FormFilterTonecurve", kCaption, u"Tonecurve", u"色调曲线", 0},
    {"Tonecurve", "BitBtnCancel", kCaption, u"Cancel", u"取消", 0},
    {"Tonecurve", "LabelEdit", kCaption, u"Edit Channel", u"操作通道", 0},
    {"Uni", "FormFilterUni", kCaption, u"Sea Urchin Lines", u"密集式闪光", 0},
    {"Uni", "BitBtnCancel", kCaption, u"Cancel", u"取消", 0},
    {"Uni", "LabelLength", kCaption, u"Length", u"长度", 0},
    {"Uni", "LabelWidth", kCaption, u"Width", u"线条粗细", 0},
    {"Uni", "LabelDensity", kCaption, u"Density", u"密度", 0},
    {"Uni", "LabelLengthRandom", kCaption, u"Length Random", u"长度抖动", 0},
    {"Uni", "LabelWidthRandom", kCaption, u"Width Random", u"粗细抖动", 0},
    {"Uni", "LabelDensityRandom", kCaption, u"Density Random", u"间距抖动", 0},
    {"Uni", "LabelOffsetRandom", kCaption, u"Offset Random", u"位置抖动", 0},
    {"Uni", "LabelWavePower", kCaption, u"Wave Power", u"波振幅", 0},
    {"Uni", "LabelWavePhase", kCaption, u"Wave Phase", u"波相位", 0},
    {"Uni", "LabelWaveNum", kCaption, u"Wave Num", u"波数", 0},
    {"Uni", "CheckBoxOutside", kCaption, u"Fade Out (Outside)", u"外出锋", 0},
    {"Uni", "CheckBoxInside", kCaption, u"Fade Out (Inside)", u"内出锋", 0},
    {"Uni", "CheckBoxAADraw", kCaption, u"Anti-aliasing", u"消除锯齿", 0},
    {"Uni", "ButtonReset", kCaption, u"Reset", u"重置", 0},
    {"Uni", "ButtonRnd", kCaption, u"Init Random", u"随机化", 0},
};

// Ties a dialog label to the function that returns its caption table.
struct TFilterTableOf {
  const char* dialog;
  TCaptionTable (*rows)();
};

// In the order of the translation pass.
const TFilterTableOf kFilterTables[] = {
    {"ARGB", FilterARGBCaptions},         {"Balance", FilterBalanceCaptions},
    {"Channel", FilterChannelCaptions},   {"Concent", FilterConcentCaptions},
    {"Gauss", FilterGaussCaptions},       {"HSV", FilterHSVCaptions},
    {"Level", FilterLevelCaptions},       {"Mosaic", FilterMosaicCaptions},
    {"Motion", FilterMotionCaptions},     {"Noise", FilterNoiseCaptions},
    {"Poster", FilterPosterCaptions},     {"Radial", FilterRadialCaptions},
    {"Ryusen", FilterRyusenCaptions},     {"Tonecurve", FilterTonecurveCaptions},
    {"Uni", FilterUniCaptions},
};

// Turns UTF-16 into UTF-8 so that failures print readable text and the strings compare by content
// rather than by pointer; each code unit becomes one, two or three bytes, and null gives an empty
// string. For example U+5EA6 is above 0x7FF, so it takes the three-byte branch and gives E5 BA A6.
std::string Utf8(const char16_t* text) {
  std::string out;
  for (const char16_t* p = text; p && *p; ++p) {
    const char32_t c = *p;
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// Every table is flattened into one sequence and compared position by position with the wanted
// rows, so a row missing in one table shifts all the rows after it.
TEST(FilterCaptionRowsTest, TheFifteenTablesHoldTheirRowsInOrder) {
  std::vector<std::pair<const char*, TCaptionRow>> rows;
  for (const TFilterTableOf& t : kFilterTables) {
    const TCaptionTable table = t.rows();
    for (size_t i = 0; i < table.count; ++i) rows.emplace_back(t.dialog, table.rows[i]);
  }
  constexpr size_t kWanted = sizeof(kFilterRowsWanted) / sizeof(kFilterRowsWanted[0]);
  // Ties the wanted table to its count at compile time, so adding or removing a row means updating
  // this number too.
  static_assert(kWanted == 112);
  // ASSERT rather than EXPECT, because the loop below indexes both sequences up to kWanted.
  ASSERT_EQ(rows.size(), kWanted);
  for (size_t i = 0; i < kWanted; ++i) {
    const TFilterRowWanted& want = kFilterRowsWanted[i];
    const auto& [dialog, row] = rows[i];
    // Labels every failure with its dialog, position and component.
    SCOPED_TRACE(std::string(want.dialog) + " row " + std::to_string(i) + " " + want.component);
    EXPECT_STREQ(dialog, want.dialog);
    EXPECT_STREQ(row.component, want.component);
    EXPECT_EQ(row.prop, want.prop);
    EXPECT_EQ(Utf8(row.english), Utf8(want.english));
    EXPECT_EQ(Utf8(row.chinese), Utf8(want.chinese));
    // Caption, removal and selection rows carry 0 in item, so only add rows are compared.
    if (want.prop == kAdded) {
      EXPECT_EQ(row.item, want.item);
    }
  }
}

}  // namespace
}  // namespace sarn
