/*
 * Maps the key-binding editor's category ids 0 to 9 to names in Japanese, English or Chinese.
 * ShortcutMenuStr hands the three lists to TextOfLocale, which picks the list for SLocale() and
 * searches it for the id.
 */
#include "app/l10n/shortcut_menu_str.h"

#include "app/l10n/text_table.h"

namespace sarn {

namespace {

const TText kJapanese[] = {
    {0, u"ファイル"}, {1, u"編集"},     {2, u"選択範囲"}, {3, u"フィルタ"}, {4, u"表示"},
    {5, u"スナップ"}, {6, u"カラー"},   {7, u"ツール"},   {8, u"レイヤー"}, {9, u"ブラシ"},
};

const TText kEnglish[] = {
    {0, u"File"}, {1, u"Edit"},  {2, u"Select"}, {3, u"Filter"}, {4, u"View"},
    {5, u"Snap"}, {6, u"Color"}, {7, u"Tool"},   {8, u"Layer"},  {9, u"Brush"},
};

const TText kChinese[] = {
    {0, u"文件"}, {1, u"编辑"}, {2, u"选择"}, {3, u"滤镜"}, {4, u"视图"},
    {5, u"对齐"}, {6, u"颜色"}, {7, u"工具"}, {8, u"图层"}, {9, u"画笔"},
};

}  // namespace

std::u16string ShortcutMenuStr(int id) { return TextOfLocale(kJapanese, kEnglish, kChinese, id); }

}  // namespace sarn
