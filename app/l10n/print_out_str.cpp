/*
 * Keeps the print options dialog's three texts per language and looks them up with TextOfLocale.
 * Id 0 is the printer warning, and ids 1 and 2 are position names.
 */
#include "app/l10n/print_out_str.h"

#include "app/l10n/text_table.h"

namespace sarn {

namespace {

const TText kJapanese[] = {
    {0, u"プリンタが取得できませんでした"},
    {1, u"左上"},
    {2, u"中央"},
};

const TText kEnglish[] = {
    {0, u"Cannot get printer"},
    {1, u"Upper Left"},
    {2, u"Center"},
};

const TText kChinese[] = {
    {0, u"无法获取打印机"},
    {1, u"左上"},
    {2, u"中心"},
};

}  // namespace

std::u16string PrintOutStr(int id) { return TextOfLocale(kJapanese, kEnglish, kChinese, id); }

}  // namespace sarn
