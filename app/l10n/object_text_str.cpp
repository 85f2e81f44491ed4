/*
 * Keeps three alignment names per language (id 0 left, 1 centre, 2 right) and looks them up with
 * TextOfLocale.
 */
#include "app/l10n/object_text_str.h"

#include "app/l10n/text_table.h"

namespace sarn {

namespace {

const TText kJapanese[] = {{0, u"左揃え"}, {1, u"中央揃え"}, {2, u"右揃え"}};
const TText kEnglish[] = {{0, u"Left"}, {1, u"Center"}, {2, u"Right"}};
const TText kChinese[] = {{0, u"左对齐"}, {1, u"居中对齐"}, {2, u"右对齐"}};

}  // namespace

std::u16string ObjectTextStr(int id) { return TextOfLocale(kJapanese, kEnglish, kChinese, id); }

}  // namespace sarn
