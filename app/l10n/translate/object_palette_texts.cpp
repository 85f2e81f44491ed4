// The object palette's caption translator: its caption and its two menus.
#include "app/l10n/translate/translators.h"
#include "app/l10n/translate/window_translation.h"

namespace sarn {

namespace {

constexpr TCaptionProp Caption = TCaptionProp::Caption;

// The caption follows what the palette shows at its next refresh.
const TCaptionRow kObject[] = {
    {"FormObject", Caption, u"Layer Information", u"图层信息"},
    {"ObjectItem", Caption, u"&Object", u"对象(&O)"},
    {"SelectItem", Caption, u"&Select", u"选择(&S)"},
    {"ObjectAddItem", Caption, u"&Add", u"添加(&A)"},
    {"ObjectAddRectItem", Caption, u"&Rectangle...", u"矩形(&R)..."},
    {"ObjectAddEllipseItem", Caption, u"&Ellipse...", u"椭圆(&E)..."},
    {"ObjectAddPolygonItem", Caption, u"&Polygon...", u"多边形(&P)..."},
    {"ObjectAddFrameItem", Caption, u"&Frame...", u"格子(&F)..."},
    {"ObjectAddFrameRectItem", Caption, u"Frame Rect(&K)...", u"矩形格子(&K)..."},
    {"ObjectAddTextItem", Caption, u"&Text...", u"文本(&T)..."},
    {"ObjectAddImageItem", Caption, u"&Image...", u"图像(&I)..."},
    {"ObjectAddComicItem", Caption, u"&Comic Guide...", u"漫画辅助线(&C)..."},
    {"ObjectAdd3DItem", Caption, u"3&D Perspective...", u"3D 透视(&D)..."},
    {"ObjectCopyItem", Caption, u"&Duplicate", u"复制(&C)"},
    {"ObjectTransformItem", Caption, u"&Move / Transform", u"移动・变形(&M)"},
    {"ObjectMoveItem", Caption, u"&Move...", u"移动(&M)..."},
    {"ObjectCenterItem", Caption, u"&Center", u"移到中央(&C)"},
    {"ObjectMirrorItem", Caption, u"Flip Horizontal(&X)", u"水平翻转(&X)"},
    {"ObjectUpsideItem", Caption, u"Flip Vertical(&Y)", u"垂直翻转(&Y)"},
    {"ObjectStretchItem", Caption, u"&Stretch...", u"缩放(&S)..."},
    {"ObjectStretchFixedItem", Caption, u"Stretch (&Fixed Pos)...", u"缩放(固定位置)(&F)..."},
    {"ObjectConvertItem", Caption, u"Conver&t", u"转换(&T)"},
    {"ObjectConvertPolygonItem", Caption, u"To &Polygon", u"转换为多边形(&P)"},
    {"ObjectConvertFrameItem", Caption, u"To &Frame", u"转换为格子(&F)"},
    {"ObjectConvertFrameRectItem", Caption, u"To Frame Rect(&K)", u"转换为矩形格子(&K)"},
    {"ObjectConvertImageItem", Caption, u"Copy &Image to Clipboard", u"复制图像到剪贴板(&I)"},
    {"ObjectImportItem", Caption, u"&Import", u"导入(&I)"},
    {"ObjectImportFileItem", Caption, u"From &File...", u"从文件(&F)..."},
    {"ObjectExportItem", Caption, u"&Export...", u"导出(&E)..."},
    {"ObjectPropertyItem", Caption, u"&Properties...", u"属性(&P)..."},
    {"ObjectDeleteItem", Caption, u"&Delete", u"删除(&D)"},
    {"SelectAllItem", Caption, u"Select &All Objects", u"选择所有对象(&A)"},
    {"SelectInverseItem", Caption, u"&Invert Selection", u"反转选择(&I)"},
};

}  // namespace

void TranslateObject() { TranslateRegisteredWindow("FormObject", CaptionTable(kObject)); }

}  // namespace sarn
