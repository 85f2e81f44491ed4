#pragma once
// How many CPUs this process may use: the CPUs of its affinity mask, further cut by
// a cgroup CPU quota where one is set, at least 1. The machine's own count
// (std::thread::hardware_concurrency) is no guide under taskset, in a container or in
// a cgroup limited to fewer cores, and threads beyond what the process may use only
// queue for the same cores.

#include <string>
#include <string_view>

namespace sarn {

// Read once, on first use.
int PlatformProcessorCount();

// Counted now: the calling thread's affinity mask and the quota of its cgroup.
int CountUsableProcessors();

// The CPUs a cgroup v2 `cpu.max` text allows ("max 100000": no limit, 0; "150000
// 100000": 2, a part CPU counting whole), 0 when there is no limit or the text is not
// understood.
int CgroupV2QuotaCpus(std::string_view cpuMax);
// The same for cgroup v1's cpu.cfs_quota_us (-1: no limit) and cpu.cfs_period_us.
int CgroupV1QuotaCpus(std::string_view quotaUs, std::string_view periodUs);

// The tightest quota on the way from the process's cgroup up to the root, 0 for none.
// fsRoot is where the cgroup file systems are mounted (/sys/fs/cgroup) and selfCgroup
// the text of /proc/self/cgroup; both v2 (cpu.max) and v1 (the cpu controller's
// cfs files, in a folder named cpu or cpu,cpuacct) are looked for.
int CgroupCpuLimit(const std::string& fsRoot, std::string_view selfCgroup);

}  // namespace sarn
