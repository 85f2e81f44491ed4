/*
 * Keeps the brush design dialog's fourteen texts, ids 0 to 13, in Japanese, English and Chinese
 * TText tables that list the same ids in the same order. BrushDesignStr passes all three tables
 * with the id to TextOfLocale, which selects one by the current UI language.
 */
#include "app/l10n/brush_design_str.h"

#include "app/l10n/text_table.h"

namespace sarn {

namespace {

// Id 11 is a message, not a brush kind, so the list items do not form one unbroken run of ids:
// they are 0 to 10, then 12 and 13.
const TText kJapanese[] = {
    {0, u"ペン"},
    {1, u"消しゴム"},
    {2, u"水彩"},
    {3, u"エアブラシ"},
    {4, u"ふちペン"},
    {5, u"ぼかし"},
    {6, u"指先"},
    {7, u"ブラシスクリプト"},
    {8, u"ビットマップ"},
    {9, u"散布"},
    {10, u"散布水彩"},
    {11, u"ファイルが存在しません"},
    {12, u"ビットマップ水彩"},
    {13, u"パターン"},
};

const TText kEnglish[] = {
    {0, u"Pen"},
    {1, u"Eraser"},
    {2, u"Watercolor"},
    {3, u"Airbrush"},
    {4, u"Edge Pen"},
    {5, u"Blur"},
    {6, u"Smudge"},
    {7, u"Brush Script"},
    {8, u"Bitmap"},
    {9, u"Scatter"},
    {10, u"Scatter Watercolor"},
    {11, u"File not found"},
    {12, u"Bitmap Watercolor"},
    {13, u"Pattern"},
};

const TText kChinese[] = {
    {0, u"钢笔"},
    {1, u"橡皮擦"},
    {2, u"水彩"},
    {3, u"喷枪"},
    {4, u"描边笔"},
    {5, u"模糊"},
    {6, u"涂抹"},
    {7, u"画笔脚本"},
    {8, u"位图"},
    {9, u"散布"},
    {10, u"散布水彩"},
    {11, u"文件不存在"},
    {12, u"位图水彩"},
    {13, u"图案"},
};

}  // namespace

std::u16string BrushDesignStr(int id) { return TextOfLocale(kJapanese, kEnglish, kChinese, id); }

}  // namespace sarn
