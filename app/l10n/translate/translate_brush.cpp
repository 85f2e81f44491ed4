// The brush palettes' caption translators.

#include "app/l10n/translate/caption_translator.h"
#include "app/l10n/translate/translators.h"

namespace sarn {

namespace {

// Every row in this file sets a caption; none uses hints or columns.
constexpr TCaptionProp kCap = TCaptionProp::Caption;

// No title row: these rows are FormBrush's brush, pattern and group menu items. Rows match
// components by their exact names, so each name must stay spelled exactly as in the window, even
// where it looks unusual.
const TCaptionRow kBrushRows[] = {
    {"BrushItem", kCap, u"Brush", u"笔刷"},
    {"BrushAddItem", kCap, u"Add...", u"添加..."},
    {"BrushAddBtiampItem", kCap, u"Add (Bitmap Brush)...", u"添加（位图笔刷）..."},
    {"BrushAddScriptItem", kCap, u"Add (Script)...", u"添加（脚本）..."},
    {"BrushAddGroupItem", kCap, u"Add Group...", u"添加组..."},
    {"BrushCopyItem", kCap, u"Duplicate", u"复制"},
    {"BrushDeleteItem", kCap, u"Delete...", u"删除..."},
    {"BrushPrevItem", kCap, u"Prev Brush", u"上一个笔刷"},
    {"BrushNextItem", kCap, u"Next Brush", u"下一个笔刷"},
    {"BrushLargeItem", kCap, u"Large Size", u"增大尺寸"},
    {"BrushSmallItem", kCap, u"Samll Size", u"减小尺寸"},
    {"BrushSizeListItem", kCap, u"Diameter List...", u"直径列表..."},
    {"BrushPropertyItem", kCap, u"Property...", u"属性..."},
    {"ViewBrushItem", kCap, u"View", u"显示"},
    {"ViewBrushPreviewItem", kCap, u"Show Preview", u"显示预览"},
    {"RenameGroupItem", kCap, u"Rename Group...", u"重命名组..."},
    {"DeleteGroupItem", kCap, u"Delete Group", u"删除组"},
    {"UpperGroupItem", kCap, u"Move Group Upper", u"上移组"},
    {"LowerGroupItem", kCap, u"Move Group Lower", u"下移组"},
    {"PatternItem", kCap, u"Pattern", u"图案"},
    {"PatternAddFileItem", kCap, u"Add (From File)", u"添加（来自文件）"},
    {"PatternAddDocumentItem", kCap, u"Add (From Canvas)", u"添加（来自画布）"},
    {"PatternMoveItem", kCap, u"Move...", u"移动..."},
    {"PatternNameItem", kCap, u"Edit Name...", u"重命名..."},
    {"PatternFolderOpenItem", kCap, u"Open Pattern Folder...", u"打开图案文件夹..."},
    {"PatternFolderCreateItem", kCap, u"Create Pattern Folder...", u"新建图案文件夹..."},
    {"PatternDeleteItem", kCap, u"Delete", u"删除"},
    {"ViewPatternItem", kCap, u"View", u"显示"},
    {"ViewPatternNormalItem", kCap, u"Normal", u"标准"},
    {"ViewPatternListItem", kCap, u"List", u"列表"},
    {"ViewPatternCatalogueItem", kCap, u"Catalogue", u"目录"},
    {"ViewPatternPreviewItem", kCap, u"Show Preview", u"显示预览"},
};

// One row: the palette's title only.
const TCaptionRow kBrushControlRows[] = {
    {"FormBrushControl", kCap, u"Brush Control", u"笔刷控制"},
};

// Only Cancel is listed; the OK button is not set.
const TCaptionRow kBrushDesignRows[] = {
    {"FormBrushDesign", kCap, u"Brush Design", u"笔刷设计"},
    {"BitBtnCancel", kCap, u"Cancel", u"取消"},
    {"LabelName", kCap, u"Name", u"名称"},
    {"LabelStyle", kCap, u"Style", u"样式"},
    {"LabelSize", kCap, u"Size", u"尺寸"},
    {"LabelMin", kCap, u"Min", u"最小"},
    {"LabelAlpha", kCap, u"Opacity", u"不透明度"},
    {"LabelPressure", kCap, u"Pressure Control", u"压感调整"},
    {"CheckBoxPressSize", kCap, u"Size by Pressure", u"压感尺寸"},
    {"CheckBoxPressTrans", kCap, u"Opacity by Pressure", u"压感不透明度"},
    {"CheckBoxIrinuki", kCap, u"Fade In/Out", u"入笔/收笔"},
    {"CheckBoxSoft", kCap, u"Soft Edge", u"柔和边缘"},
};

const TCaptionRow kBrushSizeListRows[] = {
    {"FormBrushSizeList", kCap, u"Brush Size Candidate", u"笔刷尺寸候选"},
    {"BitBtnCancel", kCap, u"Cancel", u"取消"},
};

// Unlike the other text files, this looks the window up and calls ApplyCaptionRows itself, with no
// TranslateRegisteredWindow. A name with no registered window is skipped silently.
void Apply(const char* window, TCaptionTable table) {
  if (QWidget* w = TranslatedWindow(window)) ApplyCaptionRows(w, table);
}

}  // namespace

// Each instance name must match this translator's entry in translator_table.cpp. FormBrush and
// FormBrushControl are translated at their own first activation; the other two are in the pass.
void TranslateBrush() { Apply("FormBrush", CaptionTable(kBrushRows)); }
void TranslateBrushControl() { Apply("FormBrushControl", CaptionTable(kBrushControlRows)); }
void TranslateBrushDesign() { Apply("FormBrushDesign", CaptionTable(kBrushDesignRows)); }
void TranslateBrushSizeList() { Apply("FormBrushSizeList", CaptionTable(kBrushSizeListRows)); }

}  // namespace sarn
