// The layer name presets of section "MainWindow" that the layer property dialog offers.

#include <gtest/gtest.h>

#include "app/settings/main_config.h"
#include "engine/document/manga_system.h"
#include "engine/util/config_file.h"

namespace sarn::test {
namespace {

TEST(MainConfigLayerNames, DefaultsAndKeysOfTheStore) {
  CMangaSystem system;
  CMainConfig fresh;
  fresh.LoadConfig(system);
  EXPECT_EQ(fresh.LayerName[0], u"Undefined 1");
  EXPECT_EQ(fresh.LayerName[13], u"Undefined 14");

  CMainConfig read;
  ConfigSetStrW(read.ConfigStore, CMainConfig::kFolder, "LayerName3", u"Tone");
  ConfigSetStrW(read.ConfigStore, CMainConfig::kFolder, "LayerName14", u"下書き");
  ConfigSetStrW(read.ConfigStore, CMainConfig::kFolder, "LayerName15", u"not read");
  read.LoadConfig(system);
  EXPECT_EQ(read.LayerName[2], u"Tone");
  EXPECT_EQ(read.LayerName[13], u"下書き");
  EXPECT_EQ(read.LayerName[1], u"Undefined 2");

  // Written back as read, so that a name set by hand stays.
  read.SaveConfig(system);
  std::u16string value;
  ASSERT_TRUE(ConfigGetStrW(read.ConfigStore, CMainConfig::kFolder, "LayerName3", value));
  EXPECT_EQ(value, u"Tone");
  ASSERT_TRUE(ConfigGetStrW(read.ConfigStore, CMainConfig::kFolder, "LayerName1", value));
  EXPECT_EQ(value, u"Undefined 1");
}

}  // namespace
}  // namespace sarn::test
