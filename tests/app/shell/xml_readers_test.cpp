// Every XML file the program reads, each holding one element of 200,000 attributes
// among its usual content, as a file someone sends or a damaged one might: the
// parser alone would compare each attribute with every earlier one for minutes.
// Each reader refuses it at once the way it refuses any damaged file (settings keep
// what came before the damage).

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/settings/tavrik_shortcut.h"
#include "app/shell/lock_info.h"
#include "app/shell/manga_styles.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_system.h"
#include "engine/files/rvl_file.h"
#include "engine/files/vyp_container.h"
#include "engine/files/vyp_project.h"
#include "engine/files/yrv_document_info.h"
#include "engine/files/yrv_project.h"
#include "engine/files/yrv_thumb.h"
#include "engine/palettes/brush_list_file.h"
#include "engine/palettes/brush_size_list.h"
#include "engine/palettes/palette_file.h"
#include "engine/project/manga_project_view.h"
#include "engine/util/config_file.h"
#include "tests/engine/util/crowded_tag.h"
#include "tests/engine/util/scratch_folder.h"

namespace sarn {
namespace {

using testing_util::CScratchFolder;

// Checks that each XML reader of the program refuses an element crowded with attributes. WithCrowd
// splices that element into otherwise valid text, either by hand or as written by the program's
// own writers. CrowdedDocument saves one small document whose root holds the crowd. The test
// writes that document once as a .vyp and as a .yrv pair into one scratch folder, then runs a
// table of named checks. Each check writes its own file, calls its reader, and asserts the refusal
// and what the reader left in its output.
std::string Crowd(const char* name) { return testing_util::CrowdedTag(name, 200000) + "\n"; }

// text with the crowded element put before its last line that starts with end.
std::string WithCrowd(std::string text, const char* end, const char* name) {
  // rfind picks the last occurrence, so with text "<A>\n</A>\n" and end "</A>" the crowd lands at
  // index 4, giving "<A>\n" then the crowd line then "</A>\n".
  const size_t at = text.rfind(end);
  // Without end in the text, the text comes back unchanged and holds no crowded element.
  if (at == std::string::npos) return text;
  return text.insert(at, Crowd(name));
}

// The XML text and the binary records stay apart because BuildVYP and SaveYRVPair each take them
// as separate arguments.
struct TDocumentParts {
  std::string xml;
  std::vector<uint8_t> records;
};

// A small saved document with the crowded element in its root.
TDocumentParts CrowdedDocument(CMangaSystem* system) {
  CMangaEngine engine(nullptr, system);
  // One set pixel gives the saved layer content beyond an empty 40 x 30 image.
  engine.Initialize(40, 30, kLayer32bpp);
  engine.LayerAt(0)->img32.PixelSet(3, 4, TBpp32(10, 20, 30, 255));
  TDocumentParts parts;
  // EXPECT rather than ASSERT, so a failed build is reported while the function still returns its
  // parts.
  EXPECT_TRUE(BuildYRVProject(&engine, true, nullptr, &parts.xml, &parts.records, nullptr));
  // The crowd goes before the closing root tag, so it sits inside the root as the last child.
  parts.xml = WithCrowd(parts.xml, "</Tavrik>", "Crowd");
  return parts;
}

// A label shown by SCOPED_TRACE, with a check run against the shared folder.
struct TReader {
  const char* name;
  std::function<void(const CScratchFolder& folder)> check;
};

TEST(XmlReaders, EveryReaderRefusesAnElementOfTooManyAttributesAtOnce) {
  CScratchFolder folder;
  ASSERT_TRUE(folder.ok());
  // The settings every document shares, made once (its halftone screen is costly).
  CMangaSystem system;
  // The system outlives every check; the document checks capture it by reference and build their
  // engines on it.
  const TDocumentParts document = CrowdedDocument(&system);
  // An immediately called lambda turns the container bytes into the string WriteFile takes.
  folder.WriteFile("doc.vyp", [&] {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(BuildVYP(document.xml, document.records.data(), static_cast<int64_t>(document.records.size()),
                         &bytes));
    return std::string(bytes.begin(), bytes.end());
  }());
  ASSERT_TRUE(SaveYRVPair(folder.Wide("doc.yrv"), document.xml, document.records.data(),
                          static_cast<int64_t>(document.records.size())));
  // The record count as int, passed with start 0 as the range end of the .yrv readers and
  // thumbnails.
  const int recordEnd = static_cast<int>(document.records.size());

  // The checks with [&] read system, document and recordEnd, so they depend on the files written
  // above.
  const TReader readers[] = {
      {"config.xml: what came before the damage is kept",
       [](const CScratchFolder& f) {
         f.WriteFile("config.xml",
                     WithCrowd("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Config>\n<MainWindow>\n"
                               "<Left type=\"num\" value=\"5\"/>\n</MainWindow>\n<FormLayer>\n"
                               "<Top type=\"num\" value=\"7\"/>\n</FormLayer>\n</Config>\n",
                               "</FormLayer>", "Width"));
         CConfigFile config;
         // Left and Top come before the crowd, which sits just before </FormLayer>; both read back
         // as 5 and 7 after the refusal.
         EXPECT_EQ(config.Load(f.Wide("config.xml")), TSettingsFileState::Damaged);
         int left = 0, top = 0;
         EXPECT_TRUE(ConfigGetNum(config, "MainWindow", "Left", left));
         EXPECT_TRUE(ConfigGetNum(config, "FormLayer", "Top", top));
         EXPECT_EQ(left, 5);
         EXPECT_EQ(top, 7);
         const CConfigValue* crowded = nullptr;
         // The crowded element's name, Width, is not stored as a value.
         EXPECT_FALSE(config.GetValue("FormLayer", "Width", crowded));
       }},
      {"label.xml",
       [](const CScratchFolder& f) {
         f.WriteFile("label.xml", WithCrowd("<Config>\n<Palette>\n<Label1 type=\"str\" value=\"Skin\"/>\n"
                                            "</Palette>\n</Config>\n",
                                            "</Palette>", "Label2"));
         CConfigFile labels;
         // Label1 precedes the crowd and is kept, as in config.xml.
         EXPECT_EQ(labels.Load(f.Wide("label.xml")), TSettingsFileState::Damaged);
         std::string label;
         EXPECT_TRUE(ConfigGetStr(labels, "Palette", "Label1", label));
         EXPECT_EQ(label, "Skin");
       }},
      {"shortcut.xml",
       [](const CScratchFolder& f) {
         f.WriteFile("shortcut.xml", WithCrowd("<Shortcut>\n</Shortcut>\n", "</Shortcut>", "Action"));
         CTavrikShortcut table;
         EXPECT_EQ(table.Open(f.Wide("shortcut.xml")), TSettingsFileState::Damaged);
       }},
      {"brush.xml",
       [](const CScratchFolder& f) {
         std::vector<CBrushInfo> brushes(2);
         std::vector<CBrushListGroup> groups(1);
         f.WriteFile("brush.xml", WithCrowd(BrushListText(brushes, groups, 1), "</Root>", "Brush"));
         // Three entries against the two written, so an unchanged size of 3 shows the refused read
         // left the list alone.
         std::vector<CBrushInfo> read(3);
         std::vector<CBrushListGroup> readGroups;
         EXPECT_FALSE(OpenBrush(f.Wide("brush.xml"), read, readGroups, nullptr));
         EXPECT_EQ(read.size(), 3u);
       }},
      {"brush_size.xml",
       [](const CScratchFolder& f) {
         f.WriteFile("brush_size.xml", WithCrowd(BrushSizeText({1.0, 2.5}), "</Root>", "Sizes"));
         // A value unlike the written {1.0, 2.5}, so any write by the reader would show.
         std::vector<double> sizes{7.0};
         EXPECT_FALSE(OpenBrushSize(f.Wide("brush_size.xml"), sizes));
         EXPECT_EQ(sizes, std::vector<double>{7.0});
       }},
      {"colour palette",
       [](const CScratchFolder& f) {
         f.WriteFile("palette.xml", WithCrowd(PaletteText({CMangaPalette()}), "</Palette>", "Color"));
         // Two palettes against the one written; a size of 2 shows nothing was replaced.
         std::vector<CMangaPalette> list(2);
         EXPECT_FALSE(OpenPalette(f.Wide("palette.xml"), list));
         EXPECT_EQ(list.size(), 2u);
       }},
      {"style.xml",
       [](const CScratchFolder& f) {
         f.WriteFile("style.xml",
                     WithCrowd("<Styles>\n<Style width=\"10\" height=\"20\" dpi=\"300\"/>\n</Styles>\n",
                               "</Styles>", "Style"));
         CMangaStyles styles;
         // Open's result is not checked; a count of 0 shows that even the style before the crowd
         // was not kept.
         styles.Open(f.Wide("style.xml"));
         EXPECT_EQ(styles.Count(), 0);
       }},
      {"lock.xml",
       [](const CScratchFolder& f) {
         f.WriteFile("lock.xml",
                     WithCrowd("<Files>\n<File name=\"a.vyp\"/>\n</Files>\n", "</Files>", "File"));
         std::vector<std::u16string> list;
         // The folder is given without a file name; the reader looks for lock.xml inside it.
         CLockInfo::GetLockList(f.Wide(), list);
         EXPECT_TRUE(list.empty());
       }},
      {"project .vyps",
       [](const CScratchFolder& f) {
         f.WriteFile("book.vyps",
                     WithCrowd("<Project begin=\"1\">\n<Page filename=\"doc.vyp\"/>\n</Project>\n",
                               "</Project>", "Page"));
         CMangaProjectView project;
         // Starts true so the call has a value to overwrite; only the failed open and the closed
         // state are checked.
         bool missing = true;
         EXPECT_FALSE(project.Open(f.Wide("book.vyps"), &missing));
         EXPECT_TRUE(project.IsClosed());
       }},
      {"vector layer .rvl",
       [&](const CScratchFolder& f) {
         f.WriteFile("layer.rvl",
                     WithCrowd("<VL w=\"40\" h=\"30\">\n<S type=\"rect\"/>\n</VL>\n", "</VL>", "S"));
         CMangaEngine engine(nullptr, &system);
         engine.Initialize(40, 30, kLayerVector);
         EXPECT_FALSE(OpenVectorLayer(engine.LayerAt(0), f.Wide("layer.rvl"), nullptr, nullptr));
         // No shape is kept from the <S> that comes before the crowd.
         EXPECT_EQ(engine.LayerAt(0)->vectors.Count(), 0);
       }},
      {"document .vyp",
       [&](const CScratchFolder& f) {
         CMangaEngine engine(nullptr, &system);
         engine.Initialize(16, 16, kLayer32bpp);
         CYRVOpenInfo info;
         EXPECT_FALSE(OpenVYPProject(&engine, f.Wide("doc.vyp"), nullptr, &info, nullptr));
         // A refusal of the container's XML reports the same message as a failed .yrv read.
         EXPECT_EQ(info.message, YRVReadFailedMessage());
       }},
      {"document .yrv",
       [&](const CScratchFolder& f) {
         CMangaEngine engine(nullptr, &system);
         engine.Initialize(16, 16, kLayer32bpp);
         CYRVOpenInfo info;
         EXPECT_FALSE(OpenYRVProject(&engine, f.Wide("doc.yrv"), f.Wide("doc.yrvbin"), 0, recordEnd, nullptr,
                                     &info, nullptr));
         // The width stays at the 16 set by Initialize, so the refused document did not resize the
         // engine.
         EXPECT_EQ(engine.width, 16);
       }},
      {"thumbnails",
       [&](const CScratchFolder& f) {
         CImage32 thumb;
         int w = 0, h = 0;
         EXPECT_FALSE(OpenVYPThumb(&thumb, f.Wide("doc.vyp"), &w, &h));
         EXPECT_FALSE(OpenYRVThumb(&thumb, f.Wide("doc.yrv"), f.Wide("doc.yrvbin"), 0, recordEnd, &w, &h));
         std::vector<char> text(document.xml.begin(), document.xml.end());
         // The fast reader takes the text as a char vector with a NUL appended at its end.
         text.push_back('\0');
         EXPECT_FALSE(OpenYRVThumbFast(&thumb, text, f.Wide("doc.yrvbin"), 0, recordEnd, &w, &h));
       }},
      {"document facts",
       [&](const CScratchFolder& f) {
         CYRVDocumentInfo info;
         EXPECT_FALSE(info.Open(f.Wide("doc.yrv")));
         // The XML text is handed over straight from memory, with no file behind it.
         EXPECT_FALSE(info.OpenText(document.xml.data(), document.xml.size()));
         EXPECT_FALSE(OpenVYPDocumentInfo(f.Wide("doc.vyp"), &info));
         EXPECT_EQ(info.width, 1);
       }},
  };
  for (const TReader& reader : readers) {
    // Labels each failure with the check's name, since all checks run inside this one test.
    SCOPED_TRACE(reader.name);
    reader.check(folder);
  }
}

}  // namespace
}  // namespace sarn
