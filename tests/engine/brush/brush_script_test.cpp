// The brush script host and its bs_ functions: parameter queries, the two drawing
// modes, the values the functions report, the built-in scripts, and scripts that try
// to escape, hang or exhaust memory.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/brush/brush_script.h"
#include "engine/brush/script_state.h"
#include "engine/brush/manga_brush.h"
#include "platform/random.h"
#include "tests/engine/brush/brush_canvas.h"
#include "tests/engine/brush/script_fixture.h"

namespace sarn {
namespace {

constexpr double kPi = 3.14159265358979323846;

// A horizontal stroke across the middle of a 64 x 64 layer.
std::vector<TStrokePoint> Line() {
  std::vector<TStrokePoint> pts;
  // Eight points from x = 8 to x = 50 in steps of 6 at full pressure; the last point (50, 32) is
  // what last() receives.
  for (int i = 0; i < 8; ++i) pts.push_back(Point(8.0 + 6.0 * i, 32.0, 1.0));
  return pts;
}

// Plays a stroke as the stroke handler does, keeping the engine (and its open
// interpreter) for the caller, and ends it with the script's last callback.
NRECT DrawStroke(CMangaBrush& engine, CBrushCanvas& canvas, CBrushInfo& brush, const TPlay& play,
                 const std::vector<TStrokePoint>& points) {
  CBrushStroke stroke;
  stroke.SetInfo(&brush);
  stroke.bezier = play.bezier;
  stroke.keepSamePos = true;
  // These settings decide which points Add accepts; a point it rejects is skipped without an
  // Update.
  stroke.thinDistance = 1.0;
  // The work buffer is synced and cleared before the stroke so it starts empty.
  canvas.Sync();
  canvas.ClearWork();
  // A new seed for each stroke; the random test calls SRand before this and expects both runs to
  // draw the same numbers.
  engine.UpdateSeed();
  engine.SetType(play.type);
  engine.erase = play.erase;
  // A copy, so Update can change the info without touching play.
  CMangaBrushUpdateInfo info = play.info;
  NRECT all;
  for (TStrokePoint p : points) {
    if (!stroke.Add(p, 1.0, true)) continue;
    // Mask offset, alpha protection and the canvas binding are set again for every accepted point,
    // before its Update.
    engine.SetMaskOffset(play.offsetX, play.offsetY);
    engine.SetProtectAlpha(play.protectAlpha);
    canvas.Bind(engine, play.depth, &stroke, play.mask);
    NRECT r;
    // Only the rectangles of Updates that return true join the union.
    if (engine.Update(&stroke, &r, &info, true)) all.Add(&r);
  }
  const TStrokePoint& last = points.back();
  // Runs the script's last callback with the final point, even when no point reached main, as in
  // the single-point test.
  engine.LastProgram(&stroke, last.x, last.y, last.pressure);
  canvas.Sync();
  canvas.ClearWork();
  // Reset so that a second DrawStroke on the same engine starts as a new stroke, which the
  // stroke-count test relies on.
  engine.firstDab = true;
  return all;
}

TPlay ScriptPlay(int depth = 32) {
  TPlay play;
  play.depth = depth;
  // kBrushProgram makes the engine run the script; depth chooses the 32, 8 or 1 bit layer.
  play.type = kBrushProgram;
  return play;
}

// Every pixel of the 32-bit layer, for before-and-after comparisons.
std::vector<uint32_t> Pixels32(const CBrushCanvas& c) {
  std::vector<uint32_t> out;
  for (int y = 0; y < c.height; ++y) {
    for (int x = 0; x < c.width; ++x) {
      const TBpp32 p = c.img32.PixelGet(x, y);
      // Packed the same way as elsewhere, blue low and alpha high, so two vectors match only when
      // every pixel does.
      out.push_back(uint32_t(p.b) | uint32_t(p.g) << 8 | uint32_t(p.r) << 16 | uint32_t(p.a) << 24);
    }
  }
  return out;
}

// Something to lose: a grey square on the layer.
void Paint(CBrushCanvas& c) {
  // Fills the square x and y 20 to 43, which Line crosses at y = 32.
  for (int y = 20; y < 44; ++y) {
    for (int x = 20; x < 44; ++x) c.img32.PixelSet(x, y, TBpp32(90, 90, 90, 255));
  }
}

class BrushScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Only the instruction count stops a script here, so that a busy machine cannot
    // change which limit a test meets; the clock has a test of its own.
    CBrushScript::timeLimitMs = 0;
    // 20 million instructions before a script is stopped, and 16 << 20 = 16777216 bytes of memory.
    CBrushScript::instructionLimit = 20000000;
    CBrushScript::memoryLimit = size_t(16) << 20;
  }
  void TearDown() override {
    // Puts back 500 ms, 200 million instructions and 64 << 20 bytes, and clears the language that
    // the Japanese test sets.
    CBrushScript::timeLimitMs = 500;
    CBrushScript::instructionLimit = 200000000;
    CBrushScript::memoryLimit = size_t(64) << 20;
    CBrushScript::SetLang("");
  }
  CScriptFolder folder;
};

// ---- queries

