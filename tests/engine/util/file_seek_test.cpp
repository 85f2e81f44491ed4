/*
 * Tests CFileSeek, a stream over one file opened either for reading or for writing. It keeps a
 * position count and two sticky flags, readError and writeError, which both start set. OpenRead
 * clears only readError and OpenWrite clears only writeError, and each failed read or write sets
 * its own flag again. position advances by the requested amount whether or not the bytes moved, so
 * a run of reads or writes can be checked once at the end through the flags.
 */
#include "engine/util/file_seek.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/engine/util/scratch_folder.h"

namespace sarn {
namespace {

using testing_util::CScratchFolder;
using namespace std::string_literals;

class FileSeek : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.ok()); }
  CScratchFolder dir_;
};

TEST_F(FileSeek, FlagsAreStickyUntilTheMatchingOpen) {
  CFileSeek f;
  // A fresh object has both flags set and no stream.
  EXPECT_TRUE(f.readError);
  EXPECT_TRUE(f.writeError);
  EXPECT_EQ(f.file, nullptr);
  EXPECT_EQ(f.position, 0u);

  ASSERT_TRUE(f.OpenWrite(dir_.Wide("a.bin")));
  EXPECT_TRUE(f.readError);
  EXPECT_FALSE(f.writeError);
  EXPECT_TRUE(f.Write("abc", 3));
  char c;
  EXPECT_FALSE(f.Read(&c, 1));  // a write stream does not read
  f.Close();
  // Close resets position to 0.
  EXPECT_EQ(f.position, 0u);
  EXPECT_FALSE(f.writeError);  // Close keeps the flags

  ASSERT_TRUE(f.OpenRead(dir_.Wide("a.bin")));
  EXPECT_FALSE(f.readError);
  EXPECT_FALSE(f.writeError);  // the other direction's flag stays as it was
  // Writing to a read stream fails and sets writeError; readError stays as it was.
  EXPECT_FALSE(f.Write("x", 1));
  EXPECT_TRUE(f.writeError);

  // A failed open leaves no stream and both flags as they were.
  EXPECT_FALSE(f.OpenRead(dir_.Wide("missing.bin")));
  EXPECT_EQ(f.file, nullptr);
  EXPECT_FALSE(f.readError);
  EXPECT_TRUE(f.writeError);
}

TEST_F(FileSeek, WriterIntoMissingFolderEndsWithWriteError) {
  CFileSeek f;
  EXPECT_FALSE(f.OpenWrite(dir_.Wide("no/such/folder/x.bin")));
  EXPECT_FALSE(f.Write("abcd", 4));
  EXPECT_FALSE(f.WriteNum(7, 2));
  // AlignWrite pads from position 6 up to the next multiple of 4, which adds 2.
  f.AlignWrite(4);
  EXPECT_TRUE(f.writeError);
  EXPECT_EQ(f.position, 8u);  // 4 + 2 + 2 of padding, counted although nothing was written
}

TEST_F(FileSeek, ClosedStreamRefusesEverything) {
  CFileSeek f;
  f.readError = false;
  f.writeError = false;
  char buf[4] = {};
  EXPECT_FALSE(f.Read(buf, 4));
  EXPECT_TRUE(f.readError);
  EXPECT_FALSE(f.writeError);
  // A failed read still advances position by the full requested length.
  EXPECT_EQ(f.position, 4u);
  EXPECT_FALSE(f.Seek(3));
  EXPECT_EQ(f.position, 7u);
  f.AlignSeek(2);
  EXPECT_EQ(f.position, 8u);
  EXPECT_FALSE(f.Write(buf, 2));
  EXPECT_TRUE(f.writeError);
  EXPECT_EQ(f.position, 10u);
  // SeekSet resets position to 0 even when it fails.
  EXPECT_FALSE(f.SeekSet());
  EXPECT_EQ(f.position, 0u);
}

TEST_F(FileSeek, BadPathsDoNotOpen) {
  dir_.MakeFolder("sub");
  CFileSeek f;
  EXPECT_FALSE(f.OpenRead(dir_.Wide("sub")));  // a folder is no file
  EXPECT_FALSE(f.OpenWrite(dir_.Wide("sub")));
  EXPECT_FALSE(f.OpenRead(u""));
  dir_.WriteFile("a", "data");
  // The embedded NUL must make the open fail rather than cut the name short at it.
  EXPECT_FALSE(f.OpenRead(dir_.Wide("a") + u"\0b"s));  // would otherwise open "a"
  EXPECT_EQ(f.file, nullptr);
}

TEST_F(FileSeek, NonAsciiPath) {
  const std::string name = "\xE6\x97\xA5\xE6\x9C\xAC.bin";
  {
    CFileSeek f;
    ASSERT_TRUE(f.OpenWrite(dir_.Wide(name)));
    EXPECT_TRUE(f.Write("xyz", 3));
  }
  EXPECT_EQ(dir_.ReadFile(name), "xyz");
}

