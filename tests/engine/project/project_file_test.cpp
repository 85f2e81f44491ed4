// The project file: what a model writes, how a file reads back, and that a file
// which cannot be used leaves the open project alone.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_system.h"
#include "engine/files/vyp_project.h"
#include "engine/project/manga_project_view.h"
#include "engine/util/atomic_file.h"
#include "tests/engine/project/project_folder.h"

namespace sarn::testing {
namespace {

constexpr const char* kFreshRoot =
    "<Project begin=\"1\" dir=\"0\" nombre=\"true\" width=\"1024\" height=\"1024\" unitx=\"0\" unity=\"0\" "
    "dpi=\"600\" type=\"-1\" nombreFont=\"\" nombrePos=\"0\" nombreSize=\"14\" nombreAdjustX=\"0\" "
    "nombreAdjustY=\"0\" nombreEdgeEnabled=\"false\" nombreEdgePixel=\"2\"";

// Builds a whole project file from the root's attribute text and its child elements; an empty
// rootAttributes gives "<Project >", which is still well-formed, so tests can leave out every
// setting.
std::string Project(const std::string& rootAttributes, const std::string& children) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project " + rootAttributes + ">" + children + "</Project>\n";
}

// Each test gets a new temporary folder and a default view, so nothing carries over between tests.
class ProjectFileTest : public ::testing::Test {
 protected:
  CProjectFolder folder;
  CMangaProjectView view;

  // Always writes to the same "book.vyps", so each call replaces the previous text. When no flag
  // is passed, a local one takes the missing-page report, so Open always has somewhere to write
  // it.
  bool OpenText(const std::string& text, bool* missing = nullptr) {
    folder.Write("book.vyps", text);
    bool lost = false;
    return view.Open(folder.WidePath("book.vyps"), missing ? missing : &lost);
  }
};

// Saving an untouched model shows the default attribute values and their order, with no pages
// written.
TEST_F(ProjectFileTest, FreshModelWritesTheDefaultsInOrder) {
  view.path = folder.WidePath("fresh.vyps");
  ASSERT_TRUE(view.Save());
  const std::string text = folder.Read("fresh.vyps");
  // rfind with position 0 only matches at the very start, so this checks that the declaration is
  // the first thing in the file, with nothing before it.
  EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u) << text;
  // kFreshRoot has no closing ">", so it matches the front of the root tag whatever follows the
  // last default.
  EXPECT_NE(text.find(kFreshRoot), std::string::npos) << text;
  EXPECT_EQ(text.find("<Page"), std::string::npos);
  EXPECT_EQ(text.find("standalone"), std::string::npos);
}

