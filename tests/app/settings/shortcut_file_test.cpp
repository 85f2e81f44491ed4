// shortcut.xml: what Open tells about a file, the default file, files written by
// other programs, and the bindings it takes from any file.

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <random>
#include <string>

#include "app/settings/tavrik_shortcut.h"
#include "engine/util/xml_util.h"
#include "tests/app/settings/settings_files.h"

namespace sarn::test {
namespace {

// Counts overlapping matches too, because each search restarts one character past the last hit
// rather than past its end; "aaa" holds "aa" twice.
int CountOf(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// A table starts with FileNew on Ctrl+N, and only the Read case may replace that. In the
// "ours.xml" case only alt="true" counts as set, while "TRUE" and "1" do not, so the binding reads
// Alt+Q rather than Ctrl+Shift+Alt+Q.
TEST(ShortcutFileOpen, TellsHowTheFileWasFoundAndKeepsTheDefaultsUnlessRead) {
  CSettingsDir dir;
  struct TCase {
    const char* name;
    // With a null here, WriteBytes is skipped and the path does not exist when Open looks for it.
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
    // Each case has its own file name, so a file written by an earlier case never stands in for a
    // later one.
    if (c.bytes) WriteBytes(dir.File(c.name), c.bytes);
    // A fresh table for each case, so a binding read by one case cannot carry over into the next
    // case's FileNew check.
    CTavrikShortcut table;
    EXPECT_EQ(table.Open(dir.Wide(c.name)), c.state);
    EXPECT_EQ(table.GetShortcut(u"FileNew"), c.fileNew);
  }
  // A folder of that name cannot be read as a file.
  ASSERT_EQ(RunCommand("mkdir '" + dir.File("folder.xml") + "'"), 0);
  // The path now exists but names a folder.
  CTavrikShortcut table;
  EXPECT_EQ(table.Open(dir.Wide("folder.xml")), TSettingsFileState::Damaged);
}

TEST(ShortcutFileSave, TheDefaultFileHoldsTheBoundCommandsInOrder) {
  CSettingsDir dir;
  CTavrikShortcut table;
  ASSERT_TRUE(table.Save(dir.Wide("shortcut.xml")));
  const std::string text = ReadBytes(dir.File("shortcut.xml"));
  // rfind with a start of 0 can only match at the very beginning, so a result of 0 means the text
  // starts with this declaration.
  EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u) << text.substr(0, 60);
  // One Action element for each command that has a default key.
  EXPECT_EQ(CountOf(text, "<Action "), 73);
  const size_t first = text.find("<Action ");
  ASSERT_NE(first, std::string::npos);
  const std::string fileNew = "<Action id=\"FileNew\" key=\"N\" ctrl=\"true\" shift=\"false\" alt=\"false\"/>";
  // The first binding sets the layout: attribute order id, key, ctrl, shift, alt, with lower-case
  // true and false written out even when false.
  EXPECT_EQ(text.substr(first, fileNew.size()), fileNew);
}

// The files this program writes are well-formed for another XML reader, and files
// another program writes (single quotes, other indentation and attribute order,
// CRLF, no declaration) read the same as ours.
TEST(ShortcutFileInterop, AnotherReaderAcceptsOursAndOursReadsAnothers) {
  CSettingsDir dir;
  CTavrikShortcut written;
  // All three modifiers are set, so the written file has true in every flag field that xmllint
  // then checks.
  CShortcutPattern custom(u"LayerDup", true, true, true, u"F9");
  written.Overwrite(&custom);
  ASSERT_TRUE(written.Save(dir.Wide("shortcut.xml")));
  if (HaveCommand("xmllint")) {
    EXPECT_EQ(RunCommand("xmllint --noout '" + dir.File("shortcut.xml") + "'"), 0);
  } else {
    // A missing xmllint is reported as a failure rather than a skip, so the check cannot pass
    // silently.
    ADD_FAILURE() << "xmllint is missing (scripts/install-deps installs libxml2-utils)";
  }

  // The EditClear binding uses single quotes and a shuffled attribute order. The FileNew binding
  // splits its attributes over lines and leaves out shift and alt, which must then read as false.
  const std::string foreignStyle =
      "<Shortcut>\r\n\t<Action alt='false' key='Del' shift='true' id='EditClear' ctrl='false' />\r\n"
      "\t<Action\r\n\t\tid=\"FileNew\"\r\n\t\tkey=\"M\"\r\n\t\tctrl=\"true\"/>\r\n</Shortcut>\r\n";
  WriteBytes(dir.File("by-hand.xml"), foreignStyle);
  CTavrikShortcut read;
  EXPECT_EQ(read.Open(dir.Wide("by-hand.xml")), TSettingsFileState::Read);
  // The text lists modifiers in the order Ctrl, Shift, Alt, then the key.
  EXPECT_EQ(read.GetShortcut(u"EditClear"), u"Shift+Del");
  EXPECT_EQ(read.GetShortcut(u"FileNew"), u"Ctrl+M");

  // The skip comes after the checks above, so those checks still run when python3 is absent.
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
  // The FileNew default of Ctrl+N is gone, so reading clears every key first. The Note element
  // with id FileNew is not taken as a binding.
  EXPECT_EQ(fromPython.GetShortcut(u"FileNew"), u"");  // the file binds nothing else
}

// Each byte of the file's text as one unit.
std::u16string Bytes(const std::string& text) {
  std::u16string out;
  // Through unsigned char, a byte above 0x7F becomes a unit from 0x80 to 0xFF rather than a
  // sign-extended value. No UTF-8 decoding is done, so "\xC3\xA9" gives two units.
  for (const unsigned char c : text) out.push_back(c);
  return out;
}

// The reading as it was first written: each "Action" looked up by its index and each
// id by a walk of the table (Overwrite). Open must give the same table for any file.
void IndexedOpen(CTavrikShortcut& table, const std::string& text) {
  tinyxml2::XMLDocument doc;
  // On a parse failure the table keeps its defaults untouched, which is what the damaged case
  // compares against.
  if (doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) return;
  tinyxml2::XMLElement* root = doc.FirstChildElement("Shortcut");
  // Without a Shortcut root the defaults also stay, as in the foreign case.
  if (!root) return;
  // Keys are cleared only once the file is known to be a shortcut file, so commands the file does
  // not name end up unbound.
  table.ClearKey();
  for (int i = 0; i < TiChildNum(root, "Action"); ++i) {
    const tinyxml2::XMLElement* action = TiChildElement(root, "Action", i);
    const std::u16string id = Bytes(Attribute(action, "id"));
    if (id.empty()) continue;
    // Each flag is set only by the exact text "true"; "TRUE", "1", "yes" and a missing attribute
    // all give false.
    CShortcutPattern pattern(id, Attribute(action, "ctrl") == "true", Attribute(action, "shift") == "true",
                             Attribute(action, "alt") == "true", Bytes(Attribute(action, "key")));
    // A later Action with the same id overwrites an earlier one, so the last binding for an id
    // wins.
    table.Overwrite(&pattern);
  }
}

void ExpectSameTable(const CTavrikShortcut& a, const CTavrikShortcut& b) {
  // The sizes are asserted first, so indexing b below stays in range.
  ASSERT_EQ(a.Patterns.size(), b.Patterns.size());
  for (size_t i = 0; i < a.Patterns.size(); ++i) {
    const CShortcutPattern& x = a.Patterns[i];
    const CShortcutPattern& y = b.Patterns[i];
    // Every field is compared, names and categories too, so Open must leave the translated text of
    // each entry as the indexed reading does.
    EXPECT_TRUE(x.Id == y.Id && x.Name == y.Name && x.Category == y.Category && x.Key == y.Key &&
                x.Ctrl == y.Ctrl && x.Shift == y.Shift && x.Alt == y.Alt)
        << "entry " << i << " " << Narrow(x.Id) << ": " << Narrow(x.Text()) << " / " << Narrow(y.Text());
  }
}

TEST(ShortcutFileOpen, ReadsEveryFileAsTheIndexedReadingDid) {
  const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  const struct TCase {
    const char* what;
    std::string text;
  } cases[] = {
      {"later duplicates win",
       "<Shortcut><Action id=\"FileNew\" key=\"A\" ctrl=\"true\"/><Action id=\"FileOpen\" key=\"B\"/>"
       "<Action id=\"FileNew\" key=\"C\" alt=\"true\"/></Shortcut>"},
      {"unknown, empty and missing ids are skipped",
       "<Shortcut><Action id=\"NoSuchCommand\" key=\"A\"/><Action id=\"\" key=\"B\"/><Action key=\"C\"/>"
       "<Action id=\"filenew\" key=\"D\"/><Action id=\"FileNew \" key=\"E\"/><Action id=\"EditUndo\" key=\"F\"/>"
       "</Shortcut>"},
      {"missing and odd attributes",
       "<Shortcut><Action id=\"FileNew\" ctrl=\"true\"/><Action id=\"FileOpen\" key=\"\" shift=\"TRUE\"/>"
       "<Action id=\"EditUndo\" key=\"Z\" ctrl=\"1\" shift=\"yes\" alt=\"true\"/></Shortcut>"},
      {"other elements, nested actions and text are not bindings",
       "<Shortcut>text<Other id=\"FileNew\" key=\"Q\"/><!-- <Action id=\"FileOpen\" key=\"R\"/> -->"
       "<Group><Action id=\"EditUndo\" key=\"S\"/></Group><Action id=\"EditRedo\" key=\"T\"/></Shortcut>"},
      {"only the first Shortcut element is read",
       "<Shortcut><Action id=\"FileNew\" key=\"U\"/></Shortcut><Shortcut><Action id=\"FileOpen\" key=\"V\"/>"
       "</Shortcut>"},
      {"bytes beyond ASCII in ids and keys", "<Shortcut><Action id=\"File\xC3\xA9\" key=\"\xC3\xA9\"/>"
                                             "<Action id=\"FileNew\" key=\"\xC3\xA9\"/></Shortcut>"},
      {"no bindings", "<Shortcut/>"},
      {"damaged", "<Shortcut><Action id=\"FileNew\" key=\"W\"/>"},
      {"foreign", "<Keys><Action id=\"FileNew\" key=\"W\"/></Keys>"},
  };
  CSettingsDir dir;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The same file is rewritten for each case, always with the declaration in front.
    WriteBytes(dir.File("shortcut.xml"), head + c.text);
    CTavrikShortcut read;
    // Open's result is not checked here; for the damaged and foreign texts only the tables are
    // compared.
    read.Open(dir.Wide("shortcut.xml"));
    CTavrikShortcut reference;
    IndexedOpen(reference, head + c.text);
    ExpectSameTable(read, reference);
  }

