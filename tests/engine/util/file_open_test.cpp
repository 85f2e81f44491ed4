// Files opened by a name read from a project, the settings or a document: only a
// regular file opens for reading, and no open waits, whatever the name turns out to
// be.

#include "engine/util/file_open.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "engine/util/file_probe.h"
#include "engine/util/file_read.h"
#include "engine/util/file_seek.h"
#include "tests/engine/util/pipe_watch.h"
#include "tests/engine/util/scratch_folder.h"

namespace sarn {
namespace {

using testing_util::CScratchFolder;
using testing_util::EndsWithoutWaitingOn;
using testing_util::MakePipe;

// Each case runs every open path inside EndsWithoutWaitingOn, which reports whether the work ended
// without blocking on the pipe. A plain POSIX open of a FIFO for reading would wait for a writer.
TEST(FileOpen, OnlyARegularFileOpensForReadingAndNothingWaits) {
  CScratchFolder dir;
  ASSERT_TRUE(dir.ok());
  dir.WriteFile("page.vyp", "abc");
  dir.MakeFolder("folder.vyp");
  const std::string pipe = dir.Native("pipe.vyp");
  ASSERT_TRUE(MakePipe(pipe));
  // A symlink to a regular file must open, so the check follows links rather than refusing them.
  ASSERT_EQ(symlink(dir.Native("page.vyp").c_str(), dir.Native("link.vyp").c_str()), 0);

  struct TCase {
    std::string native;
    bool opens;
  };
  // /dev/null is a device, not a regular file, so every read path must refuse it.
  const TCase cases[] = {
      {dir.Native("page.vyp"), true},    {dir.Native("link.vyp"), true}, {pipe, false},
      {dir.Native("folder.vyp"), false}, {"/dev/null", false},           {dir.Native("missing.vyp"), false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.native);
    const std::u16string wide = utf8_to_unicode(c.native);
    const bool ended = EndsWithoutWaitingOn(pipe, [&] {
      const int fd = OpenRegularFile(c.native);
      EXPECT_EQ(fd >= 0, c.opens);
      if (fd >= 0) {
        char bytes[4] = {};
        // Asking for 4 bytes and getting 3 shows that fd really points at the content of page.vyp.
        EXPECT_EQ(read(fd, bytes, sizeof bytes), 3);
        close(fd);
      }
      CFileRead whole;
      EXPECT_EQ(whole.Open(wide), c.opens);
      CFileSeek seek;
      EXPECT_EQ(seek.OpenRead(wide), c.opens);
      // readError mirrors the result of OpenRead for each name.
      EXPECT_EQ(seek.readError, !c.opens);
      EXPECT_EQ(IsRegularFile(wide), c.opens);
    });
    EXPECT_TRUE(ended) << "an open waited on the pipe";
  }
}

// Writing refuses the pipe and the folder without blocking, but unlike reading it still opens a
// device such as /dev/null.
TEST(FileOpen, WritingNeverWaitsOnAPipeAndStillReachesADevice) {
  CScratchFolder dir;
  ASSERT_TRUE(dir.ok());
  const std::string pipe = dir.Native("pipe.vyp");
  ASSERT_TRUE(MakePipe(pipe));
  dir.MakeFolder("folder.vyp");
  const bool ended = EndsWithoutWaitingOn(pipe, [&] {
    CFileSeek f;
    EXPECT_FALSE(f.OpenWrite(utf8_to_unicode(pipe)));
    EXPECT_TRUE(f.writeError);
    EXPECT_FALSE(f.OpenWrite(dir.Wide("folder.vyp")));
  });
  EXPECT_TRUE(ended) << "the open for writing waited on the pipe";
  CFileSeek device;
  ASSERT_TRUE(device.OpenWrite(u"/dev/null"));
  EXPECT_TRUE(device.Write("abc", 3));
}

}  // namespace
}  // namespace sarn