TEST_F(ProjectFileTest, SettingsAndPagesRoundTrip) {
  // Page documents must exist to keep their names; empty files do (their pictures
  // simply cannot be read).
  folder.Write("0001.vyp", "");
  folder.Write("\xE8\xA1\xA8\xE7\xB4\x99 2.vyp", "");  // a Japanese name with a blank
  view.begin = -3;
  view.dir = 1;
  view.nombre = false;
  view.width = 25.8;
  view.height = 36.4;
  view.unitx = 1;
  view.unity = 2;
  view.dpi = 350;
  view.type = 1;
  // The quote, angle brackets and ampersand must be escaped in the attribute and come back
  // unchanged.
  view.nombreInfo.font = u"\u660E\u671D \"Bold\" <&>";
  view.nombreInfo.pos = 2;
  view.nombreInfo.size = 9.5;
  view.nombreInfo.adjustX = -7;
  view.nombreInfo.adjustY = 12;
  view.nombreInfo.edgeEnabled = true;
  view.nombreInfo.edgePixel = 4;
  // The pages must be sized before pages[0..2] are indexed below.
  view.SetPageNum(3);
  view.pages[0].filename = u"0001.vyp";
  view.pages[0].nombrePos = 3;
  view.pages[0].nombreAdjustX = -2;
  view.pages[0].nombreAdjustY = 5;
  view.pages[1].filename = u"\u8868\u7D19 2.vyp";
  view.pages[1].spread = true;  // pages 1 and 2 face each other with begin -3
  view.pages[2].nombreDisabled = true;
  view.path = folder.WidePath("book.vyps");
  ASSERT_TRUE(view.Save());
  // The widths are written in their short decimal form, not as long binary expansions of 25.8 and
  // 36.4.
  EXPECT_NE(folder.Read("book.vyps").find("width=\"25.8\" height=\"36.4\""), std::string::npos);

  CMangaProjectView read;
  // A non-zero current page before Open shows that Open resets it to 0.
  read.current = 2;
  // Starts true so the test proves Open clears the flag when every named document exists.
  bool missing = true;
  ASSERT_TRUE(read.Open(folder.WidePath("book.vyps"), &missing));
  EXPECT_FALSE(missing);
  EXPECT_EQ(read.path, view.path);
  EXPECT_EQ(read.current, 0);
  EXPECT_EQ(read.begin, -3);
  EXPECT_EQ(read.dir, 1);
  EXPECT_FALSE(read.nombre);
  EXPECT_DOUBLE_EQ(read.width, 25.8);
  EXPECT_DOUBLE_EQ(read.height, 36.4);
  EXPECT_EQ(read.unitx, 1);
  EXPECT_EQ(read.unity, 2);
  EXPECT_EQ(read.dpi, 350);
  EXPECT_EQ(read.type, 1);
  EXPECT_EQ(read.nombreInfo.font, view.nombreInfo.font);
  EXPECT_EQ(read.nombreInfo.pos, 2);
  EXPECT_DOUBLE_EQ(read.nombreInfo.size, 9.5);
  EXPECT_EQ(read.nombreInfo.adjustX, -7);
  EXPECT_EQ(read.nombreInfo.adjustY, 12);
  EXPECT_TRUE(read.nombreInfo.edgeEnabled);
  EXPECT_EQ(read.nombreInfo.edgePixel, 4);
  ASSERT_EQ(read.pages.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(read.pages[i].filename, view.pages[i].filename);
    EXPECT_EQ(read.pages[i].spread, view.pages[i].spread);
    EXPECT_EQ(read.pages[i].nombrePos, view.pages[i].nombrePos);
    EXPECT_EQ(read.pages[i].nombreAdjustX, view.pages[i].nombreAdjustX);
    EXPECT_EQ(read.pages[i].nombreAdjustY, view.pages[i].nombreAdjustY);
    EXPECT_EQ(read.pages[i].nombreDisabled, view.pages[i].nombreDisabled);
  }
  // The same model writes the same file again.
  read.path = folder.WidePath("again.vyps");
  ASSERT_TRUE(read.Save());
  // Byte equality proves that reading then saving loses nothing and writes attributes in a fixed
  // order.
  EXPECT_EQ(folder.Read("again.vyps"), folder.Read("book.vyps"));
}

// The file gives only begin, so every other value must come from the defaults seen in kFreshRoot.
// Here that is width 1024, nombre size 14 and dpi 600, and even layerType, which the file never
// holds, goes back to 0.
TEST_F(ProjectFileTest, ReadsFromTheDefaultsNotFromThePreviousProject) {
  view.dir = 1;
  view.width = 50.0;
  view.nombreInfo.size = 30.0;
  view.layerType = 2;
  ASSERT_TRUE(OpenText(Project("begin=\"3\"", "<Page/>")));
  EXPECT_EQ(view.begin, 3);
  EXPECT_EQ(view.dir, 0);
  EXPECT_DOUBLE_EQ(view.width, 1024.0);
  EXPECT_DOUBLE_EQ(view.nombreInfo.size, 14.0);
  EXPECT_EQ(view.dpi, 600);
  EXPECT_EQ(view.layerType, 0);
}

