/*
 * Holds three texts for the Levels dialog in each language, keyed by id, and returns the one for
 * the current language through TextOfLocale.
 */
#include "app/l10n/filter_level_str.h"

#include "app/l10n/text_table.h"

namespace sarn {

namespace {

const TText kJapanese[] = {
    {0, u"標準"},
    {1, u"RGB"},
    {2, u"ガンマ"},
};

const TText kEnglish[] = {
    {0, u"Default"},
    {1, u"RGB"},
    {2, u"Gamma"},
};

const TText kChinese[] = {
    {0, u"标准"},
    {1, u"RGB"},
    {2, u"伽玛"},
};

}  // namespace

std::u16string FilterLevelStr(int id) { return TextOfLocale(kJapanese, kEnglish, kChinese, id); }

}  // namespace sarn
