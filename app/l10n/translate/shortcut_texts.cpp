#include "app/l10n/translate/caption_tables.h"
#include "app/l10n/translate/translators.h"
#include "app/l10n/translate/window_translation.h"

namespace sarn {

namespace {

constexpr TCaptionProp Caption = TCaptionProp::Caption;

// The list's two columns are made anew; the editor sets their widths as it is
// activated. The OK button keeps its design text.
const TCaptionRow kShortcut[] = {
    {"FormShortcut", Caption, u"Shortcut Settings", u"快捷键设置"},
    {"ButtonEdit", Caption, u"Edit", u"编辑"},
    {"ButtonClear", Caption, u"Clear", u"清除"},
    {"ButtonInit", Caption, u"Initialize", u"初始化"},
    {"ListView", TCaptionProp::Columns, u"Action\nShortcut", u"动作\n快捷键"},
};

// The three result labels are filled by the dialog as it runs.
const TCaptionRow kShortcutInput[] = {
    {"FormShortcutInput", Caption, u"Shortcut Key Settings", u"快捷键设置"},
    {"BitBtnCancel", Caption, u"Cancel", u"取消"},
    {"LabelInput", Caption, u"Input Shortcut Key", u"请输入快捷键"},
    {"ButtonOver", Caption, u"Overwrite", u"覆盖"},
};

}  // namespace

TCaptionTable ShortcutCaptions() { return CaptionTable(kShortcut); }
TCaptionTable ShortcutInputCaptions() { return CaptionTable(kShortcutInput); }

void TranslateShortcut() { TranslateRegisteredWindow("FormShortcut", ShortcutCaptions()); }
void TranslateShortcutInput() { TranslateRegisteredWindow("FormShortcutInput", ShortcutInputCaptions()); }

}  // namespace sarn
