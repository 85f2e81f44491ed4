// The blur dialogs' captions in English and Chinese; Japanese keeps the windows'
// own. The value and unit labels read the same in every language.
#include "app/l10n/translate/caption_tables.h"
#include "app/l10n/translate/translators.h"
#include "app/l10n/translate/window_translation.h"

namespace sarn {

namespace {

// Every blur row sets a caption, so only this property is aliased.
constexpr TCaptionProp Caption = TCaptionProp::Caption;

// Rows start with the form itself, which sets the window title, then the cancel button and the
// controls.
const TCaptionRow kGauss[] = {
    {"FormFilterGauss", Caption, u"Gaussian Blur", u"高斯模糊"},
    {"BitBtnCancel", Caption, u"Cancel", u"取消"},
    {"LabelStrength", Caption, u"Strength", u"强度"},
    {"CheckBoxPreview", Caption, u"Preview", u"预览"},
};

// Adds the direction label; its other rows repeat the Gaussian table's.
const TCaptionRow kMotion[] = {
    {"FormFilterMotion", Caption, u"Motion Blur", u"动感模糊"},
    {"BitBtnCancel", Caption, u"Cancel", u"取消"},
    {"LabelDir", Caption, u"Direction", u"方向"},
    {"LabelStrength", Caption, u"Strength", u"强度"},
    {"CheckBoxPreview", Caption, u"Preview", u"预览"},
};

const TCaptionRow kRadial[] = {
    {"FormFilterRadial", Caption, u"Radial Blur", u"径向模糊"},
    {"BitBtnCancel", Caption, u"Cancel", u"取消"},
    {"LabelStrength", Caption, u"Strength", u"强度"},
};

}  // namespace

// The tables are static, so what these return stays valid all run.
TCaptionTable FilterGaussCaptions() { return CaptionTable(kGauss); }
TCaptionTable FilterMotionCaptions() { return CaptionTable(kMotion); }
TCaptionTable FilterRadialCaptions() { return CaptionTable(kRadial); }

// Each passes the instance name its dialog registers under; with no window registered there,
// nothing is set.
void TranslateFilterGauss() { TranslateRegisteredWindow("FormFilterGauss", FilterGaussCaptions()); }
void TranslateFilterMotion() { TranslateRegisteredWindow("FormFilterMotion", FilterMotionCaptions()); }
void TranslateFilterRadial() { TranslateRegisteredWindow("FormFilterRadial", FilterRadialCaptions()); }

}  // namespace sarn
