/*
 * Checks CMangaSystem: its two zoom-step tables, its field defaults, and the copy position it
 * hands out only to the document recorded as the copy source. It also checks the background colour
 * taken from the installed display services, and the LoadConfig/SaveConfig round trip through a
 * CConfigFile under one section. Each test builds its own system. Only two things outlive a test:
 * the interface scale set by SetUIMag, which the config fixture resets in TearDown, and the
 * display-services pointer, which the background test puts back to null itself.
 */
#include "engine/document/manga_system.h"

#include "engine/document/manga_engine.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/util/config_file.h"
#include "engine/util/ui_mag.h"
#include "platform/display_services.h"

namespace sarn {
namespace {

// Every key in these tests is written and read under this one section, so LoadConfig and
// SaveConfig must use the same name or the round trip below would find nothing.
constexpr const char* kFolder = "MainWindow";

TEST(MangaSystem, ZoomTableHas25AscendingSteps) {
  CMangaSystem s;
  // Compared exactly. From 1.0 upward the steps alternate factors of 1.5 and 4/3, for example 1 →
  // 1.5 → 2 → 3 → 4, ending at 64.
  const double expected[] = {0.015625, 0.02078125, 0.03125, 0.0415625, 0.0625, 0.083125, 0.125, 0.16625, 0.25,
                             0.3325,   0.5,        0.665,   1.0,       1.5,    2.0,      3.0,   4.0,     6.0,
                             8.0,      12.0,       16.0,    24.0,      32.0,   48.0,     64.0};
  // Index 12 holds 1.0, so there are twelve steps below unity and twelve above.
  ASSERT_EQ(s.zoomTable.size(), 25u);
  for (size_t i = 0; i < s.zoomTable.size(); ++i) EXPECT_DOUBLE_EQ(s.zoomTable[i], expected[i]) << i;
  // Below 1 each power of two is followed by itself times 1.33.
  for (size_t i = 0; i < 12; i += 2) EXPECT_DOUBLE_EQ(s.zoomTable[i + 1], s.zoomTable[i] * 1.33) << i;
}

TEST(MangaSystem, FineZoomTableAndBack) {
  CMangaSystem s;
  // SetZoomConstant2 replaces the table instead of extending it. It keeps the ends at 1/64 and 64
  // and puts 1.0 at index 36, the middle of 73. SetZoomConstant puts the 25-step table back.
  s.SetZoomConstant2();
  ASSERT_EQ(s.zoomTable.size(), 73u);
  EXPECT_DOUBLE_EQ(s.zoomTable[0], 0.015625);
  EXPECT_DOUBLE_EQ(s.zoomTable[1], 0.01665625);
  EXPECT_DOUBLE_EQ(s.zoomTable[2], 0.018203125);
  EXPECT_DOUBLE_EQ(s.zoomTable[3], 0.02078125);
  EXPECT_DOUBLE_EQ(s.zoomTable[36], 1.0);
  EXPECT_DOUBLE_EQ(s.zoomTable[37], 1.1);
  EXPECT_DOUBLE_EQ(s.zoomTable[38], 1.25);
  EXPECT_DOUBLE_EQ(s.zoomTable[71], 56.0);  // 48 + 0.5 x 16
  EXPECT_DOUBLE_EQ(s.zoomTable[72], 64.0);
  // Strictly increasing: a repeated or out-of-order entry fails at its index, which the streamed
  // message prints.
  for (size_t i = 1; i < s.zoomTable.size(); ++i) EXPECT_LT(s.zoomTable[i - 1], s.zoomTable[i]) << i;
  s.SetZoomConstant();
  ASSERT_EQ(s.zoomTable.size(), 25u);
  EXPECT_DOUBLE_EQ(s.zoomTable[24], 64.0);
}

TEST(MangaSystem, Defaults) {
  CMangaSystem s;
  EXPECT_EQ(s.copyDpi, 600);
  EXPECT_EQ(s.quickMaskColor.Word(), 0xFFFF0000u);  // opaque red
  EXPECT_EQ(s.selectColor.Word(), 0xFF0000FFu);     // opaque blue
  // Confirms the channel layout behind Word(): with 0xFF0000FF the blue byte is the low one, so
  // the packed word reads alpha, red, green, blue from the top.
  EXPECT_EQ(s.selectColor.b, 255);
  EXPECT_EQ(s.quickMaskAlpha, 96);
  EXPECT_EQ(s.selectDisplay, 1);
  EXPECT_EQ(s.grid.gridUnit, 1);
  EXPECT_TRUE(s.grid.gridShow);
  EXPECT_EQ(s.grid.gridPixelX, 100);
  EXPECT_DOUBLE_EQ(s.grid.gridCmY, 1.0);
  EXPECT_EQ(s.frameMarginX, 2);
  EXPECT_EQ(s.frameMarginY, 6);
  // LayerThumb() is computed, not stored: 36 at the default scale of 1.0, and
  // LayerThumbFollowsTheInterfaceScale shows it scaling to 36 × 1.5 = 54.
  EXPECT_EQ(s.LayerThumb(), 36);
  EXPECT_EQ(s.viewRotDeg, 30);
  EXPECT_EQ(s.dither.lpi, 60);
  EXPECT_EQ(s.dither.dpi, 600);
}

TEST(MangaSystem, CopyDpiZeroMeans600) {
  CMangaSystem s;
  // Only zero is replaced, by 600. Every other value, the negative one included, is stored as
  // given, so SetCopyDpi does no range check.
  const int cases[][2] = {{0, 600}, {72, 72}, {1200, 1200}, {-5, -5}};
  for (const auto& c : cases) {
    s.SetCopyDpi(c[0]);
    EXPECT_EQ(s.copyDpi, c[1]) << c[0];
  }
}

TEST(MangaSystem, CopyPositionOnlyForTheSourceDocument) {
  // Documents are only compared by address here.
  int a = 0, b = 0;
  const auto* docA = reinterpret_cast<const CMangaEngine*>(&a);
  const auto* docB = reinterpret_cast<const CMangaEngine*>(&b);
  CMangaSystem s;
  // Starting at -1 catches a call that leaves the outputs untouched: GetCopyPos must write 0 when
  // no position applies.
  int x = -1, y = -1;
  s.GetCopyPos(&x, &y, docA);  // nothing copied yet
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  s.copyX = 120;
  s.copyY = 45;
  s.GetCopyPos(&x, &y, nullptr);  // still no source recorded
  EXPECT_EQ(x, 0);
  s.copySource = docA;
  // With copySource set to docA, only a query for docA gets (120, 45); docB gets (0, 0) although
  // the stored coordinates are unchanged.
  s.GetCopyPos(&x, &y, docA);
  EXPECT_EQ(x, 120);
  EXPECT_EQ(y, 45);
  s.GetCopyPos(&x, &y, docB);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
}

TEST(MangaSystem, ClosingTheCopiedDocumentForgetsIt) {
  CMangaSystem s;
  // Both engines are constructed with &s. Destroying the one that copySource points to must clear
  // the pointer, so it never refers to a freed document.
  auto doc = std::make_unique<CMangaEngine>(nullptr, &s);
  auto other = std::make_unique<CMangaEngine>(nullptr, &s);
  s.copySource = doc.get();
  other.reset();  // closing another document keeps the source
  EXPECT_EQ(s.copySource, doc.get());
  doc.reset();
  EXPECT_EQ(s.copySource, nullptr);
}

// Fakes the platform display services with no screens and a menu-bar colour whose top byte is
// zero. That lets the test see BGColor force alpha to 255 instead of copying it.
class FakeDisplays final : public IDisplayServices {
 public:
  std::vector<TScreenRect> Screens() override { return {}; }
  // Splits as r = 0x12, g = 0x34, b = 0x56, with a zero alpha byte.
  uint32_t MenuBarColor() override { return 0x00123456; }
};

TEST(MangaSystem, BackgroundIsTheOpaqueMenuBarColour) {
  CMangaSystem s;
  EXPECT_EQ(s.BGColor().Word(), 0xFFF0F0F0u);  // headless default
  FakeDisplays fake;
  SetDisplayServices(&fake);
  const TBpp32 c = s.BGColor();
  // Uninstalled straight after the one call, so the pointer to this stack object never outlives
  // the test.
  SetDisplayServices(nullptr);
  EXPECT_EQ(c.r, 0x12);
  EXPECT_EQ(c.g, 0x34);
  EXPECT_EQ(c.b, 0x56);
  EXPECT_EQ(c.a, 255);
}

// Fresh empty config and system for each test. TearDown undoes SetUIMag because that scale belongs
// to neither member and would otherwise leak into later tests.
class MangaSystemConfig : public ::testing::Test {
 protected:
  void TearDown() override { SetUIMag(1.0); }
  CConfigFile config;
  CMangaSystem system;
};

TEST_F(MangaSystemConfig, SelectionDisplayFromTheTwoSwitches) {
  // Each case sets or omits the two keys. Ants on adds 1 and colour on adds 2, and a missing key
  // counts as on, so (-1, -1) gives 3 and (1, 0) gives 1. Both off is the one pair that leaves
  // selectDisplay alone, which is why {0, 0} reads the starting 1.
  struct TCase {
    int ants, color;  // -1 missing, else the stored bool
    int expected;
  } const cases[] = {
      {-1, -1, 3}, {-1, 0, 1}, {0, -1, 2}, {1, -1, 3}, {0, 1, 2}, {1, 0, 1}, {1, 1, 3}, {0, 0, 1},
  };
  for (const TCase& c : cases) {
    // New config and system per case, so keys from an earlier case cannot leak into this one.
    CConfigFile cfg;
    if (c.ants >= 0) ConfigSetBool(cfg, kFolder, "SelectAnts", c.ants == 1);
    if (c.color >= 0) ConfigSetBool(cfg, kFolder, "SelectColor", c.color == 1);
    CMangaSystem s;  // selectDisplay starts at 1
    s.LoadConfig(cfg);
    EXPECT_EQ(s.selectDisplay, c.expected) << c.ants << " " << c.color;
  }
  // Both off keeps whatever was there.
  system.selectDisplay = 2;
  ConfigSetBool(config, kFolder, "SelectAnts", false);
  ConfigSetBool(config, kFolder, "SelectColor", false);
  system.LoadConfig(config);
  EXPECT_EQ(system.selectDisplay, 2);
}

// A first start (no keys) hides the grid and fits and threads the view, whatever the
// fresh settings held.
TEST_F(MangaSystemConfig, MissingKeysTakeTheApplicationsDefaults) {
  // Set to the opposite of what a missing key produces, so the checks pass only if LoadConfig
  // writes these members when their keys are absent.
  system.grid.gridShow = true;
  system.fitZoom = false;
  system.multiThread = false;
  system.LoadConfig(config);
  EXPECT_FALSE(system.grid.gridShow);
  EXPECT_TRUE(system.fitZoom);
  EXPECT_TRUE(system.multiThread);
}

TEST_F(MangaSystemConfig, ColoursBecomeOpaqueAndAlphasKeepTheLowByte) {
  ConfigSetNum(config, kFolder, "SelectColorValue", 255);
  ConfigSetNum(config, kFolder, "QuickMaskColor", 0x00123456);
  // Colours get alpha forced to 0xFF whatever the stored top byte holds. Alphas keep value & 255,
  // so 300 becomes 44 and -1 becomes 255 instead of being clamped.
  ConfigSetNum(config, kFolder, "SelectColorAlpha", 300);
  ConfigSetNum(config, kFolder, "QuickMaskAlpha", -1);
  system.LoadConfig(config);
  EXPECT_EQ(system.selectColor.Word(), 0xFF0000FFu);
  EXPECT_EQ(system.quickMaskColor.Word(), 0xFF123456u);
  EXPECT_EQ(system.selectColorAlpha, 44);
  EXPECT_EQ(system.quickMaskAlpha, 255);
}

TEST_F(MangaSystemConfig, LayerThumbFollowsTheInterfaceScale) {
  // Set before LoadConfig, which takes the thumbnail size from the current scale: 36 × 1.5 = 54.
  SetUIMag(1.5);
  system.LoadConfig(config);
  EXPECT_EQ(system.LayerThumb(), 54);
}

TEST_F(MangaSystemConfig, GridStepsAreClampedAndChooseTheUnit) {
  // Pixel steps are clamped into 5..1000, so 3 rises to 5 and 2000 falls to 1000.
  ConfigSetNum(config, kFolder, "GridPixelX", 3);
  ConfigSetNum(config, kFolder, "GridPixelY", 2000);
  system.LoadConfig(config);
  EXPECT_EQ(system.grid.gridPixelX, 5);
  EXPECT_EQ(system.grid.gridPixelY, 1000);
  EXPECT_EQ(system.grid.gridUnit, 0);  // the last step read was in pixels

  // The centimetre step has a floor of 0.1. The pixel keys are still present, yet the unit becomes
  // 1 because this step is read after them.
  ConfigSetReal(config, kFolder, "GridCmX", 0.05);
  system.LoadConfig(config);
  EXPECT_DOUBLE_EQ(system.grid.gridCmX, 0.1);
  EXPECT_EQ(system.grid.gridUnit, 1);

  ConfigSetNum(config, kFolder, "GridUnit", 0);  // an explicit unit wins
  system.LoadConfig(config);
  EXPECT_EQ(system.grid.gridUnit, 0);
}

TEST_F(MangaSystemConfig, WrongTypesAndBadChoicesLeaveTheMember) {
  // Each key holds something LoadConfig must reject: a string for a bool, a bool for a number,
  // choices outside the accepted set, and NaN for a real. Every member then keeps its prior value:
  // rulerShow true, gridZoom 8, dragZoomDir 0, gridCmY 1.0.
  ConfigSetStr(config, kFolder, "RulerShow", "false");
  ConfigSetBool(config, kFolder, "GridZoom", true);
  ConfigSetNum(config, kFolder, "DragZoomType", 2);
  ConfigSetNum(config, kFolder, "DragZoomDir", 7);
  ConfigSetReal(config, kFolder, "GridCmY", std::numeric_limits<double>::quiet_NaN());
  // A non-default 1 shows that the rejected 2 left the member alone rather than resetting it.
  system.dragZoomType = 1;
  system.LoadConfig(config);
  EXPECT_TRUE(system.rulerShow);
  EXPECT_EQ(system.gridZoom, 8);
  EXPECT_EQ(system.dragZoomType, 1);
  EXPECT_EQ(system.dragZoomDir, 0);
  EXPECT_DOUBLE_EQ(system.grid.gridCmY, 1.0);
}

TEST_F(MangaSystemConfig, SaveThenLoadKeepsEveryKeyedValue) {
  system.multiThread = true;
  system.fitZoom = true;
  system.layerPreview = true;
  system.quickMaskColor = TBpp32(0xFF102030u);
  system.quickMaskAlpha = 7;
  system.selectDisplay = 2;
  system.selectColor = TBpp32(0xFF405060u);
  system.selectColorAlpha = 200;
  system.rulerShow = false;
  // Fields in order are unit, show, pixel X, pixel Y, cm X and cm Y, as the checks below confirm.
  // Loading yields unit 0 even though centimetre steps are stored too.
  system.grid = CMangaGrid{0, false, 40, 60, 2.5, 3.5};
  system.gridZoom = 4;
  system.gridZoomEnabled = false;
  system.brushSizeShow = true;
  system.skipGrid = true;
  system.viewRotDeg = 15;
  system.frameMarginX = 11;
  system.frameMarginY = 12;
  system.frameMarginUnit = 1;
  system.zoomCenter = true;
  system.dragZoomType = 1;
  system.dragZoomDir = 1;
  system.rightSpoit = true;
  system.SaveConfig(config);

  int stored = 0;
  // The stored forms are checked directly: a colour goes in as the signed 32-bit reading of its
  // word, and selectDisplay 2 (colour only) is saved as SelectAnts false.
  ASSERT_TRUE(ConfigGetNum(config, kFolder, "SelectColorValue", stored));
  EXPECT_EQ(stored, static_cast<int32_t>(0xFF405060u));  // the signed word
  bool ants = true;
  ASSERT_TRUE(ConfigGetBool(config, kFolder, "SelectAnts", ants));
  EXPECT_FALSE(ants);

  // A separate default system loads the file, so every value below must come from the config and
  // not from the object that saved it.
  CMangaSystem loaded;
  loaded.LoadConfig(config);
  EXPECT_TRUE(loaded.multiThread);
  EXPECT_TRUE(loaded.fitZoom);
  EXPECT_TRUE(loaded.layerPreview);
  EXPECT_EQ(loaded.quickMaskColor.Word(), 0xFF102030u);
  EXPECT_EQ(loaded.quickMaskAlpha, 7);
  EXPECT_EQ(loaded.selectDisplay, 2);
  EXPECT_EQ(loaded.selectColor.Word(), 0xFF405060u);
  EXPECT_EQ(loaded.selectColorAlpha, 200);
  EXPECT_FALSE(loaded.rulerShow);
  EXPECT_EQ(loaded.grid.gridUnit, 0);
  EXPECT_FALSE(loaded.grid.gridShow);
  EXPECT_EQ(loaded.grid.gridPixelX, 40);
  EXPECT_EQ(loaded.grid.gridPixelY, 60);
  EXPECT_DOUBLE_EQ(loaded.grid.gridCmX, 2.5);
  EXPECT_DOUBLE_EQ(loaded.grid.gridCmY, 3.5);
  EXPECT_EQ(loaded.gridZoom, 4);
  EXPECT_FALSE(loaded.gridZoomEnabled);
  EXPECT_TRUE(loaded.brushSizeShow);
  EXPECT_TRUE(loaded.skipGrid);
  EXPECT_EQ(loaded.viewRotDeg, 15);
  EXPECT_EQ(loaded.frameMarginX, 11);
  EXPECT_EQ(loaded.frameMarginY, 12);
  EXPECT_EQ(loaded.frameMarginUnit, 1);
  EXPECT_TRUE(loaded.zoomCenter);
  EXPECT_EQ(loaded.dragZoomType, 1);
  EXPECT_EQ(loaded.dragZoomDir, 1);
  EXPECT_TRUE(loaded.rightSpoit);
}

}  // namespace
}  // namespace sarn
