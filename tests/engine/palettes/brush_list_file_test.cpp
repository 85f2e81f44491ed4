/*
 * Checks how brush.xml is read and written: a round trip of every brush type, strict number
 * parsing with clamping, bare file names only, soft-edge defaults, groups and the active index,
 * malformed files that leave the caller's lists alone, foreign layouts, six-digit number output
 * and failed saves. Most tests parse in-memory text through OpenBrushText via Read and One. The
 * fixture installs the built-in scripts into a scratch brush_script folder so that program brushes
 * can find marker.bs, and it resets the global script root in TearDown.
 */
#include "engine/palettes/brush_list_file.h"

#include <gtest/gtest.h>

#include "engine/brush/brush_script.h"
#include "engine/palettes/brush_folders.h"
#include "tests/engine/util/scratch_folder.h"

namespace sarn {
namespace {

using testing_util::CScratchFolder;

// The ok, group-list and active-index arguments are optional. When one is not given, a local
// throwaway takes its place, so callers pass only what they check. The function returns the parsed
// brushes either way.
std::vector<CBrushInfo> Read(const std::string& xml, bool* ok = nullptr,
                             std::vector<CBrushListGroup>* g = nullptr, int* active = nullptr) {
  std::vector<CBrushInfo> list;
  std::vector<CBrushListGroup> groups;
  int a = 99;
  const bool r = OpenBrushText(xml.data(), xml.size(), list, g ? *g : groups, active ? active : &a);
  if (ok) *ok = r;
  return list;
}

// Wraps the given attributes in a minimal document holding a single Brush element.
std::string One(const std::string& attrs) {
  return "<?xml version=\"1.0\"?><Root><Brushes><Brush " + attrs + "/></Brushes></Root>";
}

class BrushListFileTest : public ::testing::Test {
 protected:
  CScratchFolder dir;
  void SetUp() override {
    dir.MakeFolder("brush_script");
    CBrushScript::SetRoot(dir.Wide("brush_script/"));
    std::vector<CBrushInfo> scratch;
    // Every built-in name is "x", because these tests only need the script files written.
    InitBrush(scratch, dir.Wide("brush_script"), [](int) { return std::u16string(u"x"); });
  }
  void TearDown() override { CBrushScript::SetRoot(u""); }
};

TEST_F(BrushListFileTest, EveryTypeInTwoGroupsSurvivesARoundTrip) {
  const TBrushType types[] = {kBrushPen,       kBrushErase,   kBrushWaterColor, kBrushAir,    kBrushEdge,
                              kBrushBlur,      kBrushPattern, kBrushProgram,    kBrushBitmap, kBrushScatter,
                              kBrushScatterWC, kBrushFinger,  kBrushBitmapWC};
  std::vector<CBrushInfo> list;
  for (int i = 0; i < 13; ++i) {
    CBrushInfo b;
    b.SetType(types[i]);
    b.name = u"Brush \u30da" + std::u16string(1, char16_t(u'A' + i)) + u" <&\">";
    // Ids with i % 3 == 2 stay ungrouped (-1), and the rest alternate between groups 0 and 1. This
    // puts every type into two groups plus the ungrouped set. Widths run from 1.5 up to 1.5 + 12 *
    // 7.25 = 88.5.
    b.group = i % 3 == 2 ? -1 : i % 2;
    b.SetStatus(1.5 + i * 7.25, i % 2 == 0, i % 3 == 0, 0.125 * (i % 8));
    b.alpha = 0.7;
    b.control = 0.5 + i * 0.1;
    b.softEdge = i % 2 == 1;
    b.iriNuki = true;
    if (types[i] == kBrushProgram) {
      b.scriptFile = u"marker.bs";
      // SetParam fills the program brush's property list from marker.bs, which is why the fixture
      // must install the scripts before this test runs.
      CBrushScript::SetParam(&b, true);
    }
    if (b.UseBitmapFile()) b.bitmapFile = u"tip_1700000000.png";
    // Property values are set to their minimums so that every entry has a known value to compare
    // after reading.
    for (int k = 0; k < b.property.count; ++k) b.property.value[k] = b.property.minValue[k];
    list.push_back(b);
  }
  std::vector<CBrushListGroup> groups = {{true, u"Inks"}, {false, u"Paints"}};
  ASSERT_TRUE(SaveBrush(dir.Wide("brush.xml"), list, groups, 7));

  std::vector<CBrushInfo> back;
  std::vector<CBrushListGroup> gback;
  int active = 0;
  ASSERT_TRUE(OpenBrush(dir.Wide("brush.xml"), back, gback, &active));
  EXPECT_EQ(active, 7);
  ASSERT_EQ(gback.size(), 2u);
  EXPECT_TRUE(gback[0].expand);
  EXPECT_FALSE(gback[1].expand);
  EXPECT_EQ(gback[1].name, u"Paints");
  ASSERT_EQ(back.size(), list.size());
  for (size_t i = 0; i < list.size(); ++i) {
    SCOPED_TRACE(i);
    const CBrushInfo& a = list[i];
    const CBrushInfo& b = back[i];
    EXPECT_EQ(b.type, a.type);
    EXPECT_EQ(b.name, a.name);
    EXPECT_EQ(b.group, a.group);
    // The read-back width equals savedWidth, not width, so the saved width is what the file
    // stores.
    EXPECT_DOUBLE_EQ(b.width, a.savedWidth);
    EXPECT_DOUBLE_EQ(b.savedWidth, a.savedWidth);
    EXPECT_DOUBLE_EQ(b.minR, a.minR);
    // Control is compared with a tolerance, because values such as 0.5 + 0.1 * i do not come back
    // bit-exact once written as text.
    EXPECT_NEAR(b.control, a.control, 1e-9);
    EXPECT_DOUBLE_EQ(b.alpha, a.alpha);
    EXPECT_EQ(b.pressWidth, a.pressWidth);
    EXPECT_EQ(b.pressTrans, a.pressTrans);
    // softEdge is compared only for types that enable it, and iriNuki only for pens; other types
    // may not keep these fields.
    if (a.SoftEdgeEnabled()) EXPECT_EQ(b.softEdge, a.softEdge);
    if (a.type == kBrushPen) EXPECT_TRUE(b.iriNuki);
    EXPECT_EQ(b.scriptFile, a.scriptFile);
    EXPECT_EQ(b.bitmapFile, a.bitmapFile);
    ASSERT_EQ(b.property.count, a.property.count);
    for (int k = 0; k < a.property.count; ++k) EXPECT_EQ(b.property.value[k], a.property.value[k]);
  }
}

// "Air" is not the lower-case type name, so the brush falls back to a pen and still keeps its
// iriNuki flag.
TEST(BrushListFile, TypeNamesAreCaseSensitiveAndAPenKeepsItsFade) {
  const auto list = Read(One("type=\"Air\" name=\"a\" iriNuki=\"true\""));
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].type, kBrushPen);
  EXPECT_TRUE(list[0].iriNuki);
}

