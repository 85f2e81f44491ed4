#pragma once
// Runs a caption translator on a real window in the three languages and checks what
// its rows' controls show: the design texts at Japanese, the row's own text in
// English and in Chinese, with no kana left on any of them and no control missing.

#include <gtest/gtest.h>

#include <QString>
#include <QWidget>

#include <string>
#include <vector>

#include "app/l10n/caption_rows.h"
#include "app/l10n/translate/caption_translator.h"
#include "engine/util/manga_string.h"

namespace sarn::test {

inline bool HasKana(const QString& text) {
  for (QChar c : text)
    if (c.unicode() >= 0x3040 && c.unicode() <= 0x30FF) return true;
  return false;
}

// Rows that rebuild a list step by step read back nothing, one item or the index, so
// they are checked by the caller.
inline bool IsListStep(const TCaptionRow& row) {
  return row.prop == TCaptionProp::ItemsRemoved || row.prop == TCaptionProp::ItemAdded ||
         row.prop == TCaptionProp::ItemSelected;
}

inline std::vector<QString> RowTexts(QWidget* window, TCaptionTable table) {
  std::vector<QString> shown;
  for (size_t i = 0; i < table.count; ++i) {
    QString text;
    shown.push_back(CaptionRowText(window, table.rows[i], &text) ? text : QStringLiteral("<missing>"));
  }
  return shown;
}

// The window must be registered under its instance name, in design texts; it is left
// in the texts of the last language run (Chinese). Translators run once per run in
// the program; here the same one runs three times on purpose.
inline void ExpectTranslatedInEveryLanguage(const char* instance, QWidget* window, TCaptionTable table,
                                            void (*translate)()) {
  SCOPED_TRACE(instance);
  TakeMissingCaptionComponents();
  const int saved = SLocale();
  const std::vector<QString> design = RowTexts(window, table);
  SetSLocale(kLocaleJapanese);
  translate();
  EXPECT_EQ(RowTexts(window, table), design);
  for (int locale : {kLocaleEnglish, kLocaleChinese}) {
    SetSLocale(locale);
    translate();
    const std::vector<QString> shown = RowTexts(window, table);
    for (size_t i = 0; i < table.count; ++i) {
      const TCaptionRow& row = table.rows[i];
      EXPECT_FALSE(HasKana(shown[i])) << row.component << " at " << locale << ": " << shown[i].toStdString();
      if (IsListStep(row)) continue;
      const char16_t* want = locale == kLocaleEnglish ? row.english : row.chinese;
      EXPECT_EQ(shown[i], QString::fromStdU16String(want)) << row.component << " at " << locale;
    }
  }
  EXPECT_TRUE(TakeMissingCaptionComponents().empty());
  SetSLocale(saved);
}

}  // namespace sarn::test
