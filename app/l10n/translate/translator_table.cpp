/*
 * Lists every caption translator with its name, function, window instance name and a flag that
 * marks it as part of the translation pass. TavrikMenuTranslate walks this table from the start
 * for kPassTranslatorCount entries, marking each instance's window and calling the function in
 * table order. TranslatorOfWindow finds a window's entry by instance name, so a window that
 * registers later can run its translator through RunTranslatorOnce. The 63 flagged entries come
 * first and the 10 palette entries last; the pass counts rather than reading the flag, so that
 * grouping must be kept.
 */
#include "app/l10n/translate/translator_table.h"

#include <cstring>

#include "app/l10n/translate/translators.h"

namespace sarn {

namespace {

// The instance column is what TavrikMenuTranslate marks and TranslatorOfWindow searches. It must
// equal the name each translator passes to TranslatedWindow or TranslateRegisteredWindow. Instance
// names are unique here; a duplicate would always find the first.
const TTranslatorEntry kTable[] = {
    // The translation pass, in the order of its calls.
    {"TranslateMainMenu", TranslateMainMenu, "MainForm", true},
    {"TranslateBgColor", TranslateBgColor, "FormBgColor", true},
    {"TranslateBrushDesign", TranslateBrushDesign, "FormBrushDesign", true},
    {"TranslateBrushSizeList", TranslateBrushSizeList, "FormBrushSizeList", true},
    {"TranslateCustomLayer", TranslateCustomLayer, "FormCustomLayer", true},
    {"TranslateCanvasReso", TranslateCanvasReso, "FormCanvasReso", true},
    {"TranslateCanvasSize", TranslateCanvasSize, "FormCanvasSize", true},
    {"TranslateDither", TranslateDither, "FormDither", true},
    {"TranslateEnv", TranslateEnv, "FormEnv", true},
    {"TranslateExport", TranslateExport, "FormExport", true},
    {"TranslateGridSet", TranslateGridSet, "FormGridSet", true},
    {"TranslateHomo", TranslateHomo, "FormHomo", true},
    {"TranslateKomaDiv", TranslateKomaDiv, "FormKomaDiv", true},
    {"TranslateLayerHalftone", TranslateLayerHalftone, "FormLayerHalftone", true},
    {"TranslateLayerProperty", TranslateLayerProperty, "FormLayerProperty", true},
    {"TranslateMove", TranslateMove, "FormMove", true},
    {"TranslateMoveItem", TranslateMoveItem, "FormMoveItem", true},
    {"TranslateName", TranslateName, "FormName", true},
    {"TranslateNew", TranslateNew, "FormNew", true},
    {"TranslateNewProject", TranslateNewProject, "FormNewProject", true},
    {"TranslateObject3D", TranslateObject3D, "FormObject3D", true},
    {"TranslateObject3DProperty", TranslateObject3DProperty, "FormObject3DProperty", true},
    {"TranslateObjectAdd", TranslateObjectAdd, "FormObjectAdd", true},
    {"TranslateObjectAddPolygon", TranslateObjectAddPolygon, "FormObjectAddPolygon", true},
    {"TranslateObjectComic", TranslateObjectComic, "FormObjectComic", true},
    {"TranslateObjectImg", TranslateObjectImg, "FormObjectImg", true},
    {"TranslateObjectProperty", TranslateObjectProperty, "FormObjectProperty", true},
    {"TranslateObjectText", TranslateObjectText, "FormObjectText", true},
    {"TranslatePageAdd", TranslatePageAdd, "FormPageAdd", true},
    {"TranslatePaletteProp", TranslatePaletteProp, "FormPaletteProp", true},
    {"TranslatePrintOut", TranslatePrintOut, "FormPrintOut", true},
    {"TranslateProgress", TranslateProgress, "FormProgress", true},
    {"TranslateProjectDelete", TranslateProjectDelete, "FormProjectDelete", true},
    {"TranslateProjectExport", TranslateProjectExport, "FormProjectExport", true},
    {"TranslateProjectInsert", TranslateProjectInsert, "FormProjectInsert", true},
    {"TranslateProjectWeb", TranslateProjectWeb, "FormProjectWeb", true},
    {"TranslatePSDOption", TranslatePSDOption, "FormPSDOption", true},
    {"TranslateRasterizeOption", TranslateRasterizeOption, "FormRasterizeOption", true},
    {"TranslateRot", TranslateRot, "FormRot", true},
    {"TranslateSelectBorder", TranslateSelectBorder, "FormSelectBorder", true},
    {"TranslateSelectExtend", TranslateSelectExtend, "FormSelectExtend", true},
    {"TranslateSelectMode", TranslateSelectMode, "FormSelectMode", true},
    {"TranslateShortcut", TranslateShortcut, "FormShortcut", true},
    {"TranslateShortcutInput", TranslateShortcutInput, "FormShortcutInput", true},
    {"TranslateTab", TranslateTab, "FormTab", true},
    {"TranslateTextureName", TranslateTextureName, "FormTextureName", true},
    {"TranslateTextureProperty", TranslateTextureProperty, "FormTextureProperty", true},
    {"TranslateZoom", TranslateZoom, "FormZoom", true},
    {"TranslateFilterARGB", TranslateFilterARGB, "FormFilterARGB", true},
    {"TranslateFilterBalance", TranslateFilterBalance, "FormFilterBalance", true},
    {"TranslateFilterChannel", TranslateFilterChannel, "FormFilterChannel", true},
    {"TranslateFilterConcent", TranslateFilterConcent, "FormFilterConcent", true},
    {"TranslateFilterGauss", TranslateFilterGauss, "FormFilterGauss", true},
    {"TranslateFilterHSV", TranslateFilterHSV, "FormFilterHSV", true},
    {"TranslateFilterLevel", TranslateFilterLevel, "FormFilterLevel", true},
    {"TranslateFilterMosaic", TranslateFilterMosaic, "FormFilterMosaic", true},
    {"TranslateFilterMotion", TranslateFilterMotion, "FormFilterMotion", true},
    {"TranslateFilterNoise", TranslateFilterNoise, "FormFilterNoise", true},
    {"TranslateFilterPoster", TranslateFilterPoster, "FormFilterPoster", true},
    {"TranslateFilterRadial", TranslateFilterRadial, "FormFilterRadial", true},
    {"TranslateFilterRyusen", TranslateFilterRyusen, "FormFilterRyusen", true},
    {"TranslateFilterTonecurve", TranslateFilterTonecurve, "FormFilterTonecurve", true},
    {"TranslateFilterUni", TranslateFilterUni, "FormFilterUni", true},
    // The palettes, each at its own first activation.
    {"TranslateColor", TranslateColor, "FormColor", false},
    {"TranslatePalette", TranslatePalette, "FormPalette", false},
    {"TranslateTool", TranslateTool, "FormToolbar", false},
    {"TranslateNavi", TranslateNavi, "FormNavi", false},
    {"TranslateControl", TranslateControl, "FormControl", false},
    {"TranslateBrush", TranslateBrush, "FormBrush", false},
    {"TranslateBrushControl", TranslateBrushControl, "FormBrushControl", false},
    {"TranslateLayer", TranslateLayer, "FormLayer", false},
    {"TranslateObject", TranslateObject, "FormObject", false},
    {"TranslateProject", TranslateProject, "FormProject", false},
};

// Adding or removing a row without updating kTranslatorCount fails here at compile time. The pass
// count, and the rule that flagged rows come first, are not checked by this assert.
static_assert(sizeof(kTable) / sizeof(kTable[0]) == kTranslatorCount);

}  // namespace

// Returns the first element of a fixed array with no terminator. Callers must stop at
// kTranslatorCount, or at kPassTranslatorCount for the pass.
const TTranslatorEntry* TranslatorTable() { return kTable; }

// Linear search by exact, case-sensitive name. It returns a pointer into the static table, valid
// for the whole program, or null.
const TTranslatorEntry* TranslatorOfWindow(const char* instanceName) {
  // A null name returns null at once, so strcmp never gets a null pointer.
  if (!instanceName) return nullptr;
  for (const TTranslatorEntry& entry : kTable) {
    if (std::strcmp(entry.instance, instanceName) == 0) return &entry;
  }
  // Reached for any name not in the table, for example a window with no translator; callers get
  // null and must check it.
  return nullptr;
}

}  // namespace sarn