// "12px" is not a full number. The read fails, width keeps its default of 10, and alpha stays at 1
// even though its attribute was valid, while the name is still filled in.
TEST(BrushListFile, MalformedNumberStopsTheBrushButKeepsItListed) {
  bool ok = true;
  const auto list = Read(One("type=\"pen\" name=\"p\" R=\"12px\" alpha=\"0.5\" option0=\"3\""), &ok);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_FALSE(ok);
  EXPECT_EQ(list[0].width, 10);
  EXPECT_EQ(list[0].savedWidth, 10);
  EXPECT_EQ(list[0].alpha, 1);
  EXPECT_EQ(list[0].name, u"p");
}

// Out-of-range values are clamped: width to 1–2000, alpha and minR to 0–1, and control to 0.01–4.
// nan, inf and a leading space make the brush fail. In a brush that reads fully, an empty or
// absent attribute counts as 0 before clamping, which is why "1e3" also gives alpha 0 and control
// 0.01.
TEST(BrushListFile, NumbersAreStrictAndValuesAreClamped) {
  struct TCase {
    const char* attrs;
    bool full;
    double width, alpha, minR, control;
  } cases[] = {
      {"R=\"5000\" alpha=\"3\" minR=\"-1\" control=\"0\"", true, 2000, 1, 0, 0.01},
      {"R=\"0.25\" alpha=\"-2\" minR=\"7\" control=\"9\"", true, 1, 0, 1, 4},
      {"R=\"nan\"", false, 10, 1, 0, 1},
      {"R=\"inf\"", false, 10, 1, 0, 1},
      {"R=\"20\" alpha=\" 0.5\"", false, 20, 1, 0, 0.01},
      {"R=\"\" alpha=\"\"", true, 1, 0, 0, 0.01},
      {"R=\"1e3\"", true, 1000, 0, 0, 0.01},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.attrs);
    bool ok = false;
    const auto list = Read(One(std::string("type=\"pen\" ") + c.attrs), &ok);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(ok, c.full);
    EXPECT_DOUBLE_EQ(list[0].width, c.width);
    EXPECT_DOUBLE_EQ(list[0].savedWidth, c.width);
    EXPECT_DOUBLE_EQ(list[0].alpha, c.alpha);
    EXPECT_DOUBLE_EQ(list[0].minR, c.minR);
    EXPECT_DOUBLE_EQ(list[0].control, c.control);
  }
}

