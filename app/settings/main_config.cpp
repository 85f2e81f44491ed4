#include "app/settings/main_config.h"

#include <algorithm>
#include <string>

#include "engine/document/manga_system.h"

namespace sarn {

void CMainConfig::LoadConfig(CMangaSystem& system) {
  system.LoadConfig(config, kFolder);
  ConfigGetNum(config, kFolder, "LangIndex", langIndex);
  if (ConfigGetNum(config, kFolder, "TabletMode", tabletMode)) tabletMode = std::clamp(tabletMode, 0, 1);
  ConfigGetNum(config, kFolder, "TailMode", tailMode);
  ConfigGetStrW(config, kFolder, "LastOpenFile", lastOpenFile);
  ConfigGetStrW(config, kFolder, "LastSaveFile", lastSaveFile);
  ConfigGetNum(config, kFolder, "LastOpenIndex", lastOpenIndex);
  ConfigGetBool(config, kFolder, "NaviHQ", naviHQ);
  for (size_t i = 0; i < tabHide.size(); ++i) ConfigGetBool(config, kFolder, kTabHideKeys[i], tabHide[i]);
  for (size_t i = 0; i < recentFonts.size(); ++i)
    ConfigGetStrW(config, kFolder, "RecentFont" + std::to_string(i + 1), recentFonts[i]);
  ConfigGetNum(config, kFolder, "FixedChildLeft", fixedLeft);
  ConfigGetNum(config, kFolder, "FixedChildTop", fixedTop);
  ConfigGetNum(config, kFolder, "FixedChildWidth", fixedWidth);
  ConfigGetNum(config, kFolder, "FixedChildHeight", fixedHeight);
  for (size_t i = 0; i < layerNames.size(); ++i)
    ConfigGetStrW(config, kFolder, "LayerName" + std::to_string(i + 1), layerNames[i]);
}

void CMainConfig::SaveConfig(const CMangaSystem& system) {
  system.SaveConfig(config, kFolder);
  ConfigSetNum(config, kFolder, "LangIndex", langIndex);
  ConfigSetNum(config, kFolder, "TabletMode", tabletMode);
  ConfigSetNum(config, kFolder, "TailMode", tailMode);
  ConfigSetStrW(config, kFolder, "LastOpenFile", lastOpenFile);
  ConfigSetStrW(config, kFolder, "LastSaveFile", lastSaveFile);
  ConfigSetNum(config, kFolder, "LastOpenIndex", lastOpenIndex);
  ConfigSetBool(config, kFolder, "NaviHQ", naviHQ);
  for (size_t i = 0; i < tabHide.size(); ++i) ConfigSetBool(config, kFolder, kTabHideKeys[i], tabHide[i]);
  for (size_t i = 0; i < recentFonts.size(); ++i)
    ConfigSetStrW(config, kFolder, "RecentFont" + std::to_string(i + 1), recentFonts[i]);
  ConfigSetNum(config, kFolder, "FixedChildLeft", fixedLeft);
  ConfigSetNum(config, kFolder, "FixedChildTop", fixedTop);
  ConfigSetNum(config, kFolder, "FixedChildWidth", fixedWidth);
  ConfigSetNum(config, kFolder, "FixedChildHeight", fixedHeight);
  for (size_t i = 0; i < layerNames.size(); ++i)
    ConfigSetStrW(config, kFolder, "LayerName" + std::to_string(i + 1), layerNames[i]);
}

std::array<std::u16string, CMainConfig::kLayerNames> CMainConfig::DefaultLayerNames() {
  std::array<std::u16string, kLayerNames> names;
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string n = std::to_string(i + 1);
    names[i] = u"Undefined " + std::u16string(n.begin(), n.end());
  }
  return names;
}

namespace {

constexpr const char* kLabelFolder = "Palette";
constexpr const char* kLabelKeys[6] = {"__", "A", "B", "C", "D", "E"};

}  // namespace

// Only the swatch slots' names are read and written; the rest of label.xml is kept
// as it was read. The names are UTF-8 like every other text of the store.
void CMainConfig::LoadConfigLabel() {
  for (size_t i = 0; i < paletteLabels.size(); ++i) ConfigGetStrW(label, kLabelFolder, kLabelKeys[i], paletteLabels[i]);
}

void CMainConfig::SaveConfigLabel() {
  for (size_t i = 0; i < paletteLabels.size(); ++i) ConfigSetStrW(label, kLabelFolder, kLabelKeys[i], paletteLabels[i]);
}

}  // namespace sarn
