/*
 * Supplies the pattern name dialog's two status messages per language; TextureNameStr picks by
 * SLocale() through TextOfLocale and gives an empty string for other ids.
 */
#include "app/l10n/texture_name_str.h"

#include "app/l10n/text_table.h"

namespace sarn {

namespace {

const TText kJapanese[] = {
    {0, u"不正なファイル名です"},
    {1, u"ファイル名が重複しています"},
};

const TText kEnglish[] = {
    {0, u"Invalid file name"},
    {1, u"The file name exists"},
};

const TText kChinese[] = {
    {0, u"无效的文件名"},
    {1, u"存在重名文件"},
};

}  // namespace

std::u16string TextureNameStr(int id) { return TextOfLocale(kJapanese, kEnglish, kChinese, id); }

}  // namespace sarn
