/*
 * Keeps the new-canvas dialog's texts per language: ids 0 to 6 for layer types, backgrounds and
 * the template hint, and 10 to 14 for paper presets, with ids 7 to 9 holding nothing. NewStr goes
 * through TextOfLocale, while NewStrEnglish always reads the English table with TextOf.
 */
#include "app/l10n/new_str.h"

#include "app/l10n/text_table.h"

namespace sarn {

namespace {

const TText kJapanese[] = {
    {0, u"1bpp (モノクロ)"},
    {1, u"8bpp (グレースケール)"},
    {2, u"32bpp (カラー)"},
    {3, u"Vector"},
    {4, u"透明"},
    {5, u"カラー指定"},
    {6, u"テンプレートフォルダに置いたvyp形式のファイルを元に、新規作成します"},
    {10, u"投稿漫画 ( 25.8 x 36.4 cm )"},
    {11, u"同人漫画 ( 21.0 x 29.8 cm )"},
    {12, u"投稿漫画 (見開き)"},
    {13, u"同人漫画 (見開き)"},
    {14, u"はがき ( 10.0 x 14.8 cm )"},
};

// Here the paper presets drop the centimetre sizes that the Japanese and Chinese names show.
const TText kEnglish[] = {
    {0, u"1bpp (Monochrome)"},
    {1, u"8bpp (Grayscale)"},
    {2, u"32bpp (Color)"},
    {3, u"Vector"},
    {4, u"Transparent"},
    {5, u"Color"},
    {6, u"Create new from the .vyp file in the template folder"},
    {10, u"Pro Manga"},
    {11, u"Doujin Manga"},
    {12, u"Pro Manga (2-Page Spread)"},
    {13, u"Doujin Manga (2-Page Spread)"},
    {14, u"Japanese Letter"},
};

const TText kChinese[] = {
    {0, u"1bpp (黑白)"},
    {1, u"8bpp (灰度)"},
    {2, u"32bpp (彩色)"},
    {3, u"矢量"},
    {4, u"透明"},
    {5, u"指定色"},
    {6, u"以放置于模板文件夹的 vyp 格式文件为原本，新建图像"},
    {10, u"投稿漫画 ( 25.8 x 36.4 cm )"},
    {11, u"同人漫画 ( 21.0 x 29.8 cm )"},
    {12, u"投稿漫画 (跨页)"},
    {13, u"同人漫画 (跨页)"},
    {14, u"明信片 ( 10.0 x 14.8 cm )"},
};

}  // namespace

// Gives English for any UI language; for instance, id 14 gives Japanese Letter.
std::u16string NewStrEnglish(int id) { return TextOf(kEnglish, id); }

std::u16string NewStr(int id) { return TextOfLocale(kJapanese, kEnglish, kChinese, id); }

}  // namespace sarn
