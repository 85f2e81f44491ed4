// The configuration's section "MainWindow" and the palette names of label.xml: the
// defaults of a first start, the corrections made on loading, and what is written.

#include "app/settings/main_config.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/document/manga_system.h"
#include "engine/util/config_file.h"
#include "tests/app/settings/settings_files.h"

namespace sarn::test {
namespace {

// The folder that LoadConfig reads and SaveConfig writes, used so the store can be filled or
// inspected directly.
constexpr const char* kSection = CMainConfig::kFolder;

TEST(MainConfigLoad, WithoutAFileEveryValueTakesItsDefault) {
  CSettingsDir dir;
  CMainConfig config;
  // Something else in the members first: loading must set the defaults itself.
  config.ChildWidth = 1;
  config.JpegQuality = 5;
  config.LayerName[0] = u"x";
  config.TabUndo = false;
  config.PaletteLabel[3] = u"x";
  config.ConfigPath = dir.Wide("config.xml");
  config.LabelPath = dir.Wide("label.xml");
  EXPECT_EQ(config.ConfigStore.Load(config.ConfigPath), TSettingsFileState::Absent);
  EXPECT_EQ(config.LabelStore.Load(config.LabelPath), TSettingsFileState::Absent);
  CMangaSystem system;
  config.LoadConfig(system);
  config.LoadConfigLabel();

  EXPECT_EQ(config.ChildLeft, 0);
  EXPECT_EQ(config.ChildTop, 0);
  EXPECT_EQ(config.ChildWidth, 550);
  EXPECT_EQ(config.ChildHeight, 550);
  EXPECT_FALSE(system.grid.gridShow);
  EXPECT_EQ(system.grid.gridUnit, 1);
  EXPECT_EQ(system.grid.gridCmX, 1.0);
  EXPECT_EQ(system.grid.gridPixelX, 100);
  EXPECT_EQ(system.selectDisplay, 3);
  EXPECT_TRUE(system.fitZoom);
  EXPECT_TRUE(system.multiThread);
  EXPECT_EQ(system.dragZoomType, 1);
  EXPECT_EQ(config.JpegQuality, 80);
  EXPECT_FALSE(config.ThumbSave);
  EXPECT_TRUE(config.ThumbFolder);
  EXPECT_EQ(config.ThumbFolderName, u"_thumb_");
  EXPECT_EQ(config.ThumbWidth, 256);
  EXPECT_FALSE(config.TextSave);
  EXPECT_FALSE(config.AutoBackup);
  EXPECT_EQ(config.AutoBackupFolderName, u"_backup_");
  EXPECT_TRUE(config.NaviHQ);
  EXPECT_EQ(config.LangIndex, 0);
  // Default layer names are numbered from one: index 0 is "Undefined 1" and index 13 is "Undefined
  // 14".
  EXPECT_EQ(config.LayerName[0], u"Undefined 1");
  EXPECT_EQ(config.LayerName[13], u"Undefined 14");
  for (bool flag : TabFlags(config)) EXPECT_TRUE(flag);
  EXPECT_EQ(config.PaletteLabel, (std::array<std::u16string, 6>{u"--", u"A", u"B", u"C", u"D", u"E"}));
}

// One file's keys and what they load as.
struct TLoadCase {
  // Each case is loaded into a fresh CMainConfig and CMangaSystem, so no value carries over from
  // one case to the next.
  const char* what;
  std::vector<CConfigValue> stored;
  // A plain function pointer, so every check lambda must capture nothing.
  void (*check)(const CMainConfig&, const CMangaSystem&);
};

// Each helper builds one value through its typed setter; that stored type is what loading matches
// on, so a Str value given for a num key is ignored.
CConfigValue Num(const char* name, int v) {
  CConfigValue value;
  value.SetNum(name, v);
  return value;
}
CConfigValue Real(const char* name, double v) {
  CConfigValue value;
  value.SetReal(name, v);
  return value;
}
CConfigValue Bool(const char* name, bool v) {
  CConfigValue value;
  value.SetBool(name, v);
  return value;
}
CConfigValue Str(const char* name, const char* v) {
  CConfigValue value;
  value.SetStr(name, v);
  return value;
}

TEST(MainConfigLoad, CorrectsOnlyWhatItsRulesSay) {
  const std::vector<TLoadCase> cases = {
      {"pixel pitches clamped", {Num("GridPixelX", 3), Num("GridPixelY", 2000)},
       [](const CMainConfig&, const CMangaSystem& s) {
         // Pixel pitches are clamped to 5..1000, so 3 becomes 5 and 2000 becomes 1000; with no
         // centimetre pitch stored, the unit comes out as 0.
         EXPECT_EQ(s.grid.gridPixelX, 5);
         EXPECT_EQ(s.grid.gridPixelY, 1000);
         EXPECT_EQ(s.grid.gridUnit, 0);
       }},
      {"centimetre pitch clamped, unit from it", {Num("GridPixelX", 50), Real("GridCmX", 0.05)},
       [](const CMainConfig&, const CMangaSystem& s) {
         // 0.05 is raised to the 0.1 minimum, and a stored centimetre pitch makes the unit 1.
         EXPECT_EQ(s.grid.gridCmX, 0.1);
         EXPECT_EQ(s.grid.gridPixelX, 50);
         EXPECT_EQ(s.grid.gridUnit, 1);
       }},
      {"stored unit wins", {Real("GridCmY", 250.0), Num("GridUnit", 0)},
       [](const CMainConfig&, const CMangaSystem& s) {
         // 250 is clamped to 100, and the stored GridUnit 0 overrides the unit the centimetre key
         // would give.
         EXPECT_EQ(s.grid.gridCmY, 100.0);
         EXPECT_EQ(s.grid.gridUnit, 0);
       }},
      {"colour mask only", {Bool("SelectAnts", false), Bool("SelectColor", true)},
       [](const CMainConfig&, const CMangaSystem& s) { EXPECT_EQ(s.selectDisplay, 2); }},
      {"both off keep the display", {Bool("SelectAnts", false), Bool("SelectColor", false)},
       [](const CMainConfig&, const CMangaSystem& s) { EXPECT_EQ(s.selectDisplay, 1); }},
      {"ants and a missing colour", {Bool("SelectAnts", true)},
       [](const CMainConfig&, const CMangaSystem& s) { EXPECT_EQ(s.selectDisplay, 3); }},
      {"colours opaque, alphas their low byte",
       {Num("SelectColorValue", 255), Num("SelectColorAlpha", 300), Num("QuickMaskColor", 0x00123456),
        Num("QuickMaskAlpha", -1)},
       [](const CMainConfig&, const CMangaSystem& s) {
         // An opaque alpha byte is added to the colour, so 255 becomes 0xFF0000FF; the alphas keep
         // their low byte, so 300 & 0xFF = 44 and -1 gives 255.
         EXPECT_EQ(s.selectColor.Word(), 0xFF0000FFu);
         EXPECT_EQ(s.selectColorAlpha, 44);
         EXPECT_EQ(s.quickMaskColor.Word(), 0xFF123456u);
         EXPECT_EQ(s.quickMaskAlpha, 255);
       }},
      {"tablet mapping clamped high", {Num("TabletMode", 5)},
       [](const CMainConfig& c, const CMangaSystem&) { EXPECT_EQ(c.TabletMode, 1); }},
      {"tablet mapping clamped low", {Num("TabletMode", -2)},
       [](const CMainConfig& c, const CMangaSystem&) { EXPECT_EQ(c.TabletMode, 0); }},
      {"drag zoom values outside their choices", {Num("DragZoomType", 2), Num("DragZoomDir", 2)},
       [](const CMainConfig&, const CMangaSystem& s) {
         // Values outside their choices fall back to a fixed choice: DragZoomType 2 becomes 1 and
         // DragZoomDir 2 becomes 0.
         EXPECT_EQ(s.dragZoomType, 1);
         EXPECT_EQ(s.dragZoomDir, 0);
       }},
      {"other values as stored", {Num("TailMode", 5), Num("LangIndex", 7), Num("ViewRotDeg", 10), Num("JpegQuality", 200)},
       [](const CMainConfig& c, const CMangaSystem& s) {
         // These keys have no range rule, so values such as JpegQuality 200 load unchanged.
         EXPECT_EQ(c.TailMode, 5);
         EXPECT_EQ(c.LangIndex, 7);
         EXPECT_EQ(s.viewRotDeg, 10);
         EXPECT_EQ(c.JpegQuality, 200);
       }},
      {"a key of another type is ignored", {Str("ChildLeft", "12"), Str("JpegQuality", "50")},
       [](const CMainConfig& c, const CMangaSystem&) {
         EXPECT_EQ(c.ChildLeft, 0);
         EXPECT_EQ(c.JpegQuality, 80);
       }},
      {"empty folder names stay empty", {Str("ThumbFolderName", ""), Str("AutoBackupFolderName", "")},
       [](const CMainConfig& c, const CMangaSystem&) {
         // Empty strings are kept as they are and not replaced by the default folder names.
         EXPECT_EQ(c.ThumbFolderName, u"");
         EXPECT_EQ(c.AutoBackupFolderName, u"");
       }},
      {"the rectangle of earlier versions",
       {Num("FixedChildLeft", 7), Num("FixedChildTop", 8), Num("FixedChildWidth", 600), Num("FixedChildHeight", 400),
        Num("ChildHeight", 300)},
       [](const CMainConfig& c, const CMangaSystem&) {
         // The Fixed keys fill the rectangle when the new keys are absent, but a new key that is
         // present, here ChildHeight, takes precedence.
         EXPECT_EQ(c.ChildLeft, 7);
         EXPECT_EQ(c.ChildTop, 8);
         EXPECT_EQ(c.ChildWidth, 600);
         EXPECT_EQ(c.ChildHeight, 300);  // the new key wins
       }},
  };
  for (const TLoadCase& c : cases) {
    SCOPED_TRACE(c.what);
    CMainConfig config;
    // SetValue fills the section in memory, so no file is involved and only the loading rules are
    // exercised.
    for (const CConfigValue& v : c.stored) config.ConfigStore.SetValue(kSection, v);
    CMangaSystem system;
    config.LoadConfig(system);
    c.check(config, system);
  }
}

TEST(MainConfigSave, WritesTheKeysInOrderAndCarriesOddValuesThrough) {
  CSettingsDir dir;
  CMainConfig config;
  // Only an old-style rectangle key and an out-of-range TailMode are stored, so both the key
  // migration and the carry-through can be seen after saving.
  ConfigSetNum(config.ConfigStore, kSection, "FixedChildLeft", 9);
  ConfigSetNum(config.ConfigStore, kSection, "TailMode", 5);
  CMangaSystem system;
  config.LoadConfig(system);
  config.SaveConfig(system);

  // The old rectangle keys gave their value and are gone; the section is exactly the
  // table's keys.
  int index = -1;
  ASSERT_TRUE(config.ConfigStore.FolderExists(kSection, index));
  std::vector<std::string> names;
  for (const CConfigValue& v : config.ConfigStore.values[static_cast<size_t>(index)]) names.push_back(v.name);
  // The one key the store held before keeps its place in front.
  ASSERT_EQ(names.size(), static_cast<size_t>(CMainConfig::kKeyCount));
  EXPECT_EQ(names[0], "TailMode");
  names.erase(names.begin());
  const std::vector<std::string> head = {"ChildLeft", "ChildTop", "ChildWidth", "ChildHeight", "GridShow",
                                         "GridZoom", "GridZoomEnabled", "GridUnit", "GridPixelX", "GridPixelY",
                                         "GridCmX", "GridCmY", "RulerShow", "BrushsizeShow", "SkipGrid", "FitZoom",
                                         "LayerPreview", "MultiThread", "SelectAnts", "SelectColor",
                                         "SelectColorAlpha", "SelectColorValue", "QuickMaskAlpha", "QuickMaskColor",
                                         "LastOpenIndex", "TabletMode"};
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + static_cast<long>(head.size())), head);
  EXPECT_EQ(names.back(), "RecentFont10");
  // The last eleven names are LayerName14 followed by RecentFont1 to RecentFont10, so the ten
  // recent fonts end the section.
  EXPECT_EQ(names[names.size() - 11], "LayerName14");
  EXPECT_EQ(names[names.size() - 10], "RecentFont1");