TEST_F(BrushScriptTest, ParameterRangesAreOrderedAndHeldTo0To100) {
  // A reversed range is swapped (80, 20 becomes 20 to 80) and an out-of-range one is clipped (-5,
  // 300 becomes 0 to 100).
  const struct {
    const char* script;
    int min, max, def;
  } kCases[] = {
      {"function param1() return 'x', 80, 20, 50 end", 20, 80, 50},
      {"function param1() return 'x', -5, 300, 50 end", 0, 100, 50},
      {"function param1() return 'x', 0, 1, 1 end", 0, 1, 1},
  };
  for (const auto& c : kCases) {
    CBrushInfo brush = folder.Brush("p.bs", c.script);
    CBrushStroke stroke;
    stroke.SetInfo(&brush);
    CMangaBrush engine;
    std::u16string name;
    int lo = -1, hi = -1, def = -1;
    // Index 0 asks for param1.
    ASSERT_TRUE(engine.GetProgramParam(&stroke, 0, &name, &lo, &hi, &def)) << c.script;
    EXPECT_EQ(name, u"x");
    EXPECT_EQ(lo, c.min) << c.script;
    EXPECT_EQ(hi, c.max) << c.script;
    EXPECT_EQ(def, c.def) << c.script;
    // The query closes its interpreter again, so engine.lua is back to null.
    EXPECT_EQ(engine.lua, nullptr);
  }
}

TEST_F(BrushScriptTest, SetParamFillsTheSlotsThatExist) {
  CBrushInfo brush = folder.Brush("s.bs",
                                  "function param1() return 'A', 0, 10, 3 end\n"
                                  "function param3() return 'C', 5, 100, 40 end\n"
                                  "function use_base() return true end\n"
                                  "function default_size() return 0.5, 2.0 end\n"
                                  "function main(x, y, p) end\n");
  EXPECT_EQ(CBrushScript::SetParam(&brush, true), "");
  // Only param1 and param3 exist, so the count is 2 and they land in slots 0 and 2.
  EXPECT_EQ(brush.property.count, 2);
  EXPECT_EQ(brush.property.name[0], u"A");
  EXPECT_EQ(brush.property.value[0], 3);
  EXPECT_EQ(brush.property.name[2], u"C");
  EXPECT_EQ(brush.property.value[2], 40);
  EXPECT_TRUE(brush.useBase);
  // default_size (0.5, 2.0) is held to width 1 and ratio 1.
  EXPECT_DOUBLE_EQ(brush.width, 1.0);
  EXPECT_DOUBLE_EQ(brush.minR, 1.0);
}

// The queries of one brush share an interpreter: the top level runs once. A call
// stopped by the limits closes it, and the next query starts afresh as before.
TEST_F(BrushScriptTest, SetParamOpensOneInterpreter) {
  // A low limit, so param2's endless loop is stopped quickly.
  CBrushScript::instructionLimit = 100000;
  CBrushInfo brush = folder.Brush("one.bs",
                                  "function param1() return 'A', 0, 10, 3 end\n"
                                  "function param2() while true do end end\n"
                                  "function param4() return 'D', 1, 9, 7 end\n"
                                  "function use_base() return true end\n"
                                  "function default_size() return 30, 0.25 end\n");
  // Opened counts the interpreters created; the difference gives how many this SetParam opened.
  const uint64_t before = CScriptState::Opened();
  EXPECT_EQ(CBrushScript::SetParam(&brush, true), "");
  // One for param1 and param2 (stopped), one for the rest.
  EXPECT_EQ(CScriptState::Opened() - before, 2u);
  // The stopped param2 adds nothing: param1 and param4 fill slots 0 and 3.
  EXPECT_EQ(brush.property.count, 2);
  EXPECT_EQ(brush.property.name[0], u"A");
  EXPECT_EQ(brush.property.name[3], u"D");
  EXPECT_EQ(brush.property.value[3], 7);
  EXPECT_TRUE(brush.useBase);
  // (30, 0.25) is inside the allowed range, so it passes unchanged, unlike (0.5, 2.0) in the
  // earlier test.
  EXPECT_DOUBLE_EQ(brush.width, 30.0);
  EXPECT_DOUBLE_EQ(brush.minR, 0.25);

  CBrushInfo plain = folder.Brush("two.bs", "function param1() return 'A', 0, 10, 3 end\n");
  const uint64_t again = CScriptState::Opened();
  EXPECT_EQ(CBrushScript::SetParam(&plain, true), "");
  // With no call stopped, the whole query needs one interpreter.
  EXPECT_EQ(CScriptState::Opened() - again, 1u);

  // A script that does not load is tried once, and says why.
  CBrushInfo broken = folder.Brush("three.bs", "function param1( return end\n");
  const uint64_t third = CScriptState::Opened();
  // The load error names the script file.
  EXPECT_NE(CBrushScript::SetParam(&broken, true).find("three.bs"), std::string::npos);
  EXPECT_EQ(CScriptState::Opened() - third, 1u);
  EXPECT_EQ(broken.property.count, 0);
}

TEST_F(BrushScriptTest, MissingCallbacksLeaveTheDefaults) {
  CBrushInfo brush = folder.Brush("m.bs", "function main(x, y, p) end\n");
  brush.useBase = true;
  EXPECT_EQ(CBrushScript::SetParam(&brush, true), "");
  EXPECT_EQ(brush.property.count, 0);
  // Without use_base, the flag set to true above is cleared; without default_size, width and minR
  // become 10 and 0.
  EXPECT_FALSE(brush.useBase);
  EXPECT_DOUBLE_EQ(brush.width, 10.0);
  EXPECT_DOUBLE_EQ(brush.minR, 0.0);
}

