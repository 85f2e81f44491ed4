/*
 * Tests CBrushInfo, the brush settings record: its defaults, how pressure maps to width and
 * through the control curve, the clamping setters, the per-type presets that fill CBrushProperty
 * slots, the type predicates, ink conversion to 8 and 1 bit, Copy, and the keyword table for brush
 * types. A preset runs only when the type actually changes, so a test that wants the pen preset
 * sets kBrushNone first. CBrushProperty holds a fixed array of slots, of which count are in use;
 * Force clamps those, and Clear resets them.
 */
#include "engine/brush/brush_info.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/brush/stroke_material_multi.h"

namespace sarn {
namespace {

// NaN and infinity probe how the setters and curves treat values that are not finite.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(BrushInfoTest, Defaults) {
  const CBrushInfo b;
  EXPECT_EQ(b.type, kBrushPen);
  EXPECT_EQ(b.tips, nullptr);
  EXPECT_EQ(b.name, u"NONAME");
  EXPECT_EQ(b.group, -1);
  EXPECT_EQ(b.width, 10.0);
  EXPECT_EQ(b.savedWidth, 10.0);
  EXPECT_EQ(b.alpha, 1.0);
  EXPECT_EQ(b.minR, 0.0);
  EXPECT_TRUE(b.pressWidth);
  EXPECT_FALSE(b.pressTrans);
  EXPECT_EQ(b.control, 1.0);
  EXPECT_FALSE(b.softEdge);
  EXPECT_FALSE(b.iriNuki);
  EXPECT_EQ(b.stampOffsetX, 0);
  EXPECT_EQ(b.stampOffsetY, 0);
  EXPECT_EQ(b.dotSize, 1);
  EXPECT_EQ(b.property.count, 0);
  EXPECT_EQ(b.scatterDistance, 0.0);
  EXPECT_TRUE(b.scriptFile.empty());
  EXPECT_FALSE(b.useBase);
  EXPECT_TRUE(b.bitmapFile.empty());
}

TEST(BrushInfoTest, WidthFromPressure) {
  struct Case {
    double width, minR;
    bool pressWidth;
    double p, expect;
  };
  // The last case: a pressure that is not a number counts as none.
  const Case cases[] = {
      {20, 0.2, true, 0.5, 12.0}, {20, 0.2, false, 0.5, 20.0}, {20, 0.2, true, 0.0, 4.0},
      {20, 0.2, true, 1.0, 20.0}, {20, 0.0, true, 0.25, 5.0},  {20, 1.0, true, 0.0, 20.0},
      {20, 0.2, true, kNaN, 4.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.p);
    CBrushInfo b;
    b.width = c.width;
    b.minR = c.minR;
    b.pressWidth = c.pressWidth;
    // With pressWidth on, the width is width × (minR + (1 − minR) × p): 20 × (0.2 + 0.8 × 0.5) =
    // 12, and p = 0 leaves the floor 20 × 0.2 = 4. minR 1 ignores pressure, and pressWidth off
    // always gives 20.
    EXPECT_DOUBLE_EQ(b.Width(c.p), c.expect);
  }
  CBrushInfo b;
  b.minR = 0.2;
  // Size applies the same rule to a given width: 30 × (0.2 + 0.8 × 0.5) = 18.
  EXPECT_DOUBLE_EQ(b.Size(30.0, 0.5), 18.0);
}

TEST(BrushInfoTest, PressureCurve) {
  struct Case {
    double control, p, expect;
  };
  // A pressure that is not a number counts as none; zero pressure under a negative
  // exponent would give infinity and gives 0 instead.
  const Case cases[] = {
      {1.0, -0.1, 0.0}, {0.5, 0.25, 0.5}, {2.0, 0.5, 0.25}, {2.0, 1.0, 1.0},
      {1.0, kNaN, 0.0}, {-1.0, 0.0, 0.0}, {0.0, 0.0, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    CBrushInfo b;
    b.control = c.control;
    // Control raises the pressure to the power control: 0.25^0.5 = 0.5 and 0.5² = 0.25. Negative
    // pressure is held at 0, and 0^0 gives 1.
    EXPECT_DOUBLE_EQ(b.Control(c.p), c.expect);
  }
}

TEST(BrushInfoTest, WidthClamps) {
  CBrushInfo b;
  b.SetR(0.5);
  // SetR clamps to 1 through 2000 and never touches savedWidth. NaN keeps the previous width,
  // while infinity clamps to the top.
  EXPECT_EQ(b.width, 1.0);
  b.SetR(5000);
  EXPECT_EQ(b.width, 2000.0);
  b.SetR(37.5);
  EXPECT_EQ(b.width, 37.5);
  EXPECT_EQ(b.savedWidth, 10.0);
  b.SetR(kNaN);
  EXPECT_EQ(b.width, 37.5);
  b.SetR(kInf);
  EXPECT_EQ(b.width, 2000.0);
  b.SetR(1e9);
  EXPECT_EQ(b.width, 2000.0);

  // SetRMin clamps to 0 through 1, the bounds that MinRMin and MinR report, and NaN again keeps
  // the old value.
  b.SetRMin(1.5);
  EXPECT_EQ(b.minR, 1.0);
  b.SetRMin(-0.5);
  EXPECT_EQ(b.minR, 0.0);
  b.SetRMin(0.3);
  b.SetRMin(kNaN);
  EXPECT_EQ(b.minR, 0.3);
  EXPECT_EQ(CBrushInfo::MinR(), 1.0);
  EXPECT_EQ(CBrushInfo::MinRMin(), 0.0);

  // SetStatus stores what it is given.
  b.SetStatus(5000.0, false, true, 1.5);
  // SetStatus keeps 5000 above the 2000 limit, and ForceR is what brings width and savedWidth back
  // into range.
  EXPECT_EQ(b.width, 5000.0);
  EXPECT_EQ(b.savedWidth, 5000.0);
  EXPECT_FALSE(b.pressWidth);
  EXPECT_TRUE(b.pressTrans);
  EXPECT_EQ(b.minR, 1.5);
  b.savedWidth = 0.2;
  // ForceR clamps width to 2000 and savedWidth up to 1. A NaN width falls back to 10, the default,
  // and −∞ savedWidth is held at 1.
  b.ForceR();
  EXPECT_EQ(b.width, 2000.0);
  EXPECT_EQ(b.savedWidth, 1.0);
  b.width = kNaN;
  b.savedWidth = -kInf;
  b.ForceR();
  EXPECT_EQ(b.width, 10.0);
  EXPECT_EQ(b.savedWidth, 1.0);
}

// One expected property slot: its label, range and default.
struct Slot {
  std::u16string name;
  int minV, maxV, def;
};

// A type's expected preset: whether pressure drives opacity, and its slots in order.
struct PresetCase {
  TBrushType type;
  bool pressTrans;
  std::vector<Slot> slots;
};

std::vector<PresetCase> Presets() {
  // The labels are the exact strings the presets store. Order matters because the brushes read
  // settings by index, e.g. value[0] is the scatter strength and the bitmap interval.
  const std::u16string mix = u"混ざりやすさ", refill = u"色補充", apply = u"前景色の適用",
                       interval = u"描画間隔", rot = u"回転", rrot = u"ランダム回転", cj = u"色ジッター",
                       hj = u"色相ジッター", sc = u"散布強さ", ps = u"粒子サイズ", pr = u"粒子ランダム",
                       prot = u"粒子回転";
  return {
      {kBrushPen, false, {}},
      {kBrushErase, false, {}},
      {kBrushWaterColor, false, {{mix, 0, 100, 70}, {refill, 0, 100, 30}}},
      {kBrushAir, false, {}},
      {kBrushEdge, false, {{u"ふち幅", 5, 80, 25}}},
      {kBrushBlur, false, {{u"ぼかし量", 0, 100, 40}}},
      {kBrushPattern, false, {{apply, 0, 1, 0}}},
      {kBrushProgram, false, {}},
      {kBrushBitmap,
       false,
       {{interval, 5, 100, 50},
        {rot, 0, 1, 1},
        {rrot, 0, 1, 0},
        {apply, 0, 1, 1},
        {cj, 0, 100, 0},
        {hj, 0, 100, 0}}},
      {kBrushScatter,
       true,
       {{sc, 1, 100, 20},
        {ps, 5, 100, 30},
        {pr, 0, 100, 0},
        {prot, 0, 1, 1},
        {apply, 0, 1, 1},
        {cj, 0, 100, 0},
        {hj, 0, 100, 0}}},
      {kBrushScatterWC,
       true,
       {{sc, 1, 100, 20},
        {ps, 5, 100, 70},
        {pr, 0, 100, 20},
        {prot, 0, 1, 1},
        {mix, 0, 100, 70},
        {refill, 0, 100, 30}}},
      {kBrushFinger, false, {}},
      {kBrushBitmapWC,
       true,
       {{interval, 5, 100, 25}, {rot, 0, 1, 1}, {rrot, 0, 1, 1}, {mix, 0, 100, 70}, {refill, 0, 100, 30}}},
  };
}

TEST(BrushInfoTest, EveryPresetSetsItsParameters) {
  for (const PresetCase& c : Presets()) {
    SCOPED_TRACE(c.type);
    CBrushInfo b;
    b.type = kBrushNone;  // so that even the pen preset runs
    // Setting count to 3 beforehand shows that each preset sets count itself, down to 0 for the
    // types without slots.
    b.property.count = 3;
    b.SetType(c.type);
    EXPECT_EQ(b.type, c.type);
    EXPECT_EQ(b.pressTrans, c.pressTrans);
    ASSERT_EQ(b.property.count, static_cast<int>(c.slots.size()));
    for (size_t i = 0; i < c.slots.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(b.property.name[i], c.slots[i].name);
      EXPECT_EQ(b.property.minValue[i], c.slots[i].minV);
      EXPECT_EQ(b.property.maxValue[i], c.slots[i].maxV);
      EXPECT_EQ(b.property.value[i], c.slots[i].def);
      EXPECT_EQ(b.property.defaultValue[i], c.slots[i].def);
      // Each filled slot's hint goes back to the default text.
      EXPECT_EQ(b.property.hint[i], u"hint");
    }
    // Slots past the count keep what they held.
    EXPECT_EQ(b.property.name[9], u"name");
    EXPECT_EQ(b.property.value[9], 50);
  }
}

TEST(BrushInfoTest, ChoosingTheSameTypeKeepsTheUsersValues) {
  CBrushInfo b;
  b.SetWC();
  b.property.value[0] = 12;
  b.property.value[1] = 99;
  b.SetWC();
  EXPECT_EQ(b.property.value[0], 12);
  b.SetType(kBrushWaterColor);
  EXPECT_EQ(b.property.value[1], 99);
  // The pen preset sets count to 0 but leaves the old slot values. A second SetPen on a pen does
  // nothing, so count 4 survives.
  b.SetPen();
  EXPECT_EQ(b.property.count, 0);
  EXPECT_EQ(b.property.value[0], 12);  // the presets do not clear slots
  b.property.count = 4;
  b.SetPen();
  EXPECT_EQ(b.property.count, 4);

  b.SetErase();
  b.pressTrans = false;
  // Changing to scatter applies its preset and turns pressTrans on; asking for scatter again skips
  // it.
  b.SetType(kBrushScatter);
  EXPECT_TRUE(b.pressTrans);
  b.pressTrans = false;
  b.SetScatter();
  EXPECT_FALSE(b.pressTrans);
}

TEST(BrushInfoTest, TypesWithoutPresetChangeNothing) {
  // None of these numbers has a preset, so SetType leaves the edge brush and its one slot in
  // place.
  for (int t : {6, 7, 8, 10, 17, 18, -1}) {
    SCOPED_TRACE(t);
    CBrushInfo b;
    b.SetEdge();
    b.SetType(static_cast<TBrushType>(t));
    EXPECT_EQ(b.type, kBrushEdge);
    EXPECT_EQ(b.property.count, 1);
  }
}

TEST(BrushInfoTest, Predicates) {
  struct Case {
    int type;
    bool soft, extend, extendSoft, redraw, dither, mouse, bitmap, wc;
  };
  const Case cases[] = {
      // type, soft edge offered, extended, extended with soft edge, redraw, dither,
      // mouse events, bitmap file, watercolour
      {0, false, false, false, true, true, false, false, false},
      {1, true, false, true, false, true, false, false, false},
      {2, true, false, true, false, true, false, false, true},
      {3, false, true, true, false, true, false, false, false},
      {4, false, false, false, true, true, false, false, false},
      {5, false, true, true, false, true, true, false, false},
      {9, true, false, true, false, true, false, true, false},
      {11, false, false, false, false, false, false, false, false},
      {12, false, false, false, false, true, false, true, false},
      {13, false, false, false, false, true, false, true, false},
      {14, false, false, false, false, true, false, true, true},
      {15, false, true, true, false, true, false, false, false},
      {16, false, false, false, false, true, false, true, true},
  };
  // In every row the soft-edge extended column is true exactly where soft or extend is.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    CBrushInfo b;
    b.type = static_cast<TBrushType>(c.type);
    EXPECT_EQ(b.SoftEdgeEnabled(), c.soft);
    EXPECT_EQ(b.ExtendType(), c.extend);
    b.softEdge = true;
    EXPECT_EQ(b.ExtendType(), c.extendSoft);
    EXPECT_EQ(b.RedrawEnabled(), c.redraw);
    EXPECT_EQ(b.DitherEnabled(), c.dither);
    EXPECT_EQ(b.UseMouseEvent(), c.mouse);
    EXPECT_EQ(b.UseBitmapFile(), c.bitmap);
    EXPECT_EQ(b.UseWC(), c.wc);
  }
}

TEST(BrushInfoTest, KeepEdgeOnlyAtFullFixedOpacity) {
  CBrushInfo b;
  // CanKeepEdge needs alpha exactly 1.0 and pressTrans off; 0.999 already fails.
  EXPECT_TRUE(b.CanKeepEdge());
  b.alpha = 0.999;
  EXPECT_FALSE(b.CanKeepEdge());
  b.alpha = 1.0;
  b.pressTrans = true;
  EXPECT_FALSE(b.CanKeepEdge());
}

TEST(BrushInfoTest, ColourConversions) {
  struct Case {
    TBpp32 c;
    int ink8, bit;
  };
  const Case cases[] = {
      {TBpp32(127, 127, 127, 255), 128, 1}, {TBpp32(128, 128, 128, 255), 127, 0},
      {TBpp32(255, 255, 255, 255), 0, 0},   {TBpp32(0, 0, 0, 0), 255, 1},
      {TBpp32(0, 0, 255, 255), 170, 1},     {TBpp32(255, 129, 0, 255), 127, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.c.Word());
    // Color8 gives ink as 255 minus the mean of r, g and b, with alpha ignored: mid grey 127 →
    // 128, blue (0+0+255)/3 = 85 → 170, and (255+129+0)/3 = 128 → 127. Color1 sets the bit where
    // that ink is 128 or more.
    EXPECT_EQ(CBrushInfo::Color8(c.c).v, c.ink8);
    EXPECT_EQ(CBrushInfo::Color1(c.c).Bit(), c.bit);
  }
}

TEST(BrushInfoTest, CopyTakesEverythingButTheRunningPaint) {
  CStrokeMaterialMulti tips;
  CBrushInfo a;
  a.SetBitmapWC();
  a.tips = &tips;
  a.name = u"ink";
  a.group = 3;
  a.width = 33.0;
  a.savedWidth = 44.0;
  a.alpha = 0.5;
  a.minR = 0.25;
  a.pressWidth = false;
  a.control = 2.0;
  a.softEdge = true;
  a.iriNuki = true;
  a.stampOffsetX = -7;
  a.stampOffsetY = 9;
  a.dotSize = 3;
  a.scatterDistance = 1.5;
  a.scriptFile = u"a.bs";
  a.useBase = true;
  a.bitmapFile = u"tip.png";
  a.property.hint[2] = u"turns";
  // waterColor is the running paint, which the copies below leave out.
  a.waterColor.red = 99.0;

  CBrushInfo b;
  b.waterColor.red = 5.0;
  b.Copy(&a);
  EXPECT_EQ(b.type, kBrushBitmapWC);
  EXPECT_EQ(b.tips, &tips);
  EXPECT_EQ(b.name, u"ink");
  EXPECT_EQ(b.group, 3);
  EXPECT_EQ(b.width, 33.0);
  EXPECT_EQ(b.savedWidth, 44.0);
  EXPECT_EQ(b.alpha, 0.5);
  EXPECT_EQ(b.minR, 0.25);
  EXPECT_FALSE(b.pressWidth);
  EXPECT_TRUE(b.pressTrans);
  EXPECT_EQ(b.control, 2.0);
  EXPECT_TRUE(b.softEdge);
  EXPECT_TRUE(b.iriNuki);
  EXPECT_EQ(b.stampOffsetX, -7);
  EXPECT_EQ(b.stampOffsetY, 9);
  EXPECT_EQ(b.dotSize, 3);
  EXPECT_EQ(b.scatterDistance, 1.5);
  EXPECT_EQ(b.scriptFile, u"a.bs");
  EXPECT_TRUE(b.useBase);
  EXPECT_EQ(b.bitmapFile, u"tip.png");
  // The five slots of the bitmap watercolour preset come across with count, names and hints.
  EXPECT_EQ(b.property.count, 5);
  EXPECT_EQ(b.property.hint[2], u"turns");
  EXPECT_EQ(b.property.name[4], u"色補充");
  // Copy leaves the target's waterColor at 5.0.
  EXPECT_EQ(b.waterColor.red, 5.0);

  CBrushInfo c(a);
  EXPECT_EQ(c.name, u"ink");
  // The copy constructor also skips waterColor, which starts at 0.0 rather than taking a's 99.
  EXPECT_EQ(c.waterColor.red, 0.0);
  // Assignment works the same way: the defaults arrive but waterColor keeps 5.0.
  b = CBrushInfo();
  EXPECT_EQ(b.type, kBrushPen);
  EXPECT_EQ(b.waterColor.red, 5.0);
  // Copy(nullptr) changes nothing.
  b.Copy(nullptr);
  EXPECT_EQ(b.type, kBrushPen);
}

TEST(BrushTypeTest, Keywords) {
  const std::pair<TBrushType, const char*> table[] = {
      {kBrushPen, "pen"},           {kBrushErase, "erase"},         {kBrushWaterColor, "wc"},
      {kBrushAir, "air"},           {kBrushEdge, "edge"},           {kBrushBlur, "blur"},
      {kBrushPattern, "pattern"},   {kBrushProgram, "program"},     {kBrushBitmap, "bitmap"},
      {kBrushScatter, "scatter"},   {kBrushScatterWC, "scatterwc"}, {kBrushFinger, "finger"},
      {kBrushBitmapWC, "bitmapwc"},
  };
  // Each keyword maps both ways.
  for (const auto& [type, word] : table) {
    SCOPED_TRACE(word);
    EXPECT_EQ(BrushTypeKeyword(type), word);
    TBrushType back = kBrushNone;
    ASSERT_TRUE(BrushTypeFromKeyword(word, &back));
    EXPECT_EQ(back, type);
  }
  // Numbers without a type give an empty keyword.
  for (int t : {6, 7, 8, 10, 17, 99}) EXPECT_TRUE(BrushTypeKeyword(static_cast<TBrushType>(t)).empty());
  TBrushType t = kBrushAir;
  // Matching is exact and case-sensitive: "Pen", the empty word and the prefix "scatterw" all
  // fail, and a failed lookup leaves the output at kBrushAir.
  EXPECT_FALSE(BrushTypeFromKeyword("Pen", &t));
  EXPECT_FALSE(BrushTypeFromKeyword("", &t));
  EXPECT_FALSE(BrushTypeFromKeyword("scatterw", &t));
  EXPECT_EQ(t, kBrushAir);
}

TEST(BrushPropertyTest, ClearForceAndChecks) {
  CBrushProperty p;
  EXPECT_EQ(p.count, 0);
  // Every slot starts at a 0 to 100 range with value and default 50.
  for (int i = 0; i < CBrushProperty::kMax; ++i) {
    EXPECT_EQ(p.name[i], u"name");
    EXPECT_EQ(p.hint[i], u"hint");
    EXPECT_EQ(p.value[i], 50);
    EXPECT_EQ(p.minValue[i], 0);
    EXPECT_EQ(p.maxValue[i], 100);
    EXPECT_EQ(p.defaultValue[i], 50);
  }

  p.count = 4;
  p.minValue[0] = 10, p.maxValue[0] = 5, p.value[0] = 7;  // a maximum below the minimum wins
  p.minValue[1] = 10, p.maxValue[1] = 20, p.value[1] = 3;
  p.minValue[2] = 10, p.maxValue[2] = 20, p.value[2] = 30;
  p.minValue[3] = 10, p.maxValue[3] = 20, p.value[3] = 15;
  // Force clamps each in-use slot: 3 rises to 10, 30 falls to 20, and 15 stays.
  p.Force();
  EXPECT_EQ(p.value[0], 5);
  EXPECT_EQ(p.value[1], 10);
  EXPECT_EQ(p.value[2], 20);
  EXPECT_EQ(p.value[3], 15);

  p.minValue[5] = 0, p.maxValue[5] = 1, p.value[5] = 1;
  p.minValue[6] = 0, p.maxValue[6] = 2, p.value[6] = 1;
  p.minValue[7] = 0, p.maxValue[7] = 1, p.value[7] = 0;
  // TypeCheck is true only for a 0 to 1 range, and IsChecked also needs value 1; -1 and 10 give
  // false.
  EXPECT_TRUE(p.TypeCheck(5));
  EXPECT_TRUE(p.IsChecked(5));
  EXPECT_FALSE(p.TypeCheck(6));
  EXPECT_FALSE(p.IsChecked(6));
  EXPECT_TRUE(p.TypeCheck(7));
  EXPECT_FALSE(p.IsChecked(7));
  EXPECT_FALSE(p.TypeCheck(-1));
  EXPECT_FALSE(p.TypeCheck(10));

  CBrushProperty q;
  // Assignment copies count and the slots.
  q = p;
  EXPECT_EQ(q.count, 4);
  EXPECT_EQ(q.value[0], 5);
  EXPECT_EQ(q.maxValue[5], 1);

  p.name[3] = u"x";
  // Clear(i) resets one slot without touching count and ignores indices out of range. Clear() with
  // no index resets count to 0 and the slots too.
  p.Clear(3);
  EXPECT_EQ(p.name[3], u"name");
  EXPECT_EQ(p.minValue[3], 0);
  EXPECT_EQ(p.count, 4);
  p.Clear(10);
  p.Clear(-1);
  p.Clear();
  EXPECT_EQ(p.count, 0);
  EXPECT_EQ(p.value[0], 50);
}

}  // namespace
}  // namespace sarn
