#include "app/l10n/layer_property_str.h"

#include "app/l10n/text_table.h"

namespace sarn {

namespace {

const TText kJapanese[] = {
    {0, u"網点"},
    {1, u"横ライン"},
    {2, u"縦ライン"},
    {3, u"無効"},
    {4, u"水彩境界"},
    {5, u"水彩境界 (鈍)"},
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
    {3, u"无效"},
    {4, u"水彩边界"},
    {5, u"水彩边界 (钝)"},
};

}  // namespace

std::u16string LayerPropertyStr(int id) { return TextOfLocale(kJapanese, kEnglish, kChinese, id); }

}  // namespace sarn