TEST_F(BrushScriptTest, CheckProgramNeedsAWorkingMain) {
  const struct {
    const char* script;
    bool ok;
    const char* error;
  } kCases[] = {
      {"function main(x, y, p) return 1 end", true, ""},
      {"", false, "nil"},
      {"function main(x, y, p) error('broken') end", false, "broken"},
      {"function main(x, y, p", false, "expected"},
  };
  for (const auto& c : kCases) {
    CBrushInfo brush = folder.Brush("c.bs", c.script);
    CBrushStroke stroke;
    stroke.SetInfo(&brush);
    CMangaBrush engine;
    EXPECT_EQ(engine.CheckProgram(&stroke), c.ok) << c.script;
    EXPECT_NE(engine.errorText.find(c.error), std::string::npos) << c.script << ": " << engine.errorText;
    // The current-brush pointer must be cleared after every check, whether it passed or failed.
    EXPECT_EQ(CBrushScript::currentScriptBrush, nullptr);
  }
}

// ---- the values the functions report

TEST_F(BrushScriptTest, FunctionsReportTheStrokeState) {
  CBrushInfo brush = folder.Brush("v.bs",
                                  "bs_setmode(2)\n"
                                  "mode_after_2 = 0\n"
                                  "function main(x, y, p)\n"
                                  "  bx, by = bs_base()\n"
                                  "  at01 = bs_atan(0, 1)\n"
                                  "  at00 = bs_atan(0, 0)\n"
                                  "  gr, gg, gb = bs_forebg(0.5)\n"
                                  "  rx, ry, rw, rh = bs_polygon_region()\n"
                                  "  lang = bs_lang()\n"
                                  "  p3 = bs_param3()\n"
                                  "  dist = bs_distance(3, 4)\n"
                                  "  rotx, roty = bs_rotate(1, 0, math.pi / 2)\n"
                                  "  cw, ch, dpi = bs_canvas_width(), bs_canvas_height(), bs_canvas_dpi()\n"
                                  "  dx, dy = bs_dir()\n"
                                  "  nx, ny = bs_normal()\n"
                                  "end\n");
  brush.property.value[2] = 50;
  CBrushCanvas canvas(64, 64);
  CMangaBrush engine;
  // With base (300, 200) and mask offset (100, 50), bs_base reports 300 - 100 = 200 and 200 - 50 =
  // 150.
  engine.baseX = 300.0;
  engine.baseY = 200.0;
  // Gives the width, height and dpi that bs_canvas_width, bs_canvas_height and bs_canvas_dpi
  // report.
  engine.SetProgCanvas(640, 480, 350, 0.0);
  TPlay play = ScriptPlay();
  play.offsetX = 100;
  play.offsetY = 50;
  play.info.colour = TBpp32(0, 0, 0, 255);
  play.info.backColour = TBpp32(255, 255, 255, 255);
  DrawStroke(engine, canvas, brush, play, Line());
  ASSERT_NE(engine.lua, nullptr) << engine.errorText;
  lua_State* L = engine.lua;
  // The script's top level sets mode 2, yet the static mode is 0 after the stroke.
  EXPECT_EQ(CBrushScript::brushScriptMode, 0);
  EXPECT_DOUBLE_EQ(GlobalNumber(L, "bx"), 200.0);
  EXPECT_DOUBLE_EQ(GlobalNumber(L, "by"), 150.0);
  EXPECT_NEAR(GlobalNumber(L, "at01"), kPi / 2, 1e-12);
  // bs_atan(0, 0) gives 0.
  EXPECT_DOUBLE_EQ(GlobalNumber(L, "at00"), 0.0);
  // Halfway between the black foreground and the white background: about 127.5, the same on all
  // three channels.
  EXPECT_NEAR(GlobalNumber(L, "gr"), 127.5, 1.0);
  EXPECT_EQ(GlobalNumber(L, "gr"), GlobalNumber(L, "gg"));
  EXPECT_EQ(GlobalNumber(L, "gr"), GlobalNumber(L, "gb"));
  EXPECT_DOUBLE_EQ(GlobalNumber(L, "rx"), 0.0);
  EXPECT_DOUBLE_EQ(GlobalNumber(L, "ry"), 0.0);
  // With no polygon selection the region is reported as 0, 0, -1, -1.
  EXPECT_DOUBLE_EQ(GlobalNumber(L, "rw"), -1.0);
  EXPECT_DOUBLE_EQ(GlobalNumber(L, "rh"), -1.0);
  EXPECT_EQ(GlobalString(L, "lang"), "en");
  // bs_param3 reads property.value[2], set to 50 above.
  EXPECT_DOUBLE_EQ(GlobalNumber(L, "p3"), 50.0);
  // 3, 4 gives 5; rotating (1, 0) by pi / 2 gives (0, 1).
  EXPECT_DOUBLE_EQ(GlobalNumber(L, "dist"), 5.0);
  EXPECT_NEAR(GlobalNumber(L, "rotx"), 0.0, 1e-12);
  EXPECT_NEAR(GlobalNumber(L, "roty"), 1.0, 1e-12);
  EXPECT_DOUBLE_EQ(GlobalNumber(L, "cw"), 640.0);
  EXPECT_DOUBLE_EQ(GlobalNumber(L, "ch"), 480.0);
  EXPECT_DOUBLE_EQ(GlobalNumber(L, "dpi"), 350.0);
  // A left-to-right stroke: direction +x, normal +y.
  EXPECT_NEAR(GlobalNumber(L, "dx"), 1.0, 1e-6);
  EXPECT_NEAR(GlobalNumber(L, "dy"), 0.0, 1e-6);
  EXPECT_NEAR(GlobalNumber(L, "nx"), 0.0, 1e-6);
  EXPECT_NEAR(GlobalNumber(L, "ny"), 1.0, 1e-6);
}

