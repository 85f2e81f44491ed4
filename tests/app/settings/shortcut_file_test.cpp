// shortcut.xml: what Open tells about a file, the default file, and files written by
// other programs.

#include <gtest/gtest.h>

#include <string>

#include "app/settings/tavrik_shortcut.h"
#include "tests/app/settings/settings_files.h"

namespace sarn::test {
namespace {

int CountOf(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(ShortcutFileOpen, TellsHowTheFileWasFoundAndKeepsTheDefaultsUnlessRead) {
  CSettingsDir dir;
  struct TCase {
    const char* name;
    const char* bytes;  // null: no file
    TSettingsFileState state;
    const char16_t* fileNew;
  } cases[] = {
      {"absent.xml", nullptr, TSettingsFileState::Absent, u"Ctrl+N"},
      {"text.xml", "these are not my keys", TSettingsFileState::Damaged, u"Ctrl+N"},
      {"cut.xml", "<?xml version=\"1.0\"?><Shortcut><Action id=\"FileNew\" key=\"Q\"", TSettingsFileState::Damaged,
       u"Ctrl+N"},
      {"empty.xml", "", TSettingsFileState::Damaged, u"Ctrl+N"},
      {"foreign.xml", "<Foo><Action id=\"FileNew\" key=\"Q\"/></Foo>", TSettingsFileState::Foreign, u"Ctrl+N"},
      {"ours.xml", "<Shortcut><Action id=\"FileNew\" key=\"Q\" ctrl=\"TRUE\" shift=\"1\" alt=\"true\"/></Shortcut>",
       TSettingsFileState::Read, u"Alt+Q"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.bytes) WriteBytes(dir.File(c.name), c.bytes);
    CTavrikShortcut table;
    EXPECT_EQ(table.Open(dir.Wide(c.name)), c.state);
    EXPECT_EQ(table.GetShortcut(u"FileNew"), c.fileNew);
  }
  // A folder of that name cannot be read as a file.
  ASSERT_EQ(RunCommand("mkdir '" + dir.File("folder.xml") + "'"), 0);
  CTavrikShortcut table;
  EXPECT_EQ(table.Open(dir.Wide("folder.xml")), TSettingsFileState::Damaged);
}

TEST(ShortcutFileSave, TheDefaultFileHoldsTheBoundCommandsInOrder) {
  CSettingsDir dir;
  CTavrikShortcut table;
  ASSERT_TRUE(table.Save(dir.Wide("shortcut.xml")));
  const std::string text = ReadBytes(dir.File("shortcut.xml"));
  EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u) << text.substr(0, 60);
  EXPECT_EQ(CountOf(text, "<Action "), 73);
  const size_t first = text.find("<Action ");
  ASSERT_NE(first, std::string::npos);
  const std::string fileNew = "<Action id=\"FileNew\" key=\"N\" ctrl=\"true\" shift=\"false\" alt=\"false\"/>";
  EXPECT_EQ(text.substr(first, fileNew.size()), fileNew);
}

// The files this program writes are well-formed for another XML reader, and files
// another program writes (single quotes, other indentation and attribute order,
// CRLF, no declaration) read the same as ours.
TEST(ShortcutFileInterop, AnotherReaderAcceptsOursAndOursReadsAnothers) {
  CSettingsDir dir;
  CTavrikShortcut written;
  CShortcutPattern custom(u"LayerDup", true, true, true, u"F9");
  written.Overwrite(&custom);
  ASSERT_TRUE(written.Save(dir.Wide("shortcut.xml")));
  if (HaveCommand("xmllint")) {
    EXPECT_EQ(RunCommand("xmllint --noout '" + dir.File("shortcut.xml") + "'"), 0);
  } else {
    ADD_FAILURE() << "xmllint is missing (scripts/install-deps installs libxml2-utils)";
  }

  const std::string foreignStyle =
      "<Shortcut>\r\n\t<Action alt='false' key='Del' shift='true' id='EditClear' ctrl='false' />\r\n"
      "\t<Action\r\n\t\tid=\"FileNew\"\r\n\t\tkey=\"M\"\r\n\t\tctrl=\"true\"/>\r\n</Shortcut>\r\n";
  WriteBytes(dir.File("by-hand.xml"), foreignStyle);
  CTavrikShortcut read;
  EXPECT_EQ(read.Open(dir.Wide("by-hand.xml")), TSettingsFileState::Read);
  EXPECT_EQ(read.GetShortcut(u"EditClear"), u"Shift+Del");
  EXPECT_EQ(read.GetShortcut(u"FileNew"), u"Ctrl+M");

  if (!HaveCommand("python3")) GTEST_SKIP() << "python3 is missing";
  // Python's own writer: its declaration, its quoting and a UTF-8 byte-order mark.
  const std::string script = dir.File("write.py");
  WriteBytes(script,
             "import sys, xml.etree.ElementTree as ET\n"
             "root = ET.Element('Shortcut')\n"
             "ET.SubElement(root, 'Action', {'key': 'F9', 'alt': 'true', 'id': 'LayerDup', 'ctrl': 'true', "
             "'shift': 'true'})\n"
             "ET.SubElement(root, 'Note', {'id': 'FileNew', 'key': 'Z'})\n"
             "ET.indent(root, space='  ')\n"
             "data = ET.tostring(root, encoding='utf-8', xml_declaration=True)\n"
             "data = data.replace(b'\\n', b'\\r\\n')\n"
             "open(sys.argv[1], 'wb').write(b'\\xef\\xbb\\xbf' + data)\n");
  ASSERT_EQ(RunCommand("python3 '" + script + "' '" + dir.File("python.xml") + "'"), 0);
  CTavrikShortcut fromPython;
  EXPECT_EQ(fromPython.Open(dir.Wide("python.xml")), TSettingsFileState::Read);
  EXPECT_EQ(fromPython.GetShortcut(u"LayerDup"), u"Ctrl+Shift+Alt+F9");
  EXPECT_EQ(fromPython.GetShortcut(u"FileNew"), u"");  // the file binds nothing else
}

}  // namespace
}  // namespace sarn::test
