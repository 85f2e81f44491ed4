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

#include <functional>

class QString;

namespace sarn {

// The instance name a window is registered under; empty when it is not.
std::string TranslatedWindowName(const QWidget* window);

// Every component reported missing since the last call, as "Instance.Component",
// and forgets them. A missing component is also logged with qWarning.
std::vector<std::string> TakeMissingCaptionComponents();

// Hands every table given to ApplyCaptionRows, with its window (null when the
// window does not exist), to the observer; in a dry run nothing is set and nothing
// is reported missing. Tests read the rows of every translator this way. A null
// observer ends it.
using TCaptionRowsObserver = std::function<void(QWidget* scope, TCaptionTable table)>;
void SetCaptionRowsObserver(TCaptionRowsObserver observer, bool dryRun);

// What the row's control shows now for the row's property (several texts joined by
// '\n'; for the rows that rebuild a list step by step: nothing for the removal, the
// item at the row's position, the selected index); false when the component is missing or has no such text.
bool CaptionRowText(QWidget* scope, const TCaptionRow& row, QString* text);

}  // namespace sarn
