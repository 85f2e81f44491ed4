// The translators of windows that do not exist in this program yet: with no window
// to work on they set nothing. Each gets its rows when its window is built.
#include "app/l10n/translate/translators.h"

namespace sarn {

// Vector objects.
void TranslateObjectAdd() {}
void TranslateObjectAddPolygon() {}
void TranslateObjectComic() {}
void TranslateObjectImg() {}
void TranslateObjectProperty() {}

// 3D objects.
void TranslateObject3D() {}
void TranslateObject3DProperty() {}

// Projects.
void TranslateProject() {}
void TranslateNewProject() {}
void TranslatePageAdd() {}
void TranslatePrintOut() {}
void TranslateProjectDelete() {}
void TranslateProjectExport() {}
void TranslateProjectInsert() {}
void TranslateProjectWeb() {}

// Filter dialogs.
void TranslateFilterARGB() {}
void TranslateFilterBalance() {}
void TranslateFilterChannel() {}
void TranslateFilterConcent() {}
void TranslateFilterGauss() {}
void TranslateFilterHSV() {}
void TranslateFilterLevel() {}
void TranslateFilterMosaic() {}
void TranslateFilterMotion() {}
void TranslateFilterNoise() {}
void TranslateFilterPoster() {}
void TranslateFilterRadial() {}
void TranslateFilterRyusen() {}
void TranslateFilterTonecurve() {}
void TranslateFilterUni() {}

// Preferences and key bindings.
void TranslateEnv() {}
void TranslateShortcut() {}
void TranslateShortcutInput() {}

}  // namespace sarn
