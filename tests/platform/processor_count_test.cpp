/*
 * Tests how the usable processor count is worked out. Cgroup v2 cpu.max text and v1 quota and
 * period text are turned into whole CPUs. A made-up cgroup tree is walked for the tightest limit.
 * The tests also check that the count follows the calling thread's affinity mask and matches a
 * figure supplied by the test runner.
 */
#include "platform/processor_count.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace sarn {
namespace {

// The cases show the rule: quota over period, rounded up, so 150000/100000 gives 2 and 1/100000
// gives 1. The result is 0, meaning no limit, for "max", a zero or negative quota, or unparsable
// text. A lone number is read against a period of 100000, so 300000 gives 3.
TEST(ProcessorCount, CgroupV2QuotaText) {
  struct Case {
    const char* text;
    int cpus;
  } cases[] = {
      {"max 100000\n", 0},       {"max", 0},          {"200000 100000\n", 2}, {"150000 100000", 2},
      {"100000 100000", 1},      {"50000 100000", 1}, {"1 100000", 1},        {"800000 100000\n", 8},
      {"250000 50000", 5},       {"", 0},             {"garbage", 0},         {"100000 abc", 0},
      {"-1 100000", 0},          {"0 100000", 0},     {"300000", 3},          {"  400000 100000  \n", 4},
  };
  for (const Case& c : cases) EXPECT_EQ(CgroupV2QuotaCpus(c.text), c.cpus) << '"' << c.text << '"';
}

// In v1 the quota and period come from two files. A quota of -1, a zero or empty period, or a
// non-numeric quota gives 0. Otherwise the quotient rounds up, so 25000/100000 gives 1.
TEST(ProcessorCount, CgroupV1QuotaText) {
  struct Case {
    const char* quota;
    const char* period;
    int cpus;
  } cases[] = {
      {"-1\n", "100000\n", 0}, {"200000\n", "100000\n", 2}, {"150000", "100000", 2}, {"25000", "100000", 1},
      {"x", "100000", 0},      {"100000", "0", 0},          {"100000", "", 0},       {"600000", "100000", 6},
  };
  for (const Case& c : cases) EXPECT_EQ(CgroupV1QuotaCpus(c.quota, c.period), c.cpus) << c.quota << '/' << c.period;
}

// A made-up cgroup tree: the tightest quota from the process's group up to the root
// counts, in v2 and in v1 mounts, and a group missing from the mount (a container's
// own view) falls back to the mount root.
class CgroupTree : public ::testing::Test {
 protected:
  // Each test gets its own directory named by process id and test name, removed first so files
  // from an earlier run cannot change the result.
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() /
            ("tavrik_cgroup_" + std::to_string(getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root_);
  }
  void TearDown() override { std::filesystem::remove_all(root_); }
  // Makes a group directory with an empty cgroup.procs and, if asked, one control file holding the
  // given text.
  void Group(const std::string& rel, const char* file = nullptr, const char* text = nullptr) {
    const auto dir = root_ / rel;
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "cgroup.procs") << "";
    if (file) std::ofstream(dir / file) << text;
  }
  std::string Root() const { return root_.string(); }
  std::filesystem::path root_;
};

TEST_F(CgroupTree, V2TightestOnTheWayUp) {
  Group(".");
  Group("user", "cpu.max", "300000 100000\n");
  Group("user/app", "cpu.max", "max 100000\n");
  Group("user/app/job", "cpu.max", "max 100000\n");
  // job and app are unlimited, so the limit comes from user: 300000/100000 = 3.
  EXPECT_EQ(CgroupCpuLimit(Root(), "0::/user/app/job\n"), 3);
  // A tighter quota lower in the tree wins over the parent's 3.
  Group("user/app/job", "cpu.max", "100000 100000\n");
  EXPECT_EQ(CgroupCpuLimit(Root(), "0::/user/app/job\n"), 1);
  // The group is the root itself, which has no cpu.max yet, so there is no limit.
  EXPECT_EQ(CgroupCpuLimit(Root(), "0::/\n"), 0);
  // Not in this mount: the root's own file.
  std::ofstream(root_ / "cpu.max") << "200000 100000\n";
  // The path does not exist under this mount, so the mount root's own cpu.max is read:
  // 200000/100000 = 2.
  EXPECT_EQ(CgroupCpuLimit(Root(), "0::/elsewhere/deep\n"), 2);
}

TEST_F(CgroupTree, V1CpuController) {
  Group("cpu,cpuacct", "cpu.cfs_period_us", "100000\n");
  std::ofstream(root_ / "cpu,cpuacct" / "cpu.cfs_quota_us") << "-1\n";
  Group("cpu,cpuacct/docker", "cpu.cfs_period_us", "100000\n");
  std::ofstream(root_ / "cpu,cpuacct" / "docker" / "cpu.cfs_quota_us") << "250000\n";
  // Only the line naming the cpu controller leads to a quota. docker's 250000/100000 rounds up to
  // 3, and the parent's -1 adds no tighter limit.
  const char* self = "12:memory:/docker\n4:cpu,cpuacct:/docker\n0::/\n";
  EXPECT_EQ(CgroupCpuLimit(Root(), self), 3);
  EXPECT_EQ(CgroupCpuLimit(Root(), "4:cpuacct:/docker\n"), 0);  // no cpu controller named
  // The controller's root has a quota of -1, so there is no limit.
  EXPECT_EQ(CgroupCpuLimit(Root(), "4:cpu,cpuacct:/\n"), 0);
  EXPECT_EQ(CgroupCpuLimit(Root(), "not a cgroup line\n"), 0);
}

TEST(ProcessorCount, FollowsTheAffinityMask) {
  cpu_set_t all;
  CPU_ZERO(&all);
  ASSERT_EQ(sched_getaffinity(0, sizeof(all), &all), 0);
  // The lowest CPU in the process mask is kept, so the narrowed thread still has a CPU it may run
  // on.
  int first = -1;
  for (int c = 0; c < CPU_SETSIZE && first < 0; ++c) {
    if (CPU_ISSET(c, &all)) first = c;
  }
  ASSERT_GE(first, 0);
  // The cgroup quota may lower the count below the mask's size, but never below 1.
  EXPECT_LE(CountUsableProcessors(), CPU_COUNT(&all));
  EXPECT_GE(CountUsableProcessors(), 1);
  // The mask is per thread: narrowing a thread of our own leaves the others alone.
  int counted = 0;
  std::thread([&] {
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    // counted stays 0 if narrowing fails, which then fails the check below.
    if (sched_setaffinity(0, sizeof(one), &one) == 0) counted = CountUsableProcessors();
  }).join();
  EXPECT_EQ(counted, 1);
}

// Run by CTest under `taskset -c 0` with the count expected there.
TEST(ProcessorCount, MatchesTheCountTheRunnerExpects) {
  const char* expected = std::getenv("TAVRIK_EXPECT_PROCESSORS");
  if (!expected) GTEST_SKIP() << "only under the runner that restricts the process";
  // Both the platform count and the usable count must equal the value the runner passes in the
  // environment.
  EXPECT_EQ(PlatformProcessorCount(), std::atoi(expected));
  EXPECT_EQ(CountUsableProcessors(), std::atoi(expected));
}

}  // namespace
}  // namespace sarn
