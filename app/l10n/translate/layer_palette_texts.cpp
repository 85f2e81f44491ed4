// The layer palette's captions in English and Chinese: its caption, labels and check
// boxes, the items of its menus and the hints of its buttons. Japanese keeps the
// window's own. The opacity readout, the status line and the custom presets' items
// (which carry the presets' names) are not translated.
#include "app/l10n/translate/caption_tables.h"
#include "app/l10n/translate/translators.h"
#include "app/l10n/translate/window_translation.h"

namespace sarn {

namespace {

constexpr TCaptionProp Caption = TCaptionProp::Caption;
constexpr TCaptionProp Hint = TCaptionProp::Hint;

// The Chinese menu captions carry their access keys, the English ones none. The texts
// are kept exactly as users of the palette know them, the file item without its key
// and the halftone item's four dots included.
const TCaptionRow kLayer[] = {
    {"FormLayer", Caption, u"Layer", u"图层"},
    {"LabelMode", Caption, u"Blend", u"混合模式"},
    {"LabelAlpha", Caption, u"Opacity", u"不透明度"},
    {"CheckBoxClipping", Caption, u"Clipping", u"剪贴蒙版"},
    {"CheckBoxLock", Caption, u"Lock", u"锁定"},
    {"CheckBoxProtect", Caption, u"Lock Alpha", u"锁定透明度"},
    {"LayerItem", Caption, u"Layer", u"图层(&L)"},
    {"LayerAdd1Item", Caption, u"Add 1bpp Layer", u"添加黑白(1bpp)图层(&M)"},
    {"LayerAdd8Item", Caption, u"Add 8bpp Layer", u"添加灰度(8bpp)图层(&G)"},
    {"LayerAdd32Item", Caption, u"Add Color Layer", u"添加彩色(32bpp)图层(&T)"},
    {"LayerAddVectorItem", Caption, u"Add Vector Layer", u"添加矢量图层(&V)"},
    {"LayerAddFolderItem", Caption, u"Add Folder Layer", u"添加图层组(&F)"},
    {"LayerAddCustomItem", Caption, u"Add Custom Layer", u"添加自定图层(&A)"},
    {"LayerAddCustomCurrentItem", Caption, u"Save Current Layer' Setting...", u"保存当前图层的设置(&A)..."},
    {"LayerAddFileItem", Caption, u"Add From File...", u"从文件添加(I)..."},
    {"LayerCopyItem", Caption, u"Duplicate", u"复制(&C)"},
    {"LayerRasterItem", Caption, u"Rasterize", u"栅格化(&R)..."},
    {"LayerMaskItem", Caption, u"Mask", u"设为下一图层的蒙版(&K)"},
    {"LayerMaskInverseItem", Caption, u"Mask (Invert)", u"设为下一图层的反向蒙版(&I)"},
    {"LayerPropertyItem", Caption, u"Property...", u"属性(&P)..."},
    {"LayerDeleteItem", Caption, u"Delete", u"删除(&D)"},
    {"EditItem", Caption, u"Edit", u"编辑(&E)"},
    {"EditMergeItem", Caption, u"Merge Down", u"向下合并(&C)"},
    {"EditMergeFolderItem", Caption, u"Merge Folder", u"合并组(&G)"},
    {"EditStretchItem", Caption, u"Stretch...", u"缩放(&Z)..."},
    {"EditRotateItem", Caption, u"Rotate", u"旋转图层(&R)"},
    {"EditRotateMirrorItem", Caption, u"Flip Horizontal", u"水平翻转(&M)"},
    {"EditRotateUpsideItem", Caption, u"Flip Vertical", u"垂直翻转(&U)"},
    {"EditRotateRightItem", Caption, u"Rotate Right", u"90 度(顺时针)(&R)"},
    {"EditRotateLeftItem", Caption, u"Rotate Left", u"90 度(逆时针)(&L)"},
    {"EditRotate180Item", Caption, u"Rotate 180 deg", u"180 度(&1)"},
    {"EditRotateRadItem", Caption, u"Rotate...", u"指定旋转角度(&N)..."},
    {"EditExpandItem", Caption, u"Expand...", u"扩展区域(&E)..."},
    {"EditContractItem", Caption, u"Contract...", u"收缩区域(&S)..."},
    {"EditHomogenItem", Caption, u"Homogenization...", u"区域均化(&H)..."},
    {"EditFore2LayerItem", Caption, u"ForeColor -> LayerColor", u"前景色->图层色"},
    {"EditLayer2ForeItem", Caption, u"LayerColor -> ForeColor", u"图层色->前景色"},
    {"EtcDetailViewItem", Caption, u"Detail View", u"图层详细信息(&D)"},
    {"ConvertItem", Caption, u"Convert", u"转换(&T)"},
    {"Convert1bppItem", Caption, u"To 1bpp Layer...", u"转换为 1bpp 图层(&1)..."},
    {"Convert8bppItem", Caption, u"To 8bpp Layer...", u"转换为 8bpp 图层(&8)..."},
    {"Convert32bppItem", Caption, u"To Color Layer...", u"转换为 32bpp 图层(&3)..."},
    {"ConvertHalftoneItem", Caption, u"Fixing Halftone...", u"应用网点(&H)...."},
    {"ConvertAlphaItem", Caption, u"Opaque...", u"不透明化(&O)..."},
    {"ConvertBrightItem", Caption, u"Convert to Lineart...", u"转换为墨线(&L)..."},
    {"PopupFore2Layer", Caption, u"Fore Color to Layer Color", u"前景色->图层色(&L)"},
    {"PopupLayer2Fore", Caption, u"Layer Color to Fore Color", u"图层色->前景色(&F)"},
    {"SpeedButtonAdd1", Hint, u"Add 1 bpp Layer", u"添加 1 bpp 图层"},
    {"SpeedButtonAdd8", Hint, u"Add 8 bpp Layer", u"添加 8 bpp 图层"},
    {"SpeedButtonAdd32", Hint, u"Add 32 bpp Layer", u"添加 32 bpp 图层"},
    {"SpeedButtonAddVector", Hint, u"Add Vector Layer", u"添加矢量图层"},
    {"SpeedButtonAddCustom", Hint, u"Add Custom Layer", u"添加自定图层"},
    {"SpeedButtonAddFolder", Hint, u"Add Layer Folder", u"添加图层组"},
    {"SpeedButtonRemove", Hint, u"Delete Layer", u"删除图层"},
};

}  // namespace

TCaptionTable LayerCaptions() { return CaptionTable(kLayer); }

void TranslateLayer() { TranslateRegisteredWindow("FormLayer", LayerCaptions()); }

}  // namespace sarn
