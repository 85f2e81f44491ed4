// The object palette's menu captions in English and Chinese; Japanese keeps the
// window's own. The palette's caption follows what it shows (ObjectStr), the hints of
// the property and delete items stay Japanese in every language, and the pop-up's
// opacity items are not translated.
#include "app/l10n/translate/caption_tables.h"
#include "app/l10n/translate/translators.h"
#include "app/l10n/translate/window_translation.h"

namespace sarn {

namespace {

// Every row of this file sets a caption; there are no hint rows and no list rows.
constexpr TCaptionProp Caption = TCaptionProp::Caption;

// Unlike the layer palette, both languages carry access keys here: English with & inside the word,
// Chinese as a trailing (&X). A few English items have none, such as Frame Rect...,
// Move/Transform, Flip Horizontal, Flip Vertical and the two Stretch items; every Chinese item has
// one.
const TCaptionRow kObject[] = {
    {"ObjectItem", Caption, u"&Object", u"对象(&O)"},
    {"ObjectAddItem", Caption, u"&Add", u"添加(&A)"},
    {"ObjectAddRectItem", Caption, u"&Rect...", u"矩形(&R)..."},
    {"ObjectAddEllipseItem", Caption, u"&Ellipse...", u"椭圆(&E)..."},
    {"ObjectAddPolygonItem", Caption, u"&Polygon...", u"多边形(&P)..."},
    {"ObjectAddFrameItem", Caption, u"&Frame...", u"格子(&F)..."},
    {"ObjectAddFrameRectItem", Caption, u"Frame Rect...", u"矩形格子(&K)..."},
    {"ObjectAddTextItem", Caption, u"&Text...", u"文本(&T)..."},
    {"ObjectAddImageItem", Caption, u"&Image...", u"图像(&I)..."},
    {"ObjectAddComicItem", Caption, u"&Comic Guide...", u"漫画辅助线(&C)..."},
    {"ObjectAdd3DItem", Caption, u"&3D Perspective...", u"3D 透视(&D)..."},
    {"ObjectCopyItem", Caption, u"&Duplicate", u"复制(&C)"},
    {"ObjectTransformItem", Caption, u"Move/Transform", u"移动/变换(&M)"},
    {"ObjectMoveItem", Caption, u"&Move...", u"移动(&M)..."},
    {"ObjectCenterItem", Caption, u"Move &Center", u"居中(&C)"},
    {"ObjectMirrorItem", Caption, u"Flip Horizontal", u"水平翻转(&X)"},
    {"ObjectUpsideItem", Caption, u"Flip Vertical", u"垂直翻转(&Y)"},
    {"ObjectStretchItem", Caption, u"Stretch...", u"缩放(&S)..."},
    {"ObjectStretchFixedItem", Caption, u"Stretch/PositionFixed...", u"缩放(固定位置)(&F)..."},
    {"ObjectConvertItem", Caption, u"Conver&t", u"转换(&T)"},
    {"ObjectConvertPolygonItem", Caption, u"To &Polygon", u"转换为多边形(&P)"},
    {"ObjectConvertFrameItem", Caption, u"To &Frame", u"转换为格子(&F)"},
    {"ObjectConvertFrameRectItem", Caption, u"To Frame&Rect", u"转换为矩形格子(&K)"},
    {"ObjectConvertImageItem", Caption, u"&Copy (Clipboard)", u"拷贝图像到剪贴板(&I)"},
    {"ObjectImportItem", Caption, u"&Import", u"导入(&I)"},
    {"ObjectImportFileItem", Caption, u"From &File...", u"置入文件(&F)..."},
    {"ObjectExportItem", Caption, u"&Export...", u"导出(&E)..."},
    {"ObjectPropertyItem", Caption, u"&Property...", u"属性(&P)..."},
    {"ObjectDeleteItem", Caption, u"&Delete", u"删除(&D)"},
    {"SelectItem", Caption, u"&Select", u"选择(&S)"},
    {"SelectAllItem", Caption, u"Select &All Object", u"选择全部对象(&A)"},
    {"SelectInverseItem", Caption, u"Select &Inverse Object", u"反选(&I)"},
};

}  // namespace

// A table over the static array, valid for the whole run.
TCaptionTable ObjectCaptions() { return CaptionTable(kObject); }

// Applies the rows to the window registered as FormObject. No row targets the palette's own title
// or any hint.
void TranslateObject() { TranslateRegisteredWindow("FormObject", ObjectCaptions()); }

}  // namespace sarn
