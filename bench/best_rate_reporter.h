#pragma once
// Google Benchmark's console output, then one table: for every case the best rate
// of our side and of the peer over the repetitions (the run least disturbed by other
// work on the machine) and their ratio. Benchmarks are registered as
// "<side>/<case>", the rate being a user counter.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

class CBestRateReporter : public benchmark::ConsoleReporter {
 public:
  // `counter` names the rate, `ours` and `peer` the two sides; the labels head the
  // table's columns.
  CBestRateReporter(std::string counter, std::string ours, std::string peer, std::string caseLabel,
                    std::string oursLabel, std::string peerLabel)
      : counter_(std::move(counter)),
        ours_(std::move(ours)),
        peer_(std::move(peer)),
        caseLabel_(std::move(caseLabel)),
        oursLabel_(std::move(oursLabel)),
        peerLabel_(std::move(peerLabel)) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration) continue;
      const std::string name = run.run_name.function_name;
      const size_t slash = name.find('/');
      if (slash == std::string::npos) continue;
      auto it = run.counters.find(counter_);
      if (it == run.counters.end()) continue;
      double& best = rates_[name.substr(slash + 1)][name.substr(0, slash)];
      best = std::max(best, it->second.value);
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\n%-16s %16s %16s %8s\n", caseLabel_.c_str(), oursLabel_.c_str(), peerLabel_.c_str(), "ratio");
    for (const auto& [args, by] : rates_) {
      auto ours = by.find(ours_);
      auto peer = by.find(peer_);
      if (ours == by.end() || peer == by.end() || peer->second <= 0.0) continue;
      std::printf("%-16s %16.0f %16.0f %8.2f\n", args.c_str(), ours->second, peer->second,
                  ours->second / peer->second);
    }
  }

 private:
  std::string counter_, ours_, peer_, caseLabel_, oursLabel_, peerLabel_;
  std::map<std::string, std::map<std::string, double>> rates_;
};
