/*
 * Keeps one message per language under id 0, the duplicate-key notice, and returns it through
 * TextOfLocale.
 */
#include "app/l10n/shortcut_input_str.h"

#include "app/l10n/text_table.h"

namespace sarn {

namespace {

const TText kJapanese[] = {{0, u"キーが重複しています"}};
const TText kEnglish[] = {{0, u"Key is duplicated."}};
const TText kChinese[] = {{0, u"按键有重复"}};

}  // namespace

std::u16string ShortcutInputStr(int id) { return TextOfLocale(kJapanese, kEnglish, kChinese, id); }

}  // namespace sarn
