// The add dialogs' captions in English and Chinese; Japanese keeps the windows' own.
#include "app/l10n/translate/caption_tables.h"
#include "app/l10n/translate/translators.h"
#include "app/l10n/translate/window_translation.h"

namespace sarn {

namespace {

constexpr TCaptionProp Caption = TCaptionProp::Caption;

// The position list is rebuilt item by item and its first item chosen, whatever was
// chosen before.
const TCaptionRow kObjectAdd[] = {
    {"FormObjectAdd", Caption, u"Add Object", u"添加对象"},
    {"BitBtnCancel", Caption, u"Cancel", u"取消"},
    {"TabSheet", Caption, u"Rect", u"矩形"},
    {"LabelPos", Caption, u"Position", u"位置"},
    {"LabelSize", Caption, u"Size", u"大小"},
    {"LabelW", Caption, u"Width", u"宽度"},
    {"LabelH", Caption, u"Height", u"高度"},
    {"ComboBoxPos", TCaptionProp::ItemsRemoved, u"", u""},
    {"ComboBoxPos", TCaptionProp::ItemAdded, u"Designation", u"指定位置", 0},
    {"ComboBoxPos", TCaptionProp::ItemAdded, u"View Center", u"视图中心", 1},
    {"ComboBoxPos", TCaptionProp::ItemAdded, u"Canvas Center", u"画布中心", 2},
    {"ComboBoxPos", TCaptionProp::ItemSelected, u"0", u"0"},
};

const TCaptionRow kObjectAddPolygon[] = {
    {"FormObjectAddPolygon", Caption, u"Polygon", u"多边形"},
    {"BitBtnCancel", Caption, u"Cancel", u"取消"},
    {"TabSheetGear", Caption, u"Gear", u"齿轮"},
    {"LabelDia", Caption, u"Diameter", u"直径"},
    {"LabelRound", Caption, u"Round", u"圆角"},
    {"LabelVertex", Caption, u"Vertex", u"角数"},
};

}  // namespace

TCaptionTable ObjectAddCaptions() { return CaptionTable(kObjectAdd); }
TCaptionTable ObjectAddPolygonCaptions() { return CaptionTable(kObjectAddPolygon); }

void TranslateObjectAdd() { TranslateRegisteredWindow("FormObjectAdd", ObjectAddCaptions()); }
void TranslateObjectAddPolygon() { TranslateRegisteredWindow("FormObjectAddPolygon", ObjectAddPolygonCaptions()); }

}  // namespace sarn
