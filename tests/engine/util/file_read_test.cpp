/*
 * Tests CFileRead, which loads a whole file or a memory block into buffer and sets size to its
 * length. A failed Open leaves the previous buffer and size untouched, whether the file is empty,
 * missing or a folder, or the name is empty. Callers must therefore check the return value rather
 * than size.
 */
#include "engine/util/file_read.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/engine/util/scratch_folder.h"

namespace sarn {
namespace {

using testing_util::CScratchFolder;

std::string Content(const CFileRead& r) { return std::string(r.buffer.begin(), r.buffer.end()); }

TEST(FileRead, ReadsWholeFileAndKeepsOldContentOnFailure) {
  CScratchFolder dir;
  ASSERT_TRUE(dir.ok());
  dir.WriteFile("three", "abc");
  dir.WriteFile("empty", "");
  dir.MakeFolder("sub");

  CFileRead r;
  EXPECT_EQ(r.size, 0u);
  ASSERT_TRUE(r.Open(dir.Wide("three")));
  EXPECT_EQ(r.size, 3u);
  EXPECT_EQ(Content(r), "abc");

  // An empty file counts as a failure, not as a success with size zero.
  for (const char* bad : {"empty", "missing", "sub"}) {
    EXPECT_FALSE(r.Open(dir.Wide(bad))) << bad;
    EXPECT_EQ(r.size, 3u) << bad;
    EXPECT_EQ(Content(r), "abc") << bad;
  }
  EXPECT_FALSE(r.Open(u""));
  EXPECT_EQ(Content(r), "abc");
}

TEST(FileRead, BinaryContentArrivesWhole) {
  CScratchFolder dir;
  ASSERT_TRUE(dir.ok());
  std::string bytes;
  // 70000 bytes is more than a 16-bit size can hold. Stepping by 7 also covers every byte value,
  // NUL included, so the comparison catches truncation or text-mode changes.
  for (int i = 0; i < 70000; ++i) bytes.push_back(static_cast<char>((i * 7) & 255));
  dir.WriteFile("big", bytes);
  CFileRead r;
  ASSERT_TRUE(r.Open(dir.Wide("big")));
  EXPECT_EQ(r.size, bytes.size());
  EXPECT_EQ(Content(r), bytes);
}

TEST(FileRead, OpenMem) {
  CFileRead r;
  const char data[] = "hello";
  ASSERT_TRUE(r.OpenMem(data, 5));
  EXPECT_EQ(r.size, 5u);
  EXPECT_EQ(Content(r), "hello");
  ASSERT_TRUE(r.OpenMem(data, 0));
  EXPECT_EQ(r.size, 0u);
  EXPECT_TRUE(r.buffer.empty());
  // A null source with length zero succeeds, since there is nothing to copy.
  ASSERT_TRUE(r.OpenMem(nullptr, 0));
  ASSERT_TRUE(r.OpenMem(data, 2));
  EXPECT_FALSE(r.OpenMem(nullptr, 4));  // no source for the bytes
  EXPECT_EQ(Content(r), "he");
}

}  // namespace
}  // namespace sarn
