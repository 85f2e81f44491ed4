#pragma once
// The caption rows of the translators, one table per window, so that a window's
// texts can be checked before or without the window.

#include "app/l10n/caption_rows.h"

namespace sarn {

// The main window's menu bar.
TCaptionTable MainMenuCaptions();

// The document dialogs, each on the window registered under the instance name.
TCaptionTable CanvasResoCaptions();    // FormCanvasReso
TCaptionTable CanvasSizeCaptions();    // FormCanvasSize
TCaptionTable DitherCaptions();        // FormDither
TCaptionTable ExportCaptions();        // FormExport
TCaptionTable GridSetCaptions();       // FormGridSet
TCaptionTable HomoCaptions();          // FormHomo
TCaptionTable KomaDivCaptions();       // FormKomaDiv
TCaptionTable MoveCaptions();          // FormMove
TCaptionTable MoveItemCaptions();      // FormMoveItem
TCaptionTable NameCaptions();          // FormName
TCaptionTable NewCaptions();           // FormNew
TCaptionTable ProgressCaptions();      // FormProgress
TCaptionTable RotCaptions();           // FormRot
TCaptionTable SelectBorderCaptions();  // FormSelectBorder
TCaptionTable SelectExtendCaptions();  // FormSelectExtend
TCaptionTable SelectModeCaptions();    // FormSelectMode
TCaptionTable TabCaptions();           // FormTab
TCaptionTable ZoomCaptions();          // FormZoom

// The text style dialog.
TCaptionTable ObjectTextCaptions();  // FormObjectText

// The object palette's menus.
TCaptionTable ObjectCaptions();  // FormObject
// The object style dialogs.
TCaptionTable ObjectPropertyCaptions();  // FormObjectProperty
TCaptionTable ObjectImgCaptions();       // FormObjectImg
TCaptionTable ObjectComicCaptions();     // FormObjectComic
// The object add dialogs.
TCaptionTable ObjectAddCaptions();         // FormObjectAdd
TCaptionTable ObjectAddPolygonCaptions();  // FormObjectAddPolygon

// The image option dialogs.
TCaptionTable RasterizeOptionCaptions();  // FormRasterizeOption
TCaptionTable PSDOptionCaptions();        // FormPSDOption

// The colour filter dialogs.
TCaptionTable FilterARGBCaptions();     // FormFilterARGB
TCaptionTable FilterBalanceCaptions();  // FormFilterBalance
TCaptionTable FilterChannelCaptions();  // FormFilterChannel
TCaptionTable FilterHSVCaptions();      // FormFilterHSV
TCaptionTable FilterPosterCaptions();   // FormFilterPoster

// The tool palettes.
TCaptionTable ColorCaptions();        // FormColor
TCaptionTable PaletteCaptions();      // FormPalette
TCaptionTable ToolCaptions();         // FormToolbar
TCaptionTable NaviCaptions();         // FormNavi
TCaptionTable ControlCaptions();      // FormControl
TCaptionTable BgColorCaptions();      // FormBgColor
TCaptionTable PalettePropCaptions();  // FormPaletteProp

// The blur dialogs.
TCaptionTable FilterGaussCaptions();   // FormFilterGauss
TCaptionTable FilterMotionCaptions();  // FormFilterMotion
TCaptionTable FilterRadialCaptions();  // FormFilterRadial
// The mosaic and noise dialogs.
TCaptionTable FilterMosaicCaptions();  // FormFilterMosaic
TCaptionTable FilterNoiseCaptions();   // FormFilterNoise
// The effect-line dialogs.
TCaptionTable FilterConcentCaptions();  // FormFilterConcent
TCaptionTable FilterRyusenCaptions();   // FormFilterRyusen
TCaptionTable FilterUniCaptions();      // FormFilterUni
// The Levels and tone curve dialogs.
TCaptionTable FilterLevelCaptions();      // FormFilterLevel
TCaptionTable FilterTonecurveCaptions();  // FormFilterTonecurve
// The layer palette, its menus and its dialogs.
TCaptionTable LayerCaptions();          // FormLayer
TCaptionTable CustomLayerCaptions();    // FormCustomLayer
TCaptionTable LayerHalftoneCaptions();  // FormLayerHalftone
TCaptionTable LayerPropertyCaptions();  // FormLayerProperty

// The 3D object window and its property dialog.
TCaptionTable Object3DCaptions();          // FormObject3D
TCaptionTable Object3DPropertyCaptions();  // FormObject3DProperty

// The project panel and the project dialogs.
TCaptionTable ProjectCaptions();        // FormProject
TCaptionTable NewProjectCaptions();     // FormNewProject
TCaptionTable PageAddCaptions();        // FormPageAdd
TCaptionTable PrintOutCaptions();       // FormPrintOut
TCaptionTable ProjectDeleteCaptions();  // FormProjectDelete
TCaptionTable ProjectExportCaptions();  // FormProjectExport
TCaptionTable ProjectInsertCaptions();  // FormProjectInsert
TCaptionTable ProjectWebCaptions();     // FormProjectWeb

// The brush palette, the brush control window and the brush and pattern dialogs.
TCaptionTable BrushCaptions();            // FormBrush
TCaptionTable BrushControlCaptions();     // FormBrushControl
TCaptionTable BrushDesignCaptions();      // FormBrushDesign
TCaptionTable BrushSizeListCaptions();    // FormBrushSizeList
TCaptionTable TextureNameCaptions();      // FormTextureName
TCaptionTable TexturePropertyCaptions();  // FormTextureProperty

// The key-binding editor and its key-capture dialog.
TCaptionTable ShortcutCaptions();       // FormShortcut
TCaptionTable ShortcutInputCaptions();  // FormShortcutInput
// The preferences dialog.
TCaptionTable EnvCaptions();  // FormEnv

// A text the window's design lacks, set in Japanese as well.
struct TDesignText {
  const char* component;
  const char16_t* text;
};
struct TDesignTexts {
  const TDesignText* rows;
  size_t count;
};
// The navigator's seven button hints in Japanese.
TDesignTexts NaviJapaneseHints();

}  // namespace sarn
