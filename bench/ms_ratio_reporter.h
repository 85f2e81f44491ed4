#pragma once
// Google Benchmark's console output, keeping each case's real time in milliseconds,
// and the line that prints the peer's time over ours for two of them.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

class CRatioReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> ms;
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.run_type == Run::RT_Iteration) ms[r.benchmark_name()] = r.GetAdjustedRealTime();
    }
  }
};

// `a` is ours, `b` the peer: above 1 we are faster.
inline void PrintRatio(const char* what, const std::map<std::string, double>& ms, const char* a, const char* b) {
  auto ia = ms.find(a);
  auto ib = ms.find(b);
  if (ia == ms.end() || ib == ms.end() || ia->second <= 0.0) return;
  std::printf("%s: %.3f ms / %.3f ms = %.2f\n", what, ib->second, ia->second, ib->second / ia->second);
}