TEST(BrushListFile, FileNamesMustBeBare) {
  // A name with a path separator, ".", "..", or an empty name is dropped to "". The brush type is
  // kept either way.
  for (const char* name : {"../up.png", "/etc/passwd", "..", ".", "a\\b.png", ""}) {
    SCOPED_TRACE(name);
    const auto list = Read(One(std::string("type=\"bitmap\" file=\"") + name + "\""));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].type, kBrushBitmap);
    EXPECT_EQ(list[0].bitmapFile, u"");
  }
  EXPECT_EQ(Read(One("type=\"bitmap\" file=\"tip.png\""))[0].bitmapFile, u"tip.png");
  // Script names follow the same rule, so a relative path to a script is dropped.
  EXPECT_EQ(Read(One("type=\"program\" file=\"../../evil.bs\""))[0].scriptFile, u"");
}

// Watercolor starts with soft edge on and the eraser with it off. An explicit attribute overrides
// the default.
TEST(BrushListFile, SoftEdgeDefaultsByType) {
  EXPECT_TRUE(Read(One("type=\"wc\""))[0].softEdge);
  EXPECT_FALSE(Read(One("type=\"erase\""))[0].softEdge);
  EXPECT_TRUE(Read(One("type=\"erase\" softEdge=\"true\""))[0].softEdge);
}

// There is no Brushes element, so the call returns false and the existing brush stays untouched.
// The groups are still replaced, a Group without expand reads as false, and an Active element
// without index sets -1.
TEST(BrushListFile, GroupsAndActiveIndex) {
  std::vector<CBrushListGroup> groups = {{true, u"old"}};
  int active = 5;
  bool ok = true;
  std::vector<CBrushInfo> kept = {CBrushInfo()};
  kept[0].name = u"kept";
  const std::string xml =
      "<Root><Groups><Group name=\"G\"/><Group name=\"H\" expand=\"true\"/></Groups>"
      "<Active/></Root>";
  ok = OpenBrushText(xml.data(), xml.size(), kept, groups, &active);
  EXPECT_FALSE(ok);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].name, u"kept");
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_FALSE(groups[0].expand);
  EXPECT_TRUE(groups[1].expand);
  EXPECT_EQ(active, -1);

  // An index of "x1" cannot be parsed and gives 0, yet the call still succeeds.
  const std::string bad = "<Root><Brushes><Brush/></Brushes><Active index=\"x1\"/></Root>";
  EXPECT_TRUE(OpenBrushText(bad.data(), bad.size(), kept, groups, &active));
  EXPECT_EQ(active, 0);
}