TEST_F(BrushScriptTest, BaseIsMinusOneWithoutABasePoint) {
  CBrushInfo brush = folder.Brush("b.bs", "function main(x, y, p) bx, by = bs_base() end\n");
  CBrushCanvas canvas(64, 64);
  CMangaBrush engine;
  TPlay play = ScriptPlay();
  play.offsetX = 100;
  DrawStroke(engine, canvas, brush, play, Line());
  // No base point gives (-1, -1), even though a mask offset of 100 is set.
  EXPECT_DOUBLE_EQ(GlobalNumber(engine.lua, "bx"), -1.0);
  EXPECT_DOUBLE_EQ(GlobalNumber(engine.lua, "by"), -1.0);
}

// ---- the two drawing modes

TEST_F(BrushScriptTest, DensityModeKeepsTheLargestShapeAlpha) {
  // Two 128-alpha rectangles overlap at (19, 19): density mode keeps the largest alpha instead of
  // adding them, so a third shape of 200 wins and one of 60 leaves 128.
  const struct {
    const char* third;
    int expected;
  } kCases[] = {
      {"", 128},
      {"bs_rect(18, 18, 4, 4, 0, 0, 0, 200)", 200},
      {"bs_rect(18, 18, 4, 4, 0, 0, 0, 60)", 128},
  };
  for (const auto& c : kCases) {
    const std::string script = std::string("bs_setmode(1)\nfunction main(x, y, p)\n") +
                               "  bs_rect(10, 10, 12, 12, 255, 0, 0, 128)\n"
                               "  bs_rect(16, 16, 12, 12, 255, 0, 0, 128)\n  " +
                               c.third + "\nend\n";
    CBrushInfo brush = folder.Brush("d.bs", script);
    CBrushCanvas canvas(64, 64);
    CMangaBrush engine;
    TPlay play = ScriptPlay();
    play.info.colour = TBpp32(0, 0, 0, 255);
    DrawStroke(engine, canvas, brush, play, Line());
    // Composed in the stroke colour (black), whatever colour the script asked for.
    const TBpp32 overlap = canvas.img32.PixelGet(19, 19);
    EXPECT_EQ(overlap.a, c.expected) << c.third;
    EXPECT_EQ(overlap.r, 0);
    // (11, 11) lies under the first rectangle only.
    EXPECT_EQ(canvas.img32.PixelGet(11, 11).a, 128);
  }
}

TEST_F(BrushScriptTest, FillColourCountsOnlyInDirectMode) {
  const struct {
    int mode;
    TBpp32 expected;
  } kCases[] = {
      {0, TBpp32(0, 0, 255, 255)},
      {1, TBpp32(255, 0, 0, 255)},
  };
  for (const auto& c : kCases) {
    const std::string script = "bs_setmode(" + std::to_string(c.mode) +
                               ")\nfunction main(x, y, p)\n"
                               "  bs_polygon(10, 10) bs_polygon(30, 10) bs_polygon(30, 30) bs_polygon(10, 30)\n"
                               "  bs_fill(255, 0, 0, 255)\nend\n";
    CBrushInfo brush = folder.Brush("f.bs", script);
    CBrushCanvas canvas(64, 64);
    CMangaBrush engine;
    TPlay play = ScriptPlay();
    play.info.colour = TBpp32(255, 0, 0, 255);  // blue foreground
    DrawStroke(engine, canvas, brush, play, Line());
    EXPECT_EQ(canvas.img32.PixelGet(20, 20), c.expected) << "mode " << c.mode;
    // (40, 40) is outside the 10 to 30 square, so it stays transparent.
    EXPECT_EQ(canvas.img32.PixelGet(40, 40).a, 0);
  }
}

TEST_F(BrushScriptTest, EmptyFillAndOutsideShapesChangeNothing) {
  // A fill with no polygon points, shapes wholly off the layer and a pixel at x = -1 must raise no
  // error and leave the painted layer exactly as it was.
  CBrushInfo brush = folder.Brush("e.bs",
                                  "function main(x, y, p)\n"
                                  "  bs_fill(255, 0, 0, 255)\n"
                                  "  bs_rect(-500, -500, 100, 100, 255, 0, 0, 255)\n"
                                  "  bs_ellipse(1e9, 1e9, 20, 20, 0, 255, 0, 0, 255)\n"
                                  "  bs_pixel_set(-1, 5, 255, 0, 0, 255)\n"
                                  "end\n");
  CBrushCanvas canvas(64, 64);
  Paint(canvas);
  const std::vector<uint32_t> before = Pixels32(canvas);
  CMangaBrush engine;
  DrawStroke(engine, canvas, brush, ScriptPlay(), Line());
  EXPECT_EQ(engine.errorText, "");
  EXPECT_EQ(Pixels32(canvas), before);
}

