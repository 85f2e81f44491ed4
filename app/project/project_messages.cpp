/*
 * Builds the project windows' two messages from three-language tables, and TextOfLocale picks the
 * table for the run's language.
 */
#include "app/project/project_messages.h"

#include "app/l10n/text_table.h"

namespace sarn {

namespace {

const TText kPageCountJapanese[] = {{0, u"ページ数は 1 から 9999 までの整数で指定してください"}};
const TText kPageCountEnglish[] = {{0, u"The page count must be a whole number from 1 to 9999."}};
const TText kPageCountChinese[] = {{0, u"页数必须是 1 到 9999 之间的整数"}};

const TText kExportFailedJapanese[] = {{0, u"次のページは出力できませんでした: "}};
const TText kExportFailedEnglish[] = {{0, u"These pages could not be exported: "}};
const TText kExportFailedChinese[] = {{0, u"以下页面无法输出: "}};

}  // namespace

std::u16string PageCountMessage() { return TextOfLocale(kPageCountJapanese, kPageCountEnglish, kPageCountChinese, 0); }

// The page list is appended unchanged after the localized lead-in, so the caller formats the
// numbers.
std::u16string ExportFailedPagesMessage(const std::u16string& pages) {
  return TextOfLocale(kExportFailedJapanese, kExportFailedEnglish, kExportFailedChinese, 0) + pages;
}

}  // namespace sarn
