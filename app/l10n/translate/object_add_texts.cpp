// The add dialogs' captions in English and Chinese; Japanese keeps the windows' own.
#include <QApplication>
#include <QComboBox>

#include "app/l10n/translate/caption_tables.h"
#include "app/l10n/translate/translators.h"
#include "app/l10n/translate/window_translation.h"

namespace sarn {

namespace {

constexpr TCaptionProp Caption = TCaptionProp::Caption;
constexpr TCaptionProp Items = TCaptionProp::Items;

const TCaptionRow kObjectAdd[] = {
    {"FormObjectAdd", Caption, u"Add Object", u"添加对象"},
    {"ComboBoxPos", Items, u"Position\nView Center\nCanvas Center", u"指定位置\n显示中心\n画布中心"},
    {"LabelPos", Caption, u"Position", u"位置"},
    {"LabelSize", Caption, u"Size", u"大小"},
    {"LabelW", Caption, u"Width", u"宽度"},
    {"LabelH", Caption, u"Height", u"高度"},
    {"BitBtnCancel", Caption, u"Cancel", u"取消"},
};

const TCaptionRow kObjectAddPolygon[] = {
    {"FormObjectAddPolygon", Caption, u"Polygon", u"多边形"},
    {"TabSheet", Caption, u"Gear", u"齿轮"},
    {"LabelR", Caption, u"Diameter", u"直径"},
    {"LabelRound", Caption, u"Roundness", u"圆度"},
    {"LabelNum", Caption, u"Corners", u"角数"},
    {"BitBtnCancel", Caption, u"Cancel", u"取消"},
};

}  // namespace

TCaptionTable ObjectAddCaptions() { return CaptionTable(kObjectAdd); }
TCaptionTable ObjectAddPolygonCaptions() { return CaptionTable(kObjectAddPolygon); }

void TranslateObjectAdd() {
  TranslateRegisteredWindow("FormObjectAdd", ObjectAddCaptions());
  // Refilling the position list selects its first item; the dialog starts at the view centre.
  for (QWidget* w : QApplication::allWidgets())
    if (auto* box = qobject_cast<QComboBox*>(w))
      if (box->objectName() == QLatin1String("ComboBoxPos") && box->window()->objectName() == QLatin1String("TFormObjectAdd"))
        box->setCurrentIndex(1);
}

void TranslateObjectAddPolygon() { TranslateRegisteredWindow("FormObjectAddPolygon", ObjectAddPolygonCaptions()); }

}  // namespace sarn
