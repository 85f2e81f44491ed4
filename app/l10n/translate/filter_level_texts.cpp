// The Levels and tone curve dialogs' captions in English and Chinese; Japanese keeps
// the windows' own. The gamma read-out takes its word from FilterLevelStr as it is
// shown; the channel names of the tone curve are the same everywhere.
#include "app/l10n/filter_level_str.h"
#include "app/l10n/translate/caption_tables.h"
#include "app/l10n/translate/list_from_table.h"
#include "app/l10n/translate/translators.h"
#include "app/l10n/translate/window_translation.h"

namespace sarn {

namespace {

constexpr TCaptionProp Caption = TCaptionProp::Caption;

// The histogram choices, ids 0 and 1 of the dialog's table.
constexpr int kHistogramChoices = 2;

const TCaptionRow kFilterLevel[] = {
    {"FormFilterLevel", Caption, u"Levels", u"色阶"},
    {"BitBtnCancel", Caption, u"Cancel", u"取消"},
    {"LabelInput", Caption, u"Input", u"输入"},
    {"LabelOutput", Caption, u"Output", u"输出"},
    {"LabelHistogram", Caption, u"Histogram", u"直方图"},
};

const TCaptionRow kFilterTonecurve[] = {
    {"FormFilterTonecurve", Caption, u"Tonecurve", u"色调曲线"},
    {"BitBtnCancel", Caption, u"Cancel", u"取消"},
    {"LabelEdit", Caption, u"Edit Channel", u"操作通道"},
};

}  // namespace

TCaptionTable FilterLevelCaptions() { return CaptionTable(kFilterLevel); }
TCaptionTable FilterTonecurveCaptions() { return CaptionTable(kFilterTonecurve); }

void TranslateFilterLevel() {
  TranslateRegisteredWindow("FormFilterLevel", FilterLevelCaptions());
  FillListFromTable("FormFilterLevel", "ComboBoxHist", FilterLevelStr, kHistogramChoices);
}
void TranslateFilterTonecurve() { TranslateRegisteredWindow("FormFilterTonecurve", FilterTonecurveCaptions()); }

}  // namespace sarn
