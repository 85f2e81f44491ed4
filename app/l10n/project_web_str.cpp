/*
 * Keeps the web export's two colour-depth names per language, id 0 colour and id 1 grey, looked up
 * with TextOfLocale.
 */
#include "app/l10n/project_web_str.h"

#include "app/l10n/text_table.h"

namespace sarn {

namespace {

const TText kJapanese[] = {
    {0, u"32bpp (カラー)"},
    {1, u"8bpp (グレースケール)"},
};

const TText kEnglish[] = {
    {0, u"32bpp (Color)"},
    {1, u"8bpp (Grayscale)"},
};

const TText kChinese[] = {
    {0, u"32bpp (彩色)"},
    {1, u"8bpp (灰度)"},
};

}  // namespace

std::u16string ProjectWebStr(int id) { return TextOfLocale(kJapanese, kEnglish, kChinese, id); }

}  // namespace sarn
