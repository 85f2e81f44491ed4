// The caption rows of the layer palette's property and halftone dialogs.
#include "app/l10n/translate/caption_tables.h"
#include "app/l10n/translate/translators.h"
#include "app/l10n/translate/window_translation.h"

namespace sarn {

namespace {

constexpr TCaptionProp Caption = TCaptionProp::Caption;
constexpr TCaptionProp Items = TCaptionProp::Items;

const TCaptionRow kLayerHalftone[] = {
    {"FormLayerHalftone", Caption, u"Halftone Settings", u"网点设置"},
    {"BitBtnCancel", Caption, u"Cancel", u"取消"},
    {"LabelHalftone", Caption, u"Halftoning", u"网点处理"},
    {"CheckBoxHalftone", Caption, u"Apply", u"应用"},
    {"LabelLine", Caption, u"Lines", u"线"},
};

const TCaptionRow kLayerProperty[] = {
    {"FormLayerProperty", Caption, u"Layer Property", u"图层属性"},
    {"BitBtnCancel", Caption, u"Cancel", u"取消"},
    {"LabelName", Caption, u"Name", u"名称"},
    {"LabelTrans", Caption, u"Opacity", u"不透明度"},
    {"LabelOp", Caption, u"Blend", u"混合"},
    {"LabelColor", Caption, u"Color", u"颜色"},
    {"LabelLine", Caption, u"Lines", u"线"},
    {"LabelHalftone", Caption, u"Halftone", u"网点处理"},
    {"CheckBoxHalftone", Caption, u"Apply", u"应用"},
    {"CheckBoxDraft", Caption, u"Draft (Do not Reference/Rasterize)", u"草稿 (不参照・不栅格化)"},
    {"LabelEffect", Caption, u"Effect", u"效果"},
    {"LabelAA", Caption, u"Anti-aliasing", u"消除锯齿"},
    {"ComboBoxAA", Items, u"Each\nOn\nOff", u"逐个设置\n强制开启\n强制关闭"},
};

}  // namespace

TCaptionTable LayerHalftoneCaptions() { return CaptionTable(kLayerHalftone); }
TCaptionTable LayerPropertyCaptions() { return CaptionTable(kLayerProperty); }

void TranslateLayerHalftone() { TranslateRegisteredWindow("FormLayerHalftone", LayerHalftoneCaptions()); }
void TranslateLayerProperty() { TranslateRegisteredWindow("FormLayerProperty", LayerPropertyCaptions()); }

}  // namespace sarn