// A band of Béziers reaching astronomically far beyond the layer fills its part of
// the layer, and nothing else (its points outside the layer are cut before the
// fill, which once took minutes per stroke).
TEST_F(BrushScriptTest, FillOfAHugePathCoversItsPartOfTheLayer) {
  CBrushInfo brush = folder.Brush("h.bs",
                                  "function main(x, y, p)\n"
                                  "  local b = 1e55\n"
                                  "  bs_bezier_begin(-b, 20)\n"
                                  "  bs_bezier_c(-b / 3, 20, b / 3, 20, b, 20)\n"
                                  "  bs_bezier_l(b, 30)\n"
                                  "  bs_bezier_c(b / 3, 30, -b / 3, 30, -b, 30)\n"
                                  "  bs_bezier_l(-b, 20)\n"
                                  "  bs_fill(0, 0, 0, 255)\n"
                                  "end\n");
  CBrushCanvas canvas(64, 64);
  CMangaBrush engine;
  DrawStroke(engine, canvas, brush, ScriptPlay(), Line());
  EXPECT_EQ(engine.errorText, "");
  // Columns 0, 31 and 63 inside the band (rows 21 and 28) must be filled; rows 10 and 40 outside
  // it must not.
  for (int x : {0, 31, 63}) {
    SCOPED_TRACE(x);
    EXPECT_EQ(canvas.img32.PixelGet(x, 21).a, 255);
    EXPECT_EQ(canvas.img32.PixelGet(x, 28).a, 255);
    EXPECT_EQ(canvas.img32.PixelGet(x, 10).a, 0);
    EXPECT_EQ(canvas.img32.PixelGet(x, 40).a, 0);
  }
}

TEST_F(BrushScriptTest, RectanglesAreClampedToTheLayer) {
  // Spans x from -1000000 to +1000000 and rows from 60 downward; clamped to the layer, it covers
  // rows 60 to 63 across the full width.
  CBrushInfo brush = folder.Brush("r.bs", "function main(x, y, p) bs_rect(-1000000, 60, 2000000, 1000, 0, 0, 0, 255) end\n");
  CBrushCanvas canvas(64, 64);
  CMangaBrush engine;
  DrawStroke(engine, canvas, brush, ScriptPlay(), Line());
  EXPECT_EQ(canvas.img32.PixelGet(0, 63).a, 255);
  EXPECT_EQ(canvas.img32.PixelGet(63, 60).a, 255);
  EXPECT_EQ(canvas.img32.PixelGet(63, 59).a, 0);
}

TEST_F(BrushScriptTest, PixelFunctionsOnEveryDepth) {
  // Reads outside the layer: transparent on 32 bits, white on 8 and 1 bit.
  const char* script =
      "function main(x, y, p)\n"
      "  or_, og, ob, oa = bs_pixel_get(-5, -5)\n"
      "  bs_pixel_set(3, 4, 0, 0, 0, 255)\n"
      "  ir, ig, ib, ia = bs_pixel_get(3, 4)\n"
      "  alpha = bs_pixel_get_alpha(3, 4)\n"
      "end\n";
  const struct {
    int depth;
    double outside, outsideAlpha, inside;
  } kCases[] = {{32, 0, 0, 0}, {8, 255, 255, 0}, {1, 255, 255, 0}};
  for (const auto& c : kCases) {
    CBrushInfo brush = folder.Brush("px.bs", script);
    CBrushCanvas canvas(64, 64);
    CMangaBrush engine;
    DrawStroke(engine, canvas, brush, ScriptPlay(c.depth), Line());
    EXPECT_DOUBLE_EQ(GlobalNumber(engine.lua, "or_"), c.outside) << c.depth;
    EXPECT_DOUBLE_EQ(GlobalNumber(engine.lua, "oa"), c.outsideAlpha) << c.depth;
    EXPECT_DOUBLE_EQ(GlobalNumber(engine.lua, "ir"), c.inside) << c.depth;
    EXPECT_DOUBLE_EQ(GlobalNumber(engine.lua, "alpha"), 255.0) << c.depth;
  }
}

TEST_F(BrushScriptTest, LastIsCalledAtPenUp) {
  CBrushInfo brush = folder.Brush("l.bs",
                                  "calls = 0\n"
                                  "function main(x, y, p) calls = calls + 1 end\n"
                                  "function last(x, y, p) lx, ly = x, y bs_rect(0, 0, 4, 4, 0, 0, 0, 255) end\n");
  CBrushCanvas canvas(64, 64);
  CMangaBrush engine;
  DrawStroke(engine, canvas, brush, ScriptPlay(), Line());
  EXPECT_GT(GlobalNumber(engine.lua, "calls"), 0.0);
  // last receives the final point (50, 32) and can still draw.
  EXPECT_DOUBLE_EQ(GlobalNumber(engine.lua, "lx"), 50.0);
  EXPECT_DOUBLE_EQ(GlobalNumber(engine.lua, "ly"), 32.0);
  EXPECT_EQ(canvas.img32.PixelGet(1, 1).a, 255);
}

TEST_F(BrushScriptTest, SinglePointStrokeNeverCallsMain) {
  CBrushInfo brush = folder.Brush("one.bs",
                                  "calls = 0\nfunction main(x, y, p) calls = calls + 1 end\n"
                                  "function last(x, y, p) lastCalled = 1 end\n");
  CBrushCanvas canvas(64, 64);
  CMangaBrush engine;
  DrawStroke(engine, canvas, brush, ScriptPlay(), {Point(10, 10)});
  // main is never called for a lone point, yet last still runs.
  EXPECT_DOUBLE_EQ(GlobalNumber(engine.lua, "calls"), 0.0);
  EXPECT_DOUBLE_EQ(GlobalNumber(engine.lua, "lastCalled"), 1.0);
}

