#pragma once
// Google Benchmark's console output, keeping each case's best (lowest) real time in
// milliseconds over its repetitions, the run least disturbed by other work on the
// machine, and the line that prints the peer's time over ours for two cases.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

class CBestMsReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> best;
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.run_type != Run::RT_Iteration) continue;
      const std::string name = r.run_name.function_name;
      const double ms = r.GetAdjustedRealTime();
      auto it = best.find(name);
      if (it == best.end()) best[name] = ms;
      else it->second = std::min(it->second, ms);
    }
  }
};

// `ours` and `peer` name two cases: above 1 we are faster.
inline void PrintBestRatio(const char* what, const std::map<std::string, double>& best, const char* ours,
                           const char* peer) {
  auto a = best.find(ours);
  auto b = best.find(peer);
  if (a == best.end() || b == best.end() || a->second <= 0.0) return;
  std::printf("%s: %.3f ms / %.3f ms = %.2f\n", what, b->second, a->second, b->second / a->second);
}
