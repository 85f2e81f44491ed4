// A save that fails or is killed part-way must leave the previous file as it was.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/document/manga_engine.h"
#include "engine/files/vyp_project.h"
#include "engine/files/yrv_project.h"
#include "engine/raster/image_malloc.h"
#include "engine/util/file_seek.h"
#include "engine/util/memory_shortage.h"
#include "tests/engine/files/doc_fixture.h"
#include "tests/engine/util/scratch_folder.h"

namespace sarn {
namespace {

using testing_util::CDocFixture;
using testing_util::CScratchFolder;

// The write hook: call number failAt lets through only part of its bytes (or, in a
// child, kills the process there); every call is counted.
int g_calls = 0;
int g_failAt = -1;
bool g_half = false;
bool g_kill = false;

int FailingWrite(int length) {
  const int call = g_calls++;
  if (call != g_failAt) return length;
  if (g_kill) {
    kill(getpid(), SIGKILL);
  }
  return g_half ? length / 2 : 0;
}

class CHook {
 public:
  CHook(int failAt, bool half, bool killIt) {
    g_calls = 0;
    g_failAt = failAt;
    g_half = half;
    g_kill = killIt;
    CFileSeek::writeHook = FailingWrite;
  }
  ~CHook() { CFileSeek::writeHook = nullptr; }
};

std::vector<std::string> FolderNames(const CScratchFolder& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.Native())) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

class DocSaveFailureTest : public ::testing::Test, public CDocFixture {
 protected:
  // A document different from the rich one in every file it makes.
  std::unique_ptr<CMangaEngine> Other() {
    auto e = NewEngine();
    e->Initialize(500, 300, kLayer8bpp);
    for (int i = 0; i < 500; ++i) e->LayerAt(0)->img8.PixelSet(i, i % 300, TBpp8(uint8_t(i)));
    e->LayerAt(0)->OnUpdate();
    return e;
  }
  // The rich document saved whole in folder, as a container or a pair: its path.
  std::u16string SavedRich(const CScratchFolder& folder, bool container) {
    auto old = RichDocument();
    const std::u16string path = folder.Wide(container ? "doc.vyp" : "doc.yrv");
    EXPECT_TRUE(container ? SaveVYPProject(old.get(), path, true, nullptr)
                          : SaveYRVProject(old.get(), path, true, nullptr));
    return path;
  }
};

TEST_F(DocSaveFailureTest, AWriteFailingAtEachCallInTurnLeavesThePreviousFilesByteForByte) {
  for (const bool container : {false, true}) {
    for (const bool half : {false, true}) {
      SCOPED_TRACE(std::string(container ? "container" : "pair") +
                   (half ? ", short write" : ", failed write"));
      CScratchFolder folder;
      const std::u16string path = SavedRich(folder, container);
      ASSERT_FALSE(HasFailure());
      const std::vector<std::string> names = FolderNames(folder);
      std::vector<std::string> before;
      for (const std::string& n : names) before.push_back(folder.ReadFile(n));

      auto next = Other();
      int failures = 0;
      for (int failAt = 0;; ++failAt) {
        SCOPED_TRACE("failing write call " + std::to_string(failAt));
        const int64_t rev = next->rev;
        CYRVSaveInfo info;
        bool saved = false;
        {
          CHook hook(failAt, half, false);
          saved = container ? SaveVYPProject(next.get(), path, true, nullptr, &info)
                            : SaveYRVProject(next.get(), path, true, nullptr, &info);
          if (saved) {
            EXPECT_LE(g_calls, failAt);  // only a save that never met the failure succeeds
          }
        }
        if (saved) break;
        ++failures;
        EXPECT_TRUE(info.message == YRVWriteFailedMessage());
        EXPECT_EQ(next->rev, rev);
        ASSERT_EQ(FolderNames(folder), names);
        for (size_t i = 0; i < names.size(); ++i)
          EXPECT_TRUE(folder.ReadFile(names[i]) == before[i]) << names[i];
        ASSERT_LT(failAt, 100);
      }
      // The pair writes its record file and its XML, the container header and two parts.
      EXPECT_GE(failures, container ? 3 : 2);
      auto back = NewEngine();
      ASSERT_TRUE(container ? OpenVYPProject(back.get(), path, nullptr, nullptr, nullptr)
                            : OpenYRVProject(back.get(), path, folder.Wide("doc.yrvbin"), 0,
                                             static_cast<int>(folder.ReadFile("doc.yrvbin").size()), nullptr,
                                             nullptr, nullptr));
      EXPECT_EQ(back->width, 500);
    }
  }
}

// A save whose memory runs out (a pixel allocation refused at each call in turn:
// the layers' blobs, the records, the thumbnail) fails as a shortage, with the
// memory message, and leaves the previous files byte for byte.
TEST_F(DocSaveFailureTest, AnAllocationRefusedAtEachCallInTurnFailsTheSaveAsAShortage) {
  for (const bool container : {false, true}) {
    SCOPED_TRACE(container ? "container" : "pair");
    CScratchFolder folder;
    const std::u16string path = SavedRich(folder, container);
    ASSERT_FALSE(HasFailure());
    const std::vector<std::string> names = FolderNames(folder);
    std::vector<std::string> before(names.size());
    for (size_t i = 0; i < names.size(); ++i) before[i] = folder.ReadFile(names[i]);

    auto next = RichDocument();
    next->LayerAt(0)->img32.PixelSet(5, 5, TBpp32(9, 9, 9, 255));
    int failures = 0;
    for (int skip = 0;; ++skip) {
      SCOPED_TRACE("refusing allocation " + std::to_string(skip));
      CYRVSaveInfo info;
      const uint64_t shortages = MemoryShortageCount();
      NImageMallocFailNext(1, skip);
      const bool saved = container ? SaveVYPProject(next.get(), path, true, nullptr, &info)
                                   : SaveYRVProject(next.get(), path, true, nullptr, &info);
      NImageMallocFailNext(0);
      const bool refused = MemoryShortageCount() != shortages;
      if (saved && !refused) break;
      if (saved) {
        // What the save can do without (the thumbnail drawn) ran short: it saved.
        ASSERT_EQ(SavedRich(folder, container), path);
        for (size_t i = 0; i < names.size(); ++i) before[i] = folder.ReadFile(names[i]);
        continue;
      }
      ++failures;
      EXPECT_TRUE(refused);
      EXPECT_EQ(info.message.rfind(u"Not enough memory", 0), 0u);
      ASSERT_EQ(FolderNames(folder), names);
      for (size_t i = 0; i < names.size(); ++i)
        EXPECT_TRUE(folder.ReadFile(names[i]) == before[i]) << names[i];
      ASSERT_LT(skip, 200);
    }
    EXPECT_GE(failures, 1);
  }
}

// Runs a save in a child process that is killed on its write call `failAt` (or,
// with failAt -1, saves to the end); returns whether the child was killed.
bool SaveInChild(CMangaEngine* engine, const std::u16string& path, bool container, int failAt) {
  const pid_t pid = fork();
  if (pid == 0) {
    CHook hook(failAt, true, true);
    const bool ok =
        container ? SaveVYPProject(engine, path, true, nullptr) : SaveYRVProject(engine, path, true, nullptr);
    _exit(ok ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

TEST_F(DocSaveFailureTest, AChildKilledInTheMiddleOfASaveLeavesTheOldFileOrTheNewOneWhole) {
  for (const bool container : {false, true}) {
    SCOPED_TRACE(container ? "container" : "pair");
    CScratchFolder folder;
    const std::u16string path = SavedRich(folder, container);
    ASSERT_FALSE(HasFailure());
    const std::string mainName = container ? "doc.vyp" : "doc.yrv";
    const std::string oldMain = folder.ReadFile(mainName);
    const std::string oldBin = container ? "" : folder.ReadFile("doc.yrvbin");

    auto next = Other();
    int kills = 0;
    for (int failAt = 0; failAt < 10; ++failAt) {
      SCOPED_TRACE("killed at write call " + std::to_string(failAt));
      if (!SaveInChild(next.get(), path, container, failAt)) break;
      ++kills;
      // A killed save leaves its temporaries behind but never touches the targets.
      EXPECT_TRUE(folder.ReadFile(mainName) == oldMain);
      if (!container) {
        EXPECT_TRUE(folder.ReadFile("doc.yrvbin") == oldBin);
      }
      auto back = NewEngine();
      const bool opened = container
                              ? OpenVYPProject(back.get(), path, nullptr, nullptr, nullptr)
                              : OpenYRVProject(back.get(), path, folder.Wide("doc.yrvbin"), 0,
                                               static_cast<int>(oldBin.size()), nullptr, nullptr, nullptr);
      ASSERT_TRUE(opened);
      EXPECT_EQ(back->width, 300);
    }
    EXPECT_GE(kills, container ? 3 : 2);

    // A child that saves to the end leaves the new document, whole, and the next
    // save cleans up what the killed ones left.
    ASSERT_FALSE(SaveInChild(next.get(), path, container, -1));
    auto back = NewEngine();
    const bool opened = container ? OpenVYPProject(back.get(), path, nullptr, nullptr, nullptr)
                                  : OpenYRVProject(back.get(), path, folder.Wide("doc.yrvbin"), 0,
                                                   static_cast<int>(folder.ReadFile("doc.yrvbin").size()),
                                                   nullptr, nullptr, nullptr);
    ASSERT_TRUE(opened);
    EXPECT_EQ(back->width, 500);
    const std::vector<std::string> expected =
        container ? std::vector<std::string>{"doc.vyp"} : std::vector<std::string>{"doc.yrv", "doc.yrvbin"};
    EXPECT_EQ(FolderNames(folder), expected);
  }
}

}  // namespace
}  // namespace sarn
