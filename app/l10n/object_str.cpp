/*
 * Holds the object palette's six messages per language, ids 0 to 5 with no gap, matching
 * kObjectStrCount, and returns the current language's text through TextOfLocale. Ids 1 and 2 add
 * the layer kind to the caption of id 0.
 */
#include "app/l10n/object_str.h"

#include "app/l10n/text_table.h"

namespace sarn {

namespace {

const TText kJapanese[] = {
    {0, u"レイヤー情報"},
    {1, u"レイヤー情報 (Bitmap)"},
    {2, u"レイヤー情報 (Vector)"},
    {3, u"拡大縮小"},
    {4, u"拡大縮小 (位置固定)"},
    {5, u"ファイルの読み込みに失敗しました"},
};

const TText kEnglish[] = {
    {0, u"Layer Information"},
    {1, u"Layer Information (Bitmap)"},
    {2, u"Layer Information (Vector)"},
    {3, u"Stretch"},
    {4, u"Stretch (Fixed Pos)"},
    {5, u"Failed to open file"},
};

const TText kChinese[] = {
    {0, u"图层信息"},
    {1, u"图层信息(位图)"},
    {2, u"图层信息(矢量)"},
    {3, u"缩放"},
    {4, u"缩放(固定位置)"},
    {5, u"未能读取文件"},
};

}  // namespace

std::u16string ObjectStr(int id) { return TextOfLocale(kJapanese, kEnglish, kChinese, id); }

}  // namespace sarn
