#include "app/l10n/texture_name_str.h"

#include "app/l10n/text_table.h"

namespace sarn {

namespace {

const TText kJapanese[] = {
    {0, u"ファイル名が不正です"},
    {1, u"ファイル名が存在します"},
};

const TText kEnglish[] = {
    {0, u"Invalid file name"},
    {1, u"The file name exists"},
};

const TText kChinese[] = {
    {0, u"文件名无效"},
    {1, u"文件名已存在"},
};

}  // namespace

std::u16string TextureNameStr(int id) { return TextOfLocale(kJapanese, kEnglish, kChinese, id); }

}  // namespace sarn