  int n = 0;
  ASSERT_TRUE(ConfigGetNum(config.ConfigStore, kSection, "ChildLeft", n));
  // The value of FixedChildLeft now lives under ChildLeft.
  EXPECT_EQ(n, 9);
  ASSERT_TRUE(ConfigGetNum(config.ConfigStore, kSection, "TailMode", n));
  EXPECT_EQ(n, 5);  // not a choice of the preferences, yet kept until the user picks one
  double r = 0;
  // GridCmX is written with the real type, since ConfigGetReal finds it.
  EXPECT_TRUE(ConfigGetReal(config.ConfigStore, kSection, "GridCmX", r));

  // Opaque blue is written as its signed value.
  ASSERT_TRUE(config.ConfigStore.Save(dir.Wide("config.xml")));
  const std::string text = ReadBytes(dir.File("config.xml"));
  // The default selection colour, opaque blue, is the word 0xFF0000FF; read as a signed 32-bit
  // number that is 4278190335 − 4294967296 = -16776961.
  EXPECT_NE(text.find("<SelectColorValue type=\"num\" value=\"-16776961\""), std::string::npos) << text;
  EXPECT_NE(text.find("<ThumbFolderName type=\"str\" value=\"_thumb_\""), std::string::npos);
}

TEST(MainConfigSave, ACompleteFileComesBackAsItWas) {
  CMainConfig first;
  CMangaSystem system;
  first.LoadConfig(system);
  // The changes cover a negative position, a non-ASCII folder name, an empty layer name and a
  // non-default grid unit and selection display, values a default could easily replace.
  first.ChildLeft = -20;
  first.ChildHeight = 777;
  first.JpegQuality = 55;
  first.ThumbSave = true;
  first.ThumbFolder = false;
  first.ThumbFolderName = u"サムネイル";
  first.ThumbWidth = 128;
  first.TextSave = true;
  first.AutoBackup = true;
  first.AutoBackupFolderName = u"old";
  first.NaviHQ = false;
  first.TabAlign = false;
  first.LastOpenFile = u"/tmp/a b.vyp";
  first.LastOpenIndex = 3;
  first.RecentFont[9] = u"Serif";
  first.LayerName[6] = u"";
  first.PaletteLabel[5] = u"Skin";
  system.grid.gridUnit = 0;
  system.grid.gridPixelX = 40;
  system.grid.gridCmY = 2.5;
  system.selectDisplay = 2;
  system.quickMaskColor = TBpp32(0xFF00FF00u);
  system.frameMarginUnit = 1;
  system.rightSpoit = true;
  first.SaveConfig(system);
  first.SaveConfigLabel();

  CMainConfig second;
  // The stores are copied directly so the round trip tests only the mapping between values and
  // members, not file reading.
  second.ConfigStore = first.ConfigStore;
  second.LabelStore = first.LabelStore;
  CMangaSystem read;
  second.LoadConfig(read);
  second.LoadConfigLabel();
  second.SaveConfig(read);
  second.SaveConfigLabel();
  EXPECT_EQ(second.ChildLeft, -20);
  EXPECT_EQ(second.ThumbFolderName, u"サムネイル");
  EXPECT_EQ(second.LayerName[6], u"");
  EXPECT_EQ(second.PaletteLabel[5], u"Skin");
  EXPECT_EQ(read.grid.gridUnit, 0);
  EXPECT_EQ(read.grid.gridCmY, 2.5);
  EXPECT_EQ(read.selectDisplay, 2);
  EXPECT_FALSE(second.TabAlign);
  // Written again, the stores hold the same values.
  ASSERT_EQ(second.ConfigStore.values.size(), first.ConfigStore.values.size());
  for (size_t f = 0; f < first.ConfigStore.values.size(); ++f) {
    ASSERT_EQ(second.ConfigStore.values[f].size(), first.ConfigStore.values[f].size());
    for (size_t i = 0; i < first.ConfigStore.values[f].size(); ++i) {
      const CConfigValue& a = first.ConfigStore.values[f][i];
      const CConfigValue& b = second.ConfigStore.values[f][i];
      EXPECT_EQ(a.name, b.name);
      EXPECT_EQ(a.type, b.type) << a.name;
      EXPECT_EQ(a.number, b.number) << a.name;
      EXPECT_EQ(a.flag, b.flag) << a.name;
      EXPECT_EQ(a.real, b.real) << a.name;
      EXPECT_EQ(a.text, b.text) << a.name;
    }
  }
}

}  // namespace
}  // namespace sarn::test
