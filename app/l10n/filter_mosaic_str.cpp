/*
 * Keeps the mosaic dialog's two texts, ids 0 and 1, in one table per language and looks them up
 * through TextOfLocale.
 */
#include "app/l10n/filter_mosaic_str.h"

#include "app/l10n/text_table.h"

namespace sarn {

namespace {

const TText kJapanese[] = {{0, u"選択範囲を優先"}, {1, u"正方形をキープ"}};
const TText kEnglish[] = {{0, u"Prioritize Selected Area"}, {1, u"Keep the Square"}};
const TText kChinese[] = {{0, u"选区优先"}, {1, u"保持正方形"}};

}  // namespace

std::u16string FilterMosaicStr(int id) { return TextOfLocale(kJapanese, kEnglish, kChinese, id); }

}  // namespace sarn
