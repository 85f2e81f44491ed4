/*
 * Maps control object names to their captions in Japanese, English and Chinese, in two row tables:
 * one for the layer palette and one for the custom layer dialog. Each table is handed out as a
 * pointer and a row count. DesignCaption scans the table it is given for the named control and
 * picks the column for the locale index.
 */
#include "app/l10n/layer_menu_str.h"

#include <cstring>

namespace sarn {

namespace {

// Rows for the layer palette. Object names must match exactly, since lookup compares them byte for
// byte. The Japanese and Chinese captions carry & access-key marks, while the English ones carry
// none.
const TDesignCaption kMenu[] = {
    {"EditItem", u"編集(&E)", u"Edit", u"编辑(&E)"},
    {"EditMergeItem", u"下のレイヤに統合(&C)", u"Merge Down", u"向下合并(&C)"},
    {"EditMergeFolderItem", u"フォルダ内の結合(&G)", u"Merge Folder", u"合并文件夹(&G)"},
    {"EditStretchItem", u"拡大縮小(&Z)...", u"Stretch...", u"缩放(&Z)..."},
    {"EditRotateItem", u"レイヤーの回転(&R)", u"Rotate", u"旋转图层(&R)"},
    {"EditRotateMirrorItem", u"左右反転(&M)", u"Flip Horizontal", u"水平翻转(&M)"},
    {"EditRotateUpsideItem", u"上下反転(&U)", u"Flip Vertical", u"垂直翻转(&U)"},
    {"EditRotateRightItem", u"右に90度回転(&R)", u"Rotate Right", u"向右旋转90度(&R)"},
    {"EditRotateLeftItem", u"左に90度回転(&L)", u"Rotate Left", u"向左旋转90度(&L)"},
    {"EditRotate180Item", u"180度回転(&1)", u"Rotate 180 deg", u"旋转180度(&1)"},
    {"EditRotateRadItem", u"回転角の指定(&N)...", u"Rotate...", u"指定旋转角度(&N)..."},
    {"EditExpandItem", u"領域の拡張(&E)...", u"Expand...", u"扩展区域(&E)..."},
    {"EditContractItem", u"領域の収縮(&S)...", u"Contract...", u"收缩区域(&S)..."},
    {"EditHomogenItem", u"領域の均一化(&H)...", u"Homogenization...", u"区域均一化(&H)..."},
    {"EditFore2LayerItem", u"前景色をレイヤーカラーに", u"ForeColor -> LayerColor", u"前景色 -> 图层颜色"},
    {"EditLayer2ForeItem", u"レイヤーカラーを前景色に", u"LayerColor -> ForeColor", u"图层颜色 -> 前景色"},
    {"EtcDetailViewItem", u"レイヤーの詳細表示(&D)", u"Detail View", u"详细显示(&D)"},
    {"ConvertItem", u"変換(&T)", u"Convert", u"转换(&T)"},
    {"Convert1bppItem", u"&1bppレイヤーに変換...", u"To 1bpp Layer...", u"转换为 &1bpp 图层..."},
    {"Convert8bppItem", u"&8bppレイヤーに変換...", u"To 8bpp Layer...", u"转换为 &8bpp 图层..."},
    {"Convert32bppItem", u"&32bppレイヤーに変換...", u"To Color Layer...", u"转换为彩色图层(&3)..."},
    {"ConvertHalftoneItem", u"ハーフトーンを定着させる(&H)...", u"Fixing Halftone...", u"固定网点(&H)..."},
    {"ConvertAlphaItem", u"透過部分の不透明化(&O)...", u"Opaque...", u"透明部分不透明化(&O)..."},
    {"ConvertBrightItem", u"主線に変換(&L)...", u"Convert to Lineart...", u"转换为主线(&L)..."},
    {"PopupFore2Layer", u"前景色をレイヤーカラーに(&L)", u"Fore Color to Layer Color", u"前景色设为图层颜色(&L)"},
    {"PopupLayer2Fore", u"レイヤーカラーを前景色に(&F)", u"Layer Color to Fore Color", u"图层颜色设为前景色(&F)"},
    {"LayerAddCustomCurrentItem", u"アクティブレイヤーの設定を保存(&A)...", u"Save Current Layer' Setting...",
     u"保存当前图层的设置(&A)..."},
};

const TDesignCaption kCustom[] = {
    {"FormCustomLayer", u"カスタム設定", u"Custom Layer Settings", u"自定义图层设置"},
    {"LabelUpdate", u"保存先の指定", u"Save To", u"保存到"},
    {"LabelName", u"名前", u"Name", u"名称"},
    {"BitBtnCancel", u"キャンセル", u"Cancel", u"取消"},
};

}  // namespace

// The count comes from the array size, so a row added to kMenu or kCustom is found with no further
// change.
TDesignCaptions LayerMenuCaptions() { return {kMenu, sizeof(kMenu) / sizeof(kMenu[0])}; }
TDesignCaptions CustomLayerCaptions() { return {kCustom, sizeof(kCustom) / sizeof(kCustom[0])}; }

// Linear search where the first match wins, so a component listed twice yields its first row.
// Locale 0 is Japanese, 1 English and 2 Chinese.
const char16_t* DesignCaption(TDesignCaptions table, const char* component, int locale) {
  for (size_t i = 0; i < table.count; ++i) {
    const TDesignCaption& c = table.rows[i];
    if (std::strcmp(c.component, component) != 0) continue;
    switch (locale) {
      case 0: return c.japanese;
      case 1: return c.english;
      case 2: return c.chinese;
      // A known component with an unknown locale index returns empty rather than falling back to
      // another language.
      default: return u"";
    }
  }
  // An unknown component name also gives an empty caption, never a null pointer.
  return u"";
}

}  // namespace sarn
