/*
 * Builds the preferences dialog's English and Chinese caption rows: the window title, the tab
 * sheets and group boxes, and the labels and check boxes inside them. EnvCaptions wraps the static
 * array in a TCaptionTable. TranslateEnv hands that table, with the FormEnv instance name, to
 * TranslateRegisteredWindow, so the window is found only under that name. At Japanese no row sets
 * anything, and the design texts stay.
 */
#include "app/l10n/translate/caption_tables.h"
#include "app/l10n/translate/translators.h"
#include "app/l10n/translate/window_translation.h"

namespace sarn {

namespace {

// The only property this table uses; every row sets a caption.
constexpr TCaptionProp Caption = TCaptionProp::Caption;

// The preferences dialog. The OK button, the unit label, the swatch slot names and
// the number lists read the same in every language; the combo boxes whose items
// depend on the language are filled from EnvStr when the dialog is made.
const TCaptionRow kEnv[] = {
    {"FormEnv", Caption, u"Environment Settings", u"首选项"},
    {"BitBtnCancel", Caption, u"Cancel", u"取消"},
    {"TabSheetSave", Caption, u"Save", u"保存"},
    {"TabSheetGroup", Caption, u"Group Name", u"组名称"},
    {"TabSheetLayer", Caption, u"Layer", u"图层"},
    {"TabSheetOther", Caption, u"Other", u"其他"},
    {"TabSheetOther2", Caption, u"Other 2", u"其他 2"},
    {"GroupBoxThumb", Caption, u"Auto Save Thumbnail (when save vyp/yrv)", u"自动生成缩略图(以 vyp/yrv 格式保存时)"},
    {"CheckBoxThumb", Caption, u"Save Thumbnail Auto", u"自动生成缩略图"},
    {"CheckBoxThumbFolder", Caption, u"Create Folder", u"保存到新建文件夹"},
    {"LabelFolder", Caption, u"Folder Name", u"文件夹名称"},
    {"LabelLong", Caption, u"Max Width/Height", u"最大宽高"},
    {"GroupBoxText", Caption, u"Auto Save Text (when save vyp/yrv)", u"自动保存文本( 以vyp/yrv 格式保存时)"},
    {"CheckBoxText", Caption, u"Save Text Auto", u"将文字对象保存为文本文件"},
    {"GroupBoxBackup", Caption, u"Auto Backup (when save vyp/yrv)", u"自动备份( 以vyp/yrv 格式保存时)"},
    {"CheckBoxBackup", Caption, u"Create Backup File at Save", u"保存时创建备份"},
    {"LabelFolderBackup", Caption, u"Folder Name", u"文件夹名称"},
    {"LabelPalette", Caption, u"Palette", u"调色板"},
    {"ButtonLabelInit", Caption, u"Initialize", u"初始化"},
    {"GroupBoxLayer", Caption, u"Layer Name Suggestion", u"候选图层名称"},
    {"LabelFrame", Caption, u"Interval of Frame Rect Object (Divide Tool)", u"框线对象的间距(分割格子)"},
    {"LabelLeftRight", Caption, u"Left/Light", u"左右"},
    {"LabelUpDown", Caption, u"Up/Down", u"上下"},
    {"LabelUnit", Caption, u"Unit", u"单位"},
    {"CheckBoxSkipGrid", Caption, u"Hide Grid while using  Brush Snap", u"画笔对齐时隐藏网格"},
    {"CheckBoxNavi", Caption, u"High quality navigator (High load)", u"高品质显示导航器(高负荷)"},
    {"CheckBoxLock", Caption, u"Enable file lock system", u"启用文件锁定功能"},
    {"LabelLockUser", Caption, u"Lock user name", u"锁定用户名"},
    {"LabelTail", Caption, u"Tail Switch", u"尾部开关"},
    {"LabelRotDeg", Caption, u"Rotation Angle (View)", u"视图旋转角度增量"},
    {"LabelDeg", Caption, u"deg", u"度"},
    {"LabelDragZoom", Caption, u"Drag Zoom", u"拖动缩放"},
    {"CheckBoxRightSpoit", Caption, u"Right Button Eyedropper", u"按右键切换到吸管"},
};

}  // namespace

// The array has static storage, so the returned table stays valid for the whole run.
TCaptionTable EnvCaptions() { return CaptionTable(kEnv); }

// A row naming a control the window lacks sets nothing and is reported as a missing component, as
// FormEnv.Component.
void TranslateEnv() { TranslateRegisteredWindow("FormEnv", EnvCaptions()); }

}  // namespace sarn
