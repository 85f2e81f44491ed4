/*
 * Keeps the new project window's eight list texts per language and looks them up with
 * TextOfLocale. Ids 0 and 1 are the binding side, 2 and 3 the paper templates, and 4 to 7 the
 * layer types.
 */
#include "app/l10n/new_project_str.h"

#include "app/l10n/text_table.h"

namespace sarn {

namespace {

const TText kJapanese[] = {
    {0, u"右とじ (日本の漫画)"},
    {1, u"左とじ (海外漫画)"},
    {2, u"投稿漫画 ( 25.8 x 36.4 cm )"},
    {3, u"同人漫画 ( 21.0 x 29.8 cm )"},
    {4, u"1bpp (モノクロ)"},
    {5, u"8bpp (グレースケール)"},
    {6, u"32bpp (カラー)"},
    {7, u"Vector"},
};

const TText kEnglish[] = {
    {0, u"Right Side (Bind)"},
    {1, u"Left Side (Bind)"},
    {2, u"Pro ( 25.8 x 36.4 cm )"},
    {3, u"Doujin ( 21.0 x 29.8 cm )"},
    {4, u"1bpp (Monochrome)"},
    {5, u"8bpp (Grayscale)"},
    {6, u"32bpp (Color)"},
    {7, u"Vector"},
};

// The paper templates keep their centimetre sizes in every language, so only the names differ.
const TText kChinese[] = {
    {0, u"右侧装订(日本漫画)"},
    {1, u"左侧装订(中美漫画)"},
    {2, u"投稿漫画 ( 25.8 x 36.4 cm )"},
    {3, u"同人漫画 ( 21.0 x 29.8 cm )"},
    {4, u"1bpp (黑白)"},
    {5, u"8bpp (灰度)"},
    {6, u"32bpp (彩色)"},
    {7, u"矢量"},
};

}  // namespace

std::u16string NewProjectStr(int id) { return TextOfLocale(kJapanese, kEnglish, kChinese, id); }

}  // namespace sarn
