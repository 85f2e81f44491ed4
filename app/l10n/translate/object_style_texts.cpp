// The object style dialogs' captions in English and Chinese; Japanese keeps the
// windows' own. The comic presets' names come from ObjectComicStr when the window
// is made.
#include "app/l10n/translate/caption_tables.h"
#include "app/l10n/translate/translators.h"
#include "app/l10n/translate/window_translation.h"

namespace sarn {

namespace {

constexpr TCaptionProp Caption = TCaptionProp::Caption;

const TCaptionRow kObjectProperty[] = {
    {"FormObjectProperty", Caption, u"Object Properties", u"对象属性"},
    {"LabelName", Caption, u"Name", u"名称"},
    {"LabelAlphaTitle", Caption, u"Opacity", u"不透明度"},
    {"LabelColor", Caption, u"Fill Color", u"填充颜色"},
    {"CheckBoxAA", Caption, u"Anti-aliasing", u"消除锯齿"},
    {"GroupBox", Caption, u"Shape", u"形状"},
    {"LabelLineWidth", Caption, u"Line Width", u"线宽"},
    {"CheckBoxRound", Caption, u"Round", u"圆角"},
    {"LabelFillRound", Caption, u"Curvature", u"曲率"},
    {"BitBtnCancel", Caption, u"Cancel", u"取消"},
};

const TCaptionRow kObjectImg[] = {
    {"FormObjectImg", Caption, u"Image Object Properties", u"图像对象属性"},
    {"LabelName", Caption, u"Name", u"名称"},
    {"LabelAlphaTitle", Caption, u"Opacity", u"不透明度"},
    {"LabelDpi", Caption, u"Resolution", u"分辨率"},
    {"LabelZoom", Caption, u"Scale", u"缩放"},
    {"LabelRepeat", Caption, u"Repeat", u"重复"},
    {"BitBtnCancel", Caption, u"Cancel", u"取消"},
};

const TCaptionRow kObjectComic[] = {
    {"FormObjectComic", Caption, u"Manga Guide Properties", u"漫画辅助线属性"},
    {"LabelName", Caption, u"Name", u"名称"},
    {"LabelTemplate", Caption, u"Preset", u"预设"},
    {"LabelInner", Caption, u"Inner Frame", u"内框"},
    {"LabelInnerWidth", Caption, u"Width", u"宽度"},
    {"LabelInnerHeight", Caption, u"Height", u"高度"},
    {"LabelOuter", Caption, u"Trim Frame", u"成品框"},
    {"LabelOuterWidth", Caption, u"Width", u"宽度"},
    {"LabelOuterHeight", Caption, u"Height", u"高度"},
    {"LabelCut", Caption, u"Bleed", u"出血宽度"},
    {"CheckBoxOpen", Caption, u"2-Page Spread", u"跨页"},
    {"LabelOpenOffset", Caption, u"Spread Offset", u"跨页偏移"},
    {"BitBtnCancel", Caption, u"Cancel", u"取消"},
};

}  // namespace

TCaptionTable ObjectPropertyCaptions() { return CaptionTable(kObjectProperty); }
TCaptionTable ObjectImgCaptions() { return CaptionTable(kObjectImg); }
TCaptionTable ObjectComicCaptions() { return CaptionTable(kObjectComic); }

void TranslateObjectProperty() { TranslateRegisteredWindow("FormObjectProperty", ObjectPropertyCaptions()); }
void TranslateObjectImg() { TranslateRegisteredWindow("FormObjectImg", ObjectImgCaptions()); }
void TranslateObjectComic() { TranslateRegisteredWindow("FormObjectComic", ObjectComicCaptions()); }

}  // namespace sarn
