#pragma once
// The configuration the main window holds: the config.xml and label.xml stores with
// their paths, and the values of section "MainWindow" that belong to it.

#include <array>
#include <cstdint>
#include <string>

#include "engine/util/config_file.h"

namespace sarn {

class CMangaSystem;

class CMainConfig {
 public:
  static constexpr const char* kFolder = "MainWindow";

  // Reads section "MainWindow" into the configuration and the shared settings.
  void LoadConfig(CMangaSystem& system);
  // Writes them back into the store (the caller saves the store to disk).
  void SaveConfig(const CMangaSystem& system);
  void LoadConfigLabel();
  void SaveConfigLabel();

  CConfigFile config;
  std::u16string configPath;
  CConfigFile label;
  std::u16string labelPath;

  int32_t langIndex = 0;        // "LangIndex": 0 automatic, 1 Japanese, 2 English, 3 Chinese
  int32_t tabletMode = 0;       // "TabletMode": 0 whole desktop, 1 primary display
  int32_t tailMode = 0;         // "TailMode": 1 turning the pen over selects the eraser
  std::u16string lastOpenFile;  // "LastOpenFile"
  std::u16string lastSaveFile;  // "LastSaveFile": the save dialog's last choice
  int32_t lastOpenIndex = 0;    // "LastOpenIndex"
  bool panelsShown = true;
  bool naviHQ = true;  // "NaviHQ": the navigator always averages its preview
  // Which palette windows the Tab key hides ("TabNavi" .. "TabUndo", in the order
  // of kTabHideKeys).
  std::array<bool, 12> tabHide{};
  // The ten faces last confirmed for text, most recent first; empty slots are empty
  // ("RecentFont1" .. "RecentFont10").
  std::array<std::u16string, 10> recentFonts;
  // Where new canvas windows are placed ("FixedChildLeft", ...).
  int32_t fixedLeft = 0;
  int32_t fixedTop = 0;
  int32_t fixedWidth = 550;
  int32_t fixedHeight = 550;
  // The swatch slots' names (label.xml, section "Palette", keys "__" and "A" to "E").
  std::array<std::u16string, 6> paletteLabels{u"--", u"A", u"B", u"C", u"D", u"E"};
  // The names the layer property dialog offers ("LayerName1" .. "LayerName14"),
  // "Undefined 1" .. "Undefined 14" until set.
  static constexpr int kLayerNames = 14;
  std::array<std::u16string, kLayerNames> layerNames = DefaultLayerNames();
  static std::array<std::u16string, kLayerNames> DefaultLayerNames();
  void InitFixedChild() {
    fixedLeft = 0;
    fixedTop = 0;
    fixedWidth = 550;
    fixedHeight = 550;
  }
};

inline constexpr const char* kTabHideKeys[12] = {"TabNavi",    "TabLayer",   "TabObject",  "TabBrush",
                                                 "TabBrushControl", "TabColor", "TabPalette", "TabToolbar",
                                                 "TabControl", "TabAlign",   "TabProject", "TabUndo"};

}  // namespace sarn
