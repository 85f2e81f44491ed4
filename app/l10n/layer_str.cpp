#include "app/l10n/layer_str.h"

#include "app/l10n/text_table.h"

namespace sarn {

namespace {

const TText kJapanese[] = {
    {0, u"%0 を 1bpp レイヤーに変換しますか？"},
    {1, u"%0 を 8bpp レイヤーに変換しますか？"},
    {2, u"レイヤーの色を不透明度に適用しますか？"},
    {3, u"%0 を 32bpp レイヤーに変換しますか？"},
    {4, u"%0 の透明部分を不透明にしますか？"},
    {5, u"%0 を主線として描画色に変換しますか（明度→不透明度）？"},
    {6, u"%0 の網点を安定化しますか？"},
    {7, u"レイヤーを削除しますか？"},
};

const TText kEnglish[] = {
    {0, u"Convert %0 to 1bpp layer?"},
    {1, u"Convert %0 to 8bpp layer?"},
    {2, u"Apply the layer color to the opacity level?"},
    {3, u"Convert %0 to 32bpp layer?"},
    {4, u"Opacify the transparent area of %0?"},
    {5, u"Convert %0 into the foreground color as a main line (brightness->opacity)?"},
    {6, u"Stabilize the halftone of %0?"},
    {7, u"Proceed to delete the layer?"},
};

const TText kChinese[] = {
    {0, u"将 %0 转换为 1bpp 图层吗？"},
    {1, u"将 %0 转换为 8bpp 图层吗？"},
    {2, u"将图层颜色应用到不透明度吗？"},
    {3, u"将 %0 转换为 32bpp 图层吗？"},
    {4, u"将 %0 的透明区域变为不透明吗？"},
    {5, u"将 %0 作为主线转换为前景色吗（亮度→不透明度）？"},
    {6, u"稳定 %0 的网点吗？"},
    {7, u"要删除图层吗？"},
};

const char16_t* const kCaptionsJapanese[] = {
    u"レイヤー",
    u"ブレンド",
    u"不透明度",
    u"透明度保護",
    u"クリッピング",
    u"ロック",
    u"1 bpp レイヤーを追加",
    u"8 bpp レイヤーを追加",
    u"32 bpp レイヤーを追加",
    u"ベクターレイヤーを追加",
    u"カスタムレイヤーを追加",
    u"フォルダーを追加",
    u"レイヤーを削除",
    u"レイヤー(&L)",
    u"追加・1bpp / モノクロ(&M)",
    u"追加・8bpp / グレー(&G)",
    u"追加・32bpp / カラー(&T)",
    u"追加・ベクター(&V)",
    u"追加・フォルダー(&F)",
    u"追加・カスタム(&A)",
    u"追加・ファイルから(I)...",
    u"複製(&C)",
    u"ラスタライズ(&R)...",
    u"下のレイヤーのマスクにする(&K)",
    u"下のレイヤーの逆マスクにする(&I)",
    u"プロパティ(&P)...",
    u"削除(&D)",
};

const char16_t* const kCaptionsEnglish[] = {
    u"Layer",
    u"Blend",
    u"Opacity",
    u"Lock Alpha",
    u"Clipping",
    u"Lock",
    u"Add 1 bpp Layer",
    u"Add 8 bpp Layer",
    u"Add 32 bpp Layer",
    u"Add Vector Layer",
    u"Add Custom Layer",
    u"Add Layer Folder",
    u"Delete Layer",
    u"Layer",
    u"Add 1bpp Layer",
    u"Add 8bpp Layer",
    u"Add Color Layer",
    u"Add Vector Layer",
    u"Add Folder Layer",
    u"Add Custom Layer",
    u"Add From File...",
    u"Duplicate",
    u"Rasterize",
    u"Mask",
    u"Mask (Invert)",
    u"Property...",
    u"Delete",
};

const char16_t* const kCaptionsChinese[] = {
    u"图层",
    u"混合",
    u"不透明度",
    u"锁定透明度",
    u"剪贴",
    u"锁定",
    u"添加 1 bpp 图层",
    u"添加 8 bpp 图层",
    u"添加 32 bpp 图层",
    u"添加矢量图层",
    u"添加自定义图层",
    u"添加图层文件夹",
    u"删除图层",
    u"图层",
    u"添加 1bpp 图层",
    u"添加 8bpp 图层",
    u"添加彩色图层",
    u"添加矢量图层",
    u"添加文件夹图层",
    u"添加自定义图层",
    u"从文件添加...",
    u"复制",
    u"栅格化",
    u"蒙版",
    u"蒙版 (反转)",
    u"属性...",
    u"删除",
};

static_assert(sizeof(kCaptionsJapanese) / sizeof(kCaptionsJapanese[0]) == kLayerCaptionCount);
static_assert(sizeof(kCaptionsEnglish) / sizeof(kCaptionsEnglish[0]) == kLayerCaptionCount);
static_assert(sizeof(kCaptionsChinese) / sizeof(kCaptionsChinese[0]) == kLayerCaptionCount);

}  // namespace

const char16_t* LayerCaptionIn(int id, int locale) {
  if (id < 0 || id >= kLayerCaptionCount) return u"";
  switch (locale) {
    case kLocaleJapanese:
      return kCaptionsJapanese[id];
    case kLocaleEnglish:
      return kCaptionsEnglish[id];
    case kLocaleChinese:
      return kCaptionsChinese[id];
    default:
      return u"";
  }
}

std::u16string LayerCaption(int id) { return LayerCaptionIn(id, SLocale()); }

std::u16string LayerStr(int id) { return TextOfLocale(kJapanese, kEnglish, kChinese, id); }

}  // namespace sarn
