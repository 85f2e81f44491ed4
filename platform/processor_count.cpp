#include "platform/processor_count.h"

#include <sched.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

namespace sarn {
namespace {

std::string_view TrimSpace(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

bool ParseWhole(std::string_view s, int64_t& value) {
  s = TrimSpace(s);
  if (s.empty()) return false;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), value);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Whole CPUs for quota / period, rounded up: 1.5 CPUs of time is work for two.
int QuotaCpus(int64_t quota, int64_t period) {
  if (quota <= 0 || period <= 0) return 0;
  const int64_t cpus = (quota + period - 1) / period;
  return static_cast<int>(std::clamp<int64_t>(cpus, 1, 1 << 20));
}

bool ReadText(const std::string& path, std::string& text) {
  std::ifstream in(path);
  if (!in) return false;
  std::ostringstream all;
  all << in.rdbuf();
  text = all.str();
  return true;
}

// The smaller of two limits where 0 means none.
int TighterLimit(int a, int b) {
  if (a == 0) return b;
  if (b == 0) return a;
  return std::min(a, b);
}

// The folder `dir` and each parent up to (and with) `top`, tightest quota first found
// by `limitIn`. A path from /proc/self/cgroup may lie outside the mount seen here
// (a container mounts its own cgroup as the root): then the mount root alone counts.
template <class LimitIn>
int WalkUp(const std::string& top, std::string_view path, LimitIn limitIn) {
  std::string rel(path);
  while (!rel.empty() && rel.back() == '/') rel.pop_back();
  int limit = 0;
  bool found = false;
  for (;;) {
    const std::string dir = top + rel;
    std::ifstream probe(dir + "/cgroup.procs");
    if (probe) {
      found = true;
      limit = TighterLimit(limit, limitIn(dir));
    }
    if (rel.empty()) break;
    const auto slash = rel.rfind('/');
    rel.resize(slash == std::string::npos ? 0 : slash);
  }
  if (!found) limit = limitIn(top);
  return limit;
}

}  // namespace

int CgroupV2QuotaCpus(std::string_view cpuMax) {
  cpuMax = TrimSpace(cpuMax);
  const auto space = cpuMax.find(' ');
  const std::string_view quota = cpuMax.substr(0, space);
  if (quota == "max") return 0;
  int64_t q = 0;
  int64_t period = 100000;  // the kernel's default when the text gives none
  if (!ParseWhole(quota, q)) return 0;
  if (space != std::string_view::npos && !ParseWhole(cpuMax.substr(space + 1), period)) return 0;
  return QuotaCpus(q, period);
}

int CgroupV1QuotaCpus(std::string_view quotaUs, std::string_view periodUs) {
  int64_t q = 0;
  int64_t period = 0;
  if (!ParseWhole(quotaUs, q) || !ParseWhole(periodUs, period)) return 0;
  return QuotaCpus(q, period);
}

int CgroupCpuLimit(const std::string& fsRoot, std::string_view selfCgroup) {
  int limit = 0;
  // Lines "hierarchy:controllers:path"; hierarchy 0 with no controllers is v2.
  size_t start = 0;
  while (start < selfCgroup.size()) {
    size_t end = selfCgroup.find('\n', start);
    if (end == std::string_view::npos) end = selfCgroup.size();
    const std::string_view line = selfCgroup.substr(start, end - start);
    start = end + 1;
    const auto c1 = line.find(':');
    const auto c2 = c1 == std::string_view::npos ? c1 : line.find(':', c1 + 1);
    if (c2 == std::string_view::npos) continue;
    const std::string_view controllers = line.substr(c1 + 1, c2 - c1 - 1);
    const std::string_view path = line.substr(c2 + 1);
    if (line.substr(0, c1) == "0" && controllers.empty()) {
      limit = TighterLimit(limit, WalkUp(fsRoot, path, [](const std::string& dir) {
                             std::string text;
                             return ReadText(dir + "/cpu.max", text) ? CgroupV2QuotaCpus(text) : 0;
                           }));
      continue;
    }
    bool cpu = false;
    for (size_t at = 0; at <= controllers.size();) {
      size_t comma = controllers.find(',', at);
      if (comma == std::string_view::npos) comma = controllers.size();
      if (controllers.substr(at, comma - at) == "cpu") cpu = true;
      at = comma + 1;
    }
    if (!cpu) continue;
    for (const char* folder : {"/cpu,cpuacct", "/cpuacct,cpu", "/cpu"}) {
      const std::string top = fsRoot + folder;
      std::ifstream probe(top + "/cpu.cfs_period_us");
      if (!probe) continue;
      limit = TighterLimit(limit, WalkUp(top, path, [](const std::string& dir) {
                             std::string quota, period;
                             if (!ReadText(dir + "/cpu.cfs_quota_us", quota) ||
                                 !ReadText(dir + "/cpu.cfs_period_us", period))
                               return 0;
                             return CgroupV1QuotaCpus(quota, period);
                           }));
      break;
    }
  }
  return limit;
}

int CountUsableProcessors() {
  int count = 0;
  // The mask may be larger than the default cpu_set_t on machines of many CPUs.
  for (int cpus = CPU_SETSIZE; cpus <= (1 << 16) && count == 0; cpus *= 2) {
    cpu_set_t* set = CPU_ALLOC(cpus);
    if (!set) break;
    const size_t size = CPU_ALLOC_SIZE(cpus);
    CPU_ZERO_S(size, set);
    if (sched_getaffinity(0, size, set) == 0) {
      count = CPU_COUNT_S(size, set);
    } else if (errno != EINVAL) {
      CPU_FREE(set);
      break;
    }
    CPU_FREE(set);
  }
  if (count <= 0) count = static_cast<int>(std::thread::hardware_concurrency());
  std::string self;
  if (ReadText("/proc/self/cgroup", self)) {
    const int quota = CgroupCpuLimit("/sys/fs/cgroup", self);
    if (quota > 0) count = std::min(count, quota);
  }
  return std::max(count, 1);
}

int PlatformProcessorCount() {
  // Read once: the mask and the cgroup files cost more than a threaded dab's own
  // bookkeeping.
  static const int count = CountUsableProcessors();
  return count;
}

}  // namespace sarn
