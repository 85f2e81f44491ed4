/*
 * Tests the keyboard shortcut table: its built-in command catalogue and defaults, binding text,
 * category lookup, duplicate search, unbinding and reset, the XML file, and applying bindings to
 * QAction objects through TFormShortcut::Apply. Each test builds its own CTavrikShortcut, which
 * starts with the default bindings, so no table state passes between tests.
 */
#include "app/settings/tavrik_shortcut.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fstream>
#include <set>
#include <string>

#include "app/settings/shortcut_catalogue.h"
#include "app/settings/form_shortcut.h"
#include "app/settings/shortcut_key_text.h"
#include "tests/app/shell/app_env.h"

namespace sarn {
namespace {

// File paths are passed to the table as UTF-16 strings.
std::u16string U(const QString& s) { return s.toStdU16String(); }

// Binary mode writes the text byte for byte, with no newline conversion.
void WriteFile(const QString& path, const std::string& text) {
  std::ofstream out(path.toStdString(), std::ios::binary);
  out << text;
}

// This is a linear search by Id. An unknown id returns one shared, default-constructed pattern
// instead of failing, so checks on a missing command see its empty fields.
const CShortcutPattern& Entry(const CTavrikShortcut& table, const std::u16string& id) {
  for (const CShortcutPattern& p : table.Patterns) {
    if (p.Id == id) return p;
  }
  static CShortcutPattern none;
  return none;
}

// The table has 138 commands, and 73 of them have a default key. Each Id appears once, its name
// equals its Id until translated, no category is set, and no two defaults format to the same text.
TEST(ShortcutCatalogue, HoldsEveryCommandOnceWithDistinctDefaults) {
  CTavrikShortcut table;
  ASSERT_EQ(table.Patterns.size(), 138u);
  std::set<std::u16string> ids;
  std::set<std::u16string> bindings;
  int bound = 0;
  for (const CShortcutPattern& p : table.Patterns) {
    EXPECT_TRUE(ids.insert(p.Id).second);
    EXPECT_EQ(p.Name, p.Id);
    EXPECT_TRUE(p.Category.empty());
    if (!p.Key.empty()) {
      ++bound;
      EXPECT_TRUE(bindings.insert(p.Text()).second) << "two defaults share " << QString::fromStdU16String(p.Text()).toStdString();
    }
  }
  EXPECT_EQ(bound, 73);
  // Every command sets its own action.
  std::set<std::string> actions;
  // The catalogue also gives each command a distinct action name.
  for (int i = 0; i < ShortcutCatalogueCount(); ++i) EXPECT_TRUE(actions.insert(ShortcutCatalogue()[i].action).second);
}

TEST(ShortcutTable, ShortcutTextsFollowTheModifierOrder) {
  CTavrikShortcut table;
  struct Case {
    const char16_t* id;
    const char16_t* text;
  } cases[] = {
      {u"FileNew", u"Ctrl+N"},       {u"FileNewClip", u"Ctrl+Shift+N"}, {u"EditResize", u"Ctrl+Alt+C"},
      {u"EditFill", u"Ins"},         {u"ViewZoomIn", u"Ctrl+;"},        {u"FileNewProject", u""},
      {u"NoSuchCommand", u""},       {u"BrushSizeSmall", u":"},
  };
  // Modifiers are written in the order Ctrl, Shift, Alt before the key, as in Ctrl+Shift+N.
  // Unbound and unknown commands both give an empty string.
  for (const Case& c : cases) EXPECT_EQ(table.GetShortcut(c.id), c.text) << QString::fromStdU16String(c.id).toStdString();

  // A modifier with an empty key still formats, giving "Ctrl+".
  CShortcutPattern ctrlOnly(u"LayerDup", true, false, false, u"");
  table.Overwrite(&ctrlOnly);
  EXPECT_EQ(table.GetShortcut(u"LayerDup"), u"Ctrl+");
  EXPECT_EQ(Entry(table, u"LayerDup").Text(), u"Ctrl+");
}

TEST(ShortcutTable, CategoriesDuplicatesAndUnbinding) {
  CTavrikShortcut table;
  std::vector<CShortcutPattern> out;
  // GetCategory appends and does not clear: "File" adds 11, so calling it twice gives 22. An empty
  // category adds nothing. "Filter" commands are not counted under "File".
  table.GetCategory(out, u"File");
  EXPECT_EQ(out.size(), 11u);  // none of the "Filter" commands
  table.GetCategory(out, u"File");
  EXPECT_EQ(out.size(), 22u);
  table.GetCategory(out, u"");
  EXPECT_EQ(out.size(), 22u);

  CShortcutPattern found;
  // Ctrl+N finds FileNew. On a miss, `found` keeps its previous value.
  EXPECT_TRUE(table.IsDuplicate(CShortcutPattern(u"x", true, false, false, u"N"), found));
  EXPECT_EQ(found.Id, u"FileNew");
  EXPECT_FALSE(table.IsDuplicate(CShortcutPattern(u"x", true, true, true, u"Q"), found));
  EXPECT_EQ(found.Id, u"FileNew");  // untouched on a miss
  // An empty key without modifiers matches the first unbound command.
  EXPECT_TRUE(table.IsDuplicate(CShortcutPattern(u"x"), found));
  EXPECT_EQ(found.Id, u"FileNewProject");

  // Delete unbinds the command but keeps its entry, so the size stays 138.
  table.Delete(CShortcutPattern(u"FileNew"));
  EXPECT_EQ(table.GetShortcut(u"FileNew"), u"");
  EXPECT_EQ(table.Patterns.size(), 138u);
  table.Translate(u"FileNew", u"New", u"File");
  EXPECT_EQ(Entry(table, u"FileNew").Name, u"New");
  // SetDefault restores the keys but keeps translated names.
  table.SetDefault();
  EXPECT_EQ(table.GetShortcut(u"FileNew"), u"Ctrl+N");
  EXPECT_EQ(Entry(table, u"FileNew").Name, u"New");  // names survive the reset
}

class ShortcutFileTest : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
};

TEST_F(ShortcutFileTest, SaveThenOpenKeepsEveryBinding) {
  CTavrikShortcut written;
  // One binding uses all three modifiers with F9, and FileOpen is unbound. The saved file leaves
  // unbound commands out entirely.
  CShortcutPattern custom(u"LayerDup", true, true, true, u"F9");
  written.Overwrite(&custom);
  written.Delete(CShortcutPattern(u"FileOpen"));
  ASSERT_TRUE(written.Save(U(Path("shortcut.xml"))));

  CTavrikShortcut read;
  read.Open(U(Path("shortcut.xml")));
  // Both tables list patterns in the same order. Names are not saved, so each name reads back
  // equal to its Id.
  for (size_t i = 0; i < written.Patterns.size(); ++i) {
    EXPECT_EQ(read.Patterns[i].Text(), written.Patterns[i].Text());
    EXPECT_EQ(read.Patterns[i].Name, read.Patterns[i].Id);
  }
  EXPECT_EQ(read.GetShortcut(u"FileOpen"), u"");

  QFile file(Path("shortcut.xml"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray text = file.readAll();
  EXPECT_TRUE(text.contains("<Action id=\"FileNew\" key=\"N\" ctrl=\"true\" shift=\"false\" alt=\"false\"/>"));
  EXPECT_FALSE(text.contains("FileOpen"));
}

TEST_F(ShortcutFileTest, ReadsStrictlyAndSkipsWhatItDoesNotKnow) {
  // Only a lower-case "true" sets a flag, so "TRUE" and "1" count as false and FileNew reads as
  // Alt+Q. Other elements, unknown ids and an Action without an id are skipped. A repeated id
  // keeps its last entry, and commands missing from the file become unbound.
  WriteFile(Path("s.xml"),
            "<?xml version=\"1.0\"?><Shortcut>"
            "<Action id=\"FileNew\" key=\"Q\" ctrl=\"TRUE\" shift=\"1\" alt=\"true\"/>"
            "<Other id=\"FileOpen\" key=\"Z\"/>"
            "<Action id=\"Nope\" key=\"Z\" ctrl=\"true\"/>"
            "<Action id=\"EditUndo\" key=\"A\"/><Action id=\"EditUndo\" key=\"B\" ctrl=\"true\"/>"
            "<Action key=\"C\"/>"
            "</Shortcut>");
  CTavrikShortcut table;
  table.Open(U(Path("s.xml")));
  EXPECT_EQ(table.GetShortcut(u"FileNew"), u"Alt+Q");
  EXPECT_EQ(table.GetShortcut(u"FileOpen"), u"");  // everything else unbound
  EXPECT_EQ(table.GetShortcut(u"EditUndo"), u"Ctrl+B");

  // An empty Shortcut element leaves every command unbound; the defaults do not return.
  WriteFile(Path("empty.xml"), "<Shortcut/>");
  // The table is reset first, so the test shows that an empty file clears the defaults instead of
  // keeping them.
  table.SetDefault();
  table.Open(U(Path("empty.xml")));
  for (const CShortcutPattern& p : table.Patterns) EXPECT_TRUE(p.Text().empty());
}

TEST_F(ShortcutFileTest, MissingForeignOrBrokenFilesChangeNothing) {
  WriteFile(Path("foreign.xml"), "<Keys><Action id=\"FileNew\" key=\"Q\"/></Keys>");
  WriteFile(Path("broken.xml"), "<Shortcut><Action id=\"FileNew\" key=\"Q\"");
  // A missing file, a different root element or malformed XML each leave the defaults in place.
  for (const char* name : {"missing.xml", "foreign.xml", "broken.xml"}) {
    CTavrikShortcut table;
    table.Open(U(Path(name)));
    EXPECT_EQ(table.GetShortcut(u"FileNew"), u"Ctrl+N") << name;
  }
  CTavrikShortcut table;
  // Save returns false when the target folder does not exist.
  EXPECT_FALSE(table.Save(U(dir.filePath(QStringLiteral("no/such/folder/shortcut.xml")))));
}

TEST(ShortcutApply, SetsAndClearsTheActionsItFinds) {
  test::App();
  // `stray` is never returned by the lookup, so Apply must leave its Tab binding alone.
  QAction fileNew, fileProject, stray;
  fileProject.setShortcut(QKeySequence(QStringLiteral("Ctrl+J")));
  stray.setShortcut(QKeySequence(QStringLiteral("Tab")));
  CTavrikShortcut table;
  CShortcutPattern noKey(u"FileNewClip", true, false, false, u"");
  table.Overwrite(&noKey);
  QAction clip;
  clip.setShortcut(QKeySequence(QStringLiteral("Ctrl+K")));
  // The lookup returns null for names it does not know, and Apply skips those commands.
  // FileNewClip is reached through "ActionFileClipboard".
  TFormShortcut::Apply(table, [&](const char* name) -> QAction* {
    const std::string n = name;
    if (n == "ActionFileNew") return &fileNew;
    if (n == "ActionFileProject") return &fileProject;
    if (n == "ActionFileClipboard") return &clip;
    return nullptr;
  });
  EXPECT_EQ(fileNew.shortcut(), QKeySequence(QStringLiteral("Ctrl+N")));
  EXPECT_TRUE(fileProject.shortcut().isEmpty());  // unbound: its old key goes
  EXPECT_TRUE(clip.shortcut().isEmpty());         // modifiers without a key: none
  EXPECT_EQ(stray.shortcut(), QKeySequence(QStringLiteral("Tab")));

  // These key names must map to a non-empty sequence, while an unknown name gives an empty one.
  for (const char16_t* text : {u"Ins", u"Del", u"Left", u"F3", u";", u"-", u"[", u"@", u":", u"BkSp", u"PgDn"})
    EXPECT_FALSE(BindingSequence(true, false, false, text).isEmpty()) << QString::fromStdU16String(text).toStdString();
  EXPECT_TRUE(BindingSequence(true, false, false, u"NoSuchKey").isEmpty());
}

}  // namespace
}  // namespace sarn
