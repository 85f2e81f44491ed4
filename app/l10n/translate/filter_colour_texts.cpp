#include "app/l10n/translate/caption_tables.h"
#include "app/l10n/translate/translators.h"
#include "app/l10n/translate/window_translation.h"

namespace sarn {

namespace {

constexpr TCaptionProp Caption = TCaptionProp::Caption;

// The channel names of the ARGB lists ("A = " ...) read the same in every language.
const TCaptionRow kFilterARGB[] = {
    {"FormFilterARGB", Caption, u"ARGB Transform", u"ARGB变换"},
    {"ButtonReset", Caption, u"Reset", u"重置"},
    {"BitBtnCancel", Caption, u"Cancel", u"取消"},
};

const TCaptionRow kFilterBalance[] = {
    {"FormFilterBalance", Caption, u"Color Balance", u"色彩平衡"},
    {"Label1", Caption, u"Cyan", u"青色"},
    {"Label2", Caption, u"Red", u"红色"},
    {"Label3", Caption, u"Magenta", u"洋红"},
    {"Label4", Caption, u"Green", u"绿色"},
    {"Label5", Caption, u"Yellow", u"黄色"},
    {"Label6", Caption, u"Blue", u"蓝色"},
    {"CheckBox", Caption, u"Multi-Channel Operation", u"多通道操作"},
    {"ButtonReset", Caption, u"Reset", u"重置"},
    {"BitBtnCancel", Caption, u"Cancel", u"取消"},
};

const TCaptionRow kFilterChannel[] = {
    {"FormFilterChannel", Caption, u"Channel Amplifier", u"通道放大"},
    {"ButtonR", Caption, u"Reset", u"重置"},
    {"ButtonG", Caption, u"Reset", u"重置"},
    {"ButtonB", Caption, u"Reset", u"重置"},
    {"BitBtnCancel", Caption, u"Cancel", u"取消"},
};

const TCaptionRow kFilterHSV[] = {
    {"FormFilterHSV", Caption, u"Hue/Saturation/Value", u"色相/饱和度/明度"},
    {"LabelH", Caption, u"Hue", u"色相"},
    {"LabelS", Caption, u"Saturation", u"饱和度"},
    {"LabelV", Caption, u"Value", u"明度"},
    {"BitBtnCancel", Caption, u"Cancel", u"取消"},
};

const TCaptionRow kFilterPoster[] = {
    {"FormFilterPoster", Caption, u"Posterization", u"色调分离"},
    {"Label1", Caption, u"Levels", u"色阶"},
    {"CheckBoxPreview", Caption, u"Preview", u"预览"},
    {"BitBtnCancel", Caption, u"Cancel", u"取消"},
};

}  // namespace

TCaptionTable FilterARGBCaptions() { return CaptionTable(kFilterARGB); }
TCaptionTable FilterBalanceCaptions() { return CaptionTable(kFilterBalance); }
TCaptionTable FilterChannelCaptions() { return CaptionTable(kFilterChannel); }
TCaptionTable FilterHSVCaptions() { return CaptionTable(kFilterHSV); }
TCaptionTable FilterPosterCaptions() { return CaptionTable(kFilterPoster); }

void TranslateFilterARGB() { TranslateRegisteredWindow("FormFilterARGB", FilterARGBCaptions()); }
void TranslateFilterBalance() { TranslateRegisteredWindow("FormFilterBalance", FilterBalanceCaptions()); }
void TranslateFilterChannel() { TranslateRegisteredWindow("FormFilterChannel", FilterChannelCaptions()); }
void TranslateFilterHSV() { TranslateRegisteredWindow("FormFilterHSV", FilterHSVCaptions()); }
void TranslateFilterPoster() { TranslateRegisteredWindow("FormFilterPoster", FilterPosterCaptions()); }

}  // namespace sarn
