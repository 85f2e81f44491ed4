// The effect-line dialogs' captions in English and Chinese; Japanese keeps the
// windows' own. The value labels beside the track bars and the angle list hold
// numbers only; the flash dialog's centre bar keeps its Japanese hint everywhere.
#include "app/l10n/translate/caption_tables.h"
#include "app/l10n/translate/translators.h"
#include "app/l10n/translate/window_translation.h"

namespace sarn {

namespace {

// Every row of kFilterConcent and kFilterUni sets a caption; the list rows of kFilterRyusen name
// their TCaptionProp members in full.
constexpr TCaptionProp Caption = TCaptionProp::Caption;

// Shares control names such as LabelLength, ButtonRnd and CheckBoxAADraw with the other two
// tables. Each table is applied only inside its own window, so the names do not clash.
const TCaptionRow kFilterConcent[] = {
    {"FormFilterConcent", Caption, u"Radial Lines", u"集中线"},
    {"BitBtnCancel", Caption, u"Cancel", u"取消"},
    {"LabelLength", Caption, u"Length", u"长度"},
    {"LabelWidth", Caption, u"Width", u"线条粗细"},
    {"LabelDensity", Caption, u"Density", u"密度"},
    {"LabelLengthRandom", Caption, u"Length Random", u"长度抖动"},
    {"LabelWidthRandom", Caption, u"Width Random", u"粗细抖动"},
    {"LabelDensityRandom", Caption, u"Density Random", u"间距抖动"},
    {"LabelWavePower", Caption, u"Wave Power", u"波振幅"},
    {"LabelWavePhase", Caption, u"Wave Phase", u"波相位"},
    {"LabelAspect", Caption, u"Width : Height", u"长宽比"},
    {"ButtonReset", Caption, u"Reset", u"重置"},
    {"ButtonRnd", Caption, u"Init Random", u"随机化"},
    {"LabelWaveNum", Caption, u"Wave Num", u"波数"},
    {"CheckBoxAADraw", Caption, u"Anti-aliasing", u"消除锯齿"},
};

// The presets are rebuilt and the list keeps its choice.
const TCaptionRow kFilterRyusen[] = {
    {"FormFilterRyusen", Caption, u"Parallel Lines", u"流线"},
    {"BitBtnCancel", Caption, u"Cancel", u"取消"},
    {"LabelLength", Caption, u"Length", u"长度"},
    {"LabelWidth", Caption, u"Width", u"线条粗细"},
    {"LabelDensity", Caption, u"Density", u"密度"},
    {"LabelLengthRandom", Caption, u"Length Random", u"长度抖动"},
    {"LabelWidthRandom", Caption, u"Width Random", u"粗细抖动"},
    {"LabelDensityRandom", Caption, u"Density Random", u"间距抖动"},
    {"LabelAngle", Caption, u"Angle", u"角度"},
    {"LabelDeg", Caption, u"deg", u"度"},
    {"CheckBoxNuki", Caption, u"Fade Out", u"出锋"},
    {"CheckBoxHalftone", Caption, u"Halftone", u"网点"},
    {"CheckBoxAADraw", Caption, u"Anti-aliasing", u"消除锯齿"},
    {"ButtonReset", Caption, u"Reset", u"重置"},
    {"ButtonRnd", Caption, u"Init Random", u"随机化"},
    {"ComboBoxType", TCaptionProp::ItemsRemoved, u"", u""},
    {"ComboBoxType", TCaptionProp::ItemAdded, u"Default", u"默认设置", 0},
    {"ComboBoxType", TCaptionProp::ItemAdded, u"Line", u"网屏线设置", 1},
    {"ComboBoxType", TCaptionProp::ItemSelected, u"0", u"0"},
};

// Adds the offset randomness label and separate inside and outside fade-out check boxes; its wave
// rows match kFilterConcent.
const TCaptionRow kFilterUni[] = {
    {"FormFilterUni", Caption, u"Sea Urchin Lines", u"密集式闪光"},
    {"BitBtnCancel", Caption, u"Cancel", u"取消"},
    {"LabelLength", Caption, u"Length", u"长度"},
    {"LabelWidth", Caption, u"Width", u"线条粗细"},
    {"LabelDensity", Caption, u"Density", u"密度"},
    {"LabelLengthRandom", Caption, u"Length Random", u"长度抖动"},
    {"LabelWidthRandom", Caption, u"Width Random", u"粗细抖动"},
    {"LabelDensityRandom", Caption, u"Density Random", u"间距抖动"},
    {"LabelOffsetRandom", Caption, u"Offset Random", u"位置抖动"},
    {"LabelWavePower", Caption, u"Wave Power", u"波振幅"},
    {"LabelWavePhase", Caption, u"Wave Phase", u"波相位"},
    {"LabelWaveNum", Caption, u"Wave Num", u"波数"},
    {"CheckBoxOutside", Caption, u"Fade Out (Outside)", u"外出锋"},
    {"CheckBoxInside", Caption, u"Fade Out (Inside)", u"内出锋"},
    {"CheckBoxAADraw", Caption, u"Anti-aliasing", u"消除锯齿"},
    {"ButtonReset", Caption, u"Reset", u"重置"},
    {"ButtonRnd", Caption, u"Init Random", u"随机化"},
};

}  // namespace

// Static arrays, so the returned tables stay valid for the run.
TCaptionTable FilterConcentCaptions() { return CaptionTable(kFilterConcent); }
// kFilterRyusen ends with list rows in step order. They remove the items of ComboBoxType, then add
// the two presets at positions 0 and 1, given by their last field. They then select index 0,
// written as the text "0" in both languages. CaptionRowText reads these back as nothing for the
// removal, the item at each row's position, and the selected index.
TCaptionTable FilterRyusenCaptions() { return CaptionTable(kFilterRyusen); }
TCaptionTable FilterUniCaptions() { return CaptionTable(kFilterUni); }

// Unlike the colour balance translator, these fill no list from a string table; the preset list of
// FormFilterRyusen is rebuilt by its table's rows alone.
void TranslateFilterConcent() { TranslateRegisteredWindow("FormFilterConcent", FilterConcentCaptions()); }
void TranslateFilterRyusen() { TranslateRegisteredWindow("FormFilterRyusen", FilterRyusenCaptions()); }
void TranslateFilterUni() { TranslateRegisteredWindow("FormFilterUni", FilterUniCaptions()); }

}  // namespace sarn