TEST_F(BrushScriptTest, JapaneseNamesWhenTheLanguageIsJapanese) {
  CBrushScript::SetLang("ja");
  CBrushInfo brush = folder.Brush("thorn.bs", std::string(CBrushScript::BuiltinText("thorn.bs")));
  CBrushScript::SetParam(&brush, true);
  // With the language set to ja, the built-in thorn script gives Japanese parameter names.
  EXPECT_EQ(brush.property.name[0], u"密度");
  EXPECT_EQ(brush.property.name[1], u"色ランダム");
  EXPECT_EQ(brush.property.name[2], u"筆圧透明度");
}

// ---- the built-in scripts

TEST_F(BrushScriptTest, BuiltinScriptsLoadAndDraw) {
  // Exactly 10 built-in scripts; each must fill its parameters, pass CheckProgram and ink more
  // than 20 pixels on 32, 8 and 1 bit layers.
  ASSERT_EQ(CBrushScript::BuiltinCount(), 10);
  for (int i = 0; i < CBrushScript::BuiltinCount(); ++i) {
    const TBuiltinScript* s = CBrushScript::Builtin(i);
    CBrushInfo brush = folder.Brush(s->file, std::string(s->text));
    EXPECT_EQ(CBrushScript::SetParam(&brush, true), "") << s->file;
    brush.width = 24.0;
    brush.pressWidth = true;
    CBrushStroke stroke;
    stroke.SetInfo(&brush);
    CMangaBrush check;
    EXPECT_TRUE(check.CheckProgram(&stroke)) << s->file << ": " << check.errorText;
    for (int depth : {32, 8, 1}) {
      CBrushCanvas canvas(96, 64);
      CMangaBrush engine;
      TPlay play = ScriptPlay(depth);
      play.info.width = 24.0;
      std::vector<TStrokePoint> pts;
      // Ten points at x 10 to 82, with y cycling through 30, 31 and 32 and pressure 0.8.
      for (int k = 0; k < 10; ++k) pts.push_back(Point(10.0 + 8.0 * k, 30.0 + (k % 3), 0.8));
      DrawStroke(engine, canvas, brush, play, pts);
      EXPECT_EQ(engine.errorText, "") << s->file;
      int inked = 0;
      for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 96; ++x) {
          if (depth == 32) inked += canvas.img32.PixelGet(x, y).a != 0;
          if (depth == 8) inked += canvas.img8.PixelGet(x, y).v != 0;
          if (depth == 1) inked += canvas.img1.PixelGet(x, y).v != 0;
        }
      }
      EXPECT_GT(inked, 20) << s->file << " on " << depth << " bits";
    }
  }
}

TEST_F(BrushScriptTest, StrokeCountGrowsOncePerStroke) {
  CBrushInfo brush = folder.Brush("n.bs", "function main(x, y, p) n = bs_count() end\n");
  CBrushCanvas canvas(64, 64);
  CMangaBrush engine;
  DrawStroke(engine, canvas, brush, ScriptPlay(), Line());
  const double first = GlobalNumber(engine.lua, "n");
  DrawStroke(engine, canvas, brush, ScriptPlay(), Line());
  // Two strokes on the same engine: bs_count grows by exactly one.
  EXPECT_DOUBLE_EQ(GlobalNumber(engine.lua, "n"), first + 1.0);
}

TEST_F(BrushScriptTest, EllipsesAndSoftDiscs) {
  CBrushInfo brush = folder.Brush("el.bs",
                                  "function main(x, y, p)\n"
                                  "  bs_ellipse(20, 20, 20, 20, 0, 0, 0, 0, 255)\n"
                                  "  bs_ellipse(48, 48, 20, 6, 0, 0, 0, 0, 255)\n"
                                  "  bs_air(48, 16, 20, 2, 0, 0, 0, 255)\n"
                                  "end\n");
  CBrushCanvas canvas(64, 64);
  CMangaBrush engine;
  DrawStroke(engine, canvas, brush, ScriptPlay(), Line());
  // A hard disc of radius 10.
  EXPECT_EQ(canvas.img32.PixelGet(20, 20).a, 255);
  EXPECT_EQ(canvas.img32.PixelGet(28, 20).a, 255);
  EXPECT_EQ(canvas.img32.PixelGet(31, 20).a, 0);
  // A flat ellipse: wide, not high.
  EXPECT_EQ(canvas.img32.PixelGet(56, 48).a, 255);
  EXPECT_EQ(canvas.img32.PixelGet(48, 54).a, 0);
  // The soft disc fades toward its rim.
  EXPECT_GT(canvas.img32.PixelGet(48, 16).a, canvas.img32.PixelGet(55, 16).a);
  EXPECT_GT(canvas.img32.PixelGet(55, 16).a, 0);

  // A radius far larger than the layer still fills every corner.
  CBrushInfo huge = folder.Brush("big.bs", "function main(x, y, p) bs_ellipse(32, 32, 3000, 3000, 0, 0, 0, 0, 255) end\n");
  CBrushCanvas all(64, 64);
  CMangaBrush engine2;
  DrawStroke(engine2, all, huge, ScriptPlay(), Line());
  EXPECT_EQ(all.img32.PixelGet(0, 0).a, 255);
  EXPECT_EQ(all.img32.PixelGet(63, 63).a, 255);
}

