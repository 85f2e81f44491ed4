/*
 * Tests CAtomicFile together with the temporary-name helpers TempFileName and ParseTempFileName.
 * CAtomicFile saves a target by writing a temporary file beside it, then renaming that file over
 * the target on Commit. A temporary name is a dot, the target name, a dot, the pid, two more
 * dash-separated parts and a fixed suffix. Opening a save also clears leftovers of killed saves
 * from the target's folder, judged by the pid in the name, the file's age against
 * kStaleTempSeconds and any lock held on it. Failures are forced through the static writeHook and
 * openHook, and every test checks the folder listing after each step.
 */
#include "engine/util/atomic_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/util/stale_temp_files.h"
#include "engine/util/temp_file_name.h"
#include "tests/engine/util/scratch_folder.h"

namespace sarn {
namespace {

using testing_util::CScratchFolder;

// Bare file names, sorted so that comparisons with expected vectors do not depend on directory
// order.
std::vector<std::string> AtomicTestNames(const CScratchFolder& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir.Native()))
    names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// The names in the folder other than `keep`: the temporary files of open saves.
std::vector<std::string> AtomicTestTemps(const CScratchFolder& dir, const std::string& keep) {
  std::vector<std::string> names = AtomicTestNames(dir);
  names.erase(std::remove(names.begin(), names.end(), keep), names.end());
  return names;
}

// Writes through the file's seek member, narrowing the size to the int length that Write takes.
bool AtomicTestWrite(CAtomicFile& file, const std::string& bytes) {
  return file.seek.Write(bytes.data(), static_cast<int>(bytes.size()));
}

// A pid that certainly named a process of ours and names none now.
int AtomicTestDeadPid() {
  // The child exits at once and waitpid reaps it, so its pid names no live process afterwards
  // unless the system reuses it.
  const pid_t child = fork();
  if (child == 0) _exit(0);
  int status = 0;
  waitpid(child, &status, 0);
  return child;
}

// Builds a name in the form ParseTempFileName accepts. For example, target "t.vyp" with pid 12 and
// the default rest gives ".t.vyp.12-7-0123abcd.tavrik-tmp"; callers vary rest to keep several
// names in one folder distinct.
std::string AtomicTestTempName(const std::string& target, int pid, const std::string& rest = "-7-0123abcd") {
  return "." + target + "." + std::to_string(pid) + rest + ".tavrik-tmp";
}

TEST(TempFileName, IsOursUniqueAndFitsTheNameLimit) {
  const std::string a = TempFileName("", "page.vyp");
  const std::string b = TempFileName("", "page.vyp");
  // Two names for the same target from the same process must still differ, so some part past the
  // pid changes on each call.
  EXPECT_NE(a, b);
  int pid = 0;
  ASSERT_TRUE(ParseTempFileName(a, &pid));
  EXPECT_EQ(pid, getpid());
  EXPECT_EQ(a.rfind(".page.vyp.", 0), 0u);

  const std::string folderName = TempFileName("/some/folder/", "x");
  EXPECT_EQ(folderName.rfind("/some/folder/.x.", 0), 0u);
  // substr(13) drops the 13 characters of "/some/folder/", since the parser takes a bare name.
  EXPECT_TRUE(ParseTempFileName(folderName.substr(13), nullptr));

  // A 300-byte name of two-byte characters: cut short, never inside a character.
  std::string longName;
  for (int i = 0; i < 150; ++i) longName += "\xc3\xa9";
  const std::string cut = TempFileName("", longName);
  EXPECT_LE(cut.size(), 255u);
  EXPECT_TRUE(ParseTempFileName(cut, nullptr));
  // The kept part of the target lies between the leading dot and the next dot. An even length
  // shows the cut fell between two-byte characters, and the prefix check shows nothing was
  // altered.
  const std::string kept = cut.substr(1, cut.find(".", 1) - 1);
  EXPECT_EQ(kept.size() % 2, 0u);
  EXPECT_EQ(longName.rfind(kept, 0), 0u);
}

TEST(TempFileName, OnlyItsOwnFormIsRecognised) {
  // Each refused name breaks one rule: a leading dot, then the target and a dot, then a decimal
  // pid from 1 to int range, a second number, eight lowercase hex digits and the exact suffix with
  // nothing after it. An empty target is accepted, but the dot after it is not optional.
  const struct {
    const char* name;
    bool ours;
  } cases[] = {
      {".a.vyp.12-0-0123abcd.tavrik-tmp", true},
      {"..12-0-0123abcd.tavrik-tmp", true},
      {".a.b.c.99999-18446744073709551615-ffffffff.tavrik-tmp", true},
      {"a.vyp.12-0-0123abcd.tavrik-tmp", false},    // no leading dot
      {".a.vyp.12-0-0123abcd.tmp", false},          // another suffix
      {".a.vyp.12-0-0123abcd.tavrik-tmp~", false},  // something after it
      {"a.vyp.tmp", false},
      {".a.vyp.12-0.tavrik-tmp", false},             // a part missing
      {".a.vyp.12-0-0123abcd-1.tavrik-tmp", false},  // a part too many
      {".a.vyp.12-0-0123ABCD.tavrik-tmp", false},    // not our hex
      {".a.vyp.12-0-0123abc.tavrik-tmp", false},     // short noise
      {".a.vyp.1x-0-0123abcd.tavrik-tmp", false},
      {".a.vyp.-0-0123abcd.tavrik-tmp", false},
      {".a.vyp.0-0-0123abcd.tavrik-tmp", false},           // no process 0
      {".a.vyp.2147483648-0-0123abcd.tavrik-tmp", false},  // beyond any pid
      {".a.vyp.12--0123abcd.tavrik-tmp", false},
      {".12-0-0123abcd.tavrik-tmp", false},  // no dot before the id
      {".tavrik-tmp", false},
      {"", false},
  };
  for (const auto& c : cases) {
    int pid = -1;
    EXPECT_EQ(ParseTempFileName(c.name, &pid), c.ours) << c.name;
  }
  int pid = 0;
  ASSERT_TRUE(ParseTempFileName(".a.vyp.4321-0-0123abcd.tavrik-tmp", &pid));
  EXPECT_EQ(pid, 4321);
}

TEST(AtomicFile, SavesInSequenceEachUseAFreshTemporaryFile) {
  CScratchFolder dir;
  const std::u16string target = dir.Wide("t.vyp");
  std::vector<std::string> temps;
  // Each save in turn must get a temporary name never used before, and after Commit only the
  // target may remain.
  for (const std::string content : {"first", "second", "third"}) {
    CAtomicFile file;
    ASSERT_TRUE(file.Open(target));
    const std::vector<std::string> open = AtomicTestTemps(dir, "t.vyp");
    ASSERT_EQ(open.size(), 1u);
    EXPECT_TRUE(ParseTempFileName(open[0], nullptr)) << open[0];
    EXPECT_EQ(std::find(temps.begin(), temps.end(), open[0]), temps.end());
    temps.push_back(open[0]);
    ASSERT_TRUE(AtomicTestWrite(file, content));
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ(dir.ReadFile("t.vyp"), content);
    EXPECT_EQ(AtomicTestNames(dir), std::vector<std::string>{"t.vyp"});
  }
}

TEST(AtomicFile, InterleavedSavesOfOneTargetNeverShareATemporaryFile) {
  CScratchFolder dir;
  dir.WriteFile("t.vyp", "old");
  const std::u16string target = dir.Wide("t.vyp");
  CAtomicFile a, b;
  ASSERT_TRUE(a.Open(target));
  ASSERT_TRUE(AtomicTestWrite(a, "from a"));
  // Opening b clears leftovers from the folder, but not a's file, which is in use
  // however old it looks: a's lock on it decides.
  const std::vector<std::string> first = AtomicTestTemps(dir, "t.vyp");
  ASSERT_EQ(first.size(), 1u);
  // UTIME_OMIT leaves the access time alone while the modification time is set past
  // kStaleTempSeconds. With the age test passed, only a's lock can keep its file.
  const timespec times[2] = {{0, UTIME_OMIT}, {time(nullptr) - kStaleTempSeconds - 60, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, dir.Native(first[0]).c_str(), times, 0), 0);
  ASSERT_TRUE(b.Open(target));
  const std::vector<std::string> both = AtomicTestTemps(dir, "t.vyp");
  ASSERT_EQ(both.size(), 2u);
  ASSERT_TRUE(AtomicTestWrite(b, "from b"));
  ASSERT_TRUE(b.Commit());
  EXPECT_EQ(dir.ReadFile("t.vyp"), "from b");
  // b's commit removed its own temporary file and left a's in place.
  EXPECT_EQ(AtomicTestTemps(dir, "t.vyp").size(), 1u);
  ASSERT_TRUE(a.Commit());
  // a commits last, so its content wins even though it was opened first.
  EXPECT_EQ(dir.ReadFile("t.vyp"), "from a");
  EXPECT_EQ(AtomicTestNames(dir), std::vector<std::string>{"t.vyp"});
}

TEST(AtomicFile, ASaveInAnotherProcessKeepsItsTemporaryFile) {
  CScratchFolder dir;
  dir.WriteFile("t.vyp", "old");
  const std::u16string target = dir.Wide("t.vyp");
  // Two pipes make a handshake: the child sends 'o' once its file is open and written, then blocks
  // until the parent sends a byte.
  int toParent[2], toChild[2];
  ASSERT_EQ(pipe(toParent), 0);
  ASSERT_EQ(pipe(toChild), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Open, report, wait while the parent saves, then finish.
    CAtomicFile file;
    char go = file.Open(target) && AtomicTestWrite(file, "child") ? 'o' : 'x';
    const bool reported = write(toParent[1], &go, 1) == 1;
    const bool resumed = read(toChild[0], &go, 1) == 1;
    // _exit skips the test framework's teardown in the child. The status is 0 only if the report,
    // the resume and the commit all succeeded.
    _exit(reported && resumed && file.Commit() ? 0 : 1);
  }
  char state = 0;
  ASSERT_EQ(read(toParent[0], &state, 1), 1);
  ASSERT_EQ(state, 'o');
  const std::vector<std::string> childTemp = AtomicTestTemps(dir, "t.vyp");
  ASSERT_EQ(childTemp.size(), 1u);
  {
    CAtomicFile file;
    ASSERT_TRUE(file.Open(target));
    EXPECT_EQ(AtomicTestTemps(dir, "t.vyp").size(), 2u);
    ASSERT_TRUE(AtomicTestWrite(file, "parent"));
    ASSERT_TRUE(file.Commit());
  }
  // The parent's save ran its clearing while the child lived, and it must leave the child's
  // temporary file exactly as it was.
  EXPECT_EQ(AtomicTestTemps(dir, "t.vyp"), childTemp);
  ASSERT_EQ(write(toChild[1], "g", 1), 1);
  int status = -1;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // The child commits after the parent, so its content replaces the parent's.
  EXPECT_EQ(dir.ReadFile("t.vyp"), "child");
  EXPECT_EQ(AtomicTestNames(dir), std::vector<std::string>{"t.vyp"});
  for (int fd : {toParent[0], toParent[1], toChild[0], toChild[1]}) close(fd);
}

TEST(AtomicFile, LeftoversOfKilledSavesAreClearedWhenTheFolderIsNextWritten) {
  CScratchFolder dir;
  const int dead = AtomicTestDeadPid();
  const int live = getpid();
  dir.MakeFolder("sub");
  // Only a regular file in the target's own folder, with exactly our name form, whose pid is dead
  // or which is older than kStaleTempSeconds, and which nobody has locked, is expected to be
  // removed; the table checks each of these conditions.
  enum TKind { kFile, kOldFile, kLockedFile, kFolder, kLink };
  const struct {
    std::string name;
    TKind kind;
    bool removed;
  } cases[] = {
      {AtomicTestTempName("t.vyp", dead), kFile, true},                    // a killed save
      {AtomicTestTempName("other.png", dead), kFile, true},                // of another file in the folder
      {"sub/" + AtomicTestTempName("t.vyp", dead), kFile, false},          // another folder
      {AtomicTestTempName("t.vyp", live, "-1-0123abcd"), kFile, false},    // its process runs
      {AtomicTestTempName("t.vyp", live, "-2-0123abcd"), kOldFile, true},  // ... a reused pid
      {AtomicTestTempName("t.vyp", dead, "-3-0123abcd"), kLockedFile, false},  // a save still writes it
      {AtomicTestTempName("t.vyp", dead, "-4-0123abcd"), kFolder, false},
      {AtomicTestTempName("t.vyp", dead, "-5-0123abcd"), kLink, false},
      {"t.vyp.tmp", kFile, false},
      {"t.vyp." + std::to_string(dead) + "-7-0123abcd.tavrik-tmp", kFile, false},
      {"." + std::string("t.vyp.") + std::to_string(dead) + "-7-0123abcd.tmp", kFile, false},
      {AtomicTestTempName("t.vyp", dead) + ".bak", kOldFile, false},
      {AtomicTestTempName("t.vyp", dead, "-7-0123abcD"), kOldFile, false},
  };
  std::vector<int> lockFds;
  for (const auto& c : cases) {
    const std::string path = dir.Native(c.name);
    if (c.kind == kFolder) {
      dir.MakeFolder(c.name);
      continue;
    }
    if (c.kind == kLink) {
      dir.WriteFile("link-target", "keep");
      ASSERT_EQ(symlink(dir.Native("link-target").c_str(), path.c_str()), 0);
      continue;
    }
    dir.WriteFile(c.name, "partial");
    if (c.kind == kOldFile) {
      const timespec times[2] = {{0, UTIME_OMIT}, {time(nullptr) - kStaleTempSeconds - 60, 0}};
      ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    }
    if (c.kind == kLockedFile) {
      const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
      ASSERT_GE(fd, 0);
      // The descriptor stays open until the end of the test, so the exclusive lock is held while
      // the save clears the folder.
      ASSERT_EQ(flock(fd, LOCK_EX), 0);
      lockFds.push_back(fd);
    }
  }
  dir.WriteFile("t.vyp", "old");

  CAtomicFile file;
  ASSERT_TRUE(file.Open(dir.Wide("t.vyp")));
  ASSERT_TRUE(AtomicTestWrite(file, "new"));
  ASSERT_TRUE(file.Commit());
  EXPECT_EQ(dir.ReadFile("t.vyp"), "new");
  for (const auto& c : cases) {
    std::error_code ec;
    // symlink_status looks at a link itself rather than at its target, and ec keeps a missing path
    // from throwing.
    const bool present = std::filesystem::symlink_status(dir.Native(c.name), ec).type() !=
                         std::filesystem::file_type::not_found;
    EXPECT_EQ(present, !c.removed) << c.name;
  }
  // The link's target is unchanged, so the clearing did not follow the link.
  EXPECT_EQ(dir.ReadFile("link-target"), "keep");
  for (int fd : lockFds) close(fd);
}

TEST(AtomicFile, AFailedSaveKeepsTheOldFileByteForByteAndLeavesNoTemporaryFile) {
  CScratchFolder dir;
  // The explicit length of 11 keeps the embedded zero byte; the old content also holds a high byte
  // and a newline, and the checks compare all of it exactly.
  const std::string old("old\0bytes\xff\n", 11);
  dir.WriteFile("t.vyp", old);
  const std::u16string target = dir.Wide("t.vyp");
  const std::string big(1 << 17, 'n');

  // Clears both hooks when the test ends. A failed ASSERT inside a case lambda returns only from
  // that lambda, and this keeps any hook it set from reaching later tests.
  struct THookReset {
    ~THookReset() {
      CFileSeek::writeHook = nullptr;
      CAtomicFile::openHook = nullptr;
    }
  } reset;
  const struct {
    const char* what;
    void (*fail)(CAtomicFile& file, const std::u16string& target, const std::string& bytes);
  } cases[] = {
      {"disk full",
       [](CAtomicFile& file, const std::u16string& target, const std::string& bytes) {
         ASSERT_TRUE(file.Open(target));
         // Each write is told that half its length went out, so the save has fallen short and
         // Commit must refuse.
         CFileSeek::writeHook = [](int length) { return length / 2; };
         AtomicTestWrite(file, bytes);
         CFileSeek::writeHook = nullptr;
         EXPECT_FALSE(file.Commit());
       }},
      {"no temporary file",
       [](CAtomicFile& file, const std::u16string& target, const std::string&) {
         CAtomicFile::openHook = [](const std::u16string&) { return false; };
         EXPECT_FALSE(file.Open(target));
         CAtomicFile::openHook = nullptr;
         EXPECT_FALSE(file.Commit());
       }},
      {"discarded",
       [](CAtomicFile& file, const std::u16string& target, const std::string& bytes) {
         ASSERT_TRUE(file.Open(target));
         AtomicTestWrite(file, bytes);
         file.Discard();
         EXPECT_FALSE(file.Commit());
       }},
      {"never committed",
       [](CAtomicFile& file, const std::u16string& target, const std::string& bytes) {
         ASSERT_TRUE(file.Open(target));
         AtomicTestWrite(file, bytes);
       }},
  };
  // Each case runs in its own scope, so the file is destroyed before the checks; the "never
  // committed" case relies on that destruction to remove the temporary file.
  for (const auto& c : cases) {
    {
      CAtomicFile file;
      c.fail(file, target, big);
    }
    EXPECT_EQ(dir.ReadFile("t.vyp"), old) << c.what;
    EXPECT_EQ(AtomicTestNames(dir), std::vector<std::string>{"t.vyp"}) << c.what;
  }

  // The rename fails: a folder stands where the file would go.
  dir.MakeFolder("d.vyp/inside");
  CAtomicFile file;
  ASSERT_TRUE(file.Open(dir.Wide("d.vyp")));
  ASSERT_TRUE(AtomicTestWrite(file, "new"));
  EXPECT_FALSE(file.Commit());
  // After the failed commit the temporary file is gone and the folder is left as it stands.
  EXPECT_EQ(AtomicTestNames(dir), (std::vector<std::string>{"d.vyp", "t.vyp"}));

  // A missing parent folder, an empty name within the folder and an empty path are all refused at
  // Open.
  EXPECT_FALSE(file.Open(dir.Wide("missing/t.vyp")));
  EXPECT_FALSE(file.Open(dir.Wide("")));
  EXPECT_FALSE(file.Open(u""));
}

TEST(AtomicFile, LongNamesSaveAndPermissionsCarryOver) {
  CScratchFolder dir;
  // Too long for a temporary name of the target name plus anything.
  const std::string name(250, 'n');
  dir.WriteFile(name, "old");
  ASSERT_EQ(chmod(dir.Native(name).c_str(), 0640), 0);
  CAtomicFile file;
  ASSERT_TRUE(file.Open(dir.Wide(name)));
  ASSERT_TRUE(AtomicTestWrite(file, "new"));
  ASSERT_TRUE(file.Commit());
  EXPECT_EQ(dir.ReadFile(name), "new");
  EXPECT_EQ(AtomicTestNames(dir), std::vector<std::string>{name});
  struct stat st;
  ASSERT_EQ(stat(dir.Native(name).c_str(), &st), 0);
  // The replaced file keeps mode 0640, so the save carries the old permissions onto the new file.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

}  // namespace
}  // namespace sarn
