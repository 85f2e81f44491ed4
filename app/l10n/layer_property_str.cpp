/*
 * Keeps six texts per language for the layer property dialog. Ids 0 to 2 repeat the halftone names
 * and ids 3 to 5 name the layer effects, with 3 the no-effect choice. All three tables go to
 * TextOfLocale.
 */
#include "app/l10n/layer_property_str.h"

#include "app/l10n/text_table.h"

namespace sarn {

namespace {

const TText kJapanese[] = {
    {0, u"網点"},
    {1, u"横ライン"},
    {2, u"縦ライン"},
    {3, u"なし"},
    {4, u"水彩境界"},
    {5, u"水彩境界 (濁り)"},
};

const TText kEnglish[] = {
    {0, u"Dot"},
    {1, u"Row Line"},
    {2, u"Column Line"},
    {3, u"Disabled"},
    {4, u"WaterColor Edge"},
    {5, u"WaterColor Edge (Dull)"},
};

const TText kChinese[] = {
    {0, u"网点"},
    {1, u"横线"},
    {2, u"竖线"},
    {3, u"禁用"},
    {4, u"水彩边界"},
    {5, u"水彩边界 (浑浊)"},
};

}  // namespace

std::u16string LayerPropertyStr(int id) { return TextOfLocale(kJapanese, kEnglish, kChinese, id); }

}  // namespace sarn