// Attributes are read in a fixed order, not the order written in the file. The first present value
// that fails stops all later ones. Example: with "dpi=1e300 unitx=2", unitx is read as 2 because
// it comes before dpi. With "begin=5 dir=1 width=12cm", begin and dir are read, width fails, and
// unitx and dpi keep their defaults of 0 and 600.
TEST_F(ProjectFileTest, RootAttributesAreReadUntilOneDoesNotParse) {
  struct TCase {
    const char* attributes;
    int begin, dir, dpi, unitx, edgePixel;
    double width;
  } cases[] = {
      {"dpi=\"300.9\"", 1, 0, 300, 0, 2, 1024.0},
      {"dpi=\"-72.5\"", 1, 0, -72, 0, 2, 1024.0},
      // A bad first number stops every later one.
      {"begin=\"abc\" dir=\"1\" dpi=\"300\" unitx=\"1\"", 1, 0, 600, 0, 2, 1024.0},
      {"begin=\"5\" dir=\"1\" width=\"12cm\" unitx=\"1\" dpi=\"72\"", 5, 1, 600, 0, 2, 1024.0},
      {"begin=\"+7\" width=\"1e3\" nombreEdgePixel=\"9\"", 7, 0, 600, 0, 9, 1000.0},
      // Empty means absent; no size is infinite or not a number.
      {"begin=\"\" dir=\"1\" width=\"nan\" unitx=\"2\"", 1, 1, 600, 0, 2, 1024.0},
      {"width=\"inf\" dpi=\"300\"", 1, 0, 600, 0, 2, 1024.0},
      {"dpi=\"1e300\" unitx=\"2\"", 1, 0, 600, 2, 2, 1024.0},
      {"begin=\"2147483648\" dir=\"1\"", 1, 0, 600, 0, 2, 1024.0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.attributes);
    // Reopening in the same view on each pass also checks that every case starts from the
    // defaults, not from the previous case.
    ASSERT_TRUE(OpenText(Project(c.attributes, "<Page/><Page/>")));
    EXPECT_EQ(view.begin, c.begin);
    EXPECT_EQ(view.dir, c.dir);
    EXPECT_EQ(view.dpi, c.dpi);
    EXPECT_EQ(view.unitx, c.unitx);
    EXPECT_EQ(view.nombreInfo.edgePixel, c.edgePixel);
    EXPECT_DOUBLE_EQ(view.width, c.width);
    // The pages are read whatever the settings held.
    EXPECT_EQ(view.pages.size(), 2u);
  }
}

// The second page shows that a word other than exactly "true" reads as false without stopping the
// attributes after it, since nombrePos is still read. The bad nombreAdjustX "x" then leaves
// adjustX, adjustY and nombreDisabled at their defaults.
TEST_F(ProjectFileTest, PageAttributesAreReadUntilOneDoesNotParse) {
  ASSERT_TRUE(OpenText(Project("",
                               "<Page/>"
                               "<Page spread=\"yes\" nombrePos=\"2\" nombreAdjustX=\"x\" nombreAdjustY=\"4\" "
                               "nombreDisabled=\"true\"/>"
                               "<Page nombrePos=\"\" nombreAdjustX=\"-3\" nombreDisabled=\"TRUE\"/>")));
  ASSERT_EQ(view.pages.size(), 3u);
  const CMangaPage& bare = view.pages[0];
  EXPECT_FALSE(bare.Exists());
  // A page without a nombrePos attribute, or with an empty one, reads as -1.
  EXPECT_EQ(bare.nombrePos, -1);
  EXPECT_FALSE(bare.spread);
  const CMangaPage& bad = view.pages[1];
  EXPECT_FALSE(bad.spread);  // only "true" is true
  EXPECT_EQ(bad.nombrePos, 2);
  EXPECT_EQ(bad.nombreAdjustX, 0);
  EXPECT_EQ(bad.nombreAdjustY, 0);
  EXPECT_FALSE(bad.nombreDisabled);
  const CMangaPage& empty = view.pages[2];
  EXPECT_EQ(empty.nombrePos, -1);
  EXPECT_EQ(empty.nombreAdjustX, -3);
  EXPECT_FALSE(empty.nombreDisabled);
}

// A named document that is not on disk has its name cleared and sets the missing flag. Its other
// attributes, such as nombreAdjustX 5, are kept and written back next to an empty filename.
TEST_F(ProjectFileTest, AMissingPageDocumentLosesItsNameAndIsReported) {
  folder.Write("here.vyp", "");
  bool missing = false;
  ASSERT_TRUE(OpenText(Project("", "<Page filename=\"here.vyp\"/><Page filename=\"gone.vyp\" nombreAdjustX=\"5\"/>"),
                       &missing));
  EXPECT_TRUE(missing);
  EXPECT_EQ(view.pages[0].filename, u"here.vyp");
  EXPECT_TRUE(view.pages[1].filename.empty());
  ASSERT_TRUE(view.Save());
  const std::string text = folder.Read("book.vyps");
  EXPECT_NE(text.find("<Page filename=\"\" spread=\"false\" nombrePos=\"-1\" nombreAdjustX=\"5\""), std::string::npos) << text;
}

