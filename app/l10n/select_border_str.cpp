/*
 * Keeps three border positions per language (id 0 inside, 1 outside, 2 on the line) and returns
 * them through TextOfLocale.
 */
#include "app/l10n/select_border_str.h"

#include "app/l10n/text_table.h"

namespace sarn {

namespace {

const TText kJapanese[] = {{0, u"内側"}, {1, u"外側"}, {2, u"境界線上"}};
const TText kEnglish[] = {{0, u"Inside"}, {1, u"Outside"}, {2, u"Boundary Line"}};
const TText kChinese[] = {{0, u"内侧"}, {1, u"外侧"}, {2, u"边界线上"}};

}  // namespace

std::u16string SelectBorderStr(int id) { return TextOfLocale(kJapanese, kEnglish, kChinese, id); }

}  // namespace sarn
