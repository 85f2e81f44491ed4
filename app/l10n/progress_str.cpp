/*
 * Keys the progress window's two texts by the header constants kProgressStrCaption and
 * kProgressStrCancel, so the tables and their callers share the same ids, and looks them up
 * through TextOfLocale.
 */
#include "app/l10n/progress_str.h"

#include "app/l10n/text_table.h"

namespace sarn {

namespace {

const TText kJapanese[] = {
    {kProgressStrCaption, u"処理中です..."},
    {kProgressStrCancel, u"中断"},
};

const TText kEnglish[] = {
    {kProgressStrCaption, u"Processing..."},
    {kProgressStrCancel, u"Cancel"},
};

const TText kChinese[] = {
    {kProgressStrCaption, u"正在处理..."},
    {kProgressStrCancel, u"取消"},
};

}  // namespace

std::u16string ProgressStr(int id) { return TextOfLocale(kJapanese, kEnglish, kChinese, id); }

}  // namespace sarn
