/*
 * Checks that stroke script text is read into commands, that each error names its line, that sizes
 * are range-checked whole numbers, that SetStroke lays points on a circle, and that replaying a
 * script paints through the brush and then restores the user's tool. Parsing fills a TStrokeScript
 * through ReadStrokeScript, which reports the failing line and a message. ReplayScript then runs
 * the script against a CMangaMobile that has a page and a sized client area.
 */
#include "engine/headless/stroke_script.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_undo.h"
#include "engine/headless/manga_mobile.h"
#include "engine/headless/stroke_replay.h"
#include "engine/input/manga_tool.h"
#include "engine/view/manga_view.h"

namespace sarn {
namespace {

TEST(StrokeScript, ReadsEveryCommand) {
  // The text mixes CRLF and LF endings, leading spaces and tabs, a blank line, and whole-line and
  // trailing comments, none of which yields a command.
  const char* text =
      "\xEF\xBB\xBF# a comment\n"
      "brush air\r\n"
      "width 12.5   # trailing comment\n"
      "color 0x80FF0000\n"
      "zoom 0.5\n"
      "select all\n"
      "\n"
      "stroke\n"
      "  10 20\n"
      "\t30.5 -4e1 0.25\n"
      "end\n"
      "brush pen\n";
  TStrokeScript s;
  int line = 0;
  std::string error;
  ASSERT_TRUE(ReadStrokeScript(text, &s, &line, &error)) << line << " " << error;
  // Seven commands: brush, width, color, zoom, select, stroke and brush; a stroke with its points
  // and its end counts as one.
  ASSERT_EQ(s.commands.size(), 7u);
  EXPECT_EQ(s.commands[0].op, TScriptOp::BrushAir);
  EXPECT_EQ(s.commands[1].value, 12.5);
  EXPECT_EQ(s.commands[2].color, 0x80FF0000u);
  EXPECT_EQ(s.commands[3].value, 0.5);
  EXPECT_EQ(s.commands[4].op, TScriptOp::SelectAll);
  ASSERT_EQ(s.commands[5].points.size(), 2u);
  EXPECT_EQ(s.commands[5].line, 8);
  // A point given with only x and y gets a pressure of 1.0.
  EXPECT_EQ(s.commands[5].points[0].pressure, 1.0);
  EXPECT_EQ(s.commands[5].points[1].x, 30.5);
  EXPECT_EQ(s.commands[5].points[1].y, -40.0);
  EXPECT_EQ(s.commands[5].points[1].pressure, 0.25);
  EXPECT_EQ(s.commands[6].op, TScriptOp::BrushPen);
}

TEST(StrokeScript, ErrorsNameTheirLine) {
  struct TCase {
    const char* text;
    int line;
  };
  // Each case names the line where reading must stop; an unclosed stroke is reported at its
  // opening line, which is 3 after two blank lines.
  const TCase cases[] = {
      {"brush pen\nwidth 3\nwdith 4\n", 3},
      {"brush pencil\n", 1},
      {"width 0\n", 1},
      {"width 32761\n", 1},
      {"width nan\n", 1},
      {"width 1,5\n", 1},  // the C locale only
      {"zoom inf\n", 1},
      {"zoom 0\n", 1},
      {"color 0xFF00\n", 1},
      {"color 0xGG000000\n", 1},
      {"select\n", 1},
      {"stroke\n1 2\n3\nend\n", 3},
      {"stroke\n1 2 3 4\nend\n", 2},
      {"stroke\n1 nan\nend\n", 2},
      {"stroke\n1 2 1.5\nend\n", 2},
      {"stroke\n1e300 2\nend\n", 2},
      {"\n\nstroke\n1 2\n", 3},  // never closed
      {"stroke extra\n", 1},
  };
  for (const TCase& c : cases) {
    TStrokeScript s;
    int line = 0;
    std::string error;
    EXPECT_FALSE(ReadStrokeScript(c.text, &s, &line, &error)) << c.text;
    EXPECT_EQ(line, c.line) << c.text;
    EXPECT_FALSE(error.empty()) << c.text;
  }
}

TEST(StrokeScript, AStrokeOfMoreThanAMillionPointsIsRefused) {
  std::string text = "stroke\n";
  for (int i = 0; i < 1000001; ++i) text += "1 2\n";
  text += "end\n";
  TStrokeScript s;
  int line = 0;
  std::string error;
  EXPECT_FALSE(ReadStrokeScript(text, &s, &line, &error));
  EXPECT_EQ(line, 1000002);
}

TEST(StrokeScript, SizesAreWholeNumbersInRange) {
  int v = 0;
  EXPECT_TRUE(ParseScriptSize("1", &v));
  EXPECT_TRUE(ParseScriptSize("32760", &v));
  EXPECT_EQ(v, 32760);
  // Only whole numbers from 1 to 32760 pass; zero, negatives, fractions, empty text, trailing
  // letters and overflow all fail.
  for (const char* bad : {"0", "32761", "-5", "3.5", "", "12a", "99999999999"}) EXPECT_FALSE(ParseScriptSize(bad, &v)) << bad;
}

TEST(StrokePath, ThreeQuartersOfACircle) {
  std::vector<CVector2<double>> p = {{1, 1}};
  // The old point is replaced; the four new points lie on a circle of radius 1200 about (1500,
  // 1500), each 67.5 degrees past the last.
  SetStroke(p, 4);
  const double want[4][2] = {{1500, 2700}, {2608.66, 1959.22}, {2348.53, 651.47}, {1040.78, 391.34}};
  ASSERT_EQ(p.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(p[i].x, want[i][0], 0.005) << i;
    EXPECT_NEAR(p[i].y, want[i][1], 0.005) << i;
  }
  SetStroke(p, 0);
  EXPECT_TRUE(p.empty());
}

}  // namespace
}  // namespace sarn

namespace sarn {
namespace {

TEST(StrokeReplay, DrawsWithTheBrushAndGivesTheUserToolBack) {
  CMangaTool saved;
  saved.Copy(MangaTool());
  MangaTool().SetSelectRect();
  CMangaMobile m;
  m.CanvasNew(200, 200);
  m.OnResize(200, 200);
  m.View->SetViewCenter(100, 100);
  TStrokeScript script;
  int line = 0;
  std::string error;
  std::string text = "width 20\ncolor 0xFF00FF00\nstroke\n";
  // Points run from x 20 to 180 in steps of 10 at y 100, so pixel (100, 100) lies under the
  // 20-wide green stroke.
  for (int x = 20; x <= 180; x += 10) text += std::to_string(x) + " 100\n";
  ASSERT_TRUE(ReadStrokeScript(text + "end\n", &script, &line, &error)) << error;
  ReplayScript(nullptr, m, script);
  EXPECT_EQ(MangaTool().kind, CMangaTool::kSelect);
  const TBpp32 px = m.Engine->ActiveLayer()->img32.PixelGet(100, 100);
  EXPECT_EQ(px.g, 255);
  EXPECT_EQ(px.a, 255);
  EXPECT_TRUE(m.CanUndo());  // one stroke, one record
  // A single undo clears the stroke, so the whole stroke made one history record.
  m.Undo(nullptr);
  EXPECT_EQ(m.Engine->ActiveLayer()->img32.PixelGet(100, 100).a, 0);
  MangaTool().Copy(saved);
}

}  // namespace
}  // namespace sarn
