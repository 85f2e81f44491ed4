/*
 * Keeps one caption per language under id 0 and returns it through TextOfLocale for the current
 * language.
 */
#include "app/l10n/palette_str.h"

#include "app/l10n/text_table.h"

namespace sarn {

namespace {

const TText kJapanese[] = {
    {0, u"パレット"},
};

const TText kEnglish[] = {
    {0, u"Palette"},
};

const TText kChinese[] = {
    {0, u"调色板"},
};

}  // namespace

std::u16string PaletteStr(int id) { return TextOfLocale(kJapanese, kEnglish, kChinese, id); }

}  // namespace sarn
