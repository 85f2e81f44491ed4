/*
 * Reads and writes section "MainWindow" of config.xml and section "Palette" of label.xml through
 * the ConfigGet and ConfigSet helpers, moving values between CMainConfig's members and the
 * CMangaSystem passed in. LoadConfig gives most values a default just before reading their key, so
 * a missing key leaves that default, and it clamps or maps a few values on the way in: grid
 * pitches, tablet mode, drag-zoom type and the selection display. SaveConfig writes the same keys
 * back and removes the old "FixedChild..." keys. The Tab flags are walked by index through
 * kTabFlagMembers and kTabFlagKeys together, so the two tables must keep the same order.
 */
#include "app/settings/main_config.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/document/manga_system.h"
#include "engine/util/ui_mag.h"

namespace sarn {
namespace {

// Key i belongs to slot i of PaletteLabel; the first slot is stored under "__" although its
// default name is "--".
constexpr const char* kPaletteLabelKeys[CMainConfig::kPaletteLabels] = {"__", "A", "B", "C", "D", "E"};
// The canvas rectangle's keys of earlier versions, read when the new ones are missing.
constexpr const char* kChildKeys[4] = {"ChildLeft", "ChildTop", "ChildWidth", "ChildHeight"};
// Same order as kChildKeys, so LoadConfig can pair the old and new key by index.
constexpr const char* kOldChildKeys[4] = {"FixedChildLeft", "FixedChildTop", "FixedChildWidth",
                                          "FixedChildHeight"};

// Bounds for grid pitches read from the file: 5 to 1000 pixels, 0.1 to 100 cm.
constexpr int kConfigGridPixelMin = 5;
constexpr int kConfigGridPixelMax = 1000;
constexpr double kConfigGridCmMin = 0.1;
constexpr double kConfigGridCmMax = 100.0;

int ClampGridPixel(int v) { return std::clamp(v, kConfigGridPixelMin, kConfigGridPixelMax); }
// A pitch that is not a number keeps the one it would replace.
double ClampGridCm(double v, double fallback) {
  // A NaN read falls back to the current pitch, and to 1 cm if that is NaN too, so std::clamp
  // never sees NaN; e.g. ClampGridCm(NaN, 250.0) gives 100.0 and ClampGridCm(0.05, 2.0) gives 0.1.
  if (std::isnan(v)) v = fallback;
  if (std::isnan(v)) v = 1.0;
  return std::clamp(v, kConfigGridCmMin, kConfigGridCmMax);
}

// Colours are stored as the signed value of their 0xAARRGGBB word and read back opaque.
int ColorNum(TBpp32 c) { return static_cast<int32_t>(c.Word()); }
// Setting the top byte discards whatever alpha was stored; e.g. a stored 0x00112233 reads back as
// 0xFF112233.
TBpp32 OpaqueNum(int stored) { return TBpp32(static_cast<uint32_t>(stored) | 0xFF000000u); }

// Digits are ASCII, so each char widens to one char16_t; e.g. 14 gives u"14".
std::u16string Decimal(int n) {
  const std::string s = std::to_string(n);
  return std::u16string(s.begin(), s.end());
}

// Pointers in the order of kChildKeys, so one loop can read the rectangle by index.
std::array<int32_t*, 4> ChildMembers(CMainConfig& c) { return {&c.ChildLeft, &c.ChildTop, &c.ChildWidth, &c.ChildHeight}; }

}  // namespace

// LayerName[i] defaults to "Undefined <i+1>", from "Undefined 1" to "Undefined 14".
std::array<std::u16string, CMainConfig::kLayerNames> CMainConfig::DefaultLayerNames() {
  std::array<std::u16string, kLayerNames> names;
  for (int i = 0; i < kLayerNames; ++i) names[static_cast<size_t>(i)] = u"Undefined " + Decimal(i + 1);
  return names;
}

std::array<std::u16string, CMainConfig::kPaletteLabels> CMainConfig::DefaultPaletteLabels() {
  return {u"--", u"A", u"B", u"C", u"D", u"E"};
}

void CMainConfig::InitFixedChild() {
  ChildLeft = 0;
  ChildTop = 0;
  ChildWidth = 550;
  ChildHeight = 550;
}

void CMainConfig::LoadConfig(CMangaSystem& system) {
  const CConfigFile& c = ConfigStore;
  const char* f = kFolder;

  // Defaults first, so a rectangle missing from both key sets stays 0, 0, 550, 550.
  InitFixedChild();
  const std::array<int32_t*, 4> child = ChildMembers(*this);
  for (size_t i = 0; i < child.size(); ++i) {
    // The old key is read only when the new one cannot be read, so a value under the new key wins.
    if (!ConfigGetNum(c, f, kChildKeys[i], *child[i])) ConfigGetNum(c, f, kOldChildKeys[i], *child[i]);
  }

  // No default is set for these four, so a missing key leaves the value system already had.
  ConfigGetBool(c, f, "RulerShow", system.rulerShow);
  ConfigGetBool(c, f, "BrushsizeShow", system.brushSizeShow);
  ConfigGetBool(c, f, "SkipGrid", system.skipGrid);
  ConfigGetBool(c, f, "LayerPreview", system.layerPreview);

  // Not stored: it follows the interface scale on every load.
  system.SetLayerThumb(static_cast<int>(system.LayerThumb() * UIMag()));

  // A default of true is set just before reading, so a missing key turns the feature on rather
  // than keeping system's value.
  system.fitZoom = true;
  ConfigGetBool(c, f, "FitZoom", system.fitZoom);
  system.multiThread = true;
  ConfigGetBool(c, f, "MultiThread", system.multiThread);
  ConfigGetNum(c, f, "GridZoom", system.gridZoom);
  ConfigGetBool(c, f, "GridZoomEnabled", system.gridZoomEnabled);
  system.grid.gridShow = false;
  ConfigGetBool(c, f, "GridShow", system.grid.gridShow);

  // Each pitch read decides the unit, unless "GridUnit" follows.
  CMangaGrid& grid = system.grid;
  int n = 0;
  double r = 0.0;
  // Reading either pixel pitch selects pixels and clamps both pitches, so the one not stored is
  // brought into range too; e.g. a stored GridPixelX of 2 gives 5. A cm pitch read afterwards
  // switches the unit to cm.
  if (ConfigGetNum(c, f, "GridPixelX", n)) {
    grid.gridUnit = 0;
    grid.gridPixelX = ClampGridPixel(n);
    grid.gridPixelY = ClampGridPixel(grid.gridPixelY);
  }
  if (ConfigGetNum(c, f, "GridPixelY", n)) {
    grid.gridUnit = 0;
    grid.gridPixelX = ClampGridPixel(grid.gridPixelX);
    grid.gridPixelY = ClampGridPixel(n);
  }
  if (ConfigGetReal(c, f, "GridCmX", r)) {
    grid.gridUnit = 1;
    grid.gridCmX = ClampGridCm(r, grid.gridCmX);
    // The other pitch passes 1.0 as its fallback, so a NaN there becomes 1 cm.
    grid.gridCmY = ClampGridCm(grid.gridCmY, 1.0);
  }
  if (ConfigGetReal(c, f, "GridCmY", r)) {
    grid.gridUnit = 1;
    grid.gridCmX = ClampGridCm(grid.gridCmX, 1.0);
    grid.gridCmY = ClampGridCm(r, grid.gridCmY);
  }
  // Read last, so a stored unit overrides the one the pitches chose; it is not clamped.
  ConfigGetNum(c, f, "GridUnit", grid.gridUnit);

  // Both default to true, so with neither key the display becomes 3; with both stored false
  // selectDisplay keeps its current value.
  bool ants = true;
  bool color = true;
  ConfigGetBool(c, f, "SelectAnts", ants);
  ConfigGetBool(c, f, "SelectColor", color);
  if (ants && color) {
    system.selectDisplay = 3;
  } else if (ants) {
    system.selectDisplay = 1;
  } else if (color) {
    system.selectDisplay = 2;
  }

  // Only the low byte of a stored alpha is kept; e.g. 300 gives 44.
  if (ConfigGetNum(c, f, "SelectColorAlpha", n)) system.selectColorAlpha = static_cast<uint8_t>(n & 0xFF);
  if (ConfigGetNum(c, f, "SelectColorValue", n)) system.selectColor = OpaqueNum(n);
  if (ConfigGetNum(c, f, "QuickMaskAlpha", n)) system.quickMaskAlpha = static_cast<uint8_t>(n & 0xFF);
  if (ConfigGetNum(c, f, "QuickMaskColor", n)) system.quickMaskColor = OpaqueNum(n);

  LastOpenIndex = 0;
  ConfigGetNum(c, f, "LastOpenIndex", LastOpenIndex);
  LastOpenFile.clear();
  LastSaveFile.clear();
  ConfigGetStrN(c, f, "LastOpenFile", LastOpenFile);
  ConfigGetStrN(c, f, "LastSaveFile", LastSaveFile);
  LangIndex = 0;
  ConfigGetNum(c, f, "LangIndex", LangIndex);
  JpegQuality = 80;
  ConfigGetNum(c, f, "JpegQuality", JpegQuality);

  ThumbSave = false;
  ThumbFolder = true;
  ThumbFolderName = u"_thumb_";
  ThumbWidth = 256;
  ConfigGetBool(c, f, "ThumbSave", ThumbSave);
  ConfigGetBool(c, f, "ThumbFolder", ThumbFolder);
  ConfigGetStrN(c, f, "ThumbFolderName", ThumbFolderName);
  ConfigGetNum(c, f, "ThumbWidth", ThumbWidth);
  TextSave = false;
  ConfigGetBool(c, f, "TextSave", TextSave);
  AutoBackup = false;
  AutoBackupFolderName = u"_backup_";
  ConfigGetBool(c, f, "AutoBackup", AutoBackup);
  ConfigGetStrN(c, f, "AutoBackupFolderName", AutoBackupFolderName);

  // The names are reset first, but RecentFont is not, so a missing RecentFont key keeps the entry
  // already in memory.
  LayerName = DefaultLayerNames();
  for (int i = 0; i < kLayerNames; ++i)
    ConfigGetStrN(c, f, "LayerName" + std::to_string(i + 1), LayerName[static_cast<size_t>(i)]);
  for (int i = 0; i < kRecentFonts; ++i)
    ConfigGetStrN(c, f, "RecentFont" + std::to_string(i + 1), RecentFont[static_cast<size_t>(i)]);

  TabletMode = 0;
  ConfigGetNum(c, f, "TabletMode", TabletMode);
  // A stored tablet mode outside 0..1 is clamped; TailMode is taken as stored.
  TabletMode = std::clamp(TabletMode, 0, 1);
  TailMode = 0;
  ConfigGetNum(c, f, "TailMode", TailMode);

  ConfigGetNum(c, f, "FrameMarginX", system.frameMarginX);
  ConfigGetNum(c, f, "FrameMarginY", system.frameMarginY);
  ConfigGetNum(c, f, "FrameMarginUnit", system.frameMarginUnit);

  NaviHQ = true;
  ConfigGetBool(c, f, "NaviHQ", NaviHQ);

  ConfigGetNum(c, f, "ViewRotDeg", system.viewRotDeg);
  ConfigGetBool(c, f, "ZoomCenter", system.zoomCenter);
  // A stored type other than 0 or 1 is ignored, leaving 1; any stored direction other than 1
  // becomes 0.
  system.dragZoomType = 1;
  if (ConfigGetNum(c, f, "DragZoomType", n) && (n == 0 || n == 1)) system.dragZoomType = n;
  if (ConfigGetNum(c, f, "DragZoomDir", n)) system.dragZoomDir = n == 1 ? 1 : 0;
  system.rightSpoit = false;
  ConfigGetBool(c, f, "RightSpoit", system.rightSpoit);

  for (int i = 0; i < kTabFlags; ++i) {
    // The member pointer picks the flag whose key is kTabFlagKeys[i]; each flag is true unless its
    // key says otherwise.
    bool& flag = this->*kTabFlagMembers[i];
    flag = true;
    ConfigGetBool(c, f, kTabFlagKeys[i], flag);
  }
}

void CMainConfig::SaveConfig(const CMangaSystem& system) {
  CConfigFile& c = ConfigStore;
  const char* f = kFolder;
  const CMangaGrid& grid = system.grid;

  // The rectangle now lives under the "Child..." keys only.
  for (const char* old : kOldChildKeys) ConfigRemoveValue(c, f, old);
  ConfigSetNum(c, f, "ChildLeft", ChildLeft);
  ConfigSetNum(c, f, "ChildTop", ChildTop);
  ConfigSetNum(c, f, "ChildWidth", ChildWidth);
  ConfigSetNum(c, f, "ChildHeight", ChildHeight);
  ConfigSetBool(c, f, "GridShow", grid.gridShow);
  ConfigSetNum(c, f, "GridZoom", system.gridZoom);
  ConfigSetBool(c, f, "GridZoomEnabled", system.gridZoomEnabled);
  ConfigSetNum(c, f, "GridUnit", grid.gridUnit);
  ConfigSetNum(c, f, "GridPixelX", grid.gridPixelX);
  ConfigSetNum(c, f, "GridPixelY", grid.gridPixelY);
  ConfigSetReal(c, f, "GridCmX", grid.gridCmX);
  ConfigSetReal(c, f, "GridCmY", grid.gridCmY);
  ConfigSetBool(c, f, "RulerShow", system.rulerShow);
  ConfigSetBool(c, f, "BrushsizeShow", system.brushSizeShow);
  ConfigSetBool(c, f, "SkipGrid", system.skipGrid);
  ConfigSetBool(c, f, "FitZoom", system.fitZoom);
  ConfigSetBool(c, f, "LayerPreview", system.layerPreview);
  ConfigSetBool(c, f, "MultiThread", system.multiThread);
  // Bit 0 of selectDisplay becomes SelectAnts and bit 1 SelectColor, the inverse of LoadConfig's
  // mapping; e.g. 3 writes both true, 2 only SelectColor.
  ConfigSetBool(c, f, "SelectAnts", (system.selectDisplay & 1) != 0);
  ConfigSetBool(c, f, "SelectColor", ((system.selectDisplay & 2) >> 1) != 0);
  ConfigSetNum(c, f, "SelectColorAlpha", system.selectColorAlpha);
  // Written with its alpha byte, which OpaqueNum replaces with 0xFF on the next load.
  ConfigSetNum(c, f, "SelectColorValue", ColorNum(system.selectColor));
  ConfigSetNum(c, f, "QuickMaskAlpha", system.quickMaskAlpha);
  ConfigSetNum(c, f, "QuickMaskColor", ColorNum(system.quickMaskColor));
  ConfigSetNum(c, f, "LastOpenIndex", LastOpenIndex);
  ConfigSetNum(c, f, "TabletMode", TabletMode);
  ConfigSetNum(c, f, "TailMode", TailMode);
  ConfigSetNum(c, f, "FrameMarginX", system.frameMarginX);
  ConfigSetNum(c, f, "FrameMarginY", system.frameMarginY);
  ConfigSetNum(c, f, "FrameMarginUnit", system.frameMarginUnit);
  ConfigSetNum(c, f, "LangIndex", LangIndex);
  ConfigSetNum(c, f, "JpegQuality", JpegQuality);
  ConfigSetBool(c, f, "ThumbSave", ThumbSave);
  ConfigSetBool(c, f, "ThumbFolder", ThumbFolder);
  ConfigSetStrN(c, f, "ThumbFolderName", ThumbFolderName);
  ConfigSetNum(c, f, "ThumbWidth", ThumbWidth);
  ConfigSetBool(c, f, "TextSave", TextSave);
  ConfigSetBool(c, f, "AutoBackup", AutoBackup);
  ConfigSetStrN(c, f, "AutoBackupFolderName", AutoBackupFolderName);
  ConfigSetBool(c, f, "NaviHQ", NaviHQ);
  ConfigSetNum(c, f, "ViewRotDeg", system.viewRotDeg);
  ConfigSetBool(c, f, "ZoomCenter", system.zoomCenter);
  ConfigSetNum(c, f, "DragZoomType", system.dragZoomType);
  ConfigSetNum(c, f, "DragZoomDir", system.dragZoomDir);
  ConfigSetBool(c, f, "RightSpoit", system.rightSpoit);
  ConfigSetStrN(c, f, "LastOpenFile", LastOpenFile);
  ConfigSetStrN(c, f, "LastSaveFile", LastSaveFile);
  for (int i = 0; i < kTabFlags; ++i) ConfigSetBool(c, f, kTabFlagKeys[i], this->*kTabFlagMembers[i]);
  for (int i = 0; i < kLayerNames; ++i)
    ConfigSetStrN(c, f, "LayerName" + std::to_string(i + 1), LayerName[static_cast<size_t>(i)]);
  for (int i = 0; i < kRecentFonts; ++i)
    ConfigSetStrN(c, f, "RecentFont" + std::to_string(i + 1), RecentFont[static_cast<size_t>(i)]);
}

// Only the slots' names are read and written; the rest of label.xml stays as read.
void CMainConfig::LoadConfigLabel() {
  // Defaults first, so a slot with no key in label.xml keeps "--" or its letter.
  PaletteLabel = DefaultPaletteLabels();
  for (int i = 0; i < kPaletteLabels; ++i)
    ConfigGetStrN(LabelStore, kLabelFolder, kPaletteLabelKeys[i], PaletteLabel[static_cast<size_t>(i)]);
}

void CMainConfig::SaveConfigLabel() {
  for (int i = 0; i < kPaletteLabels; ++i)
    ConfigSetStrN(LabelStore, kLabelFolder, kPaletteLabelKeys[i], PaletteLabel[static_cast<size_t>(i)]);
}

// Index i follows kTabFlagMembers, so flags[0] is TabNavi and flags[11] is TabUndo.
std::array<bool, CMainConfig::kTabFlags> TabFlags(const CMainConfig& config) {
  std::array<bool, CMainConfig::kTabFlags> flags{};
  for (int i = 0; i < CMainConfig::kTabFlags; ++i) flags[static_cast<size_t>(i)] = config.*kTabFlagMembers[i];
  return flags;
}

// The inverse of TabFlags, by the same index order.
void SetTabFlags(CMainConfig& config, const std::array<bool, CMainConfig::kTabFlags>& flags) {
  for (int i = 0; i < CMainConfig::kTabFlags; ++i) config.*kTabFlagMembers[i] = flags[static_cast<size_t>(i)];
}

}  // namespace sarn
