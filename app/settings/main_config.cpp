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
  for (size_t i = 0; i < tabHide.size(); ++i) ConfigGetBool(config, kFolder, kTabHideKeys[i], tabHide[i]);
  ConfigGetNum(config, kFolder, "FixedChildLeft", fixedLeft);
  ConfigGetNum(config, kFolder, "FixedChildTop", fixedTop);
  ConfigGetNum(config, kFolder, "FixedChildWidth", fixedWidth);
  ConfigGetNum(config, kFolder, "FixedChildHeight", fixedHeight);
  for (size_t i = 0; i < recentFonts.size(); ++i)
    ConfigGetStrW(config, kFolder, "RecentFont" + std::to_string(i + 1), recentFonts[i]);
}

void CMainConfig::SaveConfig(const CMangaSystem& system) {
  system.SaveConfig(config, kFolder);
  ConfigSetNum(config, kFolder, "LangIndex", langIndex);
  ConfigSetNum(config, kFolder, "TabletMode", tabletMode);
  ConfigSetNum(config, kFolder, "TailMode", tailMode);
  ConfigSetStrW(config, kFolder, "LastOpenFile", lastOpenFile);
  ConfigSetStrW(config, kFolder, "LastSaveFile", lastSaveFile);
  ConfigSetNum(config, kFolder, "LastOpenIndex", lastOpenIndex);
  for (size_t i = 0; i < tabHide.size(); ++i) ConfigSetBool(config, kFolder, kTabHideKeys[i], tabHide[i]);
  ConfigSetNum(config, kFolder, "FixedChildLeft", fixedLeft);
  ConfigSetNum(config, kFolder, "FixedChildTop", fixedTop);
  ConfigSetNum(config, kFolder, "FixedChildWidth", fixedWidth);
  ConfigSetNum(config, kFolder, "FixedChildHeight", fixedHeight);
  for (size_t i = 0; i < recentFonts.size(); ++i)
    ConfigSetStrW(config, kFolder, "RecentFont" + std::to_string(i + 1), recentFonts[i]);
}

// The colour-label names come with the colour palette; until then the store is kept
// as it was read, so nothing in label.xml is lost.
void CMainConfig::LoadConfigLabel() {}
void CMainConfig::SaveConfigLabel() {}

}  // namespace sarn
