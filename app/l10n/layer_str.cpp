/*
 * Holds eight confirmation questions per language, keyed 0 to 7, and returns the current
 * language's text through TextOfLocale without filling anything in.
 */
#include "app/l10n/layer_str.h"

#include "app/l10n/text_table.h"

namespace sarn {

namespace {

// Ids 0, 1, 3, 4, 5 and 6 carry a %0 placeholder for the layer name; ids 2 and 7 carry none.
const TText kJapanese[] = {
    {0, u"%0 を 1bppレイヤーに変換しますか？"},
    {1, u"%0 を 8bppレイヤーに変換しますか？"},
    {2, u"レイヤーカラーを透明度に適用しますか？"},
    {3, u"%0 を 32bppレイヤーに変換しますか？"},
    {4, u"%0 の透過部分を不透明化しますか？"},
    {5, u"%0 を前景色で主線に変換 (輝度->透明度化) しますか？"},
    {6, u"%0 のハーフトーンを定着させますか？"},
    {7, u"レイヤーを削除しますが、よろしいですか？"},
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

// The ids must stay in step across the three tables, since a caller asks by id alone and gets
// whichever table the language selects.
const TText kChinese[] = {
    {0, u"确定要将 %0 转换为 1bpp 图层吗?"},
    {1, u"确定要将 %0 转换为 8bpp 图层吗?"},
    {2, u"确定要将透明度应用到图层颜色吗?"},
    {3, u"确定要将 %0 转换为 32bpp 图层吗?"},
    {4, u"确定要将 %0 的透明区域不透明化吗?"},
    {5, u"确定要用前景色将 %0 转换为墨线(亮度->透明度)吗?"},
    {6, u"确定要将网点应用到 %0 吗?"},
    {7, u"确定要删除下列图层吗?"},
};

}  // namespace

std::u16string LayerStr(int id) { return TextOfLocale(kJapanese, kEnglish, kChinese, id); }

}  // namespace sarn