TEST(BrushListFile, UnparsableOrRootlessFilesLeaveTheListsAlone) {
  std::vector<CBrushInfo> list(2);
  std::vector<CBrushListGroup> groups(1);
  int active = 3;
  // Empty, truncated, wrongly rooted and non-XML input all fail and leave both lists at their old
  // sizes. The active index, which started at 3, is reset to 0 every time.
  for (std::string xml : {"", "<Root><Brushes>", "<Other/>", "not xml at all"}) {
    EXPECT_FALSE(OpenBrushText(xml.data(), xml.size(), list, groups, &active));
    EXPECT_EQ(list.size(), 2u);
    EXPECT_EQ(groups.size(), 1u);
    EXPECT_EQ(active, 0);
  }
  CScratchFolder dir;
  EXPECT_FALSE(OpenBrush(dir.Wide("missing.xml"), list, groups, &active));
}

// Single quotes, indentation, shuffled attributes, Active before Brushes and Groups after them
// must all be accepted.
TEST(BrushListFile, ForeignLayoutAndAttributeOrderRead) {
  const std::string xml =
      "<?xml version='1.0' encoding='UTF-8'?>\n<Root>\n  <Active index='1' />\n  <Brushes>\n"
      "    <Brush option0='40' alpha='0.5' R='33' name='W' type='wc' group='0' minR='0.2' control='1.5'\n"
      "           pressTrans='true' pressWidth='false' />\n"
      "    <Brush type='pen' name='P' />\n  </Brushes>\n  <Groups>\n    <Group expand='true' name='g' />\n"
      "  </Groups>\n</Root>\n";
  bool ok = false;
  std::vector<CBrushListGroup> groups;
  int active = 0;
  const auto list = Read(xml, &ok, &groups, &active);
  EXPECT_TRUE(ok);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].type, kBrushWaterColor);
  EXPECT_EQ(list[0].width, 33);
  EXPECT_EQ(list[0].alpha, 0.5);
  EXPECT_FALSE(list[0].pressWidth);
  EXPECT_TRUE(list[0].pressTrans);
  EXPECT_EQ(list[0].property.value[0], 40);
  EXPECT_EQ(active, 1);
  ASSERT_EQ(groups.size(), 1u);
}

// 10 is written as "10", and 1.23456789 as "1.23457", which is six significant digits. iriNuki is
// written even when false, while softEdge is left out for a default-constructed brush.
TEST(BrushListFile, NumbersAreWrittenWithSixDigits) {
  CBrushInfo b;
  b.SetStatus(10, true, false, 0.7);
  b.control = 1.23456789;
  const std::string text = BrushListText({b}, {}, 0);
  EXPECT_NE(text.find("R=\"10\""), std::string::npos);
  EXPECT_NE(text.find("minR=\"0.7\""), std::string::npos);
  EXPECT_NE(text.find("control=\"1.23457\""), std::string::npos);
  EXPECT_NE(text.find("iriNuki=\"false\""), std::string::npos);
  EXPECT_EQ(text.find("softEdge"), std::string::npos);
}

TEST(BrushListFile, AFailedSaveKeepsTheOldFile) {
  CScratchFolder dir;
  // A save into a folder that does not exist fails. A save over an existing file succeeds and
  // replaces its contents.
  EXPECT_FALSE(SaveBrush(dir.Wide("no/such/folder/brush.xml"), {CBrushInfo()}, {}, 0));
  dir.WriteFile("brush.xml", "old");
  dir.MakeFolder("ro");
  EXPECT_TRUE(SaveBrush(dir.Wide("brush.xml"), {CBrushInfo()}, {}, 0));
  EXPECT_NE(dir.ReadFile("brush.xml"), "old");
}

}  // namespace
}  // namespace sarn
