// Temporary: replaced when the texts land.
#include "app/l10n/translate/translators.h"

namespace sarn {

void TranslateMainMenu() {}
void TranslateColor() {}
void TranslatePalette() {}
void TranslateTool() {}
void TranslateNavi() {}
void TranslateControl() {}
void TranslateBgColor() {}
void TranslatePaletteProp() {}
void TranslateCanvasReso() {}
void TranslateCanvasSize() {}
void TranslateDither() {}
void TranslateExport() {}
void TranslateGridSet() {}
void TranslateHomo() {}
void TranslateKomaDiv() {}
void TranslateMove() {}
void TranslateMoveItem() {}
void TranslateName() {}
void TranslateNew() {}
void TranslateProgress() {}
void TranslateRot() {}
void TranslateSelectBorder() {}
void TranslateSelectExtend() {}
void TranslateSelectMode() {}
void TranslateTab() {}
void TranslateZoom() {}
void TranslatePSDOption() {}
void TranslateRasterizeOption() {}
void TranslateBrush() {}
void TranslateBrushControl() {}
void TranslateBrushDesign() {}
void TranslateBrushSizeList() {}

}  // namespace sarn
