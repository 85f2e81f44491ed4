// The Levels and tone curve dialogs' captions in English and Chinese; Japanese keeps
// the windows' own. The histogram choices and the gamma read-out come from
// FilterLevelStr when the window is made; the channel names are the same everywhere.
#include "app/l10n/translate/caption_tables.h"
#include "app/l10n/translate/translators.h"
#include "app/l10n/translate/window_translation.h"

namespace sarn {

namespace {

constexpr TCaptionProp Caption = TCaptionProp::Caption;

const TCaptionRow kFilterLevel[] = {
    {"FormFilterLevel", Caption, u"Levels", u"色阶"},
    {"LabelInput", Caption, u"Input", u"输入"},
    {"LabelOutput", Caption, u"Output", u"输出"},
    {"LabelHistogram", Caption, u"Histogram", u"直方图"},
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
