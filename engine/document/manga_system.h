#pragma once
// The settings and small shared state that every document of the application uses
// alike: zoom steps, grid, ruler and selection display, the selection pen, panel
// division margins, layer thumbnail size and where the last clipboard copy came
// from. The main window holds the one instance; every document engine keeps a
// pointer to it.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/document/manga_grid.h"
#include "engine/draw/dither.h"
#include "engine/raster/pixel.h"

namespace sarn {

class CConfigFile;
class CMangaEngine;

class CMangaSystem {
 public:
  // The settings section of the main configuration file.
  static constexpr const char* kConfigFolder = "MainWindow";
  static constexpr int kZoomStepCount = 25;
  static constexpr int kFineZoomStepCount = 73;

  // The defaults below and the 25-step zoom table.
  CMangaSystem();

  // The 25 zoom steps: 2^-6 .. 2^-1 each followed by itself times 1.33, then
  // 2^0 .. 2^6 each (up to 32) followed by itself times 1.5.
  void SetZoomConstant();
  // 73 finer steps: between every two neighbours a < b of the 25 steps, a,
  // a + 0.2 (b - a) and a + 0.5 (b - a); then 64.
  void SetZoomConstant2();

  // copyDpi = dpi, or 600 for 0.
  void SetCopyDpi(int dpi);
  // The recorded copy position when the document is the one the last copy came
  // from, else (0, 0). Either output may be null.
  void GetCopyPos(int* x, int* y, const CMangaEngine* engine) const;

  // The background of the palettes' own drawings: the system's menu-bar colour,
  // opaque.
  TBpp32 BGColor() const;

  void SetLayerThumb(int size) { layerThumb = size; }
  int LayerThumb() const { return layerThumb; }

  // Reads the keyed members from a section of the settings store. A missing key, or
  // one stored with another type, leaves its member as it is. Selection display:
  // "SelectAnts" and "SelectColor" each count as true when missing; both true give 3,
  // one of them 1 or 2, both false leave selectDisplay. Colours become opaque, alpha
  // bytes keep their low 8 bits, grid steps are kept to 5..1000 pixels and
  // 0.1..100 cm, and each step read sets the grid unit to its own unit unless
  // "GridUnit" follows. Finally the layer thumbnail size is scaled by the user
  // interface magnification.
  void LoadConfig(const CConfigFile& config, const std::string& folder = kConfigFolder);
  // Writes every keyed member into the section (the store only, not the file).
  void SaveConfig(CConfigFile& config, const std::string& folder = kConfigFolder) const;

  // ---- last copy to the clipboard
  int32_t copyX = 0;
  int32_t copyY = 0;
  // Compared, never dereferenced.
  const CMangaEngine* copySource = nullptr;
  int32_t copyDpi = 600;

  // ---- drawing and view options
  bool multiThread = false;            // "MultiThread"
  bool fitZoom = false;                // "FitZoom"
  bool layerPreview = false;           // "LayerPreview"
  bool selectPen = false;              // the brush paints into the selection mask
  int32_t selectPenErase = 0;          // with selectPen: 0 adds to the selection, 1 removes
  TBpp32 quickMaskColor{0xFFFF0000u};  // "QuickMaskColor"
  uint8_t quickMaskAlpha = 96;         // "QuickMaskAlpha"
  int32_t selectDisplay = 1;           // 1 marching ants, 2 colour overlay, 3 both
  TBpp32 selectColor{0xFF0000FFu};     // "SelectColorValue"
  uint8_t selectColorAlpha = 96;       // "SelectColorAlpha"
  bool rulerShow = true;               // "RulerShow"
  CMangaGrid grid;                     // "GridUnit", "GridShow", "GridPixelX/Y", "GridCmX/Y"
  double gridUnit2X = 1.0;             // steps of the third grid unit
  double gridUnit2Y = 1.0;
  int32_t gridZoom = 8;         // "GridZoom": stronger line spacing of the pixel grid
  bool gridZoomEnabled = true;  // "GridZoomEnabled"
  bool brushSizeShow = false;   // "BrushsizeShow"
  bool skipGrid = false;        // "SkipGrid"
  int32_t viewRotDeg = 30;      // "ViewRotDeg"
  int32_t frameMarginX = 2;     // "FrameMarginX"
  int32_t frameMarginY = 6;     // "FrameMarginY"
  int32_t frameMarginUnit = 0;  // "FrameMarginUnit"
  int32_t layerThumb = 36;
  bool zoomCenter = false;                // "ZoomCenter"
  int32_t dragZoomType = 0;               // "DragZoomType"
  int32_t dragZoomDir = 0;                // "DragZoomDir"
  bool rightSpoit = false;                // "RightSpoit"
  bool debugDisplay[2] = {false, false};  // developer display switches

  // Ascending zoom factors; the views step along them.
  std::vector<double> zoomTable;
  CDither dither;
};

}  // namespace sarn
