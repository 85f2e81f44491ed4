#pragma once
// Google Benchmark's console output (when `echo` is set), keeping each case's best
// real time in milliseconds over its repetitions, the run least disturbed by other
// work on the machine, with the fresh pages that run met (its "faults" counter), and
// whether a case failed.

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

class CBestReporter : public benchmark::ConsoleReporter {
 public:
  explicit CBestReporter(bool echo) : echo_(echo) {}
  std::map<std::string, double> best;
  std::map<std::string, double> faults;
  bool failed = false;
  bool ReportContext(const Context& context) override {
    return !echo_ || ConsoleReporter::ReportContext(context);
  }
  void ReportRuns(const std::vector<Run>& runs) override {
    if (echo_) ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.run_type != Run::RT_Iteration) continue;
      if (r.error_occurred) {
        failed = true;
        continue;
      }
      const std::string name = r.run_name.function_name;
      const double ms = r.GetAdjustedRealTime();
      auto [it, added] = best.emplace(name, ms);
      if (!added && ms >= it->second) continue;
      it->second = ms;
      auto f = r.counters.find("faults");
      faults[name] = f == r.counters.end() ? 0.0 : static_cast<double>(f->second);
    }
  }

 private:
  bool echo_;
};
