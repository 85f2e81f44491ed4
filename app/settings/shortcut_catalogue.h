#pragma once
// The fixed list of main-window commands whose keys the user can change.

#include "app/settings/tavrik_shortcut.h"

namespace sarn {

struct TShortcutCommand {
  const char16_t* id;
  bool ctrl;
  bool shift;
  bool alt;
  const char16_t* key;  // the default key; empty: no default
  const char* action;   // the main-window action whose shortcut the command sets
};

const TShortcutCommand* ShortcutCatalogue();
int ShortcutCatalogueCount();

}  // namespace sarn
