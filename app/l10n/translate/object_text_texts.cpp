// The text object dialog's captions in English and Chinese; Japanese keeps the
// window's own. Its anti-aliasing box reads "Anti-aliasing" in every language, and
// the alignment names come from ObjectTextStr when the window is made. Whoever opens
// the dialog may give it another caption.
#include "app/l10n/translate/caption_tables.h"
#include "app/l10n/translate/translators.h"
#include "app/l10n/translate/window_translation.h"

namespace sarn {

namespace {

constexpr TCaptionProp Caption = TCaptionProp::Caption;

const TCaptionRow kObjectText[] = {
    {"FormObjectText", Caption, u"Text Object", u"文本对象"},
    {"BitBtnCancel", Caption, u"Cancel", u"取消"},
    {"LabelFont", Caption, u"Font", u"字体"},
    {"LabelSize", Caption, u"Size", u"大小"},
    {"LabelUnit", Caption, u"Unit", u"单位"},
    {"CheckBoxBold", Caption, u"Bold", u"粗体"},
    {"CheckBoxItalic", Caption, u"Italic", u"斜体"},
    {"CheckBoxUnder", Caption, u"Underline", u"下划线"},
    {"CheckBoxStrike", Caption, u"Strike Out", u"删除线"},
    {"CheckBoxColumn", Caption, u"Column", u"直排"},
    {"CheckBoxEdge", Caption, u"Bordering", u"描边"},
    {"LabelColor", Caption, u"Color", u"文字色"},
    {"LabelCharMargin", Caption, u"Kerning", u"字距"},
    {"LabelLineMargin", Caption, u"Leading", u"行距"},
    {"LabelRot", Caption, u"Rot", u"旋转"},
    {"LabelEdgeColor", Caption, u"Border Color", u"描边色"},
    {"LabelEdgeWidth", Caption, u"Border Width", u"描边粗细"},
    {"CheckBoxPreview", Caption, u"Preview", u"预览"},
    {"LabelAlign", Caption, u"Align", u"文字对齐"},
    {"LabelDeg", Caption, u"deg", u"度"},
};

}  // namespace

TCaptionTable ObjectTextCaptions() { return CaptionTable(kObjectText); }

void TranslateObjectText() { TranslateRegisteredWindow("FormObjectText", ObjectTextCaptions()); }

}  // namespace sarn