TEST_F(ProjectFileTest, OnlyPlainFileNamesInTheProjectFolderArePages) {
  // Each of these exists on disk, yet none may be taken for a page document.
  std::filesystem::create_directory(folder.Path("sub"));
  // sub/inner.vyp and wild1.vyp really exist, so these names could only be turned down by their
  // form. The separator is what rejects the first, and "wild?.vyp" would match the second if it
  // were taken as a pattern.
  folder.Write("sub/inner.vyp", "");
  folder.Write("wild1.vyp", "");
  std::filesystem::create_directory(folder.Path("folder.vyp"));
  const char* names[] = {"sub/inner.vyp", "../book.vyps", ".", "..", "wild?.vyp", "wild*", "a\\b.vyp", "c:d.vyp"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    bool missing = false;
    ASSERT_TRUE(OpenText(Project("", std::string("<Page filename=\"") + name + "\"/>"), &missing));
    EXPECT_TRUE(missing);
    EXPECT_TRUE(view.pages[0].filename.empty());
  }
}

// A failed Open leaves path, settings, current page and pages as they were, and reports no missing
// page.
TEST_F(ProjectFileTest, AFileThatCannotBeUsedChangesNothing) {
  folder.Write("a.vyp", "");
  ASSERT_TRUE(OpenText(Project("begin=\"4\" dir=\"1\"", "<Page filename=\"a.vyp\"/><Page/><Page/>")));
  // Set after opening so the test can check that failed opens do not reset the current page.
  view.current = 2;
  const std::u16string openPath = view.path;
  std::string manyPages;
  // One more page than the limit, so this file must be refused as a whole.
  for (int i = 0; i < kProjectMaxPages + 1; ++i) manyPages += "<Page/>";
  const std::string damaged[] = {
      "",
      "not xml at all",
      "<?xml version=\"1.0\"?><Project begin=\"2\"><Page/>",  // cut short
      "<?xml version=\"1.0\"?><Book begin=\"2\"><Page/></Book>",
      Project("begin=\"2\"", ""),  // no pages
      Project("begin=\"2\"", manyPages),
  };
  for (const std::string& text : damaged) {
    SCOPED_TRACE(text.substr(0, 60));
    bool missing = true;
    EXPECT_FALSE(OpenText(text, &missing));
    // The flag starts true, so this shows that a failed Open sets it to false.
    EXPECT_FALSE(missing);
    EXPECT_EQ(view.path, openPath);
    EXPECT_EQ(view.begin, 4);
    EXPECT_EQ(view.dir, 1);
    EXPECT_EQ(view.current, 2);
    ASSERT_EQ(view.pages.size(), 3u);
    EXPECT_EQ(view.pages[0].filename, u"a.vyp");
  }
  bool missing = true;
  EXPECT_FALSE(view.Open(folder.WidePath("no such file.vyps"), &missing));
  // WidePath("") is the folder itself, a directory, not a project file.
  EXPECT_FALSE(view.Open(folder.WidePath(""), &missing));
  EXPECT_EQ(view.pages.size(), 3u);
  // Exactly as many pages as a project may hold still opens.
  manyPages.resize(manyPages.size() - 7);
  EXPECT_TRUE(OpenText(Project("", manyPages)));
  EXPECT_EQ(view.pages.size(), static_cast<size_t>(kProjectMaxPages));
}

TEST_F(ProjectFileTest, SaveReportsAFileItCouldNotWriteAndKeepsTheOldOne) {
  view.SetPageNum(2);
  view.path = folder.WidePath("book.vyps");
  ASSERT_TRUE(view.Save());
  const std::string before = folder.Read("book.vyps");
  view.begin = 9;
  // The hook makes the atomic file fail to open. The old bytes must survive the failed save, even
  // though begin was changed.
  CAtomicFile::openHook = [](const std::u16string&) { return false; };
  EXPECT_FALSE(view.Save());
  // openHook is static, so it is cleared here before any later test saves.
  CAtomicFile::openHook = nullptr;
  EXPECT_EQ(folder.Read("book.vyps"), before);
  view.path = folder.WidePath("no folder/book.vyps");
  EXPECT_FALSE(view.Save());
  view.path.clear();
  EXPECT_FALSE(view.Save());
}

