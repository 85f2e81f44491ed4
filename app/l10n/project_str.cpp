/*
 * Holds the project panel's five messages per language, ids 0 to 4, and returns the current
 * language's text through TextOfLocale.
 */
#include "app/l10n/project_str.h"

#include "app/l10n/text_table.h"

namespace sarn {

namespace {

const TText kJapanese[] = {
    {0, u"ファイルを上書きしてしまいますが、よろしいですか？"},
    {1, u"ファイルを上書きしますが、よろしいですか？"},
    {2, u"プリンタが取得できませんでした"},
    {3, u"プロジェクト設定"},
    {4, u"プロジェクトから外しますが、宜しいですか？"},
};

// Ids 0 and 1 differ in Japanese but share one text here and in Chinese, so both keys are still
// needed even though the words match.
const TText kEnglish[] = {
    {0, u"Proceed to overwrite the file?"},
    {1, u"Proceed to overwrite the file?"},
    {2, u"The printer could not be obtained."},
    {3, u"Project Settings"},
    {4, u"Proceed to remove from the project?"},
};

const TText kChinese[] = {
    {0, u"确定要覆盖文件吗?"},
    {1, u"确定要覆盖文件吗?"},
    {2, u"无法获取打印机"},
    {3, u"项目设置"},
    {4, u"确定要从项目中移除吗?"},
};

}  // namespace

std::u16string ProjectStr(int id) { return TextOfLocale(kJapanese, kEnglish, kChinese, id); }

}  // namespace sarn
