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

// The image option dialogs.
TCaptionTable RasterizeOptionCaptions();  // FormRasterizeOption
TCaptionTable PSDOptionCaptions();        // FormPSDOption

// The tool palettes.
TCaptionTable ColorCaptions();        // FormColor
TCaptionTable PaletteCaptions();      // FormPalette
TCaptionTable ToolCaptions();         // FormToolbar
TCaptionTable NaviCaptions();         // FormNavi
TCaptionTable ControlCaptions();      // FormControl
TCaptionTable BgColorCaptions();      // FormBgColor
TCaptionTable PalettePropCaptions();  // FormPaletteProp

// The layer palette's dialogs.
TCaptionTable LayerHalftoneCaptions();  // FormLayerHalftone
TCaptionTable LayerPropertyCaptions();  // FormLayerProperty
// The layer palette's Edit and Convert menus, colour pop-up and custom-preset item
// (on FormLayer), and the custom layer dialog.
TCaptionTable LayerMenuCaptionRows();    // FormLayer
TCaptionTable CustomLayerCaptionRows();  // FormCustomLayer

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
