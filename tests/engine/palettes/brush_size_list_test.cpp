/*
 * Tests the brush size list. OpenBrushSizeText parses Root/Sizes/Size XML into doubles, and
 * SaveBrushSize with OpenBrushSize makes the same round trip through a file. InitSizeList fills a
 * 30-entry default list, StepBrushSize and NearestBrushSizeIndex move a width along a list, and
 * the line and label helpers convert sizes for an editor and a picker.
 */
#include "engine/palettes/brush_size_list.h"

#include <gtest/gtest.h>

#include "tests/engine/util/scratch_folder.h"

namespace sarn {
namespace {

// Wraps the entries in a Sizes element; the list starts as {42} so a caller can tell whether the
// parse replaced it, and ok receives the parser's result.
std::vector<double> ReadSizes(const std::string& values, bool* ok = nullptr) {
  const std::string xml = "<?xml version=\"1.0\"?><Root><Sizes>" + values + "</Sizes></Root>";
  std::vector<double> list = {42};
  const bool r = OpenBrushSizeText(xml.data(), xml.size(), list);
  if (ok) *ok = r;
  return list;
}

TEST(BrushSizeList, ValuesAreReadClampedAndBadOnesDropped) {
  bool ok = false;
  const auto list = ReadSizes(
      "<Size value=\"\"/><Size value=\"3000\"/><Size value=\"abc\"/><Size/><Size value=\"8.5\"/>"
      "<Size value=\"nan\"/><Size value=\"0.2\"/>",
      &ok);
  EXPECT_TRUE(ok);
  // Seven entries give five values: the empty value reads as 1, 3000 is clamped to the upper limit
  // 2000, 8.5 is kept, and two of the non-numeric entries are dropped.
  EXPECT_EQ(list, (std::vector<double>{1, 2000, 1, 8.5, 1}));
}

TEST(BrushSizeList, SizesWithoutEntriesEmptyTheListAndBrokenFilesKeepIt) {
  bool ok = true;
  // A Sizes element with no entries clears the list but still returns false; the broken inputs
  // below return false and leave {5} untouched.
  EXPECT_TRUE(ReadSizes("", &ok).empty());
  EXPECT_FALSE(ok);
  std::vector<double> list = {5};
  for (std::string xml : {"<Root/>", "<Root><Sizes>", "junk"}) {
    EXPECT_FALSE(OpenBrushSizeText(xml.data(), xml.size(), list));
    EXPECT_EQ(list, std::vector<double>{5});
  }
}

TEST(BrushSizeList, WritesSixDigitsAndReadsBack) {
  testing_util::CScratchFolder dir;
  const std::vector<double> list = {1234.5678, 8.5, 1500, 1};
  ASSERT_TRUE(SaveBrushSize(dir.Wide("brush_size.xml"), list));
  const std::string text = dir.ReadFile("brush_size.xml");
  // Values are written with six significant digits, so 1234.5678 becomes "1234.57" and 1500 is
  // written without decimals; reading back therefore gives 1234.57.
  EXPECT_NE(text.find("value=\"1234.57\""), std::string::npos);
  EXPECT_NE(text.find("value=\"8.5\""), std::string::npos);
  EXPECT_NE(text.find("value=\"1500\""), std::string::npos);
  std::vector<double> back;
  ASSERT_TRUE(OpenBrushSize(dir.Wide("brush_size.xml"), back));
  EXPECT_EQ(back, (std::vector<double>{1234.57, 8.5, 1500, 1}));
  // A folder that does not exist makes the save fail.
  EXPECT_FALSE(SaveBrushSize(dir.Wide("missing/brush_size.xml"), list));
}

TEST(BrushSizeList, StepsGoToTheNextListedSize) {
  std::vector<double> list;
  InitSizeList(list);
  ASSERT_EQ(list.size(), 30u);
  struct TCase {
    double width;
    double up, down;
  } cases[] = {{2.5, 3, 2}, {2000, 2000, 1700}, {1, 2, 1}, {10, 12, 9}, {11, 12, 10}, {3000, 2000, 2000}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.width);
    EXPECT_EQ(StepBrushSize(list, c.width, true), c.up);
    EXPECT_EQ(StepBrushSize(list, c.width, false), c.down);
  }
  // An empty list has no index and leaves the width unchanged; 5 is equally far from 4 and 6, and
  // the lower index wins.
  EXPECT_EQ(NearestBrushSizeIndex({}, 5), -1);
  EXPECT_EQ(StepBrushSize({}, 5, true), 5);
  EXPECT_EQ(NearestBrushSizeIndex({4, 6}, 5), 0);
}

TEST(BrushSizeList, EditorLines) {
  std::vector<double> list;
  // Blank lines and "x" are skipped and "3 4" is dropped; 5000 clamps to 2000 and 0.2 to 1, which
  // leaves three values.
  SizeListFromLines(u"8.5\n\nx\n5000\n0.2\n3 4\n", list);
  EXPECT_EQ(list, (std::vector<double>{8.5, 2000, 1}));
  // When no line is a valid size, the list falls back to the 30-entry default.
  SizeListFromLines(u"x\ny\n", list);
  EXPECT_EQ(list.size(), 30u);
  EXPECT_EQ(SizeListToLines({8.5, 1500, 7}), u"8.5\n1500\n7\n");
}

TEST(BrushSizeList, PickerLabels) {
  EXPECT_EQ(SizePickerLabel(8.5), u"8.5");
  // 150.5 is labelled without its fraction, while 8.5 keeps it.
  EXPECT_EQ(SizePickerLabel(150.5), u"150");
  EXPECT_EQ(SizePickerLabel(7), u"7");
}

}  // namespace
}  // namespace sarn
