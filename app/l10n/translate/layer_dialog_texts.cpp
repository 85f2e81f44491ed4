// The layer palette's dialogs in English and Chinese: the custom layer presets, the
// halftone settings and the layer properties. Japanese keeps the windows' own; no
// dialog's OK button is set.
#include "app/l10n/translate/caption_tables.h"
#include "app/l10n/translate/translators.h"
#include "app/l10n/translate/window_translation.h"

namespace sarn {

namespace {

constexpr TCaptionProp Caption = TCaptionProp::Caption;

const TCaptionRow kCustomLayer[] = {
    {"FormCustomLayer", Caption, u"Custom Layer Settings", u"自定设置"},
    {"BitBtnCancel", Caption, u"Cancel", u"取消"},
    {"LabelUpdate", Caption, u"Save To", u"保存到"},
    {"LabelName", Caption, u"Name", u"名称"},
};

const TCaptionRow kLayerHalftone[] = {
    {"FormLayerHalftone", Caption, u"Halftone Settings", u"网点设置"},
    {"BitBtnCancel", Caption, u"Cancel", u"取消"},
    {"LabelHalftone", Caption, u"Halftoning", u"网点处理"},
    {"CheckBoxHalftone", Caption, u"Apply", u"应用"},
    {"LabelLine", Caption, u"Lines", u"线"},
};

// The anti-aliasing list is filled from the layer each time the dialog opens; its
// rebuilt items keep the choice it holds.
const TCaptionRow kLayerProperty[] = {
    {"FormLayerProperty", Caption, u"Layer Property", u"图层属性"},
    {"BitBtnCancel", Caption, u"Cancel", u"取消"},
    {"LabelName", Caption, u"Name", u"名称"},
    {"LabelTrans", Caption, u"Opacity", u"不透明度"},
    {"LabelOp", Caption, u"Blend", u"混合模式"},
    {"LabelColor", Caption, u"Color", u"颜色"},
    {"LabelLine", Caption, u"Lines", u"线"},
    {"LabelHalftone", Caption, u"Halftone", u"网点处理"},
    {"CheckBoxHalftone", Caption, u"Apply", u"应用"},
    {"CheckBoxDraft", Caption, u"Draft (Do not Reference/Rasterize)", u"草稿(不能取样和栅格化)"},
    {"LabelEffect", Caption, u"Effect", u"效果"},
    {"LabelAA", Caption, u"Anti-aliasing", u"消除锯齿"},
    {"ComboBoxAA", TCaptionProp::ItemsKeepingChoice, u"Each\nOn\nOff", u"分别设置\n强制打开\n强制关闭"},
};

}  // namespace

TCaptionTable CustomLayerCaptions() { return CaptionTable(kCustomLayer); }
TCaptionTable LayerHalftoneCaptions() { return CaptionTable(kLayerHalftone); }
TCaptionTable LayerPropertyCaptions() { return CaptionTable(kLayerProperty); }

void TranslateCustomLayer() { TranslateRegisteredWindow("FormCustomLayer", CustomLayerCaptions()); }
void TranslateLayerHalftone() { TranslateRegisteredWindow("FormLayerHalftone", LayerHalftoneCaptions()); }
void TranslateLayerProperty() { TranslateRegisteredWindow("FormLayerProperty", LayerPropertyCaptions()); }

}  // namespace sarn
