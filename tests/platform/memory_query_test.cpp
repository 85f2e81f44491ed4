// The memory status: plausible figures, and the address-space limit of the process
// read as its virtual total.

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/memory_query.h"

namespace sarn {
namespace {

TEST(MemoryQueryTest, FiguresAreConsistent) {
  const TMemoryStatus s = QueryMemoryStatus();
  EXPECT_GT(s.TotalPhys, uint64_t{0});
  EXPECT_GT(s.AvailPhys, uint64_t{0});
  EXPECT_LE(s.AvailPhys, s.TotalPhys);
  EXPECT_GT(s.TotalVirtual, uint64_t{0});
  EXPECT_LE(s.AvailVirtual, s.TotalVirtual);
}

// In a child, so that the limit binds nothing else: the exit code tells what the
// query saw (0 right, 1 wrong total, 2 available above the total, 3 no limit set).
TEST(MemoryQueryTest, TheAddressSpaceLimitIsTheVirtualTotal) {
  constexpr rlim_t kLimit = rlim_t{1} << 40;
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    rlimit rl{};
    getrlimit(RLIMIT_AS, &rl);
    rl.rlim_cur = kLimit;
    if (rl.rlim_max != RLIM_INFINITY && rl.rlim_max < kLimit) rl.rlim_cur = rl.rlim_max;
    if (setrlimit(RLIMIT_AS, &rl) != 0) _exit(3);
    const TMemoryStatus s = QueryMemoryStatus();
    if (s.TotalVirtual != rl.rlim_cur) _exit(1);
    if (s.AvailVirtual > s.TotalVirtual) _exit(2);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace sarn