TEST_F(ProjectFileTest, OurFileIsWellFormedForXmllint) {
#ifndef TAVRIK_XMLLINT
  GTEST_SKIP() << "xmllint is not installed";
#else
  view.SetPageNum(2);
  view.pages[0].filename = u"\u8868 & <1>.vyp";
  view.nombreInfo.font = u"Font \"A\"";
  view.path = folder.WidePath("lint.vyps");
  ASSERT_TRUE(view.Save());
  // The path is wrapped in single quotes for the shell because the temporary folder name may hold
  // characters the shell would split on.
  const std::string command = std::string(TAVRIK_XMLLINT) + " --noout '" + folder.Path("lint.vyps") + "'";
  EXPECT_EQ(std::system(command.c_str()), 0);
  // No byte-order mark before the declaration.
  EXPECT_EQ(folder.Read("lint.vyps").rfind("<?xml", 0), 0u);
#endif
}

// The model built here is meant to match the prepared file. Saving both and comparing the bytes
// shows that quoting, line ends and attribute order do not change what is read.
TEST_F(ProjectFileTest, AFileWrittenByAnotherProgramOpensAlike) {
  // tests/data/project/written_by_python.vyps: single quotes, CRLF line ends, other
  // attribute order and spacing (made by write_vyps.py beside it).
  CMangaProjectView ours;
  ours.begin = 2;
  ours.dir = 1;
  ours.width = 21.0;
  ours.height = 29.8;
  ours.unitx = ours.unity = 1;
  ours.dpi = 300;
  ours.type = 1;
  ours.nombreInfo.font = u"\u30E1\u30A4\u30EA\u30AA";
  ours.nombreInfo.pos = 1;
  ours.nombreInfo.size = 10.5;
  ours.SetPageNum(4);
  ours.pages[1].spread = true;
  ours.pages[2].nombreAdjustY = -6;
  ours.pages[3].nombreDisabled = true;
  ours.path = folder.WidePath("ours.vyps");
  ASSERT_TRUE(ours.Save());

  CMangaProjectView theirs;
  bool missing = true;
  ASSERT_TRUE(theirs.Open(utf8_to_unicode(std::string(TAVRIK_TEST_DATA) + "/project/written_by_python.vyps"),
                          &missing));
  EXPECT_FALSE(missing);
  // Written again by us, both files are the same bytes.
  theirs.path = folder.WidePath("theirs.vyps");
  ASSERT_TRUE(theirs.Save());
  EXPECT_EQ(folder.Read("theirs.vyps"), folder.Read("ours.vyps"));
}

TEST_F(ProjectFileTest, PageDocumentsGiveTheirThumbnailAndInformation) {
  CMangaSystem system;
  CMangaEngine doc(nullptr, &system);
  // A 400 by 200 document at 350 dpi: its size and dpi must come back as the page's document
  // information.
  doc.Initialize(400, 200, kLayer32bpp);
  doc.SetDpi(350);
  ASSERT_TRUE(SaveVYPProject(&doc, folder.WidePath("wide.vyp"), true, nullptr));
  // The cell size is set before opening, so the first read thumbnail is fitted to 110.
  view.thumbSize = 110;
  bool missing = false;
  ASSERT_TRUE(OpenText(Project("", "<Page filename=\"wide.vyp\"/>"), &missing));
  EXPECT_FALSE(missing);
  // Read when the panel first shows the page.
  view.OnResize(nullptr, nullptr, 200, 200);
  view.UpdateView(nullptr, nullptr);
  const CMangaPage& page = view.pages[0];
  EXPECT_EQ(page.docWidth, 400);
  EXPECT_EQ(page.docHeight, 200);
  EXPECT_EQ(page.docDpi, 350);
  EXPECT_FALSE(page.singleComic);
  // The 256 x 128 thumbnail fitted into 92% of the 110-pixel cell.
  EXPECT_EQ(page.thumb.width, 101);
  EXPECT_EQ(page.thumb.height, 50);
  // After the resize and redraw, the same fit gives 70 × 0.92 = 64.4, so the thumbnail becomes 64
  // by 32.
  view.SetH(70);
  view.UpdateThumb();
  view.UpdateView(nullptr, nullptr);
  EXPECT_EQ(view.pages[0].thumb.width, 64);
  EXPECT_EQ(view.pages[0].thumb.height, 32);
}

}  // namespace
}  // namespace sarn::testing
