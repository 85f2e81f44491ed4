// The 3D object window's and its property dialog's captions in English and Chinese;
// Japanese keeps the windows' own. The 3D window's title is not among them: the
// window sets it from Object3DStr by the tool in use.
#include "app/l10n/translate/caption_tables.h"
#include "app/l10n/translate/translators.h"
#include "app/l10n/translate/window_translation.h"

namespace sarn {

namespace {

// Every row in both tables of this file sets a caption; none sets a hint or list items.
constexpr TCaptionProp Caption = TCaptionProp::Caption;

// The main menu, then the controls on the pages; the page captions themselves are
// the same in every language.
const TCaptionRow kObject3D[] = {
    {"ObjectItem", Caption, u"Object", u"对象(&O)"},
    {"CameraItem", Caption, u"Camera", u"摄像机(&C)"},
    {"SceneItem", Caption, u"Scene", u"场景(&S)"},
    {"ObjectAddBoxItem", Caption, u"Add Box", u"添加立方体(&B)"},
    {"ObjectAddPlaneItem", Caption, u"Add Plane", u"添加平面(&P)"},
    {"ObjectAddRoofItem", Caption, u"Add Roof", u"添加屋顶(&R)"},
    {"ObjectAddStairwayItem", Caption, u"Add Stairway", u"添加楼梯(&S)"},
    {"ObjectAddFileItem", Caption, u"Add From File...", u"从文件添加(&F)..."},
    {"ObjectGroundItem", Caption, u"Ground", u"贴紧地面(&G)"},
    {"ObjectBillboardItem", Caption, u"Always Front", u"总是向前(&M)"},
    {"ObjectDupItem", Caption, u"Duplicate", u"复制(&C)"},
    {"ObjectConvertItem", Caption, u"Convert/Transform", u"转换/变换(&T)"},
    {"ObjectConvertBoxItem", Caption, u"Convert to Box", u"转换为立方体(&B)"},
    {"ObjectConvertPlaneItem", Caption, u"Convert to Plane", u"转换为平面(&P)"},
    {"ObjectConvertRoofItem", Caption, u"Convert to Roof", u"转换为屋顶(&R)"},
    {"ObjectConvertNormalItem", Caption, u"Invert Normal", u"反转法线(&N)"},
    {"ObjectConvertXItem", Caption, u"Invert by X Axis", u"反转 X 轴(&X)"},
    {"ObjectConvertYItem", Caption, u"Invert by Y Axis", u"反转 Y 轴(&Y)"},
    {"ObjectConvertZItem", Caption, u"Invert by Z Axis", u"反转 Z 轴(&Z)"},
    {"ObjectRotXItem", Caption, u"Rotate 90 deg around X Axis", u"以 X 轴为中心旋转 90 度(&1)"},
    {"ObjectRotYItem", Caption, u"Rotate 90 deg around Y Axis", u"以 Y 轴为中心旋转 90 度(&2)"},
    {"ObjectRotZItem", Caption, u"Rotate 90 deg around Z Axis", u"以 Z 轴为中心旋转 90 度(&3)"},
    {"ObjectDeleteItem", Caption, u"Delete", u"删除(&D)"},
    {"ObjectPropItem", Caption, u"Property...", u"属性(&O)..."},
    {"CameraAddItem", Caption, u"Save Current Camera", u"保存当前视点(&A)"},
    {"CameraDefaultItem", Caption, u"Set Default Camera", u"设置标准摄影机(&C)"},
    {"CameraActiveItem", Caption, u"Attention to Object", u"聚焦到对象(&O)"},
    {"CameraInitItem", Caption, u"Initialize", u"初始化摄像机(&I)"},
    {"SceneCullingItem", Caption, u"Hide the Back", u"隐藏背面(&C)"},
    {"SceneShadowingItem", Caption, u"Drop Shadow", u"投影(&S)"},
    {"SceneOverlayItem", Caption, u"Overlay Canvas", u"叠加显示画布(&O)"},
    {"LabelBoxLong", Caption, u"Div (Long)", u"长边分割数"},
    {"LabelBoxShort", Caption, u"Div (Short)", u"短边分割数"},
    {"LabelPlaneLong", Caption, u"Div (Long)", u"长边分割数"},
    {"LabelPlaneShort", Caption, u"Div (Short)", u"短边分割数"},
    {"LabelPlaneTemplate", Caption, u"Template", u"规格"},
    {"LabelCameraAngle", Caption, u"AOV", u"视角"},
    {"LabelCameraRot", Caption, u"Rot", u"旋转"},
    {"CheckBoxDefaultCamera", Caption, u"Default Camera", u"标准摄影机"},
    {"ButtonCameraUpdate", Caption, u"Update", u"更新"},
    {"LabelRoofLong", Caption, u"Div (Long)", u"长边分割数"},
    {"LabelRoofShort", Caption, u"Div (Short)", u"短边分割数"},
    {"LabelRoofCenter", Caption, u"Center", u"中心"},
    {"LabelStairwayLong", Caption, u"Div (Long)", u"长边分割数"},
    {"LabelStairwayShort", Caption, u"Div (Short)", u"短边分割数"},
    {"LabelStairwayStep", Caption, u"Steps", u"阶数"},
    {"CheckBoxObjAspect", Caption, u"Constrain Proportions", u"约束比例"},
};

// The property dialog's rows: its title, the Cancel button and the name, position and colour
// labels. No row names the OK button, so it keeps its own caption.
const TCaptionRow kObject3DProperty[] = {
    {"FormObject3DProperty", Caption, u"Object Property", u"对象属性"},
    {"BitBtnCancel", Caption, u"Cancel", u"取消"},
    {"LabelName", Caption, u"Name", u"名称"},
    {"LabelPos", Caption, u"Pos/XYZ", u"位置/XYZ"},
    {"LabelColor", Caption, u"Color", u"颜色"},
};

}  // namespace

// The array has static storage, so the table CaptionTable builds over it stays valid for the whole
// run. In the menu rows of this table only the Chinese captions carry access keys, as a trailing
// (&X). Each page's division labels are separate components, so "Div (Long)" and "Div (Short)"
// repeat once per box, plane, roof and stairway page.
TCaptionTable Object3DCaptions() { return CaptionTable(kObject3D); }
// Like Object3DCaptions, a table over a static array. Its BitBtnCancel, LabelName and LabelColor
// rows reuse component names found in other dialogs' tables.
TCaptionTable Object3DPropertyCaptions() { return CaptionTable(kObject3DProperty); }

// The table goes to the window registered as FormObject3D. Each table is applied only to the
// window registered under its own name, so rows with the same component name in different tables
// do not meet.
void TranslateObject3D() { TranslateRegisteredWindow("FormObject3D", Object3DCaptions()); }
// Translated separately from the 3D window, under the dialog's own registered name.
void TranslateObject3DProperty() { TranslateRegisteredWindow("FormObject3DProperty", Object3DPropertyCaptions()); }

}  // namespace sarn
