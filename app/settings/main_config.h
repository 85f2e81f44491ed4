#pragma once
// The configuration the main window holds: the config.xml and label.xml stores with
// their paths, and the values of section "MainWindow" that belong to it. Every value
// member is named after its key; the in-class values are the defaults LoadConfig
// gives when the key is missing.

#include <array>
#include <cstdint>
#include <string>

#include "engine/util/config_file.h"

namespace sarn {

class CMangaSystem;

class CMainConfig {
 public:
  static constexpr const char* kFolder = "MainWindow";
  static constexpr const char* kLabelFolder = "Palette";
  static constexpr int kPaletteLabels = 6;
  static constexpr int kLayerNames = 14;
  static constexpr int kRecentFonts = 10;
  static constexpr int kTabFlags = 12;
  // The number of keys SaveConfig writes into section "MainWindow".
  static constexpr int kKeyCount = 83;

  // Reads section "MainWindow" of ConfigStore into the members and into system,
  // giving each key its default first. Never fails: a missing key, or one stored
  // with another type, keeps the default. The canvas rectangle falls back to the
  // "FixedChild..." keys of earlier versions when the "Child..." keys are missing.
  void LoadConfig(CMangaSystem& system);
  // Writes the 83 keys of section "MainWindow" into ConfigStore, from the members
  // and from system, unchanged (the store only; the caller saves the file).
  void SaveConfig(const CMangaSystem& system);
  // "--", "A" .. "E", then the names of section "Palette" of LabelStore.
  void LoadConfigLabel();
  void SaveConfigLabel();
  // The canvas-window rectangle of a fresh start: 0, 0, 550, 550.
  void InitFixedChild();

  static std::array<std::u16string, kLayerNames> DefaultLayerNames();
  static std::array<std::u16string, kPaletteLabels> DefaultPaletteLabels();

  std::u16string ConfigPath;  // full path of config.xml
  CConfigFile ConfigStore;    // config.xml: every window's section, "MainWindow" included
  std::u16string LabelPath;   // full path of label.xml
  CConfigFile LabelStore;     // label.xml

  int32_t LastOpenIndex = 0;   // filter index of the open-file dialog
  std::u16string LastOpenFile;
  std::u16string LastSaveFile;
  int32_t LangIndex = 0;  // 0 automatic, 1 Japanese, 2 English, 3 Simplified Chinese; next start
  int32_t JpegQuality = 80;
  // Side files of saves in the native formats; read at each save.
  bool ThumbSave = false;                              // write a thumbnail image
  bool ThumbFolder = true;                             // into ThumbFolderName rather than beside
  std::u16string ThumbFolderName = u"_thumb_";
  int32_t ThumbWidth = 256;                            // longest side in pixels
  bool TextSave = false;                               // the text objects' strings into a text file
  bool AutoBackup = false;                             // copy the old file before overwriting it
  std::u16string AutoBackupFolderName = u"_backup_";
  bool NaviHQ = true;  // the navigator always draws in high quality
  // The colour-palette slots "--", "A" .. "E" (label.xml keys "__", "A" .. "E").
  std::array<std::u16string, kPaletteLabels> PaletteLabel = DefaultPaletteLabels();
  // The layer property dialog's name suggestions; LayerName[i] is key LayerName<i+1>.
  std::array<std::u16string, kLayerNames> LayerName = DefaultLayerNames();
  // Whether the Tab key hides each palette window.
  bool TabNavi = true;
  bool TabLayer = true;
  bool TabObject = true;
  bool TabBrush = true;
  bool TabBrushControl = true;
  bool TabColor = true;
  bool TabPalette = true;
  bool TabToolbar = true;
  bool TabControl = true;
  bool TabAlign = true;
  bool TabProject = true;
  bool TabUndo = true;
  int32_t TabletMode = 0;  // 0 standard, 1 primary display
  int32_t TailMode = 0;    // 0 eraser mode of the current brush, 1 the eraser tool
  // The recently used font names, most recent first; RecentFont[i] is key RecentFont<i+1>.
  std::array<std::u16string, kRecentFonts> RecentFont;
  // Where a new canvas window is placed (before its cascade offset).
  int32_t ChildLeft = 0;
  int32_t ChildTop = 0;
  int32_t ChildWidth = 550;
  int32_t ChildHeight = 550;
};

// The Tab flags in the order of their keys (navigator .. undo), for code that walks
// them all; kTabFlagKeys names them.
inline constexpr bool CMainConfig::*kTabFlagMembers[CMainConfig::kTabFlags] = {
    &CMainConfig::TabNavi,    &CMainConfig::TabLayer,   &CMainConfig::TabObject,  &CMainConfig::TabBrush,
    &CMainConfig::TabBrushControl, &CMainConfig::TabColor, &CMainConfig::TabPalette, &CMainConfig::TabToolbar,
    &CMainConfig::TabControl, &CMainConfig::TabAlign,   &CMainConfig::TabProject, &CMainConfig::TabUndo};
inline constexpr const char* kTabFlagKeys[CMainConfig::kTabFlags] = {
    "TabNavi",    "TabLayer", "TabObject",  "TabBrush", "TabBrushControl", "TabColor",
    "TabPalette", "TabToolbar", "TabControl", "TabAlign", "TabProject",      "TabUndo"};

// The twelve flags as an array, and back.
std::array<bool, CMainConfig::kTabFlags> TabFlags(const CMainConfig& config);
void SetTabFlags(CMainConfig& config, const std::array<bool, CMainConfig::kTabFlags>& flags);

}  // namespace sarn
