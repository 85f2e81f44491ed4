#include "engine/util/path_util.h"

#include <gtest/gtest.h>

namespace sarn {
namespace {

TEST(PathUtil, GoodFilenames) {
  struct Case {
    std::u16string name;
    bool good;
  };
  const Case cases[] = {{u"a.png", true}, {u"say \"hi\"", true}, {u"", false},     {u"a/b", false},
                        {u"a\\b", false}, {u"c:", false},        {u"*", false},    {u"?", false},
                        {u"<", false},    {u">", false},         {u"a|b", false},  {u"\u65e5", true}};
  for (const auto& c : cases) EXPECT_EQ(IsGoodFilename(c.name), c.good);
}

TEST(PathUtil, TakingPathsApart) {
  struct Case {
    std::u16string path;
    std::u16string name;
    std::u16string folder;
    std::u16string ext;
  };
  // The folder keeps its trailing '/', and the extension includes its dot. A name that starts with
  // a dot counts whole as its extension, as ".hidden" shows.
  const Case cases[] = {
      {u"/home/u/pic.png", u"pic.png", u"/home/u/", u".png"},
      {u"/home/u/", u"", u"/home/u/", u""},
      {u"file", u"file", u"", u""},
      {u"a.b/file", u"file", u"a.b/", u""},
      {u"archive.tar.gz", u"archive.tar.gz", u"", u".gz"},
      {u".hidden", u".hidden", u"", u".hidden"},
      {u"C:\\x\\y.txt", u"C:\\x\\y.txt", u"", u".txt"},  // a backslash is an ordinary character
      {u"", u"", u"", u""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetFileName(c.path), c.name);
    EXPECT_EQ(GetFileFolder(c.path), c.folder);
    EXPECT_EQ(GetFileExt(c.path), c.ext);
  }
}

TEST(PathUtil, ChangeFileExtLooksOnlyAtTheFileName) {
  struct Case {
    std::u16string path;
    std::u16string ext;
    std::u16string result;
  };
  // An empty new extension strips the old one, dot included. A path whose file name has no dot
  // comes back unchanged.
  const Case cases[] = {
      {u"x.tar.gz", u".zip", u"x.tar.zip"},
      {u"/d/pic.bmp", u".png", u"/d/pic.png"},
      {u"/d/file", u".png", u"/d/file"},        // no dot: unchanged, nothing appended
      {u"/a.b/file", u".png", u"/a.b/file"},    // a dot in a folder name is not the extension's
      {u"/a.b/", u".png", u"/a.b/"},            // empty file name
      {u"", u".png", u""},
      {u"/d/.hidden", u".png", u"/d/.png"},
      {u"/d/pic.bmp", u"", u"/d/pic"},
  };
  for (const auto& c : cases) EXPECT_EQ(ChangeFileExt(c.path, c.ext), c.result);
}

TEST(PathUtil, AddFolderDelimiter) {
  // An empty path becomes "/" rather than staying empty.
  EXPECT_EQ(AddFolderDelimiter(u""), u"/");
  EXPECT_EQ(AddFolderDelimiter(u"/a/"), u"/a/");
  EXPECT_EQ(AddFolderDelimiter(u"/a"), u"/a/");
}

}  // namespace
}  // namespace sarn
