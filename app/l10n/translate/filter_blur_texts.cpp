#include "app/l10n/translate/caption_tables.h"
#include "app/l10n/translate/translators.h"
#include "app/l10n/translate/window_translation.h"

namespace sarn {

namespace {

constexpr TCaptionProp Caption = TCaptionProp::Caption;

const TCaptionRow kGauss[] = {
    {"FormFilterGauss", Caption, u"Gaussian Blur", u"高斯模糊"},
    {"LabelStrength", Caption, u"Strength", u"强度"},
    {"CheckBoxPreview", Caption, u"&Preview", u"预览(&P)"},
    {"BitBtnCancel", Caption, u"Cancel", u"取消"},
};

const TCaptionRow kMotion[] = {
    {"FormFilterMotion", Caption, u"Motion Blur", u"动感模糊"},
    {"LabelDir", Caption, u"Direction", u"方向"},
    {"LabelStrength", Caption, u"Strength", u"强度"},
    {"CheckBoxPreview", Caption, u"Preview", u"预览"},
    {"BitBtnCancel", Caption, u"Cancel", u"取消"},
};

const TCaptionRow kRadial[] = {
    {"FormFilterRadial", Caption, u"Radial Blur", u"径向模糊"},
    {"LabelStrength", Caption, u"Strength", u"强度"},
    {"BitBtnCancel", Caption, u"Cancel", u"取消"},
};

// The pixel unit labels keep their design text in every language; the shape names
// come from the mosaic's own message table when the window is made.
const TCaptionRow kMosaic[] = {
    {"FormFilterMosaic", Caption, u"Mosaic", u"马赛克"},
    {"LabelX", Caption, u"Width", u"宽度"},
    {"LabelY", Caption, u"Height", u"高度"},
    {"CheckBoxSync", Caption, u"Match Width and Height", u"宽度和高度一致"},
    {"LabelShape", Caption, u"Shape", u"形状"},
    {"CheckBoxPreview", Caption, u"Preview", u"预览"},
    {"BitBtnCancel", Caption, u"Cancel", u"取消"},
};

const TCaptionRow kNoise[] = {
    {"FormFilterNoise", Caption, u"Noise", u"杂色"},
    {"LabelStrength", Caption, u"Strength", u"强度"},
    {"ComboBox", TCaptionProp::Items, u"RGB\nGrayscale", u"RGB\n灰度"},
    {"BitBtnCancel", Caption, u"Cancel", u"取消"},
};

}  // namespace

TCaptionTable FilterGaussCaptions() { return CaptionTable(kGauss); }
TCaptionTable FilterMotionCaptions() { return CaptionTable(kMotion); }
TCaptionTable FilterRadialCaptions() { return CaptionTable(kRadial); }
TCaptionTable FilterMosaicCaptions() { return CaptionTable(kMosaic); }
TCaptionTable FilterNoiseCaptions() { return CaptionTable(kNoise); }

void TranslateFilterGauss() { TranslateRegisteredWindow("FormFilterGauss", FilterGaussCaptions()); }
void TranslateFilterMotion() { TranslateRegisteredWindow("FormFilterMotion", FilterMotionCaptions()); }
void TranslateFilterRadial() { TranslateRegisteredWindow("FormFilterRadial", FilterRadialCaptions()); }
void TranslateFilterMosaic() { TranslateRegisteredWindow("FormFilterMosaic", FilterMosaicCaptions()); }
void TranslateFilterNoise() { TranslateRegisteredWindow("FormFilterNoise", FilterNoiseCaptions()); }

}  // namespace sarn
