// The text style dialog's captions in English and Chinese; Japanese keeps the
// window's own. The alignment names come from ObjectTextStr when the window is made.
#include "app/l10n/translate/caption_tables.h"
#include "app/l10n/translate/translators.h"
#include "app/l10n/translate/window_translation.h"

namespace sarn {

namespace {

constexpr TCaptionProp Caption = TCaptionProp::Caption;

const TCaptionRow kObjectText[] = {
    {"FormObjectText", Caption, u"Text", u"文本"},
    {"LabelFont", Caption, u"Font", u"字体"},
    {"LabelSize", Caption, u"Size", u"大小"},
    {"LabelUnit", Caption, u"Unit", u"单位"},
    {"LabelColor", Caption, u"Color", u"文字颜色"},
    {"LabelCharMargin", Caption, u"Kerning", u"字间距"},
    {"LabelLineMargin", Caption, u"Leading", u"行间距"},
    {"LabelAlign", Caption, u"Align", u"对齐"},
    {"LabelRot", Caption, u"Rotate", u"旋转"},
    {"LabelDeg", Caption, u"deg", u"度"},
    {"CheckBoxBold", Caption, u"Bold", u"粗体"},
    {"CheckBoxItalic", Caption, u"Italic", u"斜体"},
    {"CheckBoxUnder", Caption, u"Underline", u"下划线"},
    {"CheckBoxStrike", Caption, u"Strikethrough", u"删除线"},
    {"CheckBoxColumn", Caption, u"Vertical", u"竖排"},
    {"CheckBoxAA", Caption, u"Anti-aliasing", u"消除锯齿"},
    {"CheckBoxEdge", Caption, u"Outline", u"描边"},
    {"CheckBoxPreview", Caption, u"Preview", u"预览"},
    {"LabelEdgeColor", Caption, u"Outline Color", u"描边颜色"},
    {"LabelEdgeWidth", Caption, u"Outline Width", u"描边宽度"},
    {"BitBtnCancel", Caption, u"Cancel", u"取消"},
};

}  // namespace

TCaptionTable ObjectTextCaptions() { return CaptionTable(kObjectText); }

void TranslateObjectText() { TranslateRegisteredWindow("FormObjectText", ObjectTextCaptions()); }

}  // namespace sarn
