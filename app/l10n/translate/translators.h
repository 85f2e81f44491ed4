#pragma once
// The caption translators: each sets the English or Chinese texts of one window,
// found under its instance name, and does nothing while that window does not exist.

namespace sarn {

// The main window's menu bar.
void TranslateMainMenu();

// Tool palettes.
void TranslateColor();
void TranslatePalette();
void TranslateTool();
void TranslateNavi();
void TranslateControl();
void TranslateBgColor();
void TranslatePaletteProp();

// Brush palettes.
void TranslateBrush();
void TranslateBrushControl();
void TranslateBrushDesign();
void TranslateBrushSizeList();
void TranslateTextureName();
void TranslateTextureProperty();

// Layer palette.
void TranslateLayer();
void TranslateCustomLayer();
void TranslateLayerHalftone();
void TranslateLayerProperty();

// Vector objects.
void TranslateObject();
void TranslateObjectAdd();
void TranslateObjectAddPolygon();
void TranslateObjectComic();
void TranslateObjectImg();
void TranslateObjectProperty();
void TranslateObjectText();

// 3D objects.
void TranslateObject3D();
void TranslateObject3DProperty();

// Projects.
void TranslateProject();
void TranslateNewProject();
void TranslatePageAdd();
void TranslatePrintOut();
void TranslateProjectDelete();
void TranslateProjectExport();
void TranslateProjectInsert();
void TranslateProjectWeb();

// Filter dialogs.
void TranslateFilterARGB();
void TranslateFilterBalance();
void TranslateFilterChannel();
void TranslateFilterConcent();
void TranslateFilterGauss();
void TranslateFilterHSV();
void TranslateFilterLevel();
void TranslateFilterMosaic();
void TranslateFilterMotion();
void TranslateFilterNoise();
void TranslateFilterPoster();
void TranslateFilterRadial();
void TranslateFilterRyusen();
void TranslateFilterTonecurve();
void TranslateFilterUni();

// Document dialogs.
void TranslateCanvasReso();
void TranslateCanvasSize();
void TranslateDither();
void TranslateExport();
void TranslateGridSet();
void TranslateHomo();
void TranslateKomaDiv();
void TranslateMove();
void TranslateMoveItem();
void TranslateName();
void TranslateNew();
void TranslateProgress();
void TranslateRot();
void TranslateSelectBorder();
void TranslateSelectExtend();
void TranslateSelectMode();
void TranslateTab();
void TranslateZoom();

// Preferences and key bindings.
void TranslateEnv();
void TranslateShortcut();
void TranslateShortcutInput();

// Image option dialogs.
void TranslatePSDOption();
void TranslateRasterizeOption();

}  // namespace sarn
