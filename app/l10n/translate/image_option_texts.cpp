/*
 * Holds the English and Chinese caption rows of the PSD save options and rasterize options
 * dialogs. Each static array is wrapped in a TCaptionTable by its accessor. A translator hands
 * that table, with the dialog's instance name, to TranslateRegisteredWindow. Controls without a
 * row keep their design text.
 */
#include "app/l10n/translate/caption_tables.h"
#include "app/l10n/translate/translators.h"
#include "app/l10n/translate/window_translation.h"

namespace sarn {

namespace {

// Both tables set captions only.
constexpr TCaptionProp Caption = TCaptionProp::Caption;

// The PSD dialog's window comes with the PSD writer's options; its rows are ready.
const TCaptionRow kPSDOption[] = {
    {"FormPSDOption", Caption, u"PSD Option", u"PSD 保存选项"},
    {"BitBtnCancel", Caption, u"Cancel", u"取消"},
    {"CheckBoxCompress", Caption, u"Compression (PackBits)", u"压缩(PackBits)"},
    {"CheckBoxCombine", Caption, u"Merge All Layers", u"拼合图像后保存"},
    {"LabelDepth", Caption, u"Color Depth", u"色深"},
    {"CheckBoxColor", Caption, u"Force Black/White (LayerColor)", u"强制转换图层颜色为黑白"},
    {"CheckBoxHalftone", Caption, u"Ignore Halftone", u"忽略网点信息"},
    {"CheckBoxIgnoreText", Caption, u"Ignore Text Object", u"忽略文本对象"},
    {"GroupBoxRange", Caption, u"Export Range", u"输出范围"},
    {"LabelKara", Caption, u"to", u"到"},
};

// The pixel unit labels keep their design text in every language.
const TCaptionRow kRasterizeOption[] = {
    {"FormRasterizeOption", Caption, u"Rasterize Option", u"栅格化选项"},
    {"BitBtnCancel", Caption, u"Cancel", u"取消"},
    {"LabelDepth", Caption, u"Color Depth", u"色深"},
    {"CheckBoxColor", Caption, u"Black or White (Layer Color)", u"强制转换图层颜色为黑白"},
    {"CheckBoxHalftone", Caption, u"Ignore Halftone Info", u"忽略网点信息"},
    {"CheckBoxResize", Caption, u"Resize after Rasterizing", u"栅格化后调整大小"},
    {"GroupBox", Caption, u"Fit in This Size", u"调整到此大小"},
    {"LabelWidth", Caption, u"Width", u"宽度"},
    {"LabelHeight", Caption, u"Height", u"高度"},
};

}  // namespace

// The arrays have static storage, so the returned tables stay valid for the whole run.
TCaptionTable PSDOptionCaptions() { return CaptionTable(kPSDOption); }
TCaptionTable RasterizeOptionCaptions() { return CaptionTable(kRasterizeOption); }

void TranslatePSDOption() { TranslateRegisteredWindow("FormPSDOption", PSDOptionCaptions()); }
// Applies the rasterize rows to the window registered as FormRasterizeOption; no list is filled
// here.
void TranslateRasterizeOption() {
  TranslateRegisteredWindow("FormRasterizeOption", RasterizeOptionCaptions());
}

}  // namespace sarn