TEST_F(FileSeek, WriteNumIsLittleEndian) {
  struct Case {
    int value;
    int bytes;
    std::string written;
  };
  // Bytes are written lowest first and cut to the requested width, so 258 in 2 bytes is 02 01 and
  // 0x1FF in 1 byte is FF. A width outside 1 to 4 writes nothing and returns false, but leaves
  // writeError clear.
  const Case cases[] = {
      {258, 2, "\x02\x01"s},      {-1, 4, "\xFF\xFF\xFF\xFF"s}, {0x12345678, 3, "\x78\x56\x34"s},
      {0x1FF, 1, "\xFF"s},        {0, 4, "\0\0\0\0"s},          {258, 5, ""},
      {258, 0, ""},               {258, -1, ""},
  };
  for (const auto& c : cases) {
    CFileSeek f;
    ASSERT_TRUE(f.OpenWrite(dir_.Wide("n.bin")));
    EXPECT_EQ(f.WriteNum(c.value, c.bytes), !c.written.empty());
    EXPECT_FALSE(f.writeError);
    EXPECT_EQ(f.position, c.written.size());
    f.Close();
    EXPECT_EQ(dir_.ReadFile("n.bin"), c.written) << c.value << " " << c.bytes;
  }
}

TEST_F(FileSeek, AlignWritePadsWithZeros) {
  struct Case {
    int written;
    int n;
    uint64_t position;
  };
  // Padding rounds position up to a multiple of n with zero bytes: 5 with n 4 becomes 8. An n of 1
  // or less changes nothing.
  const Case cases[] = {{5, 2, 6}, {6, 2, 6}, {5, 4, 8}, {1, 1, 1}, {3, 0, 3}, {3, -2, 3}};
  for (const auto& c : cases) {
    CFileSeek f;
    ASSERT_TRUE(f.OpenWrite(dir_.Wide("p.bin")));
    ASSERT_TRUE(f.Write("ABCDEF", c.written));
    f.AlignWrite(c.n);
    EXPECT_EQ(f.position, c.position);
    EXPECT_FALSE(f.writeError);
    f.Close();
    EXPECT_EQ(dir_.ReadFile("p.bin"),
              std::string("ABCDEF", size_t(c.written)) + std::string(c.position - c.written, '\0'));
  }
}

TEST_F(FileSeek, ReadingSeekingAndThePositionCount) {
  dir_.WriteFile("r.bin", "0123456789");
  CFileSeek f;
  ASSERT_TRUE(f.OpenRead(dir_.Wide("r.bin")));
  char buf[16] = {};

  EXPECT_FALSE(f.Read(buf, 0));
  // A zero or negative length fails without setting readError or moving position.
  EXPECT_FALSE(f.Read(buf, -3));
  EXPECT_EQ(f.position, 0u);
  EXPECT_FALSE(f.readError);

  ASSERT_TRUE(f.Read(buf, 7));
  EXPECT_EQ(f.position, 7u);
  f.AlignSeek(2);  // to 8
  EXPECT_EQ(f.position, 8u);
  ASSERT_TRUE(f.Read(buf, 1));
  EXPECT_EQ(buf[0], '8');
  // AlignSeek leaves a position that is already a multiple unchanged.
  f.AlignSeek(3);  // at 9 already a multiple
  EXPECT_EQ(f.position, 9u);

  // Seek is relative to the current position: 9 back by 4 gives 5.
  EXPECT_TRUE(f.Seek(-4));
  EXPECT_EQ(f.position, 5u);
  ASSERT_TRUE(f.Read(buf, 1));
  EXPECT_EQ(buf[0], '5');

  // 10 bytes from 4 before the end: the 4 arrive, the read fails, the count moves on.
  EXPECT_TRUE(f.SeekSet());
  EXPECT_TRUE(f.Seek(6));
  EXPECT_FALSE(f.Read(buf, 10));
  EXPECT_TRUE(f.readError);
  // Position 6 plus the requested 10 gives 16, past the end of the 10-byte file.
  EXPECT_EQ(f.position, 16u);
  EXPECT_EQ(std::string(buf, 4), "6789");

  // The flag stays set after later successes, until the next OpenRead.
  EXPECT_TRUE(f.SeekSet());
  EXPECT_TRUE(f.Read(buf, 2));
  EXPECT_TRUE(f.readError);
  ASSERT_TRUE(f.OpenRead(dir_.Wide("r.bin")));
  EXPECT_FALSE(f.readError);
  EXPECT_EQ(f.position, 0u);
}

// OpenWrite truncates an existing file, so no tail of the longer old content remains.
TEST_F(FileSeek, OpenWriteTruncates) {
  dir_.WriteFile("t.bin", "long old content");
  CFileSeek f;
  ASSERT_TRUE(f.OpenWrite(dir_.Wide("t.bin")));
  EXPECT_TRUE(f.Write("new", 3));
  f.Close();
  EXPECT_EQ(dir_.ReadFile("t.bin"), "new");
}

}  // namespace
}  // namespace sarn
