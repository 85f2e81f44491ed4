/*
 * Drives CUnitSizeManager through fake edit and combo controls. The manager keeps width and height
 * in pixels and shows each side in a unit: 0 pixel, 1 cm, 2 inch, or 3 percent of a reference
 * size. Switching unit rewrites the text from the stored pixels. Typing parses the text into
 * pixels and leaves the text alone. Setting a size with a unit makes that size the new reference.
 * A resolution change either keeps the pixels and rewrites the texts (SetDpi) or keeps the texts
 * and recomputes the pixels (UpdateDpi).
 */
#include "engine/util/unit_size_manager.h"

#include <gtest/gtest.h>

#include <string>

namespace sarn {
namespace {

// Counts SetText calls, so a test can tell a rewrite of identical text from no write at all.
class FakeEdit : public IUnitEdit {
 public:
  std::string Text() const override { return text; }
  void SetText(const std::string& t) override {
    text = t;
    ++writes;
  }
  std::string text;
  int writes = 0;
};

// Index -1 is the unselected state; Init puts it at 0.
class FakeCombo : public IUnitCombo {
 public:
  int ItemIndex() const override { return index; }
  void SetItemIndex(int i) override { index = i; }
  int index = -1;
};

class UnitSizeManagerTest : public ::testing::Test {
 protected:
  // Binds both sides before each test, so every handler below reaches a control.
  void SetUp() override { m.Init(&wEdit, &wUnit, &hEdit, &hUnit); }
  // What a user does: picks an item, then the combo's select event fires.
  void PickX(int unit, int dpi) {
    wUnit.index = unit;
    m.OnSelectUnitX(dpi);
  }
  // Mirrors a keystroke: the edit's text changes first, then the key-up handler reads it.
  void TypeX(const std::string& text, int dpi) {
    wEdit.text = text;
    m.OnWidthKeyUp(dpi);
  }

