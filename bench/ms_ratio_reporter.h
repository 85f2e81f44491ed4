#pragma once
// Google Benchmark's console output, keeping each case's best real time in
// milliseconds over its repetitions (the one least disturbed by other work on the
// machine), and the line that prints the peer's time over ours for two of them.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

class CRatioReporter : public benchmark::ConsoleReporter {
 public:
  // A case's name without the "/repeats:N" that its repetitions add, so that the
  // ratios name cases the same however often they are repeated.
  static std::string WithoutRepeats(std::string name) {
    const size_t at = name.find("/repeats:");
    if (at != std::string::npos) {
      const size_t end = name.find('/', at + 1);
      name.erase(at, end == std::string::npos ? std::string::npos : end - at);
    }
    return name;
  }

  std::map<std::string, double> ms;
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
      const double t = r.GetAdjustedRealTime();
      auto [it, added] = ms.emplace(WithoutRepeats(r.benchmark_name()), t);
      if (!added && t < it->second) it->second = t;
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
