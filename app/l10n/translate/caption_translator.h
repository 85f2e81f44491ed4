#pragma once
// Applies caption rows to a window in the language of the run, and keeps the
// windows that translators work on under their instance names.

#include <string>
#include <vector>

#include "app/l10n/caption_rows.h"

class QWidget;

namespace sarn {

// A window registers under its instance name ("FormDither", "MainForm") when it is
// made; a translator finds its window only there. Registering null removes it.
void RegisterTranslatedWindow(const char* instanceName, QWidget* window);
// The registered window, or null when none is registered under the name.
QWidget* TranslatedWindow(const char* instanceName);

// Sets the English (SLocale 1) or Chinese (SLocale 2) texts of the rows on the
// controls inside scope, searched by object name; at Japanese nothing is set.
// Returns the components of rows that were not found (each set nothing).
std::vector<std::string> ApplyCaptionRows(QWidget* scope, TCaptionTable table);

}  // namespace sarn
