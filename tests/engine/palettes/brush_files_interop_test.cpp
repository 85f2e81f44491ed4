// brush.xml and brush_size.xml against other readers and writers: xmllint finds
// them well formed, Python's xml.etree reads what we wrote, and files Python writes
// (its own attribute order and indentation) read back here.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/palettes/brush_list_file.h"
#include "engine/palettes/brush_size_list.h"
#include "tests/engine/util/scratch_folder.h"

namespace sarn {
namespace {

// `command -v` exits 0 only when the tool is found on the search path. Its output is thrown away,
// so only the exit status counts.
bool Have(const char* tool) {
  return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// Returns the raw status from std::system, so callers treat 0 as success.
int Shell(const std::string& command) { return std::system(command.c_str()); }

class BrushFilesInterop : public ::testing::Test {
 protected:
  testing_util::CScratchFolder dir;
  // A missing tool skips every test in this fixture instead of failing it.
  void SetUp() override {
    if (!Have("xmllint") || !Have("python3"))
      GTEST_SKIP() << "xmllint and python3 are needed (scripts/install-deps)";
  }
};

TEST_F(BrushFilesInterop, OurFilesAreWellFormedAndReadInPython) {
  std::vector<CBrushInfo> brushes(2);
  // The name holds all five XML special characters plus non-ASCII text. Python reads the same
  // string back only if the writer escapes each one and encodes the text as UTF-8.
  brushes[0].name = u"Pen <\"&'> \u30da\u30f3";
  brushes[1].SetWC();
  brushes[1].name = u"Water";
  brushes[1].group = 0;
  // The trailing 1 is the active index; the script checks it as Active index='1'.
  ASSERT_TRUE(SaveBrush(dir.Wide("brush.xml"), brushes, {{false, u"Inks & Co"}}, 1));
  // The script expects 1234.5678 to be written as '1234.57', which shows sizes are written with
  // six significant digits.
  ASSERT_TRUE(SaveBrushSize(dir.Wide("brush_size.xml"), {1, 8.5, 1234.5678}));
  // With --noout, xmllint prints nothing and exits with 0 only when both files are well formed.
  EXPECT_EQ(Shell("xmllint --noout '" + dir.Native("brush.xml") + "' '" + dir.Native("brush_size.xml") + "'"),
            0);
  const std::string script =
      "import sys, xml.etree.ElementTree as ET\n"
      "r = ET.parse(sys.argv[1]).getroot()\n"
      "b = r.find('Brushes').findall('Brush')\n"
      "assert len(b) == 2 and b[0].get('name') == 'Pen <\"&\\'> \\u30da\\u30f3', b[0].get('name')\n"
      "assert b[1].get('type') == 'wc' and b[1].get('group') == '0' and b[1].get('softEdge') is not None\n"
      "g = r.find('Groups').findall('Group')\n"
      "assert g[0].get('name') == 'Inks & Co' and g[0].get('expand') == 'false'\n"
      "assert r.find('Active').get('index') == '1'\n"
      "s = [e.get('value') for e in ET.parse(sys.argv[2]).getroot().find('Sizes')]\n"
      "assert s == ['1', '8.5', '1234.57'], s\n";
  // The script goes to a file, and the two XML paths reach it as sys.argv[1] and sys.argv[2].
  dir.WriteFile("check.py", script);
  EXPECT_EQ(Shell("python3 '" + dir.Native("check.py") + "' '" + dir.Native("brush.xml") + "' '" +
                  dir.Native("brush_size.xml") + "'"),
            0);
}

TEST_F(BrushFilesInterop, FilesPythonWritesReadBack) {
  // ElementTree writes attributes in the order given here, which is unlike our writer's order;
  // option1 comes before option0, for example. It also indents the brush file with ET.indent's
  // default spaces and the size file with tabs, so the reader must ignore both attribute order and
  // whitespace.
  const std::string script =
      "import sys, xml.etree.ElementTree as ET\n"
      "root = ET.Element('Root')\n"
      "ET.SubElement(root, 'Active', {'index': '0'})\n"
      "gs = ET.SubElement(root, 'Groups')\n"
      "ET.SubElement(gs, 'Group', {'expand': 'true', 'name': 'G'})\n"
      "bs = ET.SubElement(root, 'Brushes')\n"
      "ET.SubElement(bs, 'Brush', {'option1': '30', 'option0': '20', 'alpha': '0.5', 'R': '42', "
      "'type': 'wc', 'name': 'Py', 'group': '0', 'pressWidth': 'true', 'pressTrans': 'false'})\n"
      "t = ET.ElementTree(root)\n"
      "ET.indent(t)\n"
      "t.write(sys.argv[1], encoding='UTF-8', xml_declaration=True)\n"
      "sroot = ET.Element('Root')\n"
      "ss = ET.SubElement(sroot, 'Sizes')\n"
      "for v in ['3', '12.5', '700']: ET.SubElement(ss, 'Size', {'value': v})\n"
      "t = ET.ElementTree(sroot)\n"
      "ET.indent(t, space='\\t')\n"
      "t.write(sys.argv[2], encoding='UTF-8', xml_declaration=True)\n";
  dir.WriteFile("write.py", script);
  ASSERT_EQ(Shell("python3 '" + dir.Native("write.py") + "' '" + dir.Native("brush.xml") + "' '" +
                  dir.Native("brush_size.xml") + "'"),
            0);
  std::vector<CBrushInfo> brushes;
  std::vector<CBrushListGroup> groups;
  // Starting from -5 means the later check for 0 proves the index was actually read from the file.
  int active = -5;
  ASSERT_TRUE(OpenBrush(dir.Wide("brush.xml"), brushes, groups, &active));
  ASSERT_EQ(brushes.size(), 1u);
  EXPECT_EQ(brushes[0].type, kBrushWaterColor);
  EXPECT_EQ(brushes[0].name, u"Py");
  // The R attribute becomes width, and option0/option1 become property.value[0]/[1], even though
  // they were written in reverse order.
  EXPECT_EQ(brushes[0].width, 42);
  EXPECT_EQ(brushes[0].alpha, 0.5);
  EXPECT_EQ(brushes[0].property.value[0], 20);
  EXPECT_EQ(brushes[0].property.value[1], 30);
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_TRUE(groups[0].expand);
  EXPECT_EQ(active, 0);
  std::vector<double> sizes;
  ASSERT_TRUE(OpenBrushSize(dir.Wide("brush_size.xml"), sizes));
  // The sizes '3', '12.5' and '700' come back as doubles in file order.
  EXPECT_EQ(sizes, (std::vector<double>{3, 12.5, 700}));
}

}  // namespace
}  // namespace sarn
