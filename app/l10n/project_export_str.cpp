/*
 * Keeps four page-number position names per language, ids 0 to 3 with 3 the hidden number, and
 * returns them through TextOfLocale for the current language.
 */
#include "app/l10n/project_export_str.h"

#include "app/l10n/text_table.h"

namespace sarn {

namespace {

const TText kJapanese[] = {
    {0, u"中央"},
    {1, u"外側"},
    {2, u"内側"},
    {3, u"隠しノンブル"},
};

const TText kEnglish[] = {
    {0, u"Center"},
    {1, u"Outside"},
    {2, u"Inside"},
    {3, u"Hidden"},
};

const TText kChinese[] = {
    {0, u"中心"},
    {1, u"外侧"},
    {2, u"内侧"},
    {3, u"隐蔽页码"},
};

}  // namespace

std::u16string ProjectExportStr(int id) { return TextOfLocale(kJapanese, kEnglish, kChinese, id); }

}  // namespace sarn
