// The pattern dialogs' caption translators.

#include "app/l10n/translate/caption_tables.h"
#include "app/l10n/translate/caption_translator.h"
#include "app/l10n/translate/translators.h"

namespace sarn {

namespace {

// All rows here set captions.
constexpr TCaptionProp kCap = TCaptionProp::Caption;

const TCaptionRow kTextureNameRows[] = {
    {"FormTextureName", kCap, u"Edit Pattern Name", u"重命名图案"},
    {"BitBtnCancel", kCap, u"Cancel", u"取消"},
};

// Unlike most dialogs, BitBtnOk is set here, to "Paste"; with no row it would keep its design
// caption.
const TCaptionRow kTexturePropertyRows[] = {
    {"FormTextureProperty", kCap, u"Paste Pattern", u"粘贴图案"},
    {"GroupBox", kCap, u"Settings", u"设置"},
    {"LabelZoom", kCap, u"Mag", u"倍率"},
    {"LabelAngle", kCap, u"Angle", u"角度"},
    {"LabelDeg", kCap, u"deg", u"度"},
    {"ButtonResetRad", kCap, u"Reset Angle", u"重置角度"},
    {"LabelDensity", kCap, u"Density", u"浓度"},
    {"LabelHue", kCap, u"Hue", u"色相"},
    {"ButtonReset", kCap, u"Reset", u"全部重置"},
    {"BitBtnOk", kCap, u"Paste", u"粘贴"},
    {"BitBtnCancel", kCap, u"Cancel", u"取消"},
    {"CheckBoxSelect", kCap, u"Use selection (Preview)", u"应用选区进行预览"},
};

}  // namespace

// Only the property table has a getter; the name table is wrapped inline below.
TCaptionTable TexturePropertyCaptions() { return CaptionTable(kTexturePropertyRows); }

// Does nothing while no FormTextureName window is registered.
void TranslateTextureName() {
  if (QWidget* w = TranslatedWindow("FormTextureName")) ApplyCaptionRows(w, CaptionTable(kTextureNameRows));
}

// Goes through the getter, so changes to kTexturePropertyRows reach both.
void TranslateTextureProperty() {
  if (QWidget* w = TranslatedWindow("FormTextureProperty")) ApplyCaptionRows(w, TexturePropertyCaptions());
}

}  // namespace sarn
