/*
 * Tests CConfigFile, a store of named folders, each holding an ordered list of typed values, that
 * is saved to and merged from XML files. The `folders` and `values` vectors run in parallel:
 * `values[i]` holds the values of `folders[i]`. The fixture writes text into a scratch folder and
 * opens it into `config_`. The `Num` helper reads a number back with a sentinel, so a value that
 * never arrived shows as -999. The tests cover the store operations, the typed getters and
 * setters, the exact saved XML and round trips. They also cover how a file merges into what the
 * store already holds, damaged, foreign or hostile input, and the atomic replacement of the saved
 * file. `CAtomicFile::openHook` is static state shared by all tests, so the one test that sets it
 * clears it again.
 */
#include "engine/util/config_file.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/util/atomic_file.h"
#include "tests/engine/util/scratch_folder.h"

namespace sarn {
namespace {

using testing_util::CScratchFolder;

class ConfigFile : public ::testing::Test {
 protected:
  // Every test reads or writes files in the scratch folder, so a test stops here if the folder
  // could not be made.
  void SetUp() override { ASSERT_TRUE(dir_.ok()); }
  // Writes the text as the file and merges it into config_.
  bool Load(const std::string& text) {
    dir_.WriteFile("in.xml", text);
    // The result is Open's own. In the tests below it is true for a missing or foreign file and
    // false when any element of a matching file fails to load, so it reports damage rather than
    // presence.
    return config_.Open(dir_.Wide("in.xml"));
  }
  static std::string Wrap(const std::string& values) {
    // The declaration ends with " ?>", the layout older files use, so every test built on it also
    // checks that this layout still opens.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<Config><F>" + values + "</F></Config>\n";
  }
  int Num(const std::string& name, int fallback = -999) {
    int v = fallback;
    // ConfigGetNum leaves `v` untouched when the value is missing or is not a num, so the fallback
    // comes back in those cases.
    ConfigGetNum(config_, "F", name, v);
    return v;
  }
  CScratchFolder dir_;
  CConfigFile config_;
};

TEST_F(ConfigFile, StoreLookupsAndReplacement) {
  EXPECT_EQ(config_.rootName, "Config");
  CConfigValue v;
  v.SetNum("a", 1);
  // SetValue returns true when it appends a new value, creating folder F1 on the way, and false
  // when it replaces a value of the same name.
  EXPECT_TRUE(config_.SetValue("F1", v));
  v.SetNum("b", 2);
  EXPECT_TRUE(config_.SetValue("F1", v));
  v.SetStr("a", "text");
  EXPECT_FALSE(config_.SetValue("F1", v));  // replaced in place
  // Replacement keeps the value's slot, so F1 still holds two values, with "a" first.
  ASSERT_EQ(config_.values[0].size(), 2u);
  EXPECT_EQ(config_.values[0][0].name, "a");
  EXPECT_EQ(config_.values[0][0].type, CConfigValue::TypeStr);
  EXPECT_EQ(config_.values[0][0].number, 2);  // every field is overwritten, the unused ones too

  int index = -1;
  // FolderExists reports the folder's index through its out-parameter; the lookup is
  // case-sensitive, so "f1" is not found.
  EXPECT_TRUE(config_.FolderExists("F1", index));
  EXPECT_EQ(index, 0);
  EXPECT_FALSE(config_.FolderExists("f1", index));
  // SetFolder returns the folder's index and appends only when the name is new: F2 gets 1, while
  // F1 keeps 0.
  EXPECT_EQ(config_.SetFolder("F2"), 1);
  EXPECT_EQ(config_.SetFolder("F1"), 0);

  CConfigValue* stored = nullptr;
  // GetValue hands back a pointer to the stored value. A name that is not in that folder gives
  // false, as F2 shows.
  ASSERT_TRUE(config_.GetValue("F1", "b", stored));
  EXPECT_EQ(stored->number, 2);
  EXPECT_FALSE(config_.GetValue("F2", "b", stored));

  // Removing a value that is already gone, or from a folder that does not exist, returns false.
  EXPECT_TRUE(config_.RemoveValue("F1", "a"));
  EXPECT_FALSE(config_.RemoveValue("F1", "a"));
  EXPECT_FALSE(config_.RemoveValue("None", "b"));
  // RemoveFolder drops the name and its value list together, so both vectors shrink to one entry.
  EXPECT_TRUE(config_.RemoveFolder("F1"));
  EXPECT_FALSE(config_.RemoveFolder("F1"));
  EXPECT_EQ(config_.folders, std::vector<std::string>{"F2"});
  EXPECT_EQ(config_.values.size(), 1u);
}

TEST_F(ConfigFile, GettersNeverConvertBetweenTypes) {
  // The Config* setters create the folder and the value as needed.
  ConfigSetNum(config_, "F", "n", 5);
  ConfigSetStrW(config_, "F", "s", u"\u65e5\u672c");
  double real = 1.5;
  // A getter of the wrong type returns false and leaves the caller's variable as it was, so `real`
  // is still 1.5.
  EXPECT_FALSE(ConfigGetReal(config_, "F", "n", real));
  EXPECT_EQ(real, 1.5);
  int num = 0;
  // A type mismatch, a missing name and a missing folder all fail the same way, and `num` stays 0
  // through all three.
  EXPECT_FALSE(ConfigGetNum(config_, "F", "s", num));
  EXPECT_FALSE(ConfigGetNum(config_, "F", "missing", num));
  EXPECT_FALSE(ConfigGetNum(config_, "G", "n", num));
  EXPECT_EQ(num, 0);
  bool flag = true;
  EXPECT_FALSE(ConfigGetBool(config_, "F", "n", flag));
  EXPECT_TRUE(flag);

  ConfigSetReal(config_, "F", "n", 2.25);  // replaces the num in its place
  EXPECT_TRUE(ConfigGetReal(config_, "F", "n", real));
  EXPECT_EQ(real, 2.25);
  EXPECT_EQ(config_.values[0][0].name, "n");
  EXPECT_EQ(config_.values[0][0].number, 0);  // a setter builds a fresh value

  std::string utf8, sjis;
  std::u16string wide;
  // A single stored str is read in three forms: ConfigGetStr returns the UTF-8 held in the store,
  // the SJIS getter converts to that encoding, and the N and W getters give UTF-16.
  EXPECT_TRUE(ConfigGetStr(config_, "F", "s", utf8));
  EXPECT_EQ(utf8, "\xE6\x97\xA5\xE6\x9C\xAC");
  EXPECT_TRUE(ConfigGetStrSJIS(config_, "F", "s", sjis));
  EXPECT_EQ(sjis, "\x93\xFA\x96\x7B");
  EXPECT_TRUE(ConfigGetStrN(config_, "F", "s", wide));
  EXPECT_EQ(wide, u"\u65e5\u672c");
  // The reverse direction: a value set from SJIS bytes reads back as UTF-16.
  ConfigSetStrSJIS(config_, "F", "t", "\x82\xA0");
  EXPECT_TRUE(ConfigGetStrW(config_, "F", "t", wide));
  EXPECT_EQ(wide, u"\u3042");

  // Once removed, the value is gone from every getter. A folder removed once cannot be removed
  // again.
  EXPECT_TRUE(ConfigRemoveValue(config_, "F", "t"));
  EXPECT_FALSE(ConfigGetStrW(config_, "F", "t", wide));
  EXPECT_TRUE(ConfigRemoveFolder(config_, "F"));
  EXPECT_FALSE(ConfigRemoveFolder(config_, "F"));
}

TEST_F(ConfigFile, SavedXmlIsExact) {
  ConfigSetBool(config_, "Window", "Visible", true);
  ConfigSetStr(config_, "Window", "Name", "a & b");
  ConfigSetReal(config_, "Window", "Scale", 0.1);
  ConfigSetNum(config_, "Window", "Count", -3);
  CConfigValue blob;
  blob.SetBin("Blob", {1, 2, 3});
  config_.SetValue("Window", blob);
  config_.SetFolder("Empty");
  // The expected text fixes the format. The declaration has no space before "?>" and each level is
  // indented by four spaces. Each value is a self-closing element with `type` before `value`, and
  // "&" is escaped. A bin value is written as a bare element with neither attribute, and a folder
  // without values becomes a self-closing element.
  ASSERT_TRUE(config_.Save(dir_.Wide("config.xml")));
  EXPECT_EQ(dir_.ReadFile("config.xml"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<Config>\n"
            "    <Window>\n"
            "        <Visible type=\"bool\" value=\"true\"/>\n"
            "        <Name type=\"str\" value=\"a &amp; b\"/>\n"
            "        <Scale type=\"real\" value=\"0.1\"/>\n"
            "        <Count type=\"num\" value=\"-3\"/>\n"
            "        <Blob/>\n"
            "    </Window>\n"
            "    <Empty/>\n"
            "</Config>\n");
}

// Files written by earlier versions close empty elements with " />" and put a space
// before the declaration's end.
TEST_F(ConfigFile, FilesOfTheEarlierLayoutOpen) {
  // All other values still load after the failing Blob element, which shows that one bad element
  // does not stop the rest of the file.
  EXPECT_FALSE(Load("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
                    "<Config>\n"
                    "    <Window>\n"
                    "        <Visible type=\"bool\" value=\"true\" />\n"
                    "        <Name type=\"str\" value=\"a &amp; b\" />\n"
                    "        <Scale type=\"real\" value=\"0.1\" />\n"
                    "        <Count type=\"num\" value=\"-3\" />\n"
                    "        <Blob />\n"
                    "    </Window>\n"
                    "    <Empty />\n"
                    "</Config>\n"));  // false: the binary value has no type
  bool visible = false;
  std::string name;
  double scale = 0;
  int count = 0;
  EXPECT_TRUE(ConfigGetBool(config_, "Window", "Visible", visible));
  EXPECT_TRUE(ConfigGetStr(config_, "Window", "Name", name));
  EXPECT_TRUE(ConfigGetReal(config_, "Window", "Scale", scale));
  EXPECT_TRUE(ConfigGetNum(config_, "Window", "Count", count));
  EXPECT_TRUE(visible);
  EXPECT_EQ(name, "a & b");
  EXPECT_EQ(scale, 0.1);
  EXPECT_EQ(count, -3);
  int index = -1;
  // An empty folder element still creates the folder.
  EXPECT_TRUE(config_.FolderExists("Empty", index));
}

TEST_F(ConfigFile, SaveThenOpenGivesTheSameStore) {
  // The string holds markup characters, both quote kinds, non-ASCII bytes, text that already looks
  // escaped, CR LF, a tab, a double space and a control byte. Equality after reading back shows
  // that Save escapes all of it and that Open does not normalise whitespace or line ends.
  const std::string tricky = "a & b < c > d \"q\" 'r' \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80 &amp; &#x41;\r\n\ttab  two \r\x01";
  // The reals include 5e-324 (the smallest subnormal), DBL_MAX and negative zero, so only an exact
  // text form of each double can pass.
  const double reals[] = {0.1, 1.0 / 3.0, 1234567.0, 1e-300, -2.5e10, 5e-324, DBL_MAX, -0.0};
  ConfigSetStr(config_, "Strings", "Tricky", tricky);
  ConfigSetStr(config_, "Strings", "Empty", "");
  ConfigSetStrW(config_, "Strings", "Path", u"/home/\u00e9t\u00e9/\u65e5\u672c.png");
  config_.SetFolder("NoValues");
  for (size_t i = 0; i < std::size(reals); ++i) ConfigSetReal(config_, "Reals", "r" + std::to_string(i), reals[i]);
  ConfigSetNum(config_, "Nums", "min", INT32_MIN);
  ConfigSetNum(config_, "Nums", "max", INT32_MAX);
  ConfigSetBool(config_, "Nums", "no", false);
  ASSERT_TRUE(config_.Save(dir_.Wide("c.xml")));

  CConfigFile back;
  EXPECT_TRUE(back.Open(dir_.Wide("c.xml")));
  // Folder order survives the round trip, including the folder that holds no values.
  EXPECT_EQ(back.folders, (std::vector<std::string>{"Strings", "NoValues", "Reals", "Nums"}));
  std::string s;
  EXPECT_TRUE(ConfigGetStr(back, "Strings", "Tricky", s));
  EXPECT_EQ(s, tricky);
  EXPECT_TRUE(ConfigGetStr(back, "Strings", "Empty", s));
  EXPECT_EQ(s, "");
  std::u16string w;
  EXPECT_TRUE(ConfigGetStrN(back, "Strings", "Path", w));
  EXPECT_EQ(w, u"/home/\u00e9t\u00e9/\u65e5\u672c.png");
  for (size_t i = 0; i < std::size(reals); ++i) {
    double r = 7.0;
    EXPECT_TRUE(ConfigGetReal(back, "Reals", "r" + std::to_string(i), r));
    EXPECT_EQ(r, reals[i]) << i;
    // -0.0 == 0.0 compares equal, so only the sign bit can show whether the sign was lost.
    EXPECT_EQ(std::signbit(r), std::signbit(reals[i])) << i;
  }
  int n = 0;
  EXPECT_TRUE(ConfigGetNum(back, "Nums", "min", n));
  EXPECT_EQ(n, INT32_MIN);
  EXPECT_TRUE(ConfigGetNum(back, "Nums", "max", n));
  EXPECT_EQ(n, INT32_MAX);
  bool b = true;
  EXPECT_TRUE(ConfigGetBool(back, "Nums", "no", b));
  EXPECT_FALSE(b);
  // `values[3]` is Nums. Its bool sits among the nums in the order it was set.
  ASSERT_EQ(back.values[3].size(), 3u);
  EXPECT_EQ(back.values[3][0].name, "min");
  EXPECT_EQ(back.values[3][2].name, "no");
}

TEST_F(ConfigFile, OpenMergesIntoTheStore) {
  ConfigSetNum(config_, "F", "kept", 1);
  ConfigSetNum(config_, "F", "x", 2);
  // The store starts as F{kept=1, x=2}. Existing values keep their slots and take the last value
  // the file gives them (x becomes 21). New names are appended where they first appear (y, then
  // z), and y ends as 11. The second F element merges into the same folder instead of adding
  // another.
  EXPECT_TRUE(Load(
      "<?xml version=\"1.0\" ?><Config>"
      "<F><y type=\"num\" value=\"10\"/><x type=\"num\" value=\"20\"/><y type=\"num\" value=\"11\"/></F>"
      "<G><a type=\"str\" value=\"first\"/></G>"
      "<F><x type=\"num\" value=\"21\"/><z type=\"num\" value=\"30\"><deeper type=\"num\" value=\"5\"/></z></F>"
      "</Config>"));
  // G is appended once, after F, even though F appears again later in the file.
  EXPECT_EQ(config_.folders, (std::vector<std::string>{"F", "G"}));
  ASSERT_EQ(config_.values[0].size(), 4u);
  const char* order[] = {"kept", "x", "y", "z"};
  // z still loads its own value of 30 even though it has a child element.
  const int numbers[] = {1, 21, 11, 30};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(config_.values[0][size_t(i)].name, order[i]);
    EXPECT_EQ(config_.values[0][size_t(i)].number, numbers[i]);
  }
  EXPECT_EQ(Num("deeper"), -999);  // elements below the value level are ignored
}

TEST_F(ConfigFile, OpenOfMissingOrForeignFileChangesNothing) {
  ConfigSetNum(config_, "F", "a", 1);
  // A missing file, an empty path, a root other than exactly "Config" (case counts), and a path
  // that is a directory all return true and leave the store as it was.
  EXPECT_TRUE(config_.Open(dir_.Wide("missing.xml")));
  EXPECT_TRUE(config_.Open(dir_.Wide("")));
  EXPECT_TRUE(Load("<?xml version=\"1.0\" ?><Settings><F><a type=\"num\" value=\"5\"/></F></Settings>"));
  EXPECT_TRUE(Load("<config><F><a type=\"num\" value=\"5\"/></F></config>"));
  dir_.MakeFolder("folder.xml");
  EXPECT_TRUE(config_.Open(dir_.Wide("folder.xml")));
  EXPECT_EQ(config_.folders.size(), 1u);
  EXPECT_EQ(Num("a"), 1);
}

TEST_F(ConfigFile, TypeWordsAndTheirValues) {
  struct Case {
    const char* element;
    bool result;
    int32_t type;  // TypeNone: nothing stored
    bool flag;
    double real;
    int number;
  };
  // A bool is true only for the exact word "true", so "1" and "True" store false. A missing or
  // empty value stores zero of its type. A num accepts a leading "+", and a real takes an exponent
  // or integer text. The type word is case-sensitive: an unknown or absent type stores nothing and
  // makes Open return false.
  const Case cases[] = {
      {"<v type=\"bool\" value=\"true\"/>", true, CConfigValue::TypeBool, true, 0, 0},
      {"<v type=\"bool\" value=\"1\"/>", true, CConfigValue::TypeBool, false, 0, 0},
      {"<v type=\"bool\" value=\"True\"/>", true, CConfigValue::TypeBool, false, 0, 0},
      {"<v type=\"bool\"/>", true, CConfigValue::TypeBool, false, 0, 0},
      {"<v type=\"num\" value=\"\"/>", true, CConfigValue::TypeNum, false, 0, 0},
      {"<v type=\"num\" value=\"-17\"/>", true, CConfigValue::TypeNum, false, 0, -17},
      {"<v type=\"num\" value=\"+17\"/>", true, CConfigValue::TypeNum, false, 0, 17},
      {"<v type=\"real\" value=\"\"/>", true, CConfigValue::TypeReal, false, 0.0, 0},
      {"<v type=\"real\" value=\"1.5e3\"/>", true, CConfigValue::TypeReal, false, 1500.0, 0},
      {"<v type=\"real\" value=\"-7\"/>", true, CConfigValue::TypeReal, false, -7.0, 0},
      {"<v type=\"NUM\" value=\"3\"/>", false, CConfigValue::TypeNone, false, 0, 0},
      {"<v value=\"3\"/>", false, CConfigValue::TypeNone, false, 0, 0},
      {"<v/>", false, CConfigValue::TypeNone, false, 0, 0},
  };
  for (const auto& c : cases) {
    // The store is reset for each case, so nothing from an earlier case can satisfy the lookups.
    config_ = CConfigFile();
    // The trailing "after" element checks that a failing element does not end the parse.
    EXPECT_EQ(Load(Wrap(std::string(c.element) + "<after type=\"num\" value=\"9\"/>")), c.result) << c.element;
    EXPECT_EQ(Num("after"), 9) << c.element;  // what follows still loads
    const CConfigValue* v = nullptr;
    if (c.type == CConfigValue::TypeNone) {
      EXPECT_FALSE(config_.GetValue("F", "v", v)) << c.element;
      continue;
    }
    ASSERT_TRUE(config_.GetValue("F", "v", v)) << c.element;
    EXPECT_EQ(v->type, c.type) << c.element;
    EXPECT_EQ(v->flag, c.flag) << c.element;
    EXPECT_EQ(v->real, c.real) << c.element;
    EXPECT_EQ(v->number, c.number) << c.element;
  }
}

TEST_F(ConfigFile, MalformedNumbersKeepTheirDefaults) {
  // Each text is rejected whole. Rejected forms include surrounding spaces, a fraction in a num,
  // hex, a value out of 32-bit range, a doubled or lone sign, a comma as the decimal mark,
  // trailing junk, and a real that overflows.
  const char* bad[] = {
      "<v type=\"num\" value=\"12 \"/>",        "<v type=\"num\" value=\" 12\"/>",
      "<v type=\"num\" value=\"1.5\"/>",        "<v type=\"num\" value=\"abc\"/>",
      "<v type=\"num\" value=\"99999999999\"/>", "<v type=\"num\" value=\"0x10\"/>",
      "<v type=\"num\" value=\"+-1\"/>",        "<v type=\"num\" value=\"+\"/>",
      "<v type=\"real\" value=\"1,5\"/>",       "<v type=\"real\" value=\"1.5x\"/>",
      "<v type=\"real\" value=\"1e999\"/>",     "<v type=\"real\" value=\"--1\"/>",
  };
  for (const char* element : bad) {
    config_ = CConfigFile();
    // The value is seeded as 42, and its type staying TypeNum with 42 shows that a rejected
    // element neither overwrites nor retypes it.
    ConfigSetNum(config_, "F", "v", 42);
    // `after` starts at 0, so reading 9 proves the element after the bad one was loaded.
    ConfigSetNum(config_, "F", "after", 0);
    EXPECT_FALSE(Load(Wrap(std::string("<before type=\"num\" value=\"1\"/>") + element +
                           "<after type=\"num\" value=\"9\"/>")))
        << element;
    const CConfigValue* v = nullptr;
    ASSERT_TRUE(config_.GetValue("F", "v", v)) << element;
    EXPECT_EQ(v->type, CConfigValue::TypeNum) << element;
    EXPECT_EQ(v->number, 42) << element;
    EXPECT_EQ(Num("before"), 1) << element;
    EXPECT_EQ(Num("after"), 9) << element;
  }
}

TEST_F(ConfigFile, TruncatedFileLoadsWhatCameBeforeTheDamage) {
  const std::string whole =
      "<?xml version=\"1.0\"?><Config><F><a type=\"num\" value=\"3\"/><b type=\"num\" value=\"4\"/>"
      "<c type=\"num\" value=\"55\"/></F></Config>";
  // The cuts run from just past "<c " up to just before "</F>", so each one ends inside c's tag or
  // its value. A cut such as `value="5` must not store 5.
  const size_t cStart = whole.find("<c ");
  const size_t cEnd = whole.find("</F>");
  // Cut anywhere inside the last value's tag: a and b load, c keeps its default.
  for (size_t cut = cStart + 3; cut < cEnd; ++cut) {
    config_ = CConfigFile();
    ConfigSetNum(config_, "F", "c", 7);
    // Every such cut makes Open return false, while a and b, which closed before the cut, are
    // kept.
    EXPECT_FALSE(Load(whole.substr(0, cut))) << cut;
    EXPECT_EQ(Num("a"), 3) << cut;
    EXPECT_EQ(Num("b"), 4) << cut;
    EXPECT_EQ(Num("c"), 7) << cut;
  }
  // Cut anywhere at all: no crash, and a value either arrives whole or not at all
  // (a value cut short never reads as an empty 0).
  struct Expect {
    const char* name;
    int value;
  };
  const Expect expected[] = {{"a", 3}, {"b", 4}, {"c", 55}};
  // Every prefix is tried, from the empty text up to the whole file.
  for (size_t cut = 0; cut <= whole.size(); ++cut) {
    config_ = CConfigFile();
    Load(whole.substr(0, cut));
    for (const auto& e : expected) {
      const int n = Num(e.name);
      // A value is either absent or correct. For c, a prefix ending in `value="5` must never yield
      // 5, and neither must an empty value read as 0.
      EXPECT_TRUE(n == -999 || n == e.value) << cut << " " << e.name << " " << n;
    }
  }
}

// Damage inside the file rather than at its end: the values before it arrive and
// those after it do not, wherever it stands among many values.
TEST_F(ConfigFile, DamageInsideTheFileKeepsWhatCameBeforeIt) {
  // The positions test damage first, second, in the middle and among the last two of the 200
  // values.
  for (const int at : {0, 1, 57, 198, 199}) {
    SCOPED_TRACE(at);
    std::string text = "<?xml version=\"1.0\"?><Config><F>";
    for (int i = 0; i < 200; ++i) {
      // A stray closing tag is put just before k{at}. With at = 57, k0 to k56 load and k57 to k199
      // do not.
      if (i == at) text += "</Wrong>";
      text += "<k" + std::to_string(i) + " type=\"num\" value=\"" + std::to_string(i) + "\"/>";
    }
    text += "</F><G><g type=\"num\" value=\"5\"/></G></Config>";
    config_ = CConfigFile();
    EXPECT_FALSE(Load(text));
    for (int i = 0; i < 200; ++i) ASSERT_EQ(Num("k" + std::to_string(i)), i < at ? i : -999) << i;
    int g = -999;
    // Folder G comes after the damage, so it is not loaded either.
    EXPECT_FALSE(ConfigGetNum(config_, "G", "g", g));
  }
}

TEST_F(ConfigFile, FileThatIsNotXmlLoadsNothing) {
  ConfigSetNum(config_, "F", "a", 1);
  std::string garbage;
  // A fixed 4096-byte pattern, so every run sees the same bytes.
  for (int i = 0; i < 4096; ++i) garbage.push_back(static_cast<char>((i * 131 + 7) & 255));
  const std::string inputs[] = {garbage, "", "plain text", "<<<>>>", "<Config", std::string("\0\0\0", 3),
                                "\xEF\xBB\xBF", "<Config><F><a type=\"num\" value=\"5"};
  for (const auto& text : inputs) {
    // Load's result is ignored here: the test asks only that the store is unchanged, still holding
    // a = 1 in one folder.
    Load(text);
    EXPECT_EQ(Num("a"), 1);
    EXPECT_EQ(config_.folders.size(), 1u);
  }
}

TEST_F(ConfigFile, WrongTypesLeaveTheCallersDefaults) {
  Load(Wrap("<Width type=\"str\" value=\"640\"/><Zoom type=\"num\" value=\"2\"/>"
            "<Show type=\"real\" value=\"1\"/><Title type=\"bool\" value=\"true\"/>"));
  int width = 100;
  double zoom = 1.5;
  bool show = true;
  std::string title = "untitled";
  // A str of "640" is not read as a num, and the same holds for a num read as a real, a real read
  // as a bool, and a bool read as a str. Each caller default survives.
  EXPECT_FALSE(ConfigGetNum(config_, "F", "Width", width));
  EXPECT_FALSE(ConfigGetReal(config_, "F", "Zoom", zoom));
  EXPECT_FALSE(ConfigGetBool(config_, "F", "Show", show));
  EXPECT_FALSE(ConfigGetStr(config_, "F", "Title", title));
  EXPECT_EQ(width, 100);
  EXPECT_EQ(zoom, 1.5);
  EXPECT_TRUE(show);
  EXPECT_EQ(title, "untitled");
}

TEST_F(ConfigFile, DeeplyNestedFileIsRefused) {
  std::string deep = "<Config>";
  // 100000 nested elements with no values and no closing tags.
  for (int i = 0; i < 100000; ++i) deep += "<a>";
  ConfigSetNum(config_, "F", "a", 1);
  // Open returns false and leaves the store with its one folder.
  EXPECT_FALSE(Load(deep));
  EXPECT_EQ(config_.folders.size(), 1u);
  // Ordinary nesting with comments, CDATA and quoted '>' is no problem.
  EXPECT_TRUE(Load(Wrap("<!-- <x><y> --><v type=\"str\" value=\"a>b<c\"/>")));
}

TEST_F(ConfigFile, WindowsLineEndsRead) {
  // CRLF line ends and the older " />" closing both parse.
  EXPECT_TRUE(Load("<?xml version=\"1.0\" ?>\r\n<Config>\r\n<F>\r\n<a type=\"num\" value=\"3\" />\r\n</F>\r\n</Config>\r\n"));
  EXPECT_EQ(Num("a"), 3);
}

TEST_F(ConfigFile, FailedSaveKeepsThePreviousFile) {
  ConfigSetNum(config_, "F", "a", 1);
  ASSERT_TRUE(config_.Save(dir_.Wide("config.xml")));
  const std::string before = dir_.ReadFile("config.xml");
  ConfigSetNum(config_, "F", "a", 2);
  CAtomicFile::openHook = [](const std::u16string&) { return false; };  // the temporary file cannot be made
  EXPECT_FALSE(config_.Save(dir_.Wide("config.xml")));
  // The hook is static, and EXPECT does not abort the test, so this reset always runs. Left set,
  // it would make every later Save fail.
  CAtomicFile::openHook = nullptr;
  // The file written before the failed save is unchanged, byte for byte.
  EXPECT_EQ(dir_.ReadFile("config.xml"), before);

  // A path into a missing directory and an empty path both fail.
  EXPECT_FALSE(config_.Save(dir_.Wide("missing/config.xml")));
  EXPECT_FALSE(config_.Save(u""));
}

TEST_F(ConfigFile, SaveReplacesAndLeavesNoTemporaryFile) {
  dir_.WriteFile("config.xml", "old");
  ConfigSetNum(config_, "F", "a", 1);
  ASSERT_TRUE(config_.Save(dir_.Wide("config.xml")));
  EXPECT_NE(dir_.ReadFile("config.xml"), "old");
  std::vector<std::string> names;
  // The directory holds only the target, so the temporary file made by the atomic save was renamed
  // or removed.
  for (const auto& e : std::filesystem::directory_iterator(dir_.Native())) names.push_back(e.path().filename());
  EXPECT_EQ(names, std::vector<std::string>{"config.xml"});
}

TEST_F(ConfigFile, NamesThatXmlCannotHoldAreLeftOut) {
  ConfigSetNum(config_, "My Folder", "a", 1);
  ConfigSetNum(config_, "F", "", 2);
  // XML names the store accepts but the file cannot hold include a folder with a space, an empty
  // name, a name starting with a digit and a name with a space. Save still returns true and simply
  // leaves them out.
  ConfigSetNum(config_, "F", "1st", 3);
  ConfigSetNum(config_, "F", "bad name", 4);
  ConfigSetNum(config_, "F", "good.name-2", 5);
  ConfigSetNum(config_, "F", "\xE6\x97\xA5", 6);
  ConfigSetNum(config_, "Later", "b", 7);
  ASSERT_TRUE(config_.Save(dir_.Wide("c.xml")));
  CConfigFile back;
  EXPECT_TRUE(back.Open(dir_.Wide("c.xml")));
  // Dropping "My Folder" does not stop the folder after it from being written.
  EXPECT_EQ(back.folders, (std::vector<std::string>{"F", "Later"}));
  int n = 0;
  EXPECT_TRUE(ConfigGetNum(back, "F", "good.name-2", n));
  EXPECT_EQ(n, 5);
  EXPECT_TRUE(ConfigGetNum(back, "F", "\xE6\x97\xA5", n));
  EXPECT_EQ(n, 6);
  EXPECT_TRUE(ConfigGetNum(back, "Later", "b", n));
  // F kept only the dotted and hyphenated name and the non-ASCII one.
  EXPECT_EQ(back.values[0].size(), 2u);
}

TEST_F(ConfigFile, OtherRootName) {
  // SetRootStr sets the root element that Save writes and that Open accepts.
  config_.SetRootStr("Labels");
  ConfigSetNum(config_, "F", "a", 1);
  ASSERT_TRUE(config_.Save(dir_.Wide("l.xml")));
  CConfigFile plain;
  EXPECT_TRUE(plain.Open(dir_.Wide("l.xml")));
  // A store with the default root treats the file as foreign: Open is true and nothing loads.
  EXPECT_TRUE(plain.folders.empty());
  CConfigFile labels;
  labels.SetRootStr("Labels");
  EXPECT_TRUE(labels.Open(dir_.Wide("l.xml")));
  EXPECT_EQ(labels.folders.size(), 1u);
}

// Merging a file gives the store that setting its values one by one gives
// (SetFolder, then SetValue in file order), whatever the store held before: random
// files over random stores, with names repeated within and across folders, folders
// named twice, and values whose type is unknown (skipped, the earlier value kept).
TEST_F(ConfigFile, MergeEqualsSettingEachValueInFileOrder) {
  // A fixed seed keeps each round reproducible.
  std::mt19937 random(5);
  const char* folders[] = {"F", "G", "H", "I"};
  // Names come from 40 choices, so repeats within a folder and across folders are common.
  auto name = [&] { return "k" + std::to_string(random() % 40); };
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    CConfigFile before;
    for (int i = static_cast<int>(random() % 60); i > 0; --i)
      ConfigSetNum(before, folders[random() % 4], name(), static_cast<int>(random() % 1000));
    if (round % 3 == 0) ConfigRemoveValue(before, "F", "k1");  // a store changed by removal too

    std::string text = "<?xml version=\"1.0\"?><Config>";
    // `expected` starts as a copy of `before` and is then built by calling SetFolder and
    // ConfigSetNum in file order, which is the rule the merge must match.
    CConfigFile expected = before;
    for (int f = static_cast<int>(random() % 6); f > 0; --f) {
      const char* folder = folders[random() % 4];
      text += std::string("<") + folder + ">";
      expected.SetFolder(folder);
      for (int i = static_cast<int>(random() % 200); i > 0; --i) {
        const std::string key = name();
        const int number = static_cast<int>(random() % 1000);
        // About one value in ten gets an unknown type word. It is left out of `expected`, so the
        // earlier value of that name must survive.
        const bool known = random() % 10 != 0;
        text += "<" + key + " type=\"" + (known ? "num" : "mystery") + "\" value=\"" + std::to_string(number) + "\"/>";
        if (known) ConfigSetNum(expected, folder, key, number);
      }
      text += std::string("</") + folder + ">";
    }
    text += "</Config>";

    config_ = before;
    // The result is ignored because any "mystery" value makes it false.
    Load(text);
    // The folder order, then each value's name and number in its slot, must match exactly.
    ASSERT_EQ(config_.folders, expected.folders);
    for (size_t f = 0; f < expected.folders.size(); ++f) {
      ASSERT_EQ(config_.values[f].size(), expected.values[f].size()) << expected.folders[f];
      for (size_t v = 0; v < expected.values[f].size(); ++v) {
        EXPECT_EQ(config_.values[f][v].name, expected.values[f][v].name) << expected.folders[f] << " " << v;
        EXPECT_EQ(config_.values[f][v].number, expected.values[f][v].number) << expected.folders[f] << " " << v;
      }
    }
  }
}

}  // namespace
}  // namespace sarn
