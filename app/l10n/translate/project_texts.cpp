// The project panel's and the project dialogs' captions in English and Chinese;
// Japanese keeps the windows' own. No dialog's OK button is set: it keeps the
// caption of its kind.
#include "app/l10n/translate/caption_tables.h"
#include "app/l10n/translate/translators.h"
#include "app/l10n/translate/window_translation.h"

namespace sarn {

namespace {

// Every row in this file uses this alias, so each one sets a caption; none sets a hint or column
// headers.
constexpr TCaptionProp Caption = TCaptionProp::Caption;

// In Chinese the page-number and page-edit items read in English as well.
const TCaptionRow kProject[] = {
    {"FormProject", Caption, u"Project", u"项目"},
    {"ManageItem", Caption, u"&Manage", u"管理(&M)"},
    {"ManagePropertyItem", Caption, u"&Property...", u"属性(&P)..."},
    {"ManageExportItem", Caption, u"&Export", u"导出(&E)"},
    {"ManageExportPSDItem", Caption, u"&PSD File...", u"PSD 文件(&F)..."},
    {"ManageExportWebItem", Caption, u"&Web Image...", u"输出为 Web 图像(&W)..."},
    {"ManageExportPrintItem", Caption, u"&Print...", u"打印(&P)..."},
    {"ManageExportEmptyItem", Caption, u"Export &Empty Page", u"空白页也输出(&B)"},
    {"ManageNombreItem", Caption, u"&Nombre Settings...", u"页码设置(&N)..."},
    {"ManageViewItem", Caption, u"&View", u"查看(&V)"},
    {"ManageViewLarge3Item", Caption, u"Thumbnail/Super Large", u"超大缩略图(&G)"},
    {"ManageViewLarge2Item", Caption, u"Thumbnail/Very Large", u"特大缩略图(&X)"},
    {"ManageViewLargeItem", Caption, u"Thumbnail/Large", u"大缩略图(&L)"},
    {"ManageViewMiddleItem", Caption, u"Thumbnail/Middle", u"中缩略图(&M)"},
    {"ManageViewSmallItem", Caption, u"Thumbnail/Small", u"小缩略图(&S)"},
    {"ManageFolderItem", Caption, u"&Open Project Folder...", u"打开文件夹(&O)..."},
    {"ManageCloseItem", Caption, u"&Close", u"关闭(&C)"},
    {"PageItem", Caption, u"&Page", u"页面(&P)"},
    {"PageCreateItem", Caption, u"&Create...", u"创建(&N)..."},
    {"PageSpreadItem", Caption, u"2-Page &Spread", u"跨页(&S)"},
    {"PageNombreAdjustItem", Caption, u"&Nombre Adjustment", u"&Nombre Adjustment"},
    {"PageNombreDefaultItem", Caption, u"&Default Placement", u"&Default Placement"},
    {"PageNombreCenterItem", Caption, u"&Center", u"&Center"},
    {"PageNombreOutsideItem", Caption, u"&Outside", u"&Outside"},
    {"PageNombreInsideItem", Caption, u"&Inside", u"&Inside"},
    {"PageNombreHideItem", Caption, u"&Hidden", u"&Hidden"},
    {"PageNombrePageAdjustItem", Caption, u"&Page Adjustment", u"&Page Adjustment"},
    {"PageNombreDisableItem", Caption, u"&Disable", u"&Disable"},
    {"PageInsertItem", Caption, u"&Insert...", u"&Insert..."},
    {"PageRemoveItem", Caption, u"&Remove...", u"&Remove..."},
    {"PageClearItem", Caption, u"&Clear...", u"&Clear..."},
};

// No title: whoever opens the window sets it (new project or project settings).
const TCaptionRow kNewProject[] = {
    {"BitBtnCancel", Caption, u"Cancel", u"取消"},
    {"GroupBoxProject", Caption, u"Project Settings", u"项目设置"},
    {"LabelPageNum", Caption, u"Page Num", u"页数"},
    {"LabelPageBegin", Caption, u"Begin Page", u"开始页"},
    {"CheckBoxNombre", Caption, u"Show Nombre", u"输出页码"},
    {"GroupBoxPage", Caption, u"Page Settings", u"纸张设置"},
    {"LabelWidth", Caption, u"Width", u"宽度"},
    {"LabelHeight", Caption, u"Height", u"高度"},
    {"LabelType", Caption, u"Template", u"规格"},
    {"LabelReso", Caption, u"Resolution", u"分辨率"},
    {"LabelLayer", Caption, u"Layer", u"图层"},
};

// "Template" appears twice in English (LabelType and LabelTemplate), while Chinese gives the two
// different words. Each row is its own entry, so changing one English text leaves the other alone.
const TCaptionRow kPageAdd[] = {
    {"FormPageAdd", Caption, u"Add Page", u"新建页面"},
    {"BitBtnCancel", Caption, u"Cancel", u"取消"},
    {"TabSheetNew", Caption, u"New", u"新建"},
    {"TabSheetTemplate", Caption, u"New (from template)", u"从模板新建"},
    {"TabSheetFile", Caption, u"New (from file)", u"从文件新建"},
    {"CheckBoxProject", Caption, u"Use Project Settings", u"使用项目设置"},
    {"GroupBoxPage", Caption, u"Page Settings", u"纸张设置"},
    {"LabelWidth", Caption, u"Width", u"宽度"},
    {"LabelHeight", Caption, u"Height", u"高度"},
    {"LabelType", Caption, u"Template", u"规格"},
    {"LabelReso", Caption, u"Resolution", u"分辨率"},
    {"LabelLayer", Caption, u"Layer", u"图层"},
    {"LabelFilename", Caption, u"Filename", u"文件名"},
    {"LabelTemplate", Caption, u"Template", u"模板列表"},
    {"LabelVyp", Caption, u"*.vyp files", u"*.vyp 格式文件列表"},
};

// The paper and the margin each have a Width/Height pair with different component names, so all
// four rows are needed. LabelReso reads differently in Chinese here than in kNewProject and
// kPageAdd; each table touches only its own window.
const TCaptionRow kPrintOut[] = {
    {"FormPrintOut", Caption, u"Print Option", u"打印选项"},
    {"BitBtnCancel", Caption, u"Cancel", u"取消"},
    {"LabelName", Caption, u"Printer Name", u"打印机名称"},
    {"LabelReso", Caption, u"Resolution", u"纸张分辨率"},
    {"LabelSize", Caption, u"Paper Size", u"纸张大小"},
    {"LabelPaperWidth", Caption, u"Width", u"宽度"},
    {"LabelPaperHeight", Caption, u"Height", u"高度"},
    {"LabelMargin", Caption, u"Margin", u"页边距"},
    {"LabelMarginWidth", Caption, u"Width", u"宽度"},
    {"LabelMarginHeight", Caption, u"Height", u"高度"},
    {"LabelNum", Caption, u"Num", u"打印份数"},
    {"LabelPos", Caption, u"Position", u"打印位置"},
};

// Three rows only: the title, Cancel and the single label.
const TCaptionRow kProjectDelete[] = {
    {"FormProjectDelete", Caption, u"Remove Pages", u"删除页面"},
    {"BitBtnCancel", Caption, u"Cancel", u"取消"},
    {"LabelPage", Caption, u"Page", u"页面"},
};

// The title adds "(Project)" to tell the dialog apart from its "Nombre Settings" group box.
// LabelSize reads "Font Size" here but "Size" in other tables.
const TCaptionRow kProjectExport[] = {
    {"FormProjectExport", Caption, u"Nombre Settings (Project)", u"页码设置(项目)"},
    {"BitBtnCancel", Caption, u"Cancel", u"取消"},
    {"GroupBoxNom", Caption, u"Nombre Settings", u"页码设置"},
    {"LabelLocation", Caption, u"Location", u"位置"},
    {"LabelFont", Caption, u"Font", u"字体"},
    {"LabelSize", Caption, u"Font Size", u"字体大小"},
    {"CheckBoxEdge", Caption, u"Edge", u"白边"},
    {"LabelEdge", Caption, u"Width", u"粗细"},
    {"LabelInside", Caption, u"mm locate inside", u"mm 缩进到内侧"},
    {"LabelUpper", Caption, u"mm locate upper", u"mm 缩进到上侧"},
};

// The English label here is lower-case "page", unlike "Page" in kProjectDelete; the two tables are
// separate.
const TCaptionRow kProjectInsert[] = {
    {"FormProjectInsert", Caption, u"Insert Empty Page", u"插入空白页"},
    {"BitBtnCancel", Caption, u"Cancel", u"取消"},
    {"LabelPage", Caption, u"page", u"页面"},
};

// LabelWidth2 and LabelHeight2 carry the same text but are different components, so each needs its
// own row.
const TCaptionRow kProjectWeb[] = {
    {"FormProjectWeb", Caption, u"Web Export", u"输出项目为 Web 格式"},
    {"BitBtnCancel", Caption, u"Cancel", u"取消"},
    {"LabelWidth", Caption, u"Width", u"宽度"},
    {"LabelHeight", Caption, u"Height", u"高度"},
    {"LabelWidth2", Caption, u"px (Within)", u"pixel 以内"},
    {"LabelHeight2", Caption, u"px (Within)", u"pixel 以内"},
    {"CheckBoxAspect", Caption, u"Constrain Proportions", u"宽高一致"},
    {"LabelDepth", Caption, u"Color Depth", u"色深"},
    {"LabelFormat", Caption, u"File Format", u"图像格式"},
    {"GroupBoxRange", Caption, u"Export Range", u"输出范围"},
    {"LabelKara", Caption, u"to", u"到"},
    {"CheckBoxCut", Caption, u"Export Within Finish Line", u"裁切到成品框"},
    {"CheckBoxNombre", Caption, u"Draw Nombre", u"输出页码"},
    {"CheckBoxIgnoreHalftone", Caption, u"Ignore Halftone", u"忽略网点信息"},
    {"CheckBoxIgnoreLayercolor", Caption, u"Ignore LayerColor", u"强制转换图层颜色为黑白"},
};

}  // namespace

// Each getter only wraps its array with CaptionTable; the translators below read the rows through
// these getters.
TCaptionTable ProjectCaptions() { return CaptionTable(kProject); }
TCaptionTable NewProjectCaptions() { return CaptionTable(kNewProject); }
TCaptionTable PageAddCaptions() { return CaptionTable(kPageAdd); }
TCaptionTable PrintOutCaptions() { return CaptionTable(kPrintOut); }
TCaptionTable ProjectDeleteCaptions() { return CaptionTable(kProjectDelete); }
TCaptionTable ProjectExportCaptions() { return CaptionTable(kProjectExport); }
TCaptionTable ProjectInsertCaptions() { return CaptionTable(kProjectInsert); }
TCaptionTable ProjectWebCaptions() { return CaptionTable(kProjectWeb); }

// Each instance name must equal the instance column of the function's entry in
// translator_table.cpp. That column is used to mark the window as translated, while this literal
// picks the window the captions go to. FormProject is a palette translated at its own first
// activation; the other seven windows here are in the translation pass.
void TranslateProject() { TranslateRegisteredWindow("FormProject", ProjectCaptions()); }
void TranslateNewProject() { TranslateRegisteredWindow("FormNewProject", NewProjectCaptions()); }
void TranslatePageAdd() { TranslateRegisteredWindow("FormPageAdd", PageAddCaptions()); }
void TranslatePrintOut() { TranslateRegisteredWindow("FormPrintOut", PrintOutCaptions()); }
void TranslateProjectDelete() { TranslateRegisteredWindow("FormProjectDelete", ProjectDeleteCaptions()); }
void TranslateProjectExport() { TranslateRegisteredWindow("FormProjectExport", ProjectExportCaptions()); }
void TranslateProjectInsert() { TranslateRegisteredWindow("FormProjectInsert", ProjectInsertCaptions()); }
void TranslateProjectWeb() { TranslateRegisteredWindow("FormProjectWeb", ProjectWebCaptions()); }

}  // namespace sarn
