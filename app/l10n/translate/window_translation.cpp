/*
 * Looks up the window registered under an instance name and applies a caption table to it, but
 * only while one is registered.
 */
#include "app/l10n/translate/window_translation.h"

#include "app/l10n/translate/caption_translator.h"

namespace sarn {

void TranslateRegisteredWindow(const char* instanceName, TCaptionTable table) {
  if (QWidget* window = TranslatedWindow(instanceName)) ApplyCaptionRows(window, table);
}

}  // namespace sarn
