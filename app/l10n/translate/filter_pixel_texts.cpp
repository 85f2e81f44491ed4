// The mosaic and noise dialogs' captions in English and Chinese; Japanese keeps the
// windows' own. The pixel unit labels read the same in every language.
#include "app/l10n/filter_mosaic_str.h"
#include "app/l10n/translate/caption_tables.h"
#include "app/l10n/translate/list_from_table.h"
#include "app/l10n/translate/translators.h"
#include "app/l10n/translate/window_translation.h"

namespace sarn {

namespace {

constexpr TCaptionProp Caption = TCaptionProp::Caption;

const TCaptionRow kMosaic[] = {
    {"FormFilterMosaic", Caption, u"Mosaic", u"马赛克"},
    {"BitBtnCancel", Caption, u"Cancel", u"取消"},
    {"LabelWidth", Caption, u"Width", u"宽度"},
    {"LabelHeight", Caption, u"Height", u"高度"},
    {"CheckBoxSync", Caption, u"Constrain Proportions", u"宽高一致"},
    {"LabelShape", Caption, u"Shape", u"形状"},
    {"CheckBoxPreview", Caption, u"Preview", u"预览"},
};

// The colour modes are rebuilt: "RGB" reads the same in both languages.
const TCaptionRow kNoise[] = {
    {"FormFilterNoise", Caption, u"Noise", u"杂色"},
    {"BitBtnCancel", Caption, u"Cancel", u"取消"},
    {"LabelStrength", Caption, u"Strength", u"强度"},
    {"ComboBox", TCaptionProp::ItemsRemoved, u"", u""},
    {"ComboBox", TCaptionProp::ItemAdded, u"RGB", u"RGB", 0},
    {"ComboBox", TCaptionProp::ItemAdded, u"Grayscale", u"灰度", 1},
    {"ComboBox", TCaptionProp::ItemSelected, u"0", u"0"},
};

}  // namespace

TCaptionTable FilterMosaicCaptions() { return CaptionTable(kMosaic); }
TCaptionTable FilterNoiseCaptions() { return CaptionTable(kNoise); }

void TranslateFilterMosaic() {
  TranslateRegisteredWindow("FormFilterMosaic", FilterMosaicCaptions());
  FillListFromTable("FormFilterMosaic", "ComboBoxType", FilterMosaicStr, kFilterMosaicStrCount);
}
void TranslateFilterNoise() { TranslateRegisteredWindow("FormFilterNoise", FilterNoiseCaptions()); }

}  // namespace sarn
