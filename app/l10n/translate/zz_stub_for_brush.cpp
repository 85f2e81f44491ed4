// Temporary: replaced at merge.
// Stand-ins of the caption applier so that the brush palettes link before the
// translation work lands.

#include <QWidget>

#include <map>
#include <string>

#include "app/l10n/translate/caption_translator.h"

namespace sarn {

namespace {
std::map<std::string, QWidget*>& Windows() {
  static std::map<std::string, QWidget*> windows;
  return windows;
}
}  // namespace

void RegisterTranslatedWindow(const char* instanceName, QWidget* window) {
  if (!instanceName) return;
  if (window)
    Windows()[instanceName] = window;
  else
    Windows().erase(instanceName);
}

QWidget* TranslatedWindow(const char* instanceName) {
  if (!instanceName) return nullptr;
  auto it = Windows().find(instanceName);
  return it == Windows().end() ? nullptr : it->second;
}

std::vector<std::string> ApplyCaptionRows(QWidget*, TCaptionTable) { return {}; }

}  // namespace sarn
