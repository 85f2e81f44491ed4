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

const TText kCaption[] = {{0, u"レイヤー"}};
const TText kCaptionEnglish[] = {{0, u"Layer"}};
const TText kCaptionChinese[] = {{0, u"图层"}};

}  // namespace

std::u16string LayerStr(int id) { return TextOfLocale(kJapanese, kEnglish, kChinese, id); }

std::u16string TranslateLayerCaption() { return TextOfLocale(kCaption, kCaptionEnglish, kCaptionChinese, 0); }

}  // namespace sarn
