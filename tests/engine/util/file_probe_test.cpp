/*
 * Tests the path probes GetFileSize, IsFileExists, IsFolderExists, NRemoveFile and NTempPath; the
 * two existence probes also take wildcard patterns. The fixture makes a fresh folder under /tmp
 * holding a 1234-byte file, an empty file, a 3-byte file with non-ASCII bytes and brackets in its
 * name, and an empty sub-folder. TearDown removes entries only by name, so a test that creates
 * another file must add it to that list.
 */
#include "engine/util/file_probe.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "engine/util/code_page.h"

namespace sarn {
namespace {

// A fresh folder with a few entries, removed afterwards.
class FileProbe : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp rewrites the trailing XXXXXX in place, so tmpl must be a writable array.
    char tmpl[] = "/tmp/tavrik_probe_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root_ = tmpl;
    Write("data.bin", 1234);
    Write("empty.txt", 0);
    Write("na\xC3\xAFve [1].txt", 3);  // non-ASCII and fnmatch brackets in the name
    ASSERT_EQ(mkdir((root_ + "/sub").c_str(), 0700), 0);
  }
  void TearDown() override {
    for (const char* n : {"data.bin", "empty.txt", "na\xC3\xAFve [1].txt", "gone.txt"})
      std::remove((root_ + "/" + n).c_str());
    rmdir((root_ + "/sub").c_str());
    rmdir(root_.c_str());
  }
  void Write(const std::string& name, size_t size) {
    FILE* f = std::fopen((root_ + "/" + name).c_str(), "wb");
    ASSERT_NE(f, nullptr);
    for (size_t i = 0; i < size; ++i) std::fputc('x', f);
    std::fclose(f);
  }
  std::u16string P(const std::string& rel) { return utf8_to_unicode(root_ + rel); }

  std::string root_;
};

TEST_F(FileProbe, Sizes) {
  EXPECT_EQ(GetFileSize(P("/data.bin")), 1234u);
  EXPECT_EQ(GetFileSize(P("/empty.txt")), 0u);
  EXPECT_EQ(GetFileSize(P("/na\xC3\xAFve [1].txt")), 3u);
  EXPECT_EQ(GetFileSize(P("/missing")), 0u);
  // A folder reports size 0, the same as a missing path.
  EXPECT_EQ(GetFileSize(P("/sub")), 0u);
  EXPECT_EQ(GetFileSize(u""), 0u);
}

TEST_F(FileProbe, Searches) {
  struct Case {
    const char* rel;
    bool file, folder;
  };
  const Case cases[] = {
      {"/data.bin", true, false},
      {"/sub", true, true},
      {"/sub/", false, false},  // a trailing separator finds nothing
      {"", true, true},         // the folder itself
      {"/", false, false},
      {"/missing", false, false},
      {"/*.bin", true, false},
      {"/da?a.*", true, false},
      {"/s*", true, true},
      {"/*.png", false, false},
      {"/na\xC3\xAFve [1].txt", true, false},
      {"/*[1].txt", true, false},  // brackets match themselves
      {"/*1.txt", false, false},
      {"/sub/*", false, false},  // an empty folder
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsFileExists(P(c.rel)), c.file) << c.rel;
    EXPECT_EQ(IsFolderExists(P(c.rel)), c.folder) << c.rel;
  }
  EXPECT_FALSE(IsFileExists(u""));
  EXPECT_FALSE(IsFolderExists(u"/"));
  // The embedded NUL keeps the name from being read as "/tmp"; a probe that stopped at the NUL
  // would find /tmp and return true.
  EXPECT_FALSE(IsFileExists(std::u16string(u"/tmp\0x", 6)));
}

TEST_F(FileProbe, RemoveFile) {
  Write("gone.txt", 1);
  EXPECT_TRUE(NRemoveFile(P("/gone.txt")));
  EXPECT_FALSE(IsFileExists(P("/gone.txt")));
  EXPECT_FALSE(NRemoveFile(P("/gone.txt")));
  // Removing a folder is refused, and the folder stays in place.
  EXPECT_FALSE(NRemoveFile(P("/sub")));
  EXPECT_TRUE(IsFolderExists(P("/sub")));
}

TEST(TempPath, EndsWithSeparator) {
  // TMPDIR is saved here and restored at the end so the cases do not leak into other tests.
  const char* old = getenv("TMPDIR");
  const std::string saved = old ? old : "";
  struct Case {
    const char* env;  // nullptr: unset
    std::u16string want;
  };
  // An unset or empty TMPDIR falls back to /tmp/. A value that already ends in a separator gets no
  // second one, and UTF-8 in the variable comes back as UTF-16.
  const Case cases[] = {{nullptr, u"/tmp/"}, {"", u"/tmp/"}, {"/var/tmp", u"/var/tmp/"}, {"/x/\xC3\xA9/", u"/x/\u00E9/"}};
  for (const auto& c : cases) {
    if (c.env) setenv("TMPDIR", c.env, 1);
    else unsetenv("TMPDIR");
    EXPECT_EQ(NTempPath(), c.want) << (c.env ? c.env : "(unset)");
  }
  if (old) setenv("TMPDIR", saved.c_str(), 1);
  else unsetenv("TMPDIR");
}

}  // namespace
}  // namespace sarn
