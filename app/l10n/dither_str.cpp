/*
 * Keeps the binarisation dialog's five style names, ids 0 to 4, in Japanese, English and Chinese
 * tables. DitherStr takes the id's text from the table that TextOfLocale picks for the current UI
 * language; ids 2 to 4 name the 4x4 dither patterns.
 */
#include "app/l10n/dither_str.h"

#include "app/l10n/text_table.h"

namespace sarn {

namespace {

const TText kJapanese[] = {
    {0, u"ハーフトーン"},          {1, u"50% を基準に"},          {2, u"順列 (4x4 ディザ)"},
    {3, u"横ライン (4x4 ディザ)"}, {4, u"縦ライン (4x4 ディザ)"},
};

const TText kEnglish[] = {
    {0, u"Halftone"},
    {1, u"50% Criteria"},
    {2, u"Order (4x4 Dither)"},
    {3, u"Horizontal Line (4x4 Dither)"},
    {4, u"Vertical Line (4x4 Dither)"},
};

const TText kChinese[] = {
    {0, u"网点"},
    {1, u"以 50% 为基准"},
    {2, u"顺序 (4x4 仿色)"},
    {3, u"横线 (4x4 仿色)"},
    {4, u"竖线 (4x4 仿色)"},
};

}  // namespace

std::u16string DitherStr(int id) { return TextOfLocale(kJapanese, kEnglish, kChinese, id); }

}  // namespace sarn
