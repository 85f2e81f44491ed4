#include "app/l10n/translate/translation_pass.h"

#include <QVariant>
#include <QWidget>

#include "app/l10n/translate/caption_translator.h"
#include "app/l10n/translate/translator_table.h"

namespace sarn {

namespace {

// Marks a window instance whose translator has run (the mark dies with it).
constexpr const char* kTranslatedMark = "tavrikCaptionsTranslated";

bool g_passRan = false;

std::function<void(const char*)>& CallObserver() {
  static std::function<void(const char*)> observer;
  return observer;
}

void Call(const TTranslatorEntry& entry) {
  if (CallObserver()) CallObserver()(entry.name);
  entry.translate();
}

}  // namespace

void TavrikMenuTranslate() {
  // Set first: a window that registers while the pass runs is translated as made.
  g_passRan = true;
  const TTranslatorEntry* table = TranslatorTable();
  for (size_t i = 0; i < kPassTranslatorCount; ++i) {
    const TTranslatorEntry& entry = table[i];
    if (QWidget* window = TranslatedWindow(entry.instance)) window->setProperty(kTranslatedMark, true);
    Call(entry);
  }
}

bool TranslationPassRan() { return g_passRan; }

void ForgetTranslationPass() { g_passRan = false; }

void RunTranslatorOnce(const TTranslatorEntry& entry, QWidget* window) {
  if (!window || window->property(kTranslatedMark).toBool()) return;
  window->setProperty(kTranslatedMark, true);
  Call(entry);
}

void SetTranslatorCallObserver(std::function<void(const char*)> observer) { CallObserver() = std::move(observer); }

}  // namespace sarn
