#pragma once
// The developer benchmarks run from the command line, without any window or display:
//
//   tavrik --dev-bench NAME...
//
// Each name runs one benchmark on a headless canvas and prints its lines, in the
// order given. An unknown name is reported on the error stream before anything
// runs, and the exit code is then non-zero.

#include <cstdio>
#include <string>
#include <vector>

#include "engine/headless/dev_bench_sink.h"

namespace sarn {

// One benchmark the command can run: its name on the command line and the routine
// that prints its lines. A routine returns false when it could not complete (its
// last line says why).
struct TDevBenchEntry {
  const char* name;
  bool (*run)(const TBenchSink& sink);
};

// Every benchmark the command knows, in the order the usage lists them.
const std::vector<TDevBenchEntry>& DevBenchTable();

// The entry for a name; nullptr when there is none.
const TDevBenchEntry* FindDevBench(const std::string& name);

// Whether the arguments ask for the benchmarks (recognised before any window starts).
bool IsDevBenchCommand(int argc, const char* const* argv);

// Runs the named benchmarks; the process exit code (0 when every one completed).
int RunDevBenchCommand(int argc, const char* const* argv, std::FILE* out, std::FILE* err);

}  // namespace sarn
