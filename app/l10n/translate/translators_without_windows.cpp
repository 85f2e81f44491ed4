// The translators of windows that do not exist in this program yet: with no window
// to work on they set nothing. Each gets its rows when its window is built.
#include "app/l10n/translate/translators.h"

namespace sarn {

// Key bindings.
void TranslateShortcut() {}
void TranslateShortcutInput() {}

}  // namespace sarn
