// The object property dialogs' captions in English and Chinese: comic guides, image
// objects and shapes. Japanese keeps the windows' own; no dialog's OK button is set.
// The comic templates' names come from ObjectComicStr when the window is made.
#include "app/l10n/translate/caption_tables.h"
#include "app/l10n/translate/translators.h"
#include "app/l10n/translate/window_translation.h"

namespace sarn {

namespace {

// Every row of the three tables sets a caption.
constexpr TCaptionProp Caption = TCaptionProp::Caption;

// The safe-line and finish-line sizes have separate width and height labels with the same texts,
// one pair per frame.
const TCaptionRow kObjectComic[] = {
    {"FormObjectComic", Caption, u"Comic Guide Property", u"漫画辅助线属性"},
    {"BitBtnCancel", Caption, u"Cancel", u"取消"},
    {"LabelName", Caption, u"Name", u"名称"},
    {"LabelTemplate", Caption, u"Template", u"自动设置"},
    {"LabelInner", Caption, u"Safe Line", u"安全框"},
    {"LabelOuter", Caption, u"Finish Line", u"成品框"},
    {"LabelBleed", Caption, u"Bleed", u"出血位"},
    {"LabelInnerWidth", Caption, u"Width", u"宽度"},
    {"LabelInnerHeight", Caption, u"Height", u"高度"},
    {"LabelOuterWidth", Caption, u"Width", u"宽度"},
    {"LabelOuterHeight", Caption, u"Height", u"高度"},
    {"CheckBoxOpen", Caption, u"2-Page Spread", u"跨页"},
    {"LabelOpenOffset", Caption, u"Spread Offset", u"跨页偏移"},
};

// Covers the image dialog's title, Cancel button and labels only.
const TCaptionRow kObjectImg[] = {
    {"FormObjectImg", Caption, u"Image Object Property", u"图像对象属性"},
    {"BitBtnCancel", Caption, u"Cancel", u"取消"},
    {"LabelName", Caption, u"Name", u"名称"},
    {"LabelOpacity", Caption, u"Opacity", u"不透明度"},
    {"LabelReso", Caption, u"Resolution", u"分辨率"},
    {"LabelMul", Caption, u"Magnification", u"缩放倍率"},
    {"LabelRepeat", Caption, u"Repeat", u"重复"},
};

// The Chinese texts are narrower here than the English ones: LabelColor reads as fill colour and
// LabelLineWidth as line width, where English has only Color and Width.
const TCaptionRow kObjectProperty[] = {
    {"FormObjectProperty", Caption, u"Object Property", u"对象属性"},
    {"BitBtnCancel", Caption, u"Cancel", u"取消"},
    {"LabelName", Caption, u"Name", u"名称"},
    {"LabelOpaque", Caption, u"Opacity", u"不透明度"},
    {"LabelColor", Caption, u"Color", u"填充颜色"},
    {"CheckBoxAA", Caption, u"Anti-aliasing", u"消除锯齿"},
    {"GroupBox", Caption, u"Shape", u"形状"},
    {"LabelLineWidth", Caption, u"Width", u"线宽"},
    {"CheckBoxRound", Caption, u"Round", u"圆角"},
    {"LabelFillRoundRate", Caption, u"Ratio", u"曲率"},
};

}  // namespace

// Each table is a view over a static array and stays valid for the whole run.
TCaptionTable ObjectComicCaptions() { return CaptionTable(kObjectComic); }
TCaptionTable ObjectImgCaptions() { return CaptionTable(kObjectImg); }
TCaptionTable ObjectPropertyCaptions() { return CaptionTable(kObjectProperty); }

// Each dialog's table goes to the window registered under that dialog's own name. Components
// repeated across the three tables, such as BitBtnCancel and LabelName, are therefore applied
// window by window.
void TranslateObjectComic() { TranslateRegisteredWindow("FormObjectComic", ObjectComicCaptions()); }
void TranslateObjectImg() { TranslateRegisteredWindow("FormObjectImg", ObjectImgCaptions()); }
void TranslateObjectProperty() { TranslateRegisteredWindow("FormObjectProperty", ObjectPropertyCaptions()); }

}  // namespace sarn
