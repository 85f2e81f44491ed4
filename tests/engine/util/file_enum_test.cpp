/*
 * Tests CFileEnum, which collects file paths under a folder into its files vector, keeping only
 * extensions in an exact lower-case filter set, and CFolderEnum, which lists one level of
 * sub-folders into folders. Each test starts from the same scratch tree built in SetUp, lists it,
 * and compares results as multisets, since listing order is not fixed. Only the recursion test
 * checks order, and only to see how files are grouped. Each listing appends to the vectors until
 * Clear is called.
 */
#include "engine/util/file_enum.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <set>

#include "engine/util/folder_enum.h"
#include "tests/engine/util/scratch_folder.h"

namespace sarn {
namespace {

using testing_util::CScratchFolder;
using Names = std::multiset<std::u16string>;

class FileEnum : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.ok());
    // The names cover the filter's edge cases: an upper-case extension, a longer extension that
    // starts the same, no extension, and a name that is only the extension.
    for (const char* f : {"A.PNG", "b.png", "c.pngx", "d", ".png"}) dir_.WriteFile(f, "x");
    // sub.png is a folder whose name ends like a wanted file, so it shows that folders are never
    // listed even when their name matches.
    dir_.MakeFolder("sub.png/deeper");
    dir_.WriteFile("sub.png/e.png", "x");
    dir_.WriteFile("sub.png/f.txt", "x");
    dir_.WriteFile("sub.png/deeper/g.png", "x");
    dir_.WriteFile("sub.png/deeper/h.png", "x");
  }
  // A multiset ignores listing order but still catches a path that is listed twice.
  Names Of(const std::vector<std::u16string>& list) { return Names(list.begin(), list.end()); }
  std::u16string W(const char* name) { return dir_.Wide(name); }
  CScratchFolder dir_;
};

TEST_F(FileEnum, ExtensionFilterIsLowerCaseExact) {
  CFileEnum e;
  e.ExtractAdd(u".png");
  e.ListUp(dir_.Wide(), false);
  // A.PNG is listed although ExtractOk rejects ".PNG" below, so the listing compares the file's
  // extension in lower case. c.pngx is left out, so the match is on the whole extension, not a
  // prefix.
  EXPECT_EQ(Of(e.files), (Names{W("A.PNG"), W("b.png"), W(".png")}));

  // Clear empties the results and ExtractClear empties the filter; both are needed for the next
  // listing to stand alone.
  e.Clear();
  e.ExtractClear();
  e.ListUp(dir_.Wide(), false);  // no filter: every file, folders never
  EXPECT_EQ(Of(e.files), (Names{W("A.PNG"), W("b.png"), W("c.pngx"), W("d"), W(".png")}));

  // With an empty filter every extension passes.
  EXPECT_TRUE(e.ExtractOk(u".anything"));
  e.ExtractAdd(u".png");
  e.ExtractAdd(u".jpg");
  EXPECT_TRUE(e.ExtractOk(u".jpg"));
  // ExtractOk compares the string as given, so a caller must pass the extension in lower case.
  EXPECT_FALSE(e.ExtractOk(u".PNG"));
  EXPECT_FALSE(e.ExtractOk(u""));
}

TEST_F(FileEnum, RecursionIsDepthFirstAndAppends) {
  CFileEnum e;
  e.ExtractAdd(u".png");
  e.ListUp(dir_.Wide(), true);
  EXPECT_EQ(Of(e.files), (Names{W("A.PNG"), W("b.png"), W(".png"), W("sub.png/e.png"),
                                W("sub.png/deeper/g.png"), W("sub.png/deeper/h.png")}));
  // The files of a sub-folder follow one another at the point it was met.
  auto at = [&](const char* name) { return std::find(e.files.begin(), e.files.end(), W(name)) - e.files.begin(); };
  // Adjacent indices show that g.png and h.png from sub.png/deeper come out next to each other.
  EXPECT_EQ(std::abs(at("sub.png/deeper/g.png") - at("sub.png/deeper/h.png")), 1);
  const auto lo = std::min(at("sub.png/e.png"), std::min(at("sub.png/deeper/g.png"), at("sub.png/deeper/h.png")));
  const auto hi = std::max(at("sub.png/e.png"), std::max(at("sub.png/deeper/g.png"), at("sub.png/deeper/h.png")));
  // The three sub.png files span exactly three slots, so no top-level file was put among them.
  EXPECT_EQ(hi - lo, 2);

  // A second listing appends; a missing folder adds nothing.
  e.ListUp(dir_.Wide("sub.png/deeper/"), false);
  // The 6 files from the recursive listing plus g.png and h.png again make 8. The missing folder
  // adds nothing and the call does not fail.
  e.ListUp(dir_.Wide("missing/"), true);
  EXPECT_EQ(e.files.size(), 8u);
}

TEST_F(FileEnum, FolderWithoutDelimiterStillGivesFullPaths) {
  CFileEnum e;
  // The folder path has no trailing separator, yet each result must still be joined with one.
  e.ListUp(dir_.Wide("sub.png/deeper"), false);
  EXPECT_EQ(Of(e.files), (Names{W("sub.png/deeper/g.png"), W("sub.png/deeper/h.png")}));
}

TEST_F(FileEnum, LinkBackToAParentDoesNotLoop) {
  // up points back to the root, so a walk that followed it would list the tree again or never end,
  // and the multiset would show the duplicates.
  ASSERT_EQ(symlink(dir_.Native().c_str(), dir_.Native("sub.png/deeper/up").c_str()), 0);
  // A link to a regular file is still listed as a file, under the link's own path and extension.
  ASSERT_EQ(symlink(dir_.Native("d").c_str(), dir_.Native("sub.png/linked.png").c_str()), 0);
  CFileEnum e;
  e.ExtractAdd(u".png");
  e.ListUp(dir_.Wide(), true);
  EXPECT_EQ(Of(e.files), (Names{W("A.PNG"), W("b.png"), W(".png"), W("sub.png/e.png"), W("sub.png/linked.png"),
                                W("sub.png/deeper/g.png"), W("sub.png/deeper/h.png")}));
}

TEST_F(FileEnum, IndexAccessOutOfRangeIsEmpty) {
  CFileEnum e;
  e.ListUp(dir_.Wide("sub.png/"), false);
  ASSERT_EQ(e.files.size(), 2u);
  // Out-of-range indices on either side give an empty string.
  EXPECT_EQ(e.Filename(-1), u"");
  EXPECT_EQ(e.Filename(2), u"");
  EXPECT_EQ(e.Filename(0), e.files[0]);
}

TEST_F(FileEnum, FolderListIsOneLevelOfFoldersOnly) {
  dir_.MakeFolder("second");
  CFolderEnum f;
  f.ListUp(dir_.Wide());
  EXPECT_EQ(Of(f.folders), (Names{W("sub.png"), W("second")}));  // no ".", "..", files or grandchildren
  f.ListUp(dir_.Wide("sub.png/"));
  // The second ListUp appends: the two root folders plus sub.png/deeper make three, and the new
  // entry comes last.
  EXPECT_EQ(f.folders.size(), 3u);
  EXPECT_EQ(f.Folder(2), W("sub.png/deeper"));
  EXPECT_EQ(f.Folder(3), u"");
  EXPECT_EQ(f.Folder(-1), u"");
  f.Clear();
  EXPECT_TRUE(f.folders.empty());
  // A missing folder adds nothing to a cleared list.
  f.ListUp(dir_.Wide("missing/"));
  EXPECT_TRUE(f.folders.empty());
}

}  // namespace
}  // namespace sarn
