// Temporary: replaced when the texts land.
#include "app/l10n/translate/translators.h"

namespace sarn {

void TranslateBrush() {}
void TranslateBrushControl() {}
void TranslateBrushDesign() {}
void TranslateBrushSizeList() {}

}  // namespace sarn
