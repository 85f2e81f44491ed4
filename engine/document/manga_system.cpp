/*
 * Holds the settings shared by all documents and moves them to and from a settings store.
 * LoadConfig reads the keys in a fixed order, and the order matters. The grid steps set the unit
 * as they are read, and an explicit "GridUnit" read after them overrides it. The two selection
 * display flags combine into one bit field, which SaveConfig splits back into two keys. The zoom
 * table is filled at construction from the 25 fixed steps and can be replaced by the 73-step fine
 * table.
 */
#include "engine/document/manga_system.h"

#include <algorithm>
#include <cmath>

#include "engine/util/config_file.h"
#include "engine/util/ui_mag.h"
#include "platform/display_services.h"

namespace sarn {
namespace {

// Written out rather than computed, so that every step is exactly the value the
// views and the stored zoom levels expect.
constexpr double kZoomSteps[CMangaSystem::kZoomStepCount] = {
    0.015625, 0.02078125, 0.03125, 0.0415625, 0.0625, 0.083125, 0.125, 0.16625, 0.25,
    0.3325,   0.5,        0.665,   1.0,       1.5,    2.0,      3.0,   4.0,     6.0,
    8.0,      12.0,       16.0,    24.0,      32.0,   48.0,     64.0,
};

// Limits applied to grid steps read from the store, in pixels and in centimetres.
constexpr int kGridPixelMin = 5;
constexpr int kGridPixelMax = 1000;
constexpr double kGridCmMin = 0.1;
constexpr double kGridCmMax = 100.0;

// Colours are stored as the signed value of their 0xAARRGGBB word.
int ColorToNum(TBpp32 c) { return static_cast<int32_t>(c.Word()); }
// Whatever alpha was stored, the colour is made fully opaque.
TBpp32 OpaqueColor(int stored) { return TBpp32(static_cast<uint32_t>(stored) | 0xFF000000u); }

// A NaN read keeps the fallback rather than reaching clamp, which cannot order a NaN.
double ClampCm(double v, double fallback) {
  if (std::isnan(v)) return fallback;
  return std::clamp(v, kGridCmMin, kGridCmMax);
}

}  // namespace

CMangaSystem::CMangaSystem() { SetZoomConstant(); }

void CMangaSystem::SetZoomConstant() { zoomTable.assign(std::begin(kZoomSteps), std::end(kZoomSteps)); }

// There are 24 neighbour pairs with three values each, giving 72, plus the last step:
// kFineZoomStepCount. For a = 1 and b = 1.5 this adds 1, 1.1 and 1.25.
void CMangaSystem::SetZoomConstant2() {
  zoomTable.clear();
  zoomTable.reserve(kFineZoomStepCount);
  for (int i = 0; i + 1 < kZoomStepCount; ++i) {
    const double a = kZoomSteps[i];
    const double b = kZoomSteps[i + 1];
    zoomTable.push_back(a);
    zoomTable.push_back(a + 0.2 * (b - a));
    zoomTable.push_back(a + 0.5 * (b - a));
  }
  zoomTable.push_back(kZoomSteps[kZoomStepCount - 1]);
}

// Zero means no DPI was given; it falls back to 600.
void CMangaSystem::SetCopyDpi(int dpi) { copyDpi = dpi == 0 ? 600 : dpi; }

void CMangaSystem::GetCopyPos(int* x, int* y, const CMangaEngine* engine) const {
  // A null copySource never matches, even when engine is null.
  const bool same = copySource != nullptr && engine == copySource;
  if (x) *x = same ? copyX : 0;
  if (y) *y = same ? copyY : 0;
}

TBpp32 CMangaSystem::BGColor() const {
  // The colour bits are kept, and the alpha byte is forced to 0xFF.
  return TBpp32((DisplayServices().MenuBarColor() & 0x00FFFFFFu) | 0xFF000000u);
}

void CMangaSystem::LoadConfig(const CConfigFile& config, const std::string& folder) {
  // Each Get call leaves its member unchanged when the key is missing, so the values already in
  // place act as the defaults.
  ConfigGetBool(config, folder, "RulerShow", rulerShow);
  ConfigGetBool(config, folder, "BrushsizeShow", brushSizeShow);
  ConfigGetBool(config, folder, "SkipGrid", skipGrid);
  ConfigGetBool(config, folder, "LayerPreview", layerPreview);
  // These three take the application's own defaults when the store has no key: the
  // engine's fresh settings differ (no grid is shown until the user asks for it).
  fitZoom = true;
  ConfigGetBool(config, folder, "FitZoom", fitZoom);
  multiThread = true;
  ConfigGetBool(config, folder, "MultiThread", multiThread);
  ConfigGetNum(config, folder, "GridZoom", gridZoom);
  ConfigGetBool(config, folder, "GridZoomEnabled", gridZoomEnabled);
  grid.gridShow = false;
  ConfigGetBool(config, folder, "GridShow", grid.gridShow);

  // Steps come in pairs and each decides the unit; an explicit unit read last wins.
  int n = 0;
  double r = 0.0;
  // Reading one axis also clamps the other one, so a step from an older value is kept in range
  // too. A stored 2 becomes 5, and 2000 becomes 1000.
  if (ConfigGetNum(config, folder, "GridPixelX", n)) {
    grid.gridUnit = 0;
    grid.gridPixelX = std::clamp(n, kGridPixelMin, kGridPixelMax);
    grid.gridPixelY = std::clamp(grid.gridPixelY, kGridPixelMin, kGridPixelMax);
  }
  if (ConfigGetNum(config, folder, "GridPixelY", n)) {
    grid.gridUnit = 0;
    grid.gridPixelX = std::clamp(grid.gridPixelX, kGridPixelMin, kGridPixelMax);
    grid.gridPixelY = std::clamp(n, kGridPixelMin, kGridPixelMax);
  }
  // A NaN from the store keeps the current step. If the other axis is NaN, it falls back to 1.0
  // cm.
  if (ConfigGetReal(config, folder, "GridCmX", r)) {
    grid.gridUnit = 1;
    grid.gridCmX = ClampCm(r, grid.gridCmX);
    grid.gridCmY = ClampCm(grid.gridCmY, 1.0);
  }
  if (ConfigGetReal(config, folder, "GridCmY", r)) {
    grid.gridUnit = 1;
    grid.gridCmX = ClampCm(grid.gridCmX, 1.0);
    grid.gridCmY = ClampCm(r, grid.gridCmY);
  }
  // Read after the four steps, so a stored unit overrides the one they set.
  ConfigGetNum(config, folder, "GridUnit", grid.gridUnit);

  bool ants = true;
  bool color = true;
  ConfigGetBool(config, folder, "SelectAnts", ants);
  ConfigGetBool(config, folder, "SelectColor", color);
  // Both flags false match no branch, so selectDisplay keeps its value.
  if (ants && color) {
    selectDisplay = 3;
  } else if (ants) {
    selectDisplay = 1;
  } else if (color) {
    selectDisplay = 2;
  }

  // The cast keeps the low 8 bits, so a stored 300 becomes 44.
  if (ConfigGetNum(config, folder, "SelectColorAlpha", n)) selectColorAlpha = static_cast<uint8_t>(n);
  if (ConfigGetNum(config, folder, "SelectColorValue", n)) selectColor = OpaqueColor(n);
  if (ConfigGetNum(config, folder, "QuickMaskAlpha", n)) quickMaskAlpha = static_cast<uint8_t>(n);
  if (ConfigGetNum(config, folder, "QuickMaskColor", n)) quickMaskColor = OpaqueColor(n);

  ConfigGetNum(config, folder, "FrameMarginX", frameMarginX);
  ConfigGetNum(config, folder, "FrameMarginY", frameMarginY);
  ConfigGetNum(config, folder, "FrameMarginUnit", frameMarginUnit);
  ConfigGetNum(config, folder, "ViewRotDeg", viewRotDeg);
  ConfigGetBool(config, folder, "ZoomCenter", zoomCenter);
  // Values other than 0 or 1 are ignored, and the current setting stays.
  if (ConfigGetNum(config, folder, "DragZoomType", n) && (n == 0 || n == 1)) dragZoomType = n;
  if (ConfigGetNum(config, folder, "DragZoomDir", n) && (n == 0 || n == 1)) dragZoomDir = n;
  ConfigGetBool(config, folder, "RightSpoit", rightSpoit);

  // The size is not stored; it follows the interface scale on every load.
  SetLayerThumb(static_cast<int>(LayerThumb() * UIMag()));
}

// Every key LoadConfig reads is written back. A Load of what this writes restores the same values,
// apart from the layer thumbnail size, which is never stored.
void CMangaSystem::SaveConfig(CConfigFile& config, const std::string& folder) const {
  ConfigSetBool(config, folder, "GridShow", grid.gridShow);
  ConfigSetNum(config, folder, "GridZoom", gridZoom);
  ConfigSetBool(config, folder, "GridZoomEnabled", gridZoomEnabled);
  ConfigSetNum(config, folder, "GridUnit", grid.gridUnit);
  ConfigSetNum(config, folder, "GridPixelX", grid.gridPixelX);
  ConfigSetNum(config, folder, "GridPixelY", grid.gridPixelY);
  ConfigSetReal(config, folder, "GridCmX", grid.gridCmX);
  ConfigSetReal(config, folder, "GridCmY", grid.gridCmY);
  ConfigSetBool(config, folder, "RulerShow", rulerShow);
  ConfigSetBool(config, folder, "BrushsizeShow", brushSizeShow);
  ConfigSetBool(config, folder, "SkipGrid", skipGrid);
  ConfigSetBool(config, folder, "FitZoom", fitZoom);
  ConfigSetBool(config, folder, "LayerPreview", layerPreview);
  ConfigSetBool(config, folder, "MultiThread", multiThread);
  // Bit 1 is the ants and bit 2 the colour overlay, so 3 writes both as true; LoadConfig joins
  // them back the same way.
  ConfigSetBool(config, folder, "SelectAnts", (selectDisplay & 1) != 0);
  ConfigSetBool(config, folder, "SelectColor", (selectDisplay & 2) != 0);
  ConfigSetNum(config, folder, "SelectColorAlpha", selectColorAlpha);
  // Stored as the signed 32-bit form of the 0xAARRGGBB word; loading forces the alpha back to
  // opaque.
  ConfigSetNum(config, folder, "SelectColorValue", ColorToNum(selectColor));
  ConfigSetNum(config, folder, "QuickMaskAlpha", quickMaskAlpha);
  ConfigSetNum(config, folder, "QuickMaskColor", ColorToNum(quickMaskColor));
  ConfigSetNum(config, folder, "FrameMarginX", frameMarginX);
  ConfigSetNum(config, folder, "FrameMarginY", frameMarginY);
  ConfigSetNum(config, folder, "FrameMarginUnit", frameMarginUnit);
  ConfigSetNum(config, folder, "ViewRotDeg", viewRotDeg);
  ConfigSetBool(config, folder, "ZoomCenter", zoomCenter);
  ConfigSetNum(config, folder, "DragZoomType", dragZoomType);
  ConfigSetNum(config, folder, "DragZoomDir", dragZoomDir);
  ConfigSetBool(config, folder, "RightSpoit", rightSpoit);
}

}  // namespace sarn