TEST_F(BrushScriptTest, ShapesEraseAndKeepToTheSelection) {
  // The left half of the layer is selected.
  CImageTile8 mask;
  mask.Resize(64, 64);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 32; ++x) mask.PixelSet(x, y, TBpp8(255));
  }
  const struct {
    int depth;
    int mode;
    bool erase;
    bool masked;
  } kCases[] = {
      {32, 0, true, false}, {32, 1, true, false}, {32, 0, false, true}, {32, 1, false, true},
      {8, 0, true, false},  {8, 1, true, false},  {8, 0, false, true},  {1, 0, true, false},
      {1, 0, false, true},
  };
  for (const auto& c : kCases) {
    const std::string script = "bs_setmode(" + std::to_string(c.mode) +
                               ")\nfunction main(x, y, p) bs_rect(0, 0, 64, 64, 0, 0, 0, 255) end\n";
    CBrushInfo brush = folder.Brush("m.bs", script);
    CBrushCanvas canvas(64, 64);
    // Erase cases start from a fully painted layer at every depth; they have no mask, so both
    // halves must be cleared.
    if (c.erase) {
      for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
          canvas.img32.PixelSet(x, y, TBpp32(90, 90, 90, 255));
          canvas.img8.PixelSet(x, y, TBpp8(200));
          canvas.img1.PixelSet(x, y, TBpp1(1));
        }
      }
    }
    CMangaBrush engine;
    TPlay play = ScriptPlay(c.depth);
    play.erase = c.erase;
    play.mask = c.masked ? &mask : nullptr;
    DrawStroke(engine, canvas, brush, play, Line());
    auto ink = [&](int x, int y) {
      if (c.depth == 32) return int(canvas.img32.PixelGet(x, y).a);
      if (c.depth == 8) return int(canvas.img8.PixelGet(x, y).v);
      return canvas.img1.PixelGet(x, y).v ? 255 : 0;
    };
    const std::string what = std::to_string(c.depth) + " bits, mode " + std::to_string(c.mode);
    if (c.erase) {
      EXPECT_EQ(ink(10, 10), 0) << what;
      EXPECT_EQ(ink(50, 50), 0) << what;
    } else {
      // Masked drawing inks the selected left half at (10, 10) and leaves the right half at (50,
      // 50) empty.
      EXPECT_GT(ink(10, 10), 0) << what;
      EXPECT_EQ(ink(50, 50), 0) << what;
    }
  }
}

TEST_F(BrushScriptTest, FarApartShapesAreRebuiltCellByCell) {
  // Two discs 1200 pixels apart in density mode: the rebuild goes by touched cells,
  // and everything between them stays as it was.
  CBrushInfo brush = folder.Brush("far.bs",
                                  "bs_setmode(1)\n"
                                  "function main(x, y, p)\n"
                                  "  bs_ellipse(20, 32, 10, 10, 0, 0, 0, 0, 255)\n"
                                  "  bs_ellipse(1220, 32, 10, 10, 0, 0, 0, 0, 255)\n"
                                  "end\n");
  CBrushCanvas canvas(1280, 64);
  // A marker pixel between the two discs must come through the rebuild unchanged, and its
  // neighbour must stay empty.
  canvas.img32.PixelSet(600, 32, TBpp32(1, 2, 3, 255));
  CMangaBrush engine;
  DrawStroke(engine, canvas, brush, ScriptPlay(), Line());
  EXPECT_EQ(canvas.img32.PixelGet(20, 32).a, 255);
  EXPECT_EQ(canvas.img32.PixelGet(1220, 32).a, 255);
  EXPECT_EQ(canvas.img32.PixelGet(600, 32), TBpp32(1, 2, 3, 255));
  EXPECT_EQ(canvas.img32.PixelGet(601, 32).a, 0);
}

TEST_F(BrushScriptTest, SetParamReturnsTheLoadError) {
  CBrushInfo brush = folder.Brush("bad.bs", "function param1() return 'x', 0, 1, 0\n");
  // The load error names the file and no parameters are set; a brush that is not a script returns
  // no error and keeps its width of 33.
  EXPECT_NE(CBrushScript::SetParam(&brush, true).find("bad.bs"), std::string::npos);
  EXPECT_EQ(brush.property.count, 0);
  CBrushInfo pen;
  pen.width = 33.0;
  EXPECT_EQ(CBrushScript::SetParam(&pen, true), "");
  EXPECT_DOUBLE_EQ(pen.width, 33.0);
}

// ---- hostile scripts: each ends with a clear error and the layer as it was

