/*
 * Holds the one snap caption text in three languages; AlignStr looks it up by id through
 * TextOfLocale, which picks the table of the current UI language.
 */
#include "app/l10n/align_str.h"

#include "app/l10n/text_table.h"

namespace sarn {

namespace {

const TText kJapanese[] = {
    {0, u"スナップ:"},
};

const TText kEnglish[] = {
    {0, u"Snap:"},
};

const TText kChinese[] = {
    {0, u"对齐:"},
};

}  // namespace

std::u16string AlignStr(int id) { return TextOfLocale(kJapanese, kEnglish, kChinese, id); }

}  // namespace sarn
