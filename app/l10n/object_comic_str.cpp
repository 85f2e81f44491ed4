/*
 * Keeps the comic guide dialog's four preset names per language and returns them through
 * TextOfLocale. Ids 2 and 3 are the two-page spread forms of 0 and 1.
 */
#include "app/l10n/object_comic_str.h"

#include "app/l10n/text_table.h"

namespace sarn {

namespace {

const TText kJapanese[] = {
    {0, u"投稿用"}, {1, u"同人誌用"}, {2, u"投稿用 (見開き)"}, {3, u"同人誌用 (見開き)"}};
const TText kEnglish[] = {{0, u"Pro Manga"},
                          {1, u"Doujin Manga"},
                          {2, u"Pro Manga (2-Page Spread)"},
                          {3, u"Doujin Manga (2-Page Spread)"}};
const TText kChinese[] = {{0, u"投稿漫画"}, {1, u"同人志漫画"}, {2, u"投稿漫画(跨页)"}, {3, u"同人志漫画(跨页)"}};

}  // namespace

std::u16string ObjectComicStr(int id) { return TextOfLocale(kJapanese, kEnglish, kChinese, id); }

}  // namespace sarn