  FakeEdit wEdit, hEdit;
  FakeCombo wUnit, hUnit;
  CUnitSizeManager m;
};

TEST(UnitSizeManager, NewManagerHasDefaultsAndInitSelectsPixel) {
  CUnitSizeManager m;
  EXPECT_EQ(m.widthEdit, nullptr);
  EXPECT_EQ(m.heightUnit, nullptr);
  EXPECT_EQ(m.refWidth, 512.0);
  EXPECT_EQ(m.refHeight, 512.0);
  EXPECT_EQ(m.widthPx, 512.0);
  EXPECT_EQ(m.heightPx, 512.0);
  EXPECT_EQ(m.unitX, 0);
  EXPECT_EQ(m.unitY, 0);

  // Unbound: nothing to show, and nothing breaks.
  m.SetX(kUnitCm, 1.0, 300);
  m.OnSelectUnitX(300);
  m.OnWidthKeyUp(300);
  m.SetUnitY(kUnitInch, 300);
  m.SetDpi(300);
  m.UpdateDpi(300);
  // While nothing was bound, none of the calls above moved the size or the recorded unit.
  EXPECT_EQ(m.widthPx, 512.0);
  EXPECT_EQ(m.unitX, 0);

  FakeEdit e;
  FakeCombo wc, hc;
  wc.index = 2;
  hc.index = 3;
  m.unitX = 2;
  // A null height edit is accepted: both combos are still reset to 0, and no text is written.
  m.Init(&e, &wc, nullptr, &hc);
  EXPECT_EQ(wc.index, 0);
  EXPECT_EQ(hc.index, 0);
  EXPECT_EQ(m.unitX, 2);  // Init leaves the recorded units alone
  EXPECT_EQ(e.writes, 0);
}

TEST(UnitSizeManager, PixelSizeAndSizeStr) {
  CUnitSizeManager m;
  m.refWidth = 800;
  m.refHeight = 600;
  struct Case {
    double value;
    int dpi, unit;
    bool isX;
    double pixels;
  };
  // Percent takes the reference of its own side: 50 is 400 of an 800 width but 300 of a 600
  // height. Cm divides by 2.54, so 2.54 cm at 300 dpi is 300 px. Unit numbers outside 0..3 pass
  // the value through unchanged.
  const Case toPixels[] = {
      {50, 350, 3, true, 400},   {50, 350, 3, false, 300},        {2, 350, 2, true, 700},
      {2.54, 300, 1, true, 300}, {10, 600, 1, true, 6000 / 2.54}, {123.5, 350, 0, true, 123.5},
      {7, 350, 9, true, 7},      {7, 350, -1, false, 7},
  };
  for (const auto& c : toPixels) {
    EXPECT_DOUBLE_EQ(m.PixelSize(c.value, c.dpi, c.unit, c.isX), c.pixels) << c.value << " unit " << c.unit;
  }

  struct StrCase {
    double pixels;
    int dpi, unit;
    bool isX;
    const char* text;
  };
  // Pixels round half away from zero. The other units show up to two decimals here, with trailing
  // zeros dropped: 800 px at 350 dpi is 800 / 350 * 2.54 = 5.806 cm, shown as "5.81". A zero dpi
  // gives "0", and units 4 and -1 give empty text.
  const StrCase toText[] = {
      {800, 350, 0, true, "800"},    {99.5, 350, 0, true, "100"},   {99.49, 350, 0, true, "99"},
      {-99.5, 350, 0, true, "-100"}, {-99.49, 350, 0, true, "-99"}, {99.6, 350, 0, true, "100"},
      {800, 350, 1, true, "5.81"},   {800, 350, 2, true, "2.29"},   {800, 350, 3, true, "100"},
      {600, 350, 3, false, "100"},   {400, 350, 3, true, "50"},     {100, 350, 3, true, "12.5"},
      {300, 300, 1, true, "2.54"},   {300, 600, 1, true, "1.27"},   {350, 350, 2, true, "1"},
      {800, 0, 1, true, "0"},        {800, 0, 2, true, "0"},        {800, 350, 4, true, ""},
      {800, 350, -1, true, ""},
  };
  for (const auto& c : toText) {
    EXPECT_EQ(m.SizeStr(c.pixels, c.dpi, c.unit, c.isX), c.text) << c.pixels << " unit " << c.unit;
  }

  // A zero reference has no percentage; the text stays empty instead of "inf".
  m.refWidth = 0;
  EXPECT_EQ(m.SizeStr(100, 350, kUnitPercent, true), "");
  EXPECT_EQ(m.SizeStr(0, 350, kUnitPercent, true), "");
}

TEST_F(UnitSizeManagerTest, SwitchingUnitsRewritesTheText) {
  // Set takes the unit of each side, then width, height and dpi, and also makes the size the
  // reference.
  m.Set(0, 0, 800, 600, 350);
  EXPECT_EQ(wEdit.text, "800");
  EXPECT_EQ(hEdit.text, "600");
  EXPECT_EQ(m.refWidth, 800);
  EXPECT_EQ(m.refHeight, 600);

  struct Case {
    int unit;
    const char* text;
  };
  // Unit 4 blanks the text, yet unitX still records 4.
  const Case cases[] = {{1, "5.81"}, {2, "2.29"}, {3, "100"}, {0, "800"}, {4, ""}};
  for (const auto& c : cases) {
    PickX(c.unit, 350);
    EXPECT_EQ(wEdit.text, c.text) << c.unit;
    EXPECT_EQ(m.unitX, c.unit);
    EXPECT_EQ(m.widthPx, 800);  // switching never moves the size
  }
  EXPECT_EQ(hEdit.text, "600");

  // Picking the unit already shown does nothing, not even a rewrite.
  PickX(3, 350);
  // The text is overwritten by hand, so any rewrite by the manager would show.
  wEdit.text = "typed";
  const int writes = wEdit.writes;
  PickX(3, 350);
  EXPECT_EQ(wEdit.text, "typed");
  EXPECT_EQ(wEdit.writes, writes);
}

TEST_F(UnitSizeManagerTest, TypingConvertsToPixelsWithoutRewriting) {
  m.Set(0, 0, 800, 600, 350);
  // 50 percent of the 800 reference becomes 400 px, and the typed text is kept as typed.
  PickX(kUnitPercent, 350);
  TypeX("50", 350);
  EXPECT_DOUBLE_EQ(m.widthPx, 400);
  EXPECT_EQ(wEdit.text, "50");

  m.SetUnitX(kUnitCm, 600);
  TypeX("10", 600);
  // 10 cm at 600 dpi: 10 * 600 / 2.54.
  EXPECT_DOUBLE_EQ(m.widthPx, 2362.2047244094488);
  EXPECT_EQ(wEdit.text, "10");

  struct Case {
    const char* text;
    double pixels;
  };
  // Inches at 100 dpi; every bad text leaves the last good value.
  m.SetUnitX(kUnitInch, 100);
  // Accepted forms include surrounding spaces, a leading sign or dot, and an exponent. A comma,
  // trailing letters, inf, nan, a doubled sign or a bare sign are rejected.
  const Case cases[] = {
      {"2.5", 250},  {" 3 ", 300},  {"+1.5", 150},   {"-2", -200},    {".5", 50},
      {"1e1", 1000}, {"abc", 1000}, {"", 1000},      {"1,5", 1000},   {"2x", 1000},
      {"inf", 1000}, {"nan", 1000}, {"1e400", 1000}, {"1e307", 1000},  // the last one overflows once in
                                                                       // pixels
      {"--1", 1000}, {"-", 1000},
  };
  // The cases run in order, so each rejected text is checked against the 1000 px left by "1e1"
  // before it.
  for (const auto& c : cases) {
    TypeX(c.text, 100);
    EXPECT_DOUBLE_EQ(m.widthPx, c.pixels) << '"' << c.text << '"';
  }

  hEdit.text = "12.25";
  m.OnHeightKeyUp(100);
  EXPECT_DOUBLE_EQ(m.heightPx, 12.25);  // Y is still in pixels, not rounded
}

TEST_F(UnitSizeManagerTest, SetWithUnitMakesTheNewReference) {
  m.SetX(kUnitPercent, 50, 300);
  EXPECT_DOUBLE_EQ(m.widthPx, 256);
  EXPECT_DOUBLE_EQ(m.refWidth, 256);
  EXPECT_EQ(wEdit.text, "100");
  EXPECT_EQ(wUnit.index, kUnitPercent);
  EXPECT_EQ(m.unitX, kUnitPercent);

  m.SetY(kUnitInch, 1.5, 200);
  EXPECT_DOUBLE_EQ(m.heightPx, 300);
  EXPECT_DOUBLE_EQ(m.refHeight, 300);
  EXPECT_EQ(hEdit.text, "1.5");
  EXPECT_EQ(hUnit.index, kUnitInch);

  // Pixels alone keep the reference.
  m.SetX(128.0, 300);
  // The unit is still percent, so 128 px of the 256 reference reads "50".
  EXPECT_DOUBLE_EQ(m.widthPx, 128);
  EXPECT_DOUBLE_EQ(m.refWidth, 256);
  EXPECT_EQ(wEdit.text, "50");

  // Without both controls of a side, SetX with a unit does nothing.
  CUnitSizeManager half;
  FakeEdit e;
  // Only a width edit is bound, with no width combo.
  half.Init(&e, nullptr, nullptr, nullptr);
  half.SetX(kUnitCm, 2.54, 300);
  EXPECT_EQ(half.widthPx, 512.0);
  EXPECT_EQ(half.unitX, 0);
  EXPECT_EQ(e.writes, 0);
}

TEST_F(UnitSizeManagerTest, RoundingDiffersBetweenSetAndSwitch) {
  // SetX rounds 99.6 to "100". Switching to cm and back rewrites from the same pixels, and that
  // rewrite truncates to "99".
  m.SetX(kUnitPixel, 99.6, 300);
  EXPECT_EQ(wEdit.text, "100");
  PickX(kUnitCm, 300);
  PickX(kUnitPixel, 300);
  EXPECT_EQ(wEdit.text, "99");
  m.SetUnitX(kUnitPixel, 300);
  EXPECT_EQ(wEdit.text, "99");

  m.SetX(-99.6, 300);
  EXPECT_EQ(wEdit.text, "-100");
  m.SetUnitX(kUnitPixel, 300);
  EXPECT_EQ(wEdit.text, "-99");  // truncation is toward zero

  // The height is still the default 512 px, which at 100 dpi is 5.12 in; the combo and unitY both
  // follow.
  m.SetUnitY(kUnitInch, 100);
  EXPECT_EQ(hUnit.index, kUnitInch);
  EXPECT_EQ(m.unitY, kUnitInch);
  EXPECT_EQ(hEdit.text, "5.12");
}

TEST_F(UnitSizeManagerTest, ResolutionChanges) {
  // 2.54 cm at 300 dpi is 300 px; 2 in is 600 px.
  m.Set(kUnitCm, kUnitInch, 2.54, 2, 300);
  ASSERT_EQ(wEdit.text, "2.54");
  ASSERT_DOUBLE_EQ(m.widthPx, 300);
  ASSERT_DOUBLE_EQ(m.heightPx, 600);

  // The copy writes to the same fake controls, so wEdit shows what keepPixels wrote.
  CUnitSizeManager keepPixels = m;
  // The pixels are kept and the texts rewritten: 300 px at 600 dpi is 1.27 cm, and 600 px is 1 in.
  keepPixels.SetDpi(600);
  EXPECT_DOUBLE_EQ(keepPixels.widthPx, 300);
  EXPECT_EQ(wEdit.text, "1.27");
  EXPECT_EQ(hEdit.text, "1");

  m.Set(kUnitCm, kUnitInch, 2.54, 2, 300);
  // The texts are kept and the pixels recomputed: 2.54 cm at 600 dpi is 600 px, and 2 in is 1200
  // px.
  m.UpdateDpi(600);
  EXPECT_DOUBLE_EQ(m.widthPx, 600);
  EXPECT_DOUBLE_EQ(m.heightPx, 1200);
  EXPECT_EQ(wEdit.text, "2.54");
  EXPECT_EQ(hEdit.text, "2");

  // Pixel and percent sides keep their pixels but their texts must still parse.
  m.Set(kUnitPixel, kUnitPercent, 640, 50, 300);
  m.UpdateDpi(72);
  EXPECT_DOUBLE_EQ(m.widthPx, 640);
  EXPECT_DOUBLE_EQ(m.heightPx, 300);  // 50 percent of the 600 set before

  m.Set(kUnitCm, kUnitCm, 2.54, 2.54, 300);
  // Only the height text is made unparseable; the width text is still valid.
  hEdit.text = "oops";
  m.UpdateDpi(600);
  EXPECT_DOUBLE_EQ(m.widthPx, 300);  // one bad text stops both sides
  EXPECT_DOUBLE_EQ(m.heightPx, 300);
  EXPECT_EQ(wEdit.text, "2.54");
  EXPECT_EQ(hEdit.text, "oops");
}

TEST(UnitSizeManager, ParseSizeText) {
  struct Case {
    const char* text;
    bool ok;
    double value;
  };
  // The whole text must be one decimal number, with optional surrounding whitespace. Hex,
  // infinity, an inner space, a doubled sign and an exponent out of double range all fail.
  const Case cases[] = {
      {"0", true, 0},    {"12", true, 12},      {"-3.25", true, -3.25}, {"+4", true, 4},
      {"5.", true, 5},   {"\t6 ", true, 6},     {"2E2", true, 200},     {"", false, 0},
      {" ", false, 0},   {"1 2", false, 0},     {"0x10", false, 0},     {"INF", false, 0},
      {"+-1", false, 0}, {"1e99999", false, 0},
  };
  for (const auto& c : cases) {
    // Starts at -1, so a success that left v unset would show; on failure v is not checked.
    double v = -1;
    EXPECT_EQ(ParseSizeText(c.text, &v), c.ok) << '"' << c.text << '"';
    if (c.ok) {
      EXPECT_DOUBLE_EQ(v, c.value) << '"' << c.text << '"';
    }
  }
}

}  // namespace
}  // namespace sarn
