/*
 * Keeps the halftone type names, ids 0 to 2, in one table per language; LayerHalftoneStr passes
 * the tables to TextOfLocale in Japanese, English, Chinese order.
 */
#include "app/l10n/layer_halftone_str.h"

#include "app/l10n/text_table.h"

namespace sarn {

namespace {

const TText kJapanese[] = {
    {0, u"網点"},
    {1, u"横ライン"},
    {2, u"縦ライン"},
};

const TText kEnglish[] = {
    {0, u"Dot"},
    {1, u"Row Line"},
    {2, u"Column Line"},
};

const TText kChinese[] = {
    {0, u"网点"},
    {1, u"横线"},
    {2, u"竖线"},
};

}  // namespace

std::u16string LayerHalftoneStr(int id) { return TextOfLocale(kJapanese, kEnglish, kChinese, id); }

}  // namespace sarn
