/*
 * Keeps the brush control window's six status texts, ids 0 to 5, in Japanese, English and Chinese
 * tables that pair the same ids. BrushControlStr hands the three tables and the id to
 * TextOfLocale, which picks the table of the current UI language.
 */
#include "app/l10n/brush_control_str.h"

#include "app/l10n/text_table.h"

namespace sarn {

namespace {

const TText kJapanese[] = {
    {0, u"サイズをリセットしました"},
    {1, u"クリックでサイズのリセット"},
    {2, u"直径"},
    {3, u"最小径"},
    {4, u"不透明度"},
    {5, u"クリックでサイズ一覧の表示"},
};

const TText kEnglish[] = {
    {0, u"Size has been reset"},
    {1, u"Click to reset size"},
    {2, u"Diameter"},
    {3, u"Min Width"},
    {4, u"Opacity"},
    {5, u"Click to show size list"},
};

const TText kChinese[] = {
    {0, u"已经重设大小"},
    {1, u"单击以重置大小"},
    {2, u"直径"},
    {3, u"最小直径"},
    {4, u"不透明度"},
    {5, u"单击以显示大小列表"},
};

}  // namespace

std::u16string BrushControlStr(int id) { return TextOfLocale(kJapanese, kEnglish, kChinese, id); }

}  // namespace sarn
