#pragma once
// Every caption translator with the window instance it works on, and whether the
// translation pass runs it or its palette runs it itself, when it registers.

#include <cstddef>

namespace sarn {

struct TTranslatorEntry {
  const char* name;        // "TranslateZoom"
  void (*translate)();
  const char* instance;    // "FormZoom"
  bool inPass;             // false: a palette that translates itself
};

// The 63 translators of the translation pass in the order of their calls, then the
// ten palettes' translators.
constexpr size_t kPassTranslatorCount = 63;
constexpr size_t kTranslatorCount = 73;
const TTranslatorEntry* TranslatorTable();

// The translator of the window registered under this instance name; null for none.
const TTranslatorEntry* TranslatorOfWindow(const char* instanceName);

}  // namespace sarn
