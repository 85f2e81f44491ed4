#pragma once
// Runs a window's caption rows on the window registered under its instance name.

#include "app/l10n/caption_rows.h"

namespace sarn {

// Nothing happens while no window is registered under the name.
void TranslateRegisteredWindow(const char* instanceName, TCaptionTable table);

}  // namespace sarn
