// The brush palettes' captions in English and Chinese; Japanese keeps the windows'
// own. The OK buttons of the design, size list and pattern name dialogs are not
// set: they keep the caption of their kind (the paste dialog's OK is its Paste
// button). Most Chinese menu captions carry an accelerator; the English ones none.
#include "app/l10n/translate/caption_tables.h"
#include "app/l10n/translate/translators.h"
#include "app/l10n/translate/window_translation.h"

namespace sarn {

namespace {

// Alias that keeps each row short. Every row in this file sets a Caption, which becomes the title
// when the row names the window itself, and otherwise becomes the text of an action, menu, button,
// label or group box.
constexpr TCaptionProp Caption = TCaptionProp::Caption;

// The window, its main menu (brush and pattern mode) and the group pop-up menu.
// The four items linked to the main window's actions get their own captions; the
// actions keep theirs.
const TCaptionRow kBrush[] = {
    {"FormBrush", Caption, u"Brush", u"画笔"},
    {"BrushItem", Caption, u"Brush", u"画笔"},
    {"BrushAddItem", Caption, u"Add...", u"添加(&A)..."},
    {"BrushAddBtiampItem", Caption, u"Add (Bitmap Brush)...", u"添加素材画笔(&B)..."},
    {"BrushAddScriptItem", Caption, u"Add (Script)...", u"添加画笔脚本(&S)..."},
    {"BrushAddGroupItem", Caption, u"Add Group...", u"添加组(&G)..."},
    {"BrushCopyItem", Caption, u"Duplicate", u"复制(&C)"},
    {"BrushDeleteItem", Caption, u"Delete...", u"删除(&D)..."},
    {"BrushPrevItem", Caption, u"Prev Brush", u"选择前一个画笔"},
    {"BrushNextItem", Caption, u"Next Brush", u"选择后一个画笔"},
    {"BrushLargeItem", Caption, u"Large Size", u"增加直径"},
    {"BrushSmallItem", Caption, u"Samll Size", u"减小直径"},
    {"BrushSizeListItem", Caption, u"Diameter List...", u"编辑直径列表(&L)..."},
    {"BrushPropertyItem", Caption, u"Property...", u"属性(&P)..."},
    {"PatternItem", Caption, u"Pattern", u"图案(&P)"},
    {"PatternAddFileItem", Caption, u"Add (From File)", u"从文件添加(&F)..."},
    {"PatternAddDocumentItem", Caption, u"Add (From Canvas)", u"添加当前编辑的文件(&C)"},
    {"PatternMoveItem", Caption, u"Move...", u"移动(&M)..."},
    {"PatternNameItem", Caption, u"Edit Name...", u"重命名(&N)..."},
    {"PatternFolderOpenItem", Caption, u"Open Pattern Folder...", u"打开文件夹(&O)..."},
    {"PatternFolderCreateItem", Caption, u"Create Pattern Folder...", u"新建文件夹(&C)..."},
    {"PatternDeleteItem", Caption, u"Delete", u"删除(&D)..."},
    {"ViewBrushItem", Caption, u"View", u"查看(&V)"},
    {"ViewBrushPreviewItem", Caption, u"Show Preview", u"显示预览(&P)"},
    {"ViewPatternItem", Caption, u"View", u"查看(&H)"},
    {"ViewPatternNormalItem", Caption, u"Normal", u"正常(&N)"},
    {"ViewPatternListItem", Caption, u"List", u"列表(&L)"},
    {"ViewPatternCatalogueItem", Caption, u"Catalogue", u"一览表(&C)"},
    {"ViewPatternPreviewItem", Caption, u"Show Preview", u"显示预览(&P)"},
    {"RenameGroupItem", Caption, u"Rename Group...", u"重命名组(&R)..."},
    {"DeleteGroupItem", Caption, u"Delete Group", u"素材组(&D)"},
    {"UpperGroupItem", Caption, u"Move Group Upper", u"上移组(&U)"},
    {"LowerGroupItem", Caption, u"Move Group Lower", u"下移组(&L)"},
};

// Only the window title; no control of this window gets a row here.
const TCaptionRow kBrushControl[] = {
    {"FormBrushControl", Caption, u"Brush Control", u"画笔控制"},
};

// The first row names the window and sets its title. The other rows are searched by object name
// only inside this window, so a name such as BitBtnCancel that other tables share never reaches
// another window's control.
const TCaptionRow kBrushDesign[] = {
    {"FormBrushDesign", Caption, u"Brush Design", u"定制画笔"},
    {"BitBtnCancel", Caption, u"Cancel", u"取消"},
    {"LabelName", Caption, u"Name", u"名称"},
    {"LabelStyle", Caption, u"Style", u"样式"},
    {"LabelSize", Caption, u"Size", u"大小"},
    {"LabelMin", Caption, u"Min", u"最小范围"},
    {"LabelAlpha", Caption, u"Opacity", u"不透明度"},
    {"LabelPressure", Caption, u"Pressure Control", u"笔压调整"},
    {"CheckBoxPressSize", Caption, u"Size by Pressure", u"笔压大小"},
    {"CheckBoxPressTrans", Caption, u"Opacity by Pressure", u"笔压透明度"},
    {"CheckBoxIrinuki", Caption, u"Fade In/Out", u"出入锋"},
    {"CheckBoxSoft", Caption, u"Soft Edge", u"柔化边缘"},
};

// Title and Cancel button only. A row whose control cannot be found is returned as missing and
// warned about; no control is created for it.
const TCaptionRow kBrushSizeList[] = {
    {"FormBrushSizeList", Caption, u"Brush Size Candidate", u"画笔大小列表"},
    {"BitBtnCancel", Caption, u"Cancel", u"取消"},
};

// Title and Cancel only. The dialog's status messages come from TextureNameStr, not from this
// table.
const TCaptionRow kTextureName[] = {
    {"FormTextureName", Caption, u"Edit Pattern Name", u"重命名图案"},
    {"BitBtnCancel", Caption, u"Cancel", u"取消"},
};

// The paste dialog, whose OK button reads Paste. Labels and buttons placed by hand outside a
// layout are resized to fit their new text, unless a size was given to them.
const TCaptionRow kTextureProperty[] = {
    {"FormTextureProperty", Caption, u"Paste Pattern", u"粘贴图案"},
    {"BitBtnOk", Caption, u"Paste", u"粘贴"},
    {"BitBtnCancel", Caption, u"Cancel", u"取消"},
    {"GroupBox", Caption, u"Settings", u"设置"},
    {"LabelZoom", Caption, u"Mag", u"倍率"},
    {"LabelAngle", Caption, u"Angle", u"角度"},
    {"LabelDeg", Caption, u"deg", u"度"},
    {"ButtonResetRad", Caption, u"Reset Angle", u"重置角度"},
    {"LabelDensity", Caption, u"Density", u"浓度"},
    {"LabelHue", Caption, u"Hue", u"色相"},
    {"ButtonReset", Caption, u"Reset", u"全部重置"},
    {"CheckBoxSelect", Caption, u"Use selection (Preview)", u"预览选区"},
};

}  // namespace

// Each function wraps one array as a TCaptionTable of rows and a count, so the observer or a check
// can see a window's rows without that window existing.
TCaptionTable BrushCaptions() { return CaptionTable(kBrush); }
TCaptionTable BrushControlCaptions() { return CaptionTable(kBrushControl); }
TCaptionTable BrushDesignCaptions() { return CaptionTable(kBrushDesign); }
TCaptionTable BrushSizeListCaptions() { return CaptionTable(kBrushSizeList); }
TCaptionTable TextureNameCaptions() { return CaptionTable(kTextureName); }
TCaptionTable TexturePropertyCaptions() { return CaptionTable(kTextureProperty); }

// Each translator passes the window's instance name together with its table. The name is the same
// string as the table's first row, and ApplyCaptionRows turns that row into the window's title
// when the name matches the scope's registered name or object name.
void TranslateBrush() { TranslateRegisteredWindow("FormBrush", BrushCaptions()); }
void TranslateBrushControl() { TranslateRegisteredWindow("FormBrushControl", BrushControlCaptions()); }
void TranslateBrushDesign() { TranslateRegisteredWindow("FormBrushDesign", BrushDesignCaptions()); }
void TranslateBrushSizeList() { TranslateRegisteredWindow("FormBrushSizeList", BrushSizeListCaptions()); }
void TranslateTextureName() { TranslateRegisteredWindow("FormTextureName", TextureNameCaptions()); }
// When such a table reaches ApplyCaptionRows under the Japanese locale, the rows are only read.
// The controls are still checked, and missing ones are still reported.
void TranslateTextureProperty() { TranslateRegisteredWindow("FormTextureProperty", TexturePropertyCaptions()); }

}  // namespace sarn