TEST_F(BrushScriptTest, HostileScriptsLeaveTheLayerUnchanged) {
  const struct {
    const char* name;
    std::string script;
    const char* error;
  } kCases[] = {
      {"endless main", "function main(x, y, p) while true do end end", "ran too long"},
      {"draws then loops", "function main(x, y, p) bs_rect(0, 0, 64, 64, 255, 0, 0, 255) while true do end end",
       "ran too long"},
      {"density then loops",
       "bs_setmode(1) function main(x, y, p) bs_rect(0, 0, 64, 64, 255, 0, 0, 255) while true do end end",
       "ran too long"},
      {"catches its own stop",
       "function main(x, y, p) while true do pcall(function() while true do end end) end end", "ran too long"},
      {"endless top level", "while true do end function main() bs_rect(0, 0, 64, 64, 0, 0, 0, 255) end",
       "ran too long"},
      {"bytecode", std::string("\x1bLua\x51\x00\x01\x04\x08\x04\x08\x00", 12), "binary"},
      {"os.execute", "function main(x, y, p) os.execute('touch /tmp/tavrik_pwned') end", "os"},
      {"io", "function main(x, y, p) io.open('/etc/passwd') end", "io"},
      {"loadstring", "function main(x, y, p) loadstring('return 1')() end", "loadstring"},
      {"dofile", "function main(x, y, p) dofile('/etc/passwd') end", "dofile"},
      {"debug", "function main(x, y, p) debug.sethook() end", "debug"},
      {"setfenv", "function main(x, y, p) setfenv(1, {}) end", "setfenv"},
      {"require", "function main(x, y, p) require('os') end", "require"},
      {"memory bomb", "function main(x, y, p) local t, big = {}, string.rep('x', 65536) while true do t[#t + 1] = big .. #t end end",
       "memory"},
      {"memory filled at the top level",
       "t, big = {}, string.rep('x', 1000) pcall(function() while true do t[#t + 1] = big .. #t end end)\n"
       "function main(x, y, p) bs_rect(0, 0, 64, 64, 0, 0, 0, 255) end",
       "memory"},
      {"doubling string", "function main(x, y, p) local s = 'x' while true do s = s .. s end end", "memory"},
      {"huge rep", "function main(x, y, p) local s = string.rep('', 1e15) .. string.rep('ab', 1e12) end",
       "too large"},
      {"costly pattern", "function main(x, y, p) string.find(string.rep('a', 5000), string.rep('a-', 20) .. 'b') end",
       "pattern"},
      {"NaN fill",
       "function main(x, y, p) bs_polygon(0, 0) bs_polygon(60, 0) bs_polygon(60, 60) bs_fill(0/0, 0, 0, 255) end",
       "not a finite number"},
      {"infinite ellipse", "function main(x, y, p) bs_ellipse(1/0, 5, 10, 10, 0, 0, 0, 0, 255) end",
       "not a finite number"},
  };
  for (const auto& c : kCases) {
    CBrushInfo brush = folder.Brush("h.bs", c.script);
    CBrushCanvas canvas(64, 64);
    // Each case starts from a freshly painted canvas and must end with exactly these pixels, so
    // drawing done before a stop, as in the cases that draw and then loop, must be discarded.
    Paint(canvas);
    const std::vector<uint32_t> before = Pixels32(canvas);
    CMangaBrush engine;
    DrawStroke(engine, canvas, brush, ScriptPlay(), Line());
    EXPECT_NE(engine.errorText.find(c.error), std::string::npos) << c.name << ": " << engine.errorText;
    EXPECT_EQ(Pixels32(canvas), before) << c.name;
  }
  // The shell check confirms that os.execute left no file behind.
  EXPECT_NE(std::system("test -e /tmp/tavrik_pwned"), 0);
}

TEST_F(BrushScriptTest, ScriptThatKeepsItsMemoryFullStillEndsCleanly) {
  // The host still looks up callbacks (here a missing last) with the script's
  // memory at its cap.
  CBrushInfo brush = folder.Brush("full.bs",
                                  "t, big, full = {}, string.rep('x', 1000), false\n"
                                  "local function fill() while true do t[#t + 1] = big .. #t end end\n"
                                  "function main(x, y, p)\n"
                                  "  if not full then full = true pcall(fill) end\n"
                                  "end\n");
  CBrushCanvas canvas(64, 64);
  CMangaBrush engine;
  DrawStroke(engine, canvas, brush, ScriptPlay(), Line());
  // No error: pcall inside main caught the memory error, and the lookup of the missing last still
  // works.
  EXPECT_EQ(engine.errorText, "");
  // Nothing was drawn, so the layer has no allocated area.
  EXPECT_EQ(canvas.img32.AllocatedRect().IsNull(), true);
}

TEST_F(BrushScriptTest, ClockStopsALoopThatCountsNoInstructionLimit) {
  // An instruction limit of 0 turns counting off, so only the 100 ms clock can stop the loop.
  CBrushScript::instructionLimit = 0;
  CBrushScript::timeLimitMs = 100;
  CBrushInfo brush = folder.Brush("clock.bs", "function main(x, y, p) while true do end end\n");
  CBrushCanvas canvas(64, 64);
  CMangaBrush engine;
  DrawStroke(engine, canvas, brush, ScriptPlay(), Line());
  EXPECT_NE(engine.errorText.find("ran too long"), std::string::npos) << engine.errorText;
}

TEST_F(BrushScriptTest, RandomNumbersFollowTheEngineSeed) {
  CBrushInfo brush = folder.Brush("rnd.bs", "function main(x, y, p) r1 = math.random() r2 = math.random(1, 6) end\n");
  double first[2] = {};
  for (int run = 0; run < 2; ++run) {
    // Seeding 77 before each run must make both runs draw the same numbers, r1 in [0, 1) and r2
    // from 1 to 6.
    SRand(77);
    CBrushCanvas canvas(64, 64);
    CMangaBrush engine;
    DrawStroke(engine, canvas, brush, ScriptPlay(), Line());
    const double r1 = GlobalNumber(engine.lua, "r1");
    const double r2 = GlobalNumber(engine.lua, "r2");
    EXPECT_GE(r1, 0.0);
    EXPECT_LT(r1, 1.0);
    EXPECT_GE(r2, 1.0);
    EXPECT_LE(r2, 6.0);
    if (run == 0) {
      first[0] = r1;
      first[1] = r2;
    } else {
      EXPECT_EQ(r1, first[0]);
      EXPECT_EQ(r2, first[1]);
    }
  }
}

}  // namespace
}  // namespace sarn