  // A table that holds an id twice gives the binding to the first entry only.
  WriteBytes(dir.File("twice.xml"), head + "<Shortcut><Action id=\"FileNew\" key=\"X\"/></Shortcut>");
  CTavrikShortcut read;
  // Add appends a second FileNew entry. After Open, the file's X goes to the first entry and the
  // appended one is left with no key.
  read.Add(CShortcutPattern(u"FileNew", false, false, true, u"Y"));
  read.Open(dir.Wide("twice.xml"));
  EXPECT_EQ(read.Patterns.front().Text(), u"X");
  EXPECT_EQ(read.Patterns.back().Text(), u"");

  // Many bindings in random order, most ids many times over, some unknown or empty.
  CTavrikShortcut table;
  // A fixed seed makes the generated file the same on every run.
  std::mt19937 random(11);
  const char* keys[] = {"A", "F5", "Del", ";", "", "PgUp"};
  const char* flags[] = {"true", "false", "True", ""};
  std::string text = head + "<Shortcut>";
  for (int i = 0; i < 5000; ++i) {
    // k runs over every table index plus 20 more. An index beyond the table gives "Unknown0",
    // "Unknown1" or "Unknown2" from k % 3.
    const size_t k = random() % (table.Patterns.size() + 20);
    const std::string id = k < table.Patterns.size() ? Narrow(table.Patterns[k].Id) : "Unknown" + std::to_string(k % 3);
    // Every k that is a multiple of 97 writes an empty id, including k = 0, which is otherwise the
    // table's first entry.
    text += "<Action id=\"" + (k % 97 == 0 ? std::string() : id) + "\" key=\"" + keys[random() % 6] +
            "\" ctrl=\"" + flags[random() % 4] + "\" shift=\"" + flags[random() % 4] + "\" alt=\"" +
            flags[random() % 4] + "\"/>";
    // A Note is added at i = 0, 500, …, 4500, ten in all, each naming FileNew. None of them may
    // count as a binding.
    if (i % 500 == 0) text += "<Note id=\"FileNew\" key=\"N\"/>";
  }
  text += "</Shortcut>";
  WriteBytes(dir.File("many.xml"), text);
  // The ids above were taken from this same default table before it was read into.
  EXPECT_EQ(table.Open(dir.Wide("many.xml")), TSettingsFileState::Read);
  CTavrikShortcut reference;
  IndexedOpen(reference, text);
  ExpectSameTable(table, reference);
}

}  // namespace
}  // namespace sarn::test
