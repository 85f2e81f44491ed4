/*
 * Maps command-line names to benchmark routines and runs the chosen ones in the order given. Each
 * result line is printed to the output stream as it is produced. Every argument is checked against
 * the table before any benchmark starts, so a bad name costs only the usage message.
 */
#include "engine/headless/dev_bench_command.h"

#include <string_view>

#include "engine/headless/dev_bench_alloc.h"
#include "engine/headless/dev_bench_stroke.h"
#include "engine/headless/dev_bench_view.h"
#include "engine/headless/draw_bench.h"
#include "engine/input/event_ops.h"
#include "engine/ops/event_ops_impl.h"

namespace sarn {
namespace {

// Each wrapper gives a benchmark the table's plain function type. MemoryBench has two overloads,
// so its bare name would not select one.
bool RunAllocBench(const TBenchSink& sink) { return AllocBench(sink); }
bool RunMemoryBench(const TBenchSink& sink) { return MemoryBench(sink); }
bool RunStrokeBench(const TBenchSink& sink) { return StrokeBench(sink); }
bool RunUVBench(const TBenchSink& sink) { return ViewUpdateBench(sink); }

std::string DevBenchNames() {
  std::string names;
  for (const TDevBenchEntry& e : DevBenchTable()) {
    if (!names.empty()) names += ", ";
    names += e.name;
  }
  return names;
}

}  // namespace

// The table is built once, on the first call; each entry's name is its command-line spelling.
const std::vector<TDevBenchEntry>& DevBenchTable() {
  static const std::vector<TDevBenchEntry> table = {
      {"fill1", RunFill1Bench},
      {"fill8", RunFill8Bench},
      {"mipmap", RunMipmapBench},
      {"circle", RunCircleBench},
      {"rot", RunRotBench},
      {"line", RunLineBench},
      {"alloc", RunAllocBench},
      {"memory", RunMemoryBench},
      {"stroke", RunStrokeBench},
      {"uv", RunUVBench},
  };
  return table;
}

const TDevBenchEntry* FindDevBench(const std::string& name) {
  for (const TDevBenchEntry& e : DevBenchTable())
    if (name == e.name) return &e;
  return nullptr;
}

bool IsDevBenchCommand(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i)
    if (std::string_view(argv[i]) == "--dev-bench") return true;
  return false;
}

int RunDevBenchCommand(int argc, const char* const* argv, std::FILE* out, std::FILE* err) {
  std::vector<const TDevBenchEntry*> chosen;
  bool seenFlag = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--dev-bench") {
      seenFlag = true;
      continue;
    }
    // Names are looked up only after the flag, so any argument before it counts as unknown. For
    // example, "circle --dev-bench" exits with 2.
    const TDevBenchEntry* entry = seenFlag ? FindDevBench(arg) : nullptr;
    if (!entry) {
      std::fprintf(err, "tavrik: unknown benchmark %s (known: %s)\n", arg.c_str(), DevBenchNames().c_str());
      return 2;
    }
    chosen.push_back(entry);
  }
  if (chosen.empty()) {
    std::fprintf(err, "tavrik: --dev-bench needs one or more of: %s\n", DevBenchNames().c_str());
    return 2;
  }
  const TBenchSink sink = [out](const std::string& line) {
    std::fprintf(out, "%s\n", line.c_str());
    // Each line is flushed at once, so results appear while later benchmarks are still running.
    std::fflush(out);
  };
  // Gestures commit through the document operations, as in the application.
  SetEventOps(&DocumentEventOps());
  int result = 0;
  // A failing benchmark sets the exit code to 1, but the rest still run. A name given twice runs
  // twice.
  for (const TDevBenchEntry* entry : chosen)
    if (!entry->run(sink)) result = 1;
  SetEventOps(nullptr);
  return result;
}

}  // namespace sarn
