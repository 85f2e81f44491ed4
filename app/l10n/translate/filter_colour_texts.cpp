// The colour filter dialogs' captions in English and Chinese; Japanese keeps the
// windows' own. The channel letters, percentages and OK buttons read the same in
// every language.
#include "app/l10n/filter_balance_str.h"
#include "app/l10n/translate/caption_tables.h"
#include "app/l10n/translate/list_from_table.h"
#include "app/l10n/translate/translators.h"
#include "app/l10n/translate/window_translation.h"

namespace sarn {

namespace {

// Every row in these tables sets a caption.
constexpr TCaptionProp Caption = TCaptionProp::Caption;

// Only the title, the cancel button and the reset button have rows.
const TCaptionRow kFilterARGB[] = {
    {"FormFilterARGB", Caption, u"ARGB Transform", u"ARGB 转换"},
    {"BitBtnCancel", Caption, u"Cancel", u"取消"},
    {"ButtonReset", Caption, u"Reset", u"重置"},
};

// "Mazenda" is the dialog's own spelling.
const TCaptionRow kFilterBalance[] = {
    {"FormFilterBalance", Caption, u"Color Balance", u"色彩平衡"},
    {"BitBtnCancel", Caption, u"Cancel", u"取消"},
    {"ButtonReset", Caption, u"Reset", u"重置"},
    {"LabelCyan", Caption, u"Cyan", u"青色"},
    {"LabelMazenda", Caption, u"Mazenda", u"洋红"},
    {"LabelYellow", Caption, u"Yellow", u"黄色"},
    {"LabelRed", Caption, u"Red", u"红色"},
    {"LabelGreen", Caption, u"Green", u"绿色"},
    {"LabelBlue", Caption, u"Blue", u"蓝色"},
    {"CheckBox", Caption, u"Multi Channel Op", u"多通道操作"},
};

// One reset button per channel, all with the same text.
const TCaptionRow kFilterChannel[] = {
    {"FormFilterChannel", Caption, u"Channel Amplifier", u"通道混合器"},
    {"BitBtnCancel", Caption, u"Cancel", u"取消"},
    {"ButtonR", Caption, u"Reset", u"重置"},
    {"ButtonG", Caption, u"Reset", u"重置"},
    {"ButtonB", Caption, u"Reset", u"重置"},
};

const TCaptionRow kFilterHSV[] = {
    {"FormFilterHSV", Caption, u"Hue Saturation Value", u"色相/饱和度/明度"},
    {"BitBtnCancel", Caption, u"Cancel", u"取消"},
    {"LabelHue", Caption, u"Hue", u"色相"},
    {"LabelSaturation", Caption, u"Saturation", u"饱和度"},
    {"LabelValue", Caption, u"Value", u"明度"},
};

const TCaptionRow kFilterPoster[] = {
    {"FormFilterPoster", Caption, u"Posterization", u"色调分离"},
    {"BitBtnCancel", Caption, u"Cancel", u"取消"},
    {"LabelStep", Caption, u"Steps", u"色阶"},
    {"CheckBoxPreview", Caption, u"Preview", u"预览"},
};

}  // namespace

// The arrays have static storage, so each returned table stays valid for the run.
TCaptionTable FilterARGBCaptions() { return CaptionTable(kFilterARGB); }
TCaptionTable FilterBalanceCaptions() { return CaptionTable(kFilterBalance); }
TCaptionTable FilterChannelCaptions() { return CaptionTable(kFilterChannel); }
TCaptionTable FilterHSVCaptions() { return CaptionTable(kFilterHSV); }
TCaptionTable FilterPosterCaptions() { return CaptionTable(kFilterPoster); }

// The instance names here are the keys the dialogs register under.
void TranslateFilterARGB() { TranslateRegisteredWindow("FormFilterARGB", FilterARGBCaptions()); }
// Captions are applied first. ComboBoxType is then filled from FilterBalanceStr, with
// kFilterBalanceStrCount entries. That list takes its items from the shared string table, so
// kFilterBalance holds no rows for it.
void TranslateFilterBalance() {
  TranslateRegisteredWindow("FormFilterBalance", FilterBalanceCaptions());
  FillListFromTable("FormFilterBalance", "ComboBoxType", FilterBalanceStr, kFilterBalanceStrCount);
}
// The channel dialog's three reset buttons change only through its table; no list is filled.
void TranslateFilterChannel() { TranslateRegisteredWindow("FormFilterChannel", FilterChannelCaptions()); }
void TranslateFilterHSV() { TranslateRegisteredWindow("FormFilterHSV", FilterHSVCaptions()); }
void TranslateFilterPoster() { TranslateRegisteredWindow("FormFilterPoster", FilterPosterCaptions()); }

}  // namespace sarn
