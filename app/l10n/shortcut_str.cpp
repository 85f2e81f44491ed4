/*
 * Holds the key-binding editor's one question (id 0) in three languages; ShortcutStr returns the
 * text for the current locale and an empty string for any other id.
 */
#include "app/l10n/shortcut_str.h"

#include "app/l10n/text_table.h"

namespace sarn {

namespace {

const TText kJapanese[] = {{0, u"本当に初期化しますか"}};
const TText kEnglish[] = {{0, u"Are you sure you want to initialize?"}};
const TText kChinese[] = {{0, u"您确定要初始化吗?"}};

}  // namespace

std::u16string ShortcutStr(int id) { return TextOfLocale(kJapanese, kEnglish, kChinese, id); }

}  // namespace sarn
