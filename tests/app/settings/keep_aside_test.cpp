// Settings files that cannot be read as ours are copied aside, byte for byte, before
// anything is written over them; the user is told once.

#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "app/settings/main_config.h"
#include "app/settings/settings_keeper.h"
#include "app/settings/tavrik_shortcut.h"
#include "engine/document/manga_system.h"
#include "engine/util/keep_aside.h"
#include "tests/app/settings/settings_files.h"

namespace sarn::test {
namespace {

// A fixed broken-down time is passed as the stamp so the names of the copies can be compared
// exactly; as std::tm requires, tm_year counts from 1900 and tm_mon from zero.
std::tm Noon() {
  std::tm t{};
  t.tm_year = 2026 - 1900;
  t.tm_mon = 11;
  t.tm_mday = 13;
  t.tm_hour = 12;
  return t;
}

TEST(KeepAside, CopiesByteForByteAndNeverReplacesAnotherFile) {
  CSettingsDir dir;
  // The explicit length keeps the bytes after the embedded null character, and the long tail
  // checks that a large file is copied whole.
  const std::string bytes = std::string("<Config>\0\x01\xff\r\n", 14) + std::string(100000, 'x');
  WriteBytes(dir.File("config.xml"), bytes);
  const std::tm noon = Noon();
  const std::u16string first = KeepAside(dir.Wide("config.xml"), "damaged", &noon);
  // The copy's name is the original name, then a dot, the reason and a dash, then the stamp's date
  // and time to the second.
  EXPECT_EQ(first, dir.Wide("config.xml.damaged-20261213-120000"));
  EXPECT_EQ(ReadBytes(Narrow(first)), bytes);

  // The same second again: a new name, the first copy untouched.
  WriteBytes(dir.File("config.xml"), "other");
  // The name from the same second is already taken, so "-2" is added and the first copy is left
  // untouched.
  const std::u16string second = KeepAside(dir.Wide("config.xml"), "damaged", &noon);
  EXPECT_EQ(second, dir.Wide("config.xml.damaged-20261213-120000-2"));
  EXPECT_EQ(ReadBytes(Narrow(first)), bytes);
  EXPECT_EQ(ReadBytes(Narrow(second)), "other");

  // A source that does not exist gives an empty path and no copy.
  EXPECT_EQ(KeepAside(dir.Wide("missing.xml"), "damaged", &noon), u"");
}

TEST(SettingsKeeper, KeepsTheThreeFilesAsideAndTellsOnce) {
  CSettingsDir dir;
  // The config is cut off in the middle of an element (damaged), label.xml is well-formed XML
  // under another root (foreign), and shortcut.xml holds binary bytes that are not XML at all
  // (damaged).
  const std::string cut = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Config>\n    <MainWindow>\n"
                          "        <JpegQuality type=\"num\" value=\"61\" />\n        <LangInd";
  const std::string foo = "<?xml version=\"1.0\"?>\n<Foo>\n    <Palette><A type=\"str\" value=\"x\"/></Palette>\n</Foo>\n";
  const std::string junk = "\x89PNG\r\n\x1a\n not a shortcut file";
  WriteBytes(dir.File("config.xml"), cut);
  WriteBytes(dir.File("label.xml"), foo);
  WriteBytes(dir.File("shortcut.xml"), junk);

  const std::tm noon = Noon();
  CSettingsKeeper keeper;
  CMainConfig config;
  config.ConfigPath = dir.Wide("config.xml");
  config.LabelPath = dir.Wide("label.xml");
  // Each Load or Open reports a state, and Note copies the file aside only when that state calls
  // for it, naming the copy from the reason and the stamp.
  keeper.Note(config.ConfigPath, config.ConfigStore.Load(config.ConfigPath), &noon);
  keeper.Note(config.LabelPath, config.LabelStore.Load(config.LabelPath), &noon);
  CTavrikShortcut shortcuts;
  keeper.Note(dir.Wide("shortcut.xml"), shortcuts.Open(dir.Wide("shortcut.xml")), &noon);
  // A second Damaged note for the same path must not make another copy, which the check for a
  // missing "-2" file confirms.
  keeper.Note(dir.Wide("shortcut.xml"), TSettingsFileState::Damaged, &noon);  // noted twice, kept once

  ASSERT_EQ(keeper.kept.size(), 3u);
  EXPECT_EQ(ReadBytes(dir.File("config.xml.damaged-20261213-120000")), cut);
  EXPECT_EQ(ReadBytes(dir.File("label.xml.foreign-20261213-120000")), foo);
  EXPECT_EQ(ReadBytes(dir.File("shortcut.xml.damaged-20261213-120000")), junk);
  EXPECT_FALSE(std::ifstream(dir.File("shortcut.xml.damaged-20261213-120000-2")).good());

  // What came before the damage is still read; the rest starts from the defaults.
  CMangaSystem system;
  // JpegQuality 61 comes from the part of the config before the cut, while LangIndex, cut off,
  // falls back to 0; the palette label and the shortcut equal their defaults.
  config.LoadConfig(system);
  config.LoadConfigLabel();
  EXPECT_EQ(config.JpegQuality, 61);
  EXPECT_EQ(config.LangIndex, 0);
  EXPECT_EQ(config.PaletteLabel[1], u"A");
  EXPECT_EQ(shortcuts.GetShortcut(u"FileNew"), u"Ctrl+N");

  // The message names every copy by its full path, and MayWrite allows all three originals because
  // each one has a copy.
  const std::u16string message = keeper.Message();
  for (const char* name : {"config.xml.damaged-20261213-120000", "label.xml.foreign-20261213-120000",
                           "shortcut.xml.damaged-20261213-120000"}) {
    EXPECT_NE(message.find(dir.Wide(name)), std::u16string::npos) << name;
  }
  for (const char* name : {"config.xml", "label.xml", "shortcut.xml"}) EXPECT_TRUE(keeper.MayWrite(dir.Wide(name)));

  // Files that were read or absent are not mentioned.
  CSettingsKeeper quiet;
  // Called without a time; Read and Absent files lead to no copy and no message.
  quiet.Note(dir.Wide("a.xml"), TSettingsFileState::Read);
  quiet.Note(dir.Wide("b.xml"), TSettingsFileState::Absent);
  EXPECT_TRUE(quiet.Message().empty());
  EXPECT_TRUE(quiet.kept.empty());
}

TEST(SettingsKeeper, AFileThatCannotBeCopiedIsNeverWrittenOver) {
  CSettingsDir dir;
  CSettingsKeeper keeper;
  // Damaged, yet gone before it could be copied (or unreadable).
  keeper.Note(dir.Wide("config.xml"), TSettingsFileState::Damaged);
  ASSERT_EQ(keeper.kept.size(), 1u);
  EXPECT_TRUE(keeper.kept[0].kept.empty());
  EXPECT_FALSE(keeper.MayWrite(dir.Wide("config.xml")));
  EXPECT_TRUE(keeper.MayWrite(dir.Wide("label.xml")));
  EXPECT_NE(keeper.Message().find(dir.Wide("config.xml")), std::u16string::npos);
}

TEST(ConfigFileLoad, TellsReadAbsentDamagedAndForeign) {
  CSettingsDir dir;
  struct TCase {
    const char* bytes;
    TSettingsFileState state;
  } cases[] = {
      {"<Config><MainWindow><A type=\"num\" value=\"1\"/></MainWindow></Config>", TSettingsFileState::Read},
      {"", TSettingsFileState::Read},
      {"<Config><MainWindow><A type=\"num\" value=\"1\"/>", TSettingsFileState::Damaged},
      {"<Config><MainWindow><A type=\"colour\" value=\"1\"/></MainWindow></Config>", TSettingsFileState::Damaged},
      {"<Config><MainWindow><A type=\"num\" value=\"one\"/></MainWindow></Config>", TSettingsFileState::Damaged},
      {"plain text", TSettingsFileState::Damaged},
      {"<Foo/>", TSettingsFileState::Foreign},
  };
  int i = 0;
  for (const TCase& c : cases) {
    // Each case gets its own file, c0.xml, c1.xml and so on, so no case reads bytes left behind by
    // another, and SCOPED_TRACE prints the bytes on failure.
    const std::string name = "c" + std::to_string(i++) + ".xml";
    SCOPED_TRACE(std::string(c.bytes));
    WriteBytes(dir.File(name), c.bytes);
    CConfigFile store;
    EXPECT_EQ(store.Load(dir.Wide(name)), c.state);
  }
  CConfigFile store;
  // A path with no file behind it reports Absent instead of any error state.
  EXPECT_EQ(store.Load(dir.Wide("none.xml")), TSettingsFileState::Absent);
}

// The stores are written so that another XML reader accepts them, and a file written
// by another program (CRLF, single quotes, attributes the other way round, a
// byte-order mark, other indentation) is read as ours.
TEST(ConfigFileInterop, AnotherReaderAcceptsOursAndOursReadsAnothers) {
  CSettingsDir dir;
  CMainConfig config;
  CMangaSystem system;
  config.LoadConfig(system);
  // The value holds <, & and double quotes, so the saved file passes xmllint only if they are
  // escaped.
  config.LastOpenFile = u"/tmp/<a & \"b\">.vyp";
  config.SaveConfig(system);
  config.SaveConfigLabel();
  ASSERT_TRUE(config.ConfigStore.Save(dir.Wide("config.xml")));
  ASSERT_TRUE(config.LabelStore.Save(dir.Wide("label.xml")));
  ASSERT_TRUE(HaveCommand("xmllint")) << "scripts/install-deps installs libxml2-utils";
  // xmllint --noout prints nothing and exits with 0 only when every file given is well-formed.
  EXPECT_EQ(RunCommand("xmllint --noout '" + dir.File("config.xml") + "' '" + dir.File("label.xml") + "'"), 0);

  // A byte-order mark, CRLF line ends, single quotes, value written before type, an attribute
  // wrapped onto a new line, an explicit end tag and an &amp; entity that must be read back as
  // "&".
  WriteBytes(dir.File("other.xml"),
             "\xef\xbb\xbf<?xml version='1.0' encoding='UTF-8'?>\r\n<Config>\r\n  <MainWindow>\r\n"
             "    <JpegQuality value='42' type='num'/>\r\n"
             "    <ThumbFolderName\r\n      value=\"th&amp;umbs\" type=\"str\"></ThumbFolderName>\r\n"
             "  </MainWindow>\r\n</Config>\r\n");
  CMainConfig other;
  EXPECT_EQ(other.ConfigStore.Load(dir.Wide("other.xml")), TSettingsFileState::Read);
  other.LoadConfig(system);
  EXPECT_EQ(other.JpegQuality, 42);
  EXPECT_EQ(other.ThumbFolderName, u"th&umbs");

  // Everything before this point has already run; only the part that needs Python is skipped.
  if (!HaveCommand("python3")) GTEST_SKIP() << "python3 is missing";
  const std::string script = dir.File("write.py");
  WriteBytes(script,
             "import sys, xml.etree.ElementTree as ET\n"
             "root = ET.Element('Config')\n"
             "w = ET.SubElement(root, 'MainWindow')\n"
             "ET.SubElement(w, 'LangIndex', {'value': '2', 'type': 'num'})\n"
             "ET.SubElement(w, 'GridCmX', {'value': '2.5', 'type': 'real'})\n"
             "ET.SubElement(w, 'NaviHQ', {'value': 'false', 'type': 'bool'})\n"
             "ET.SubElement(w, 'LayerName1', {'value': 'Ink \\u58a8', 'type': 'str'})\n"
             "ET.indent(root, space='\\t')\n"
             "data = ET.tostring(root, encoding='utf-8', xml_declaration=True).replace(b'\\n', b'\\r\\n')\n"
             "open(sys.argv[1], 'wb').write(data)\n");
  ASSERT_EQ(RunCommand("python3 '" + script + "' '" + dir.File("python.xml") + "'"), 0);
  CMainConfig fromPython;
  EXPECT_EQ(fromPython.ConfigStore.Load(dir.Wide("python.xml")), TSettingsFileState::Read);
  CMangaSystem s2;
  fromPython.LoadConfig(s2);
  // The stored LayerName1 loads into LayerName[0], so file names count from one while the array
  // counts from zero; GridCmX is loaded into the system's grid, not into the config.
  EXPECT_EQ(fromPython.LangIndex, 2);
  EXPECT_EQ(s2.grid.gridCmX, 2.5);
  EXPECT_FALSE(fromPython.NaviHQ);
  EXPECT_EQ(fromPython.LayerName[0], u"Ink \u58a8");
}

}  // namespace
}  // namespace sarn::test
