/*
 * Holds the three colour balance mode names in Japanese, English and Chinese; FilterBalanceStr
 * picks one by id through TextOfLocale for the current UI language.
 */
#include "app/l10n/filter_balance_str.h"

#include "app/l10n/text_table.h"

namespace sarn {

namespace {

const TText kJapanese[] = {{0, u"合成"}, {1, u"加算"}, {2, u"減算"}};
const TText kEnglish[] = {{0, u"Mix"}, {1, u"Add"}, {2, u"Sub"}};
const TText kChinese[] = {{0, u"混合"}, {1, u"添加"}, {2, u"减去"}};

}  // namespace

std::u16string FilterBalanceStr(int id) { return TextOfLocale(kJapanese, kEnglish, kChinese, id); }

}  // namespace sarn
