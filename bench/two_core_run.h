#pragma once
// Runs this program again on two of the CPUs the caller allows, so that one run
// prints the all-core table and the two-core one; or again with one argument, for
// its output (a first run in a fresh process). The two are the first two of the
// caller's affinity mask (`taskset -c 4,5 scripts/bench` keeps both runs on 4 and 5;
// a caller that allows two or fewer gives them as they are). The child finds
// `pinnedEnv` set, and the CPUs it runs on in CoresLabel().

#include <sched.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace sarn::bench {

// The CPUs this process may run on, ascending.
inline std::vector<int> AllowedCpus() {
  std::vector<int> cpus;
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) return cpus;
  for (int c = 0; c < CPU_SETSIZE; ++c) {
    if (CPU_ISSET(c, &set)) cpus.push_back(c);
  }
  return cpus;
}

// The first two of them.
inline std::vector<int> TwoAllowedCpus() {
  std::vector<int> cpus = AllowedCpus();
  if (cpus.size() > 2) cpus.resize(2);
  return cpus;
}

// "cores 4,5": the CPUs this process may run on, for the table's heading.
inline std::string CoresLabel() {
  std::string label = "cores ";
  const std::vector<int> cpus = AllowedCpus();
  for (size_t i = 0; i < cpus.size(); ++i) {
    if (i) label += ',';
    label += std::to_string(cpus[i]);
  }
  return label;
}

// Starts this program again with the same arguments, with env set, on the given
// CPUs (all the caller allows when empty), and waits for it. usage, when given,
// receives the child's resource use (its peak resident size among them). False when
// the child could not be started or failed.
inline bool RunSelfOn(const std::vector<int>& cpus, int argc, char** argv, const char* env,
                      rusage* usage = nullptr) {
  char self[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return false;
  self[n] = '\0';
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    if (!cpus.empty()) {
      cpu_set_t set;
      CPU_ZERO(&set);
      for (int c : cpus) CPU_SET(c, &set);
      if (sched_setaffinity(0, sizeof set, &set) != 0) _exit(126);
    }
    setenv(env, "1", 1);
    std::vector<char*> args{self};
    for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
    args.push_back(nullptr);
    execv(self, args.data());
    _exit(127);
  }
  int status = 0;
  rusage used{};
  if (wait4(pid, &status, 0, &used) != pid) return false;
  if (usage) *usage = used;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Starts this program again with the one argument `arg`, on the CPUs this process
// may use, and reads what it writes to standard output into *out. False when it
// could not be started or failed.
inline bool RunSelfForOutput(const std::string& arg, std::string* out) {
  char self[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return false;
  self[n] = '\0';
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
  std::string flag = arg;
  char* args[] = {self, flag.data(), nullptr};
  pid_t pid = 0;
  const bool spawned = posix_spawn(&pid, self, &actions, nullptr, args, environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  close(pipeEnds[1]);
  out->clear();
  char buf[256];
  ssize_t got = 0;
  while (spawned && (got = read(pipeEnds[0], buf, sizeof buf)) > 0) out->append(buf, static_cast<size_t>(got));
  close(pipeEnds[0]);
  int status = 0;
  return spawned && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The same on TwoAllowedCpus(), with pinnedEnv set.
inline bool RunSelfOnTwoCores(int argc, char** argv, const char* pinnedEnv, rusage* usage = nullptr) {
  const std::vector<int> cpus = TwoAllowedCpus();
  return !cpus.empty() && RunSelfOn(cpus, argc, argv, pinnedEnv, usage);
}

// The best first run of a case over `runs` fresh processes of this program, each
// started with flag + name and printing its milliseconds and the fresh pages it met;
// a negative time when a child failed.
struct TFirst {
  double ms = -1.0;
  double faults = 0.0;
};

inline TFirst BestFirstRun(const std::string& flag, const std::string& name, int runs) {
  TFirst best;
  for (int i = 0; i < runs; ++i) {
    std::string text;
    if (!RunSelfForOutput(flag + name, &text)) return TFirst{};
    TFirst run;
    if (std::sscanf(text.c_str(), "%lf %lf", &run.ms, &run.faults) != 2 || run.ms <= 0.0) return TFirst{};
    if (best.ms < 0.0 || run.ms < best.ms) best = run;
  }
  return best;
}

}  // namespace sarn::bench
