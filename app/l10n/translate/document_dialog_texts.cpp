/*
 * Holds the English and Chinese caption rows of the document-level dialogs, one static array per
 * dialog. These include resizing, canvas size, binarization, export, grid, new document, progress,
 * rotation, selection, hidden panels and zoom. Each row names a control by its object name, then
 * gives the property to set and the English and Chinese texts. An accessor wraps each array in a
 * TCaptionTable. A Translate function hands that table, with the dialog's instance name, to
 * TranslateRegisteredWindow. Controls with no row keep their design text in every language.
 */
#include "app/l10n/translate/caption_tables.h"
#include "app/l10n/translate/translators.h"
#include "app/l10n/translate/window_translation.h"

namespace sarn {

namespace {

// Short aliases keep each row to name, property, English, Chinese; Caption serves form titles,
// labels, buttons, check boxes, group boxes and tab sheets alike.
constexpr TCaptionProp Caption = TCaptionProp::Caption;
// Used only by the binarization dialog's status bar row, which sets the bar's panel text rather
// than a caption.
constexpr TCaptionProp Panels = TCaptionProp::Panels;

// The cancel row most tables share, written once and undefined after the last table. The progress
// dialog spells its cancel row out because its Chinese text differs.
#define CANCEL \
  { "BitBtnCancel", Caption, u"Cancel", u"取消" }

// The image size, canvas size, border drawing and selection extend dialogs get their
// window captions from whoever shows them, so their rows hold none.
const TCaptionRow kCanvasReso[] = {
    CANCEL,
    {"LabelWidth", Caption, u"Width", u"宽度"},
    {"LabelHeight", Caption, u"Height", u"高度"},
    {"LabelReso", Caption, u"Resolution", u"分辨率"},
    {"CheckBoxAspect", Caption, u"Constrain Proportions", u"约束长宽比"},
};

// Uses the same LabelWidth, LabelHeight and CheckBoxAspect names as kCanvasReso; controls are
// searched only inside the given window, so equal names in different tables do not clash.
const TCaptionRow kCanvasSize[] = {
    CANCEL,
    {"LabelDatums", Caption, u"Position", u"定位"},
    {"LabelWidth", Caption, u"Width", u"宽度"},
    {"LabelHeight", Caption, u"Height", u"高度"},
    {"CheckBoxAspect", Caption, u"Constrain Proportions", u"约束长宽比"},
};

// The row named FormDither is the form itself and sets the window title; the other rows name
// controls inside it.
const TCaptionRow kDither[] = {
    {"FormDither", Caption, u"Binarization Settings", u"二值化设置"},
    CANCEL,
    {"LabelStyle", Caption, u"Style", u"样式"},
    {"LabelLine", Caption, u"Lines", u"线"},
    {"StatusBar", Panels, u"Apply to Gradient,Pattern", u"应用到渐变和图案"},
};

// Only these controls get new text; every other control of the export dialog keeps its design text
// in English and Chinese as well.
const TCaptionRow kExport[] = {
    {"FormExport", Caption, u"Export Settings", u"导出设置"},
    CANCEL,
    {"CheckBoxAlpha", Caption, u"Save Transparency (PNG/TGA)", u"保存透明信息(PNG/TGA 格式)"},
    {"LabelJpeg", Caption, u"Jpeg Quality", u"JPEG 质量"},
};

// The two groups each have their own width, height and reset controls, told apart by the 2 suffix
// and the Pixel and Cm endings, so each needs its own row even where the texts are equal.
const TCaptionRow kGridSet[] = {
    {"FormGridSet", Caption, u"Grid Settings", u"网格设置"},
    CANCEL,
    {"LabelWidth", Caption, u"Width", u"宽度"},
    {"LabelHeight", Caption, u"Height", u"高度"},
    {"ButtonResetPixel", Caption, u"Reset", u"重置"},
    {"LabelWidth2", Caption, u"Width", u"宽度"},
    {"LabelHeight2", Caption, u"Height", u"高度"},
    {"ButtonResetCm", Caption, u"Reset", u"重置"},
    {"LabelZoom", Caption, u"Emphasis Unit", u"放大时的强调单位"},
};

const TCaptionRow kHomo[] = {
    {"FormHomo", Caption, u"Homogenization (exclude 0)", u"区域均化(0 以外)"},
    CANCEL,
    {"LabelOpacity", Caption, u"Opacity", u"不透明度"},
};

// Group box titles are set through Caption just as labels are.
const TCaptionRow kKomaDiv[] = {
    {"FormKomaDiv", Caption, u"Divide Frame", u"分割格子"},
    CANCEL,
    {"GroupBoxDiv", Caption, u"Divide Num", u"分割数"},
    {"LabelRow", Caption, u"Row", u"横"},
    {"LabelColumn", Caption, u"Column", u"竖"},
    {"GroupBoxInterval", Caption, u"Interval", u"间距"},
    {"LabelLeftRight", Caption, u"Left/Right", u"左右"},
    {"LabelUpDown", Caption, u"Up/Down", u"上下"},
    {"LabelUnit", Caption, u"Unit", u"单位"},
    {"ButtonInit", Caption, u"Initialize", u"初始化"},
};

// Like kMoveItem and kName, this translates little more than the title and the cancel button.
const TCaptionRow kMove[] = {
    {"FormMove", Caption, u"Amount of Movement", u"移动量"},
    CANCEL,
};

const TCaptionRow kMoveItem[] = {
    {"FormMoveItem", Caption, u"Move Item", u"移动项目"},
    CANCEL,
    {"LabelDest", Caption, u"Destination", u"移动到"},
};

const TCaptionRow kName[] = {
    {"FormName", Caption, u"Specify Name", u"指定名称"},
    CANCEL,
};

// The hint of the colour box stays Japanese in every language; the lists come
// from NewStr when the dialog is made.
const TCaptionRow kNew[] = {
    {"FormNew", Caption, u"New Document", u"新建图像"},
    {"TabSheetSize", Caption, u"Size", u"尺寸"},
    {"TabSheetTemplate", Caption, u"Template", u"模板"},
    CANCEL,
    {"LabelWidth", Caption, u"Width", u"宽度"},
    {"LabelHeight", Caption, u"Height", u"高度"},
    {"LabelType", Caption, u"Template", u"规格"},
    {"LabelReso", Caption, u"Resolution", u"分辨率"},
    {"LabelLayer", Caption, u"Layer", u"图层"},
    {"LabelBG", Caption, u"BG", u"背景颜色"},
    {"LabelPreview", Caption, u"Preview", u"预览"},
    {"LabelStyle", Caption, u"Recent Styles", u"最近使用的样式"},
    {"ButtonDelete", Caption, u"Delete Style", u"删除样式"},
    {"LabelPreview2", Caption, u"Preview", u"预览"},
    {"LabelTemplateFile", Caption, u"Template", u"模板文件"},
    {"ButtonTemplate", Caption, u"Open Template Folder", u"打开模板文件夹"},
};

// No CANCEL here: the Chinese cancel text differs, and no other control has a row.
const TCaptionRow kProgress[] = {
    {"FormProgress", Caption, u"Processing...", u"正在处理..."},
    {"BitBtnCancel", Caption, u"Cancel", u"中断"},
};

const TCaptionRow kRot[] = {
    {"FormRot", Caption, u"Specifying a rotation angle", u"指定旋转角度"},
    CANCEL,
    {"LabelRot", Caption, u"Angle", u"角度"},
    {"LabelDeg", Caption, u"deg", u"度"},
    {"CheckBoxClock", Caption, u"Clockwise", u"顺时针"},
    {"CheckBoxAA", Caption, u"Filtering", u"高质量处理"},
};

// Only the cancel button is translated; at Japanese this table sets nothing.
const TCaptionRow kSelectBorder[] = {CANCEL};

// The same single row as kSelectBorder, kept as its own table so each dialog has its own accessor
// and translator.
const TCaptionRow kSelectExtend[] = {CANCEL};

// Opacity and Color appear twice, for the emphasis group and the quick mask group, on distinct
// control names.
const TCaptionRow kSelectMode[] = {
    {"FormSelectMode", Caption, u"Selected Color Settings", u"选区颜色设置"},
    CANCEL,
    {"LabelEmphasis", Caption, u"Emphasis Color (Unselected)", u"强调选区外部"},
    {"LabelTrans", Caption, u"Opacity", u"不透明度"},
    {"LabelColor", Caption, u"Color", u"颜色"},
    {"LabelQuickMask", Caption, u"Quick Mask Color (Select Pen)", u"快速蒙版(选择笔)"},
    {"LabelQuickTrans", Caption, u"Opacity", u"不透明度"},
    {"LabelQuickColor", Caption, u"Color", u"颜色"},
};

// One check box per panel that can be hidden, each translated on its own row.
const TCaptionRow kTab[] = {
    {"FormTab", Caption, u"Hide Window Settings", u"设置隐藏面板"},
    CANCEL,
    {"GroupBox", Caption, u"Hide Window", u"隐藏面板"},
    {"CheckBoxNavi", Caption, u"Navigator", u"导航器"},
    {"CheckBoxColor", Caption, u"Color", u"颜色"},
    {"CheckBoxLayer", Caption, u"Layer", u"图层"},
    {"CheckBoxPalette", Caption, u"Palette", u"调色板"},
    {"CheckBoxObject", Caption, u"Layer Info", u"对象/图层信息"},
    {"CheckBoxToolbar", Caption, u"Toolbar", u"工具"},
    {"CheckBoxBrush", Caption, u"Brush/Pattern", u"画笔"},
    {"CheckBoxControl", Caption, u"Tool Option", u"工具选项"},
    {"CheckBoxBrushControl", Caption, u"Brush Control", u"画笔控制"},
    {"CheckBoxAlign", Caption, u"Snap", u"对齐"},
    {"CheckBoxProject", Caption, u"Project", u"项目"},
    {"CheckBoxUndo", Caption, u"Undo/Redo", u"撤销/重做"},
};

// Its CheckBoxAspect Chinese text differs from the canvas tables' wording; rows belong to one
// table, so each dialog can word the same control name its own way.
const TCaptionRow kZoom[] = {
    {"FormZoom", Caption, u"Stretch", u"缩放"},
    CANCEL,
    {"CheckBoxAspect", Caption, u"Constrain Proportions", u"匹配长宽比"},
};

#undef CANCEL

}  // namespace

// The arrays have static storage, so each returned table stays valid for the whole run.
TCaptionTable CanvasResoCaptions() { return CaptionTable(kCanvasReso); }
TCaptionTable CanvasSizeCaptions() { return CaptionTable(kCanvasSize); }
TCaptionTable DitherCaptions() { return CaptionTable(kDither); }
TCaptionTable ExportCaptions() { return CaptionTable(kExport); }
TCaptionTable GridSetCaptions() { return CaptionTable(kGridSet); }
TCaptionTable HomoCaptions() { return CaptionTable(kHomo); }
TCaptionTable KomaDivCaptions() { return CaptionTable(kKomaDiv); }
TCaptionTable MoveCaptions() { return CaptionTable(kMove); }
TCaptionTable MoveItemCaptions() { return CaptionTable(kMoveItem); }
TCaptionTable NameCaptions() { return CaptionTable(kName); }
TCaptionTable NewCaptions() { return CaptionTable(kNew); }
TCaptionTable ProgressCaptions() { return CaptionTable(kProgress); }
TCaptionTable RotCaptions() { return CaptionTable(kRot); }
TCaptionTable SelectBorderCaptions() { return CaptionTable(kSelectBorder); }
TCaptionTable SelectExtendCaptions() { return CaptionTable(kSelectExtend); }
TCaptionTable SelectModeCaptions() { return CaptionTable(kSelectMode); }
TCaptionTable TabCaptions() { return CaptionTable(kTab); }
TCaptionTable ZoomCaptions() { return CaptionTable(kZoom); }

// The first argument is the instance name the dialog registers under with
// RegisterTranslatedWindow; a translator finds its window only under that name.
void TranslateCanvasReso() { TranslateRegisteredWindow("FormCanvasReso", CanvasResoCaptions()); }
void TranslateCanvasSize() { TranslateRegisteredWindow("FormCanvasSize", CanvasSizeCaptions()); }
void TranslateDither() { TranslateRegisteredWindow("FormDither", DitherCaptions()); }
void TranslateExport() { TranslateRegisteredWindow("FormExport", ExportCaptions()); }
void TranslateGridSet() { TranslateRegisteredWindow("FormGridSet", GridSetCaptions()); }
void TranslateHomo() { TranslateRegisteredWindow("FormHomo", HomoCaptions()); }
void TranslateKomaDiv() { TranslateRegisteredWindow("FormKomaDiv", KomaDivCaptions()); }
void TranslateMove() { TranslateRegisteredWindow("FormMove", MoveCaptions()); }
void TranslateMoveItem() { TranslateRegisteredWindow("FormMoveItem", MoveItemCaptions()); }
void TranslateName() { TranslateRegisteredWindow("FormName", NameCaptions()); }
void TranslateNew() { TranslateRegisteredWindow("FormNew", NewCaptions()); }
void TranslateProgress() { TranslateRegisteredWindow("FormProgress", ProgressCaptions()); }
void TranslateRot() { TranslateRegisteredWindow("FormRot", RotCaptions()); }
void TranslateSelectBorder() { TranslateRegisteredWindow("FormSelectBorder", SelectBorderCaptions()); }
void TranslateSelectExtend() { TranslateRegisteredWindow("FormSelectExtend", SelectExtendCaptions()); }
void TranslateSelectMode() { TranslateRegisteredWindow("FormSelectMode", SelectModeCaptions()); }
void TranslateTab() { TranslateRegisteredWindow("FormTab", TabCaptions()); }
void TranslateZoom() { TranslateRegisteredWindow("FormZoom", ZoomCaptions()); }

}  // namespace sarn
