#include "app/l10n/project_delete_str.h"

#include "app/l10n/text_table.h"
#include "engine/util/manga_string.h"

namespace sarn {

namespace {

const TText kJapanese[] = {
    {0, u"削除対象 (%0p のみ)"},
    {1, u"削除対象 (%0p から %1p まで)"},
    {2, u"未作成"},
};

const TText kEnglish[] = {
    {0, u"Delete Page (Only p.%0)"},
    {1, u"Delete Pages (From p.%0 to p.%1)"},
    {2, u"Uncreated"},
};

const TText kChinese[] = {
    {0, u"删除页 (仅 %0p)"},
    {1, u"删除页 (从 %0p 到 %1p)"},
    {2, u"未创建"},
};

}  // namespace

std::u16string ProjectDeleteStr(int id) {
  // "%0" and "%1" are the first and last page, as the caller set them with SParam.
  std::u16string text = TextOfLocale(kJapanese, kEnglish, kChinese, id);
  SReplace(text);
  return text;
}

}  // namespace sarn
