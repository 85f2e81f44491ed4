// The Levels and tone curve dialogs' captions in English and Chinese; Japanese keeps
// the windows' own. The gamma read-out comes from FilterLevelStr as it is shown; the
// histogram choices are made from it at start-up, before the language of the run may
// be known, so the translator sets them again. The channel names are the same
// everywhere.
#include "app/l10n/translate/caption_tables.h"
#include "app/l10n/translate/translators.h"
#include "app/l10n/translate/window_translation.h"

namespace sarn {

namespace {

constexpr TCaptionProp Caption = TCaptionProp::Caption;
constexpr TCaptionProp Items = TCaptionProp::Items;

const TCaptionRow kFilterLevel[] = {
    {"FormFilterLevel", Caption, u"Levels", u"色阶"},
    // Short, as the labels stand left of the arrow bars.
    {"LabelInput", Caption, u"In", u"输入"},
    {"LabelOutput", Caption, u"Out", u"输出"},
    {"LabelHistogram", Caption, u"Histogram", u"直方图"},
    {"ComboBoxHist", Items, u"Default\nRGB", u"标准\nRGB"},
    {"BitBtnCancel", Caption, u"Cancel", u"取消"},
};

const TCaptionRow kFilterTonecurve[] = {
    {"FormFilterTonecurve", Caption, u"Tonecurve", u"色调曲线"},
    {"LabelEdit", Caption, u"Channel", u"通道"},
    {"BitBtnCancel", Caption, u"Cancel", u"取消"},
};

}  // namespace

TCaptionTable FilterLevelCaptions() { return CaptionTable(kFilterLevel); }
TCaptionTable FilterTonecurveCaptions() { return CaptionTable(kFilterTonecurve); }

void TranslateFilterLevel() { TranslateRegisteredWindow("FormFilterLevel", FilterLevelCaptions()); }
void TranslateFilterTonecurve() { TranslateRegisteredWindow("FormFilterTonecurve", FilterTonecurveCaptions()); }

}  // namespace sarn
