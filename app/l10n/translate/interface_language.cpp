/*
 * Picks an interface font family and Qt's qtbase translations for the UI language and applies both
 * to the application. ApplyInterfaceLanguage reads SLocale once, sets the family on the
 * application font when there is one, then calls LoadQtTranslations. That function keeps the one
 * translator it installed in a function-local static and removes it before trying the next.
 */
#include "app/l10n/translate/interface_language.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

#include "engine/util/manga_string.h"
#include "platform/interface_font.h"

namespace sarn {

QString InterfaceFontFamilyOf(int locale) {
  std::string family;
  // Both tests run with no else, so any locale other than these two leaves family empty and the
  // result is an empty QString.
  if (locale == kLocaleJapanese) family = sarn::InterfaceFontFamily("Noto Sans CJK JP", "ja");
  if (locale == kLocaleChinese) family = sarn::InterfaceFontFamily("Noto Sans CJK SC", "zh-cn");
  return QString::fromStdString(family);
}

bool LoadQtTranslations(int locale) {
  static std::unique_ptr<QTranslator> installed;
  if (installed) {
    QCoreApplication::removeTranslator(installed.get());
    installed.reset();
  }
  QString name;
  if (locale == kLocaleJapanese) name = QStringLiteral("qtbase_ja");
  if (locale == kLocaleChinese) name = QStringLiteral("qtbase_zh_CN");
  if (name.isEmpty()) return false;
  auto translator = std::make_unique<QTranslator>();
  // The previous translator is already removed here, so a failed load or install leaves the
  // application with none.
  if (!translator->load(name, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) return false;
  if (!QCoreApplication::installTranslator(translator.get())) return false;
  // Ownership passes to the static only after installation succeeds, so the installed translator
  // outlives this call.
  installed = std::move(translator);
  return true;
}

void ApplyInterfaceLanguage() {
  const int locale = SLocale();
  const QString family = InterfaceFontFamilyOf(locale);
  if (!family.isEmpty()) {
    QFont font = QApplication::font();
    font.setFamilies({family});
    QApplication::setFont(font);
  }
  LoadQtTranslations(locale);
}

}  // namespace sarn
