// The swatch slot files against other readers and writers: xmllint finds ours
// well formed, Python's xml.etree reads them, and a file Python writes reads back.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/palettes/palette_file.h"
#include "tests/engine/util/scratch_folder.h"

namespace sarn {
namespace {

// Asks the shell through "command -v", which exits 0 only when the tool is found; its output is
// discarded.
bool Have(const char* tool) {
  return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// Returns the raw status of std::system; the tests only compare it with 0.
int Shell(const std::string& command) { return std::system(command.c_str()); }

class PaletteFilesInterop : public ::testing::Test {
 protected:
  testing_util::CScratchFolder dir;
  // Both tools are required, so without them every test here is skipped rather than failed.
  void SetUp() override {
    if (!Have("xmllint") || !Have("python3"))
      GTEST_SKIP() << "xmllint and python3 are needed (scripts/install-deps)";
  }
};

TEST_F(PaletteFilesInterop, OurFilesAreWellFormedAndReadInPython) {
  // The first name holds each of < " & ' > and a non-ASCII character; the second name is empty.
  ASSERT_TRUE(SavePalette(dir.Wide("A.xml"), {{Bpp32(0xFFFF8000), u"Orange <\"&'> \u6a59"}, {Bpp32(0xFF000000), u""}}));
  EXPECT_EQ(Shell("xmllint --noout '" + dir.Native("A.xml") + "'"), 0);
  // The script fails through its asserts, giving a non-zero exit; 0xFFFF8000 must read back as r
  // 255, g 128, b 0.
  const std::string script =
      "import sys, xml.etree.ElementTree as ET\n"
      "r = ET.parse(sys.argv[1]).getroot()\n"
      "assert r.tag == 'Palette'\n"
      "c = r.findall('Color')\n"
      "assert [(e.get('r'), e.get('g'), e.get('b')) for e in c] == [('255', '128', '0'), ('0', '0', '0')]\n"
      "assert c[0].get('name') == 'Orange <\"&\\'> \\u6a59', c[0].get('name')\n"
      "assert c[1].get('name') == ''\n";
  dir.WriteFile("check.py", script);
  EXPECT_EQ(Shell("python3 '" + dir.Native("check.py") + "' '" + dir.Native("A.xml") + "'"), 0);
}

// Python lists the attributes in another order, indents the tree and writes an XML declaration, so
// reading must not depend on attribute order or on whitespace between elements.
TEST_F(PaletteFilesInterop, FilesPythonWritesReadBack) {
  const std::string script =
      "import sys, xml.etree.ElementTree as ET\n"
      "r = ET.Element('Palette')\n"
      "ET.SubElement(r, 'Color', {'name': 'Blue \\u9752', 'b': '255', 'g': '0', 'r': '0'})\n"
      "ET.SubElement(r, 'Color', {'r': '1', 'g': '2', 'b': '3'})\n"
      "ET.indent(r)\n"
      "ET.ElementTree(r).write(sys.argv[1], encoding='UTF-8', xml_declaration=True)\n";
  dir.WriteFile("write.py", script);
  ASSERT_EQ(Shell("python3 '" + dir.Native("write.py") + "' '" + dir.Native("B.xml") + "'"), 0);
  std::vector<CMangaPalette> list;
  ASSERT_TRUE(OpenPalette(dir.Wide("B.xml"), list));
  ASSERT_EQ(list.size(), 2u);
  // r 0, g 0, b 255 is opaque 0xFF0000FF, and the second colour, having no name attribute, reads
  // back with an empty name.
  EXPECT_EQ(list[0].color, Bpp32(0xFF0000FF));
  EXPECT_EQ(list[0].name, u"Blue \u9752");
  EXPECT_EQ(list[1].color, Bpp32(0xFF010203));
  EXPECT_EQ(list[1].name, u"");
}

}  // namespace
}  // namespace sarn
