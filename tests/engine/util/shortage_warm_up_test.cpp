#include "engine/util/shortage_warm_up.h"

#include <gtest/gtest.h>

#include <alloca.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <new>
#include <string>

#include "engine/util/memory_shortage.h"
#include "tests/engine/ops/address_space_limit.h"

#if defined(__SANITIZE_ADDRESS__)
#define TAVRIK_WARM_UP_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAVRIK_WARM_UP_TEST_ASAN 1
#endif
#endif

namespace sarn {
namespace {

// The lowest address of the main thread's stack as the kernel maps it now; 0 when
// it cannot be read.
uintptr_t StackMapStart() {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    if (line.find("[stack]") != std::string::npos) return std::stoull(line.substr(0, line.find('-')), nullptr, 16);
  }
  return 0;
}

// Whether the limits this test runs under let start-up touch all it touches.
bool WholeWarmUpFits() {
  rlimit stack{};
  if (getrlimit(RLIMIT_STACK, &stack) != 0) return false;
  return !AddressSpaceLimited() && (stack.rlim_cur == RLIM_INFINITY || stack.rlim_cur >= 4 * kWarmStackBytes);
}

// Tests run on the main thread, a few frames below where start-up ran.
TEST(ShortageWarmUp, TheMainThreadsStackIsMappedFarBelowWhereTheProgramRuns) {
  if (!WholeWarmUpFits()) GTEST_SKIP() << "the stack or address-space limit is too tight for the whole warm-up";
  EXPECT_EQ(WarmedStackBytes(), kWarmStackBytes);
  const uintptr_t start = StackMapStart();
  ASSERT_NE(start, 0u);
  const auto here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
  ASSERT_GT(here, start);
  EXPECT_GE(here - start, kWarmStackBytes * 3 / 4);
  // A second call does nothing.
  WarmUpForShortage();
  EXPECT_EQ(StackMapStart(), start);
}

// Touches `bytes` of stack below this frame and throws there, as an allocation that
// fails deep in a command does.
[[gnu::noinline]] bool ShortageDeepDown(size_t bytes) {
  volatile char* block = static_cast<char*>(alloca(bytes));
  for (size_t at = 0; at < bytes; at += 4096) block[at] = 1;
  if (block[0] == 1) throw std::bad_alloc();
  return true;
}

TEST(ShortageWarmUp, AShortageDeepInTheMainThreadIsCaughtUnderALimitWithNoRoom) {
#ifdef TAVRIK_WARM_UP_TEST_ASAN
  GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit leaves";
#endif
  if (!WholeWarmUpFits()) GTEST_SKIP() << "the stack or address-space limit is too tight for the whole warm-up";
  const pid_t pid = fork();
  ASSERT_NE(pid, -1);
  if (pid == 0) {
    if (!testing::LimitAddressSpace(0)) _exit(2);
    const bool ran = ShortageSafe([] { return ShortageDeepDown(kWarmStackBytes / 2); }, false);
    _exit(ran ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_FALSE(WIFSIGNALED(status)) << "signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace sarn
