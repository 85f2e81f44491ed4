/*
 * Holds the caption rows of the color, palette, toolbar, navigator, tool option, background color
 * and palette property windows, each wrapped by a getter and applied by a translator. All but one
 * translator hand the window's instance name and table to TranslateRegisteredWindow. The
 * navigator's translator looks the window up itself: in Japanese it writes only tooltips, from
 * kNaviJapanese, and in other locales it passes the whole table to ApplyCaptionRows. A row's
 * TCaptionProp picks what it writes: Caption for titles and labels, Hint for the navigator's
 * buttons.
 */
#include <QWidget>

#include "app/l10n/translate/caption_tables.h"
#include "app/l10n/translate/caption_translator.h"
#include "app/l10n/translate/translators.h"
#include "app/l10n/translate/window_translation.h"
#include "engine/util/manga_string.h"

namespace sarn {

namespace {

// Short aliases keep each row on one line; all tables here use one of these two.
constexpr TCaptionProp Caption = TCaptionProp::Caption;
// Only kNavi uses Hint, once for each of its seven tool buttons.
constexpr TCaptionProp Hint = TCaptionProp::Hint;

// One-row tables such as this one set only the window's title.
const TCaptionRow kColor[] = {{"FormColor", Caption, u"Color", u"颜色"}};

// The palette puts its own caption back ("Palette" or a swatch's name) at its next
// refresh.
const TCaptionRow kPalette[] = {{"FormPalette", Caption, u"Palette", u"调色板"}};

// The instance name is "FormToolbar", not "FormTool". It must match the window's registered name
// and its entry in translator_table.cpp.
const TCaptionRow kTool[] = {{"FormToolbar", Caption, u"Tools", u"工具"}};

// These seven button names match kNaviJapanese row for row, so every locale reaches the same
// buttons. Renaming a button means changing both tables.
const TCaptionRow kNavi[] = {
    {"FormNavi", Caption, u"Navigator", u"导航器"},
    {"ToolButtonZoomIn", Hint, u"Zoom In", u"放大视图"},
    {"ToolButtonZoomOut", Hint, u"Zoom Out", u"缩小视图"},
    {"ToolButtonZoomDefault", Hint, u"100% Display", u"100% 显示"},
    {"ToolButtonLeft", Hint, u"Rotate Left", u"向左旋转"},
    {"ToolButtonRight", Hint, u"Rotate Right", u"向右旋转"},
    {"ToolButtonFlip", Hint, u"Flip (Mirror)", u"水平翻转"},
    {"ToolButtonDefault", Hint, u"Reset Rotation/Flip", u"重置旋转/翻转"},
};

// The navigator's design gives its buttons no hints, so Japanese has them set too.
const TDesignText kNaviJapanese[] = {
    {"ToolButtonZoomIn", u"表示の拡大"},
    {"ToolButtonZoomOut", u"表示の縮小"},
    {"ToolButtonZoomDefault", u"100%表示"},
    {"ToolButtonLeft", u"左回転"},
    {"ToolButtonRight", u"右回転"},
    {"ToolButtonFlip", u"左右反転"},
    {"ToolButtonDefault", u"回転・反転の終了"},
};

// Rows are matched by component name, so a text repeated on several tool pages needs one row per
// component. "Anti-aliasing" alone has seven rows: Brush, Fill, Bucket, Text, Select, Wand and
// SelectPen.
const TCaptionRow kControl[] = {
    {"FormControl", Caption, u"Option", u"工具选项"},
    {"LabelNoToolOption", Caption, u"No Tool Settings", u"无可用工具设置"},
    {"LabelLatency", Caption, u"Stabilization", u"手抖修正"},
    {"CheckBoxBrushBezier", Caption, u"Curve Interp", u"曲线插值"},
    {"CheckBoxBrushPress", Caption, u"Pen Pressure", u"启用笔压"},
    {"CheckBoxBrushAA", Caption, u"Anti-aliasing", u"消除锯齿"},
    {"CheckBoxBrushDither", Caption, u"Dither", u"仿色"},
    {"CheckBoxErasePressureSize", Caption, u"Size by Pressure", u"笔压大小"},
    {"CheckBoxErasePressureTrans", Caption, u"Opacity by Pressure", u"笔压透明度"},
    {"CheckBoxEraseFade", Caption, u"Soft Edge", u"柔化边缘"},
    {"CheckBoxEraseDither", Caption, u"Dither", u"仿色"},
    {"LabelFillOpacity", Caption, u"Opacity", u"浓度"},
    {"CheckBoxFillAA", Caption, u"Anti-aliasing", u"消除锯齿"},
    {"CheckBoxFillCenter", Caption, u"Center", u"中心"},
    {"CheckBoxFillOddEven", Caption, u"Odd/Even", u"奇偶规则"},
    {"CheckBoxFillAspect", Caption, u"Keep Square", u"约束长宽比"},
    {"CheckBoxFillRound", Caption, u"Round", u"圆角"},
    {"LabelFillRoundRate", Caption, u"Ratio", u"曲率"},
    {"LabelFillWidth", Caption, u"Width", u"线宽"},
    {"RadioButtonVertex", Caption, u"Select/Operation", u"选择/操作"},
    {"RadioButtonVertexAdd", Caption, u"(+)Add Vertex", u"(+)添加顶点"},
    {"RadioButtonVertexDelete", Caption, u"(-)Delete Vertex", u"(-)删除顶点"},
    {"RadioButtonVertexPick", Caption, u"Transform", u"线变形"},
    {"CheckBoxEnvDiv", Caption, u"Use Environment Settings", u"使用首选项的值"},
    {"LabelDivWidth", Caption, u"Kerning", u"左右间距"},
    {"LabelDivHeight", Caption, u"Leading", u"上下间距"},
    {"LabelRefBucket", Caption, u"Refer", u"取样"},
    {"LabelBucketExpand", Caption, u"Expand", u"扩展"},
    {"CheckBoxBucketAA", Caption, u"Anti-aliasing", u"消除锯齿"},
    {"CheckBoxBucketProtect", Caption, u"Protect Lineart", u"保护墨线"},
    {"LabelGradType", Caption, u"Type", u"形状"},
    {"LabelGradFill", Caption, u"Fill", u"填充"},
    {"LabelGradWrap", Caption, u"Wrap", u"重复"},
    {"CheckBoxTextAA", Caption, u"Anti-aliasing", u"消除锯齿"},
    {"CheckBoxMoveActive", Caption, u"Select Clicked Layer", u"选择单击位置的图层"},
    {"CheckBoxSelectAA", Caption, u"Anti-aliasing", u"消除锯齿"},
    {"CheckBoxSelectCenter", Caption, u"Center", u"中心"},
    {"CheckBoxSelectOddEven", Caption, u"Odd/Even", u"奇偶规则"},
    {"CheckBoxSelectAspect", Caption, u"Keep Square", u"约束长宽比"},
    {"CheckBoxSelectRound", Caption, u"Round", u"圆角"},
    {"LabelSelectRoundRatio", Caption, u"Ratio", u"曲率"},
    {"LabelRefWand", Caption, u"Refer", u"取样"},
    {"LabelWandExpand", Caption, u"Expand", u"扩展"},
    {"CheckBoxWandAA", Caption, u"Anti-aliasing", u"消除锯齿"},
    {"CheckBoxWandRef", Caption, u"Refer to Selection too", u"也对选区取样"},
    {"RadioButtonSelectPen", Caption, u"Pen", u"钢笔"},
    {"RadioButtonSelectErase", Caption, u"Eraser", u"橡皮擦"},
    {"CheckBoxSelectPenAA", Caption, u"Anti-aliasing", u"消除锯齿"},
    {"CheckBoxSpoitIgnore", Caption, u"Ignore Layer Color", u"忽略图层颜色"},
    {"CheckBoxSpoitDraft", Caption, u"Ignore Draft Layer", u"忽略草稿图层"},
    {"LabelStampMode", Caption, u"Mode", u"模式"},
    {"LabelStampType", Caption, u"Type", u"类型"},
};

// As in the other dialogs, only Cancel is listed; the OK button keeps its own caption.
const TCaptionRow kBgColor[] = {
    {"FormBgColor", Caption, u"BG Color", u"指定背景颜色"},
    {"LabelColor", Caption, u"Color", u"颜色"},
    {"BitBtnCancel", Caption, u"Cancel", u"取消"},
};

const TCaptionRow kPaletteProp[] = {
    {"FormPaletteProp", Caption, u"Palette Property", u"调色板信息"},
    {"BitBtnCancel", Caption, u"Cancel", u"取消"},
    {"LabelName", Caption, u"Name", u"名称"},
};

}  // namespace

// Each getter wraps one array. The translators below go through these getters, so a row edited in
// an array reaches both.
TCaptionTable ColorCaptions() { return CaptionTable(kColor); }
TCaptionTable PaletteCaptions() { return CaptionTable(kPalette); }
TCaptionTable ToolCaptions() { return CaptionTable(kTool); }
TCaptionTable NaviCaptions() { return CaptionTable(kNavi); }
// TDesignTexts is a plain pointer and count; std::size fixes the count at compile time from the
// array.
TDesignTexts NaviJapaneseHints() { return {kNaviJapanese, std::size(kNaviJapanese)}; }
TCaptionTable ControlCaptions() { return CaptionTable(kControl); }
TCaptionTable BgColorCaptions() { return CaptionTable(kBgColor); }
TCaptionTable PalettePropCaptions() { return CaptionTable(kPaletteProp); }

// These six go through TranslateRegisteredWindow; TranslateNavi is written out below because of
// its Japanese branch.
void TranslateColor() { TranslateRegisteredWindow("FormColor", ColorCaptions()); }
void TranslatePalette() { TranslateRegisteredWindow("FormPalette", PaletteCaptions()); }
void TranslateTool() { TranslateRegisteredWindow("FormToolbar", ToolCaptions()); }
void TranslateControl() { TranslateRegisteredWindow("FormControl", ControlCaptions()); }
void TranslateBgColor() { TranslateRegisteredWindow("FormBgColor", BgColorCaptions()); }
void TranslatePaletteProp() { TranslateRegisteredWindow("FormPaletteProp", PalettePropCaptions()); }

// Sets the navigator's texts for the current locale, or does nothing if no navigator window is
// registered.
void TranslateNavi() {
  QWidget* navi = TranslatedWindow("FormNavi");
  // With no registered navigator nothing is written. A navigator made later gets its texts when
  // its translator is run for it.
  if (!navi) return;
  // Japanese needs its own branch because, as kNaviJapanese's comment says, the design gives the
  // buttons no hints.
  if (SLocale() == kLocaleJapanese) {
    const TDesignTexts hints = NaviJapaneseHints();
    for (size_t i = 0; i < hints.count; ++i) {
      // Button names are ASCII, hence fromLatin1. A name that matches no child is skipped, not
      // treated as an error.
      if (QWidget* button = navi->findChild<QWidget*>(QString::fromLatin1(hints.rows[i].component)))
        button->setToolTip(QString::fromUtf16(hints.rows[i].text));
    }
    // Returning here keeps the English/Chinese rows from overwriting the Japanese tooltips. It
    // also means the window title is not touched in Japanese.
    return;
  }
  // Every other locale gets the full table: the title row and all seven Hint rows.
  ApplyCaptionRows(navi, NaviCaptions());
}

}  // namespace sarn
