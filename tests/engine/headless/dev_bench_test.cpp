// The developer benchmarks' routines: the allocation probe's limits, the lines each
// benchmark prints, the settings and tool they put back, and the command's table.

#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "engine/brush/brush_info.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_merged.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_system.h"
#include "engine/headless/dev_bench_alloc.h"
#include "engine/headless/dev_bench_clock.h"
#include "engine/headless/dev_bench_command.h"
#include "engine/headless/dev_bench_stroke.h"
#include "engine/headless/dev_bench_view.h"
#include "engine/headless/malloc_test.h"
#include "engine/headless/manga_mobile.h"
#include "engine/headless/stroke_replay.h"
#include "engine/input/manga_tool.h"
#include "engine/view/manga_view.h"
#include "platform/memory_query.h"
#include "platform/tick.h"

namespace sarn {
namespace {

// One mebibyte, the unit of the probe budgets.
constexpr uint64_t kMiB = uint64_t{1} << 20;

// Collects every line a benchmark sends. The sink captures this, so the TBenchLines must outlive
// every use of the sink.
struct TBenchLines {
  std::vector<std::string> lines;
  TBenchSink Sink() {
    return [this](const std::string& line) { lines.push_back(line); };
  }
};

// ---- the allocation probe

TEST(MallocTestTest, StopsWhereTheBudgetEndsAsIfRefused) {
  // MallocTest(blockSize, &timedOut, budget) counts the whole blocks that fit in the budget.
  // timedOut starts true to show it gets cleared.
  struct TCase {
    int blockSize;
    uint64_t budget;
    int blocks;
  } cases[] = {
      {1 << 20, 5 * kMiB, 5},               // exactly five fit
      {1 << 20, 5 * kMiB + kMiB / 2, 5},    // half a block more is not a block
      {10 << 20, 5 * kMiB, 0},              // not even one
      {1 << 20, 0, 0},                      // nothing available
      {0, 100 * kMiB, 0},                   // no size, no blocks
      {-4096, 100 * kMiB, 0},               // nor for a negative one
  };
  for (const TCase& c : cases) {
    bool timedOut = true;
    EXPECT_EQ(MallocTest(c.blockSize, &timedOut, c.budget), c.blocks) << c.blockSize << " in " << c.budget;
    EXPECT_FALSE(timedOut);
  }
}

TEST(MallocTestTest, StaysWithinItsTable) {
  bool timedOut = true;
  // A 2^40 budget with 16-byte blocks would allow far more, so the count stops at
  // kMallocTestTableSize, the number of blocks it can hold.
  EXPECT_EQ(MallocTest(16, &timedOut, uint64_t{1} << 40), kMallocTestTableSize);
  EXPECT_FALSE(timedOut);
}

// The fake clock's running value. Each test that uses it resets it first.
uint64_t g_probeClock = 0;
// Each reading is six seconds after the last: the second block passes the limit.
uint64_t SlowProbeClock() { return g_probeClock += 6000; }

TEST(MallocTestTest, TheTimeLimitEndsAProbeAndCountsItsLastBlock) {
  // Every test that installs a tick source passes nullptr afterwards, so later tests read the
  // normal clock.
  g_probeClock = 0;
  SetTickSource(&SlowProbeClock);
  bool timedOut = false;
  const int count = MallocTest(1 << 20, &timedOut, 100 * kMiB);
  SetTickSource(nullptr);
  // Two blocks: the second one passes the time limit and is still counted.
  EXPECT_EQ(count, 2);
  EXPECT_TRUE(timedOut);
}

TEST(MemoryBenchTest, SixLinesInMegabytesWithinTheBudget) {
  TBenchLines out;
  EXPECT_TRUE(MemoryBench(out.Sink(), 25 * kMiB));
  // The three numbers are the megabytes obtained, the block size in MB and the elapsed
  // milliseconds, which may be negative.
  const std::regex shape(R"(^(\d+) \[MB\] \(malloc/(\d+)MB\) -?\d+ \[ms\]$)");
  const char* sizes[] = {"1", "10", "100", "256", "512", "1024"};
  // In 25 MiB, 1 MB blocks give 25, 10 MB blocks give 20, and the larger sizes give none.
  const char* megabytes[] = {"25", "20", "0", "0", "0", "0"};
  ASSERT_EQ(out.lines.size(), 6u);
  for (size_t i = 0; i < 6; ++i) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(out.lines[i], m, shape)) << out.lines[i];
    EXPECT_EQ(m[1], megabytes[i]) << out.lines[i];
    EXPECT_EQ(m[2], sizes[i]) << out.lines[i];
  }
}

TEST(MemoryBenchTest, AProbeOutOfTimeSaysSo) {
  g_probeClock = 0;
  SetTickSource(&SlowProbeClock);
  TBenchLines out;
  MemoryBench(out.Sink(), 3 * kMiB);
  SetTickSource(nullptr);
  ASSERT_EQ(out.lines.size(), 6u);
  // 1 MiB blocks: the second block passes the limit.
  EXPECT_EQ(out.lines[0].rfind("2 [MB] (malloc/1MB) ", 0), 0u) << out.lines[0];
  // " (timeout)" is ten characters, so this checks that the line ends with it.
  EXPECT_EQ(out.lines[0].substr(out.lines[0].size() - 10), " (timeout)");
  // 10 MiB blocks do not fit: refused at once, not out of time.
  EXPECT_EQ(out.lines[1].find("(timeout)"), std::string::npos) << out.lines[1];
}

// ---- the result line

TEST(DevBenchLineTest, MillisecondsAsASignedThirtyTwoBitValue) {
  // The milliseconds are cut to 32 bits and read as signed: 0xFFFFFFFF shows as -1 and 2^32 + 5 as
  // 5.
  EXPECT_EQ(DevBenchLine("Alloc T: ", 0), "Alloc T: 0 ms");
  EXPECT_EQ(DevBenchLine("x: ", 1234), "x: 1234 ms");
  EXPECT_EQ(DevBenchLine("x: ", 0xFFFFFFFFll), "x: -1 ms");
  EXPECT_EQ(DevBenchLine("x: ", (int64_t{1} << 32) + 5), "x: 5 ms");
}

uint64_t g_wrapClock = 0;
// Returns the current value, then moves it on 30 ticks, wrapping at 32 bits.
uint64_t WrappingClock() {
  const uint64_t t = g_wrapClock;
  g_wrapClock = (g_wrapClock + 30) & 0xFFFFFFFFu;
  return t;
}

TEST(DevBenchLineTest, TheBracketSpansTheWrapOfTheTick) {
  // Before reads 0xFFFFFFF0 and After reads 0x0000000E. Taken modulo 2^32 their difference is 30,
  // not a huge negative.
  g_wrapClock = 0xFFFFFFF0u;
  SetTickSource(&WrappingClock);
  CDevBenchClock clock;
  clock.Before();
  clock.After();
  SetTickSource(nullptr);
  EXPECT_EQ(clock.BenchTick, 30);
}

// ---- the benchmarks' lines

bool IsTimingLine(const std::string& line, const std::string& label) {
  // A timing line is the label followed by a signed integer and " ms", with nothing else.
  return line.compare(0, label.size(), label) == 0 &&
         std::regex_match(line.substr(label.size()), std::regex(R"(-?\d+ ms)"));
}

TEST(AllocBenchTest, FourTimingLines) {
  TBenchLines out;
  ASSERT_TRUE(AllocBench(out.Sink()));
  const char* labels[] = {"Alloc T: ", "Alloc T (NC): ", "Alloc P (Pixel): ", "Alloc P (Fill): "};
  ASSERT_EQ(out.lines.size(), 4u);
  for (size_t i = 0; i < 4; ++i) EXPECT_TRUE(IsTimingLine(out.lines[i], labels[i])) << out.lines[i];
}

TEST(StrokeBenchTest, FourteenLinesTwoEmptyDrawnWithTheBrushAndTheToolPutBack) {
  // The user is on the rectangle fill: the benchmark must still draw brush strokes.
  CMangaTool before;
  // Keeps the user's tool so that it can be restored at the end, since MangaTool() is shared by
  // all tests.
  before.Copy(MangaTool());
  MangaTool().SetFillRect();
  TBenchLines out;
  CMangaMobile mobile;
  ASSERT_TRUE(StrokeBench(out.Sink(), nullptr, mobile));
  EXPECT_TRUE(MangaTool().IsFillRect());

  // An empty string marks a blank line, and "," marks a line of three comma-separated integers;
  // the rest are timing labels.
  const std::vector<std::string> labels = {
      "Stroke (Pen): ", "Stroke (Pen/NC): ", "Stroke (Air): ", "", "UI Stroke (R 500): ", ",",
      "UI Stroke (R 100): ", "UI Stroke (R 500 / 50%): ", ",", "UI Stroke (R 500 / 33%): ", ",", "",
      "UI Stroke (1bpp / 33%): ", "UI Stroke (1bpp / 33% / S): "};
  ASSERT_EQ(out.lines.size(), 14u);
  for (size_t i = 0; i < labels.size(); ++i) {
    if (labels[i].empty()) EXPECT_EQ(out.lines[i], "") << i;
    else if (labels[i] == ",") EXPECT_TRUE(std::regex_match(out.lines[i], std::regex(R"(-?\d+,-?\d+,-?\d+)")))
        << out.lines[i];
    else EXPECT_TRUE(IsTimingLine(out.lines[i], labels[i])) << out.lines[i];
  }

  // The last canvas: a 1-bit layer with the arc drawn on it, inside the whole-page
  // selection, and nothing in the open quarter of the circle.
  CMangaLayer* layer = mobile.Engine->ActiveLayer();
  ASSERT_NE(layer, nullptr);
  std::vector<CVector2<double>> path;
  // SetStroke rebuilds the 200-point path the benchmark drew, so points along it must be ink on
  // the 1-bit image.
  SetStroke(path, 200);
  for (size_t i : {size_t{1}, size_t{60}, size_t{120}, size_t{198}}) {
    EXPECT_EQ(layer->img1.PixelGet(static_cast<int>(path[i].x), static_cast<int>(path[i].y)).v, 1)
        << path[i].x << "," << path[i].y;
  }
  EXPECT_EQ(layer->img1.PixelGet(650, 2350).v, 0);
  MangaTool().Copy(before);
}

// ---- the view benchmarks

TEST(ViewBenchTest, WithoutAViewEachSaysSoAlone) {
  TBenchLines m, sc, uv;
  // With no view, the M and SC benchmarks print "No Active Child" and UV prints nothing.
  UpdateViewM(m.Sink(), nullptr, nullptr);
  UpdateViewSC(sc.Sink(), nullptr, nullptr);
  UV(uv.Sink(), nullptr, nullptr);
  EXPECT_EQ(m.lines, std::vector<std::string>{"No Active Child"});
  EXPECT_EQ(sc.lines, std::vector<std::string>{"No Active Child"});
  EXPECT_TRUE(uv.lines.empty());
}

class ViewBenchFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // A headless 400x300 window with a 600x500 canvas, and one pixel set so that redraws have
    // content.
    mobile.OnResize(400, 300);
    ASSERT_TRUE(mobile.CanvasNew(600, 500));
    mobile.Engine->LayerAt(0)->img32.PixelSet(10, 10, TBpp32(0xFF0000FFu));
  }
  CMangaMobile mobile;
};

TEST_F(ViewBenchFixture, UpdateViewMTimesFiveRedrawsAndPutsTheSettingsBack) {
  // Runs with both settings off and then on; the benchmark must put each back as it found it.
  for (bool on : {false, true}) {
    mobile.System->multiThread = on;
    mobile.Engine->merged->enabled = on;
    TBenchLines out;
    UpdateViewM(out.Sink(), mobile.View, nullptr);
    const char* labels[] = {"merged: ", "no cache: ", "cached: ", "no cache (MT): ", "cached (MT): "};
    ASSERT_EQ(out.lines.size(), 5u);
    for (size_t i = 0; i < 5; ++i) EXPECT_TRUE(IsTimingLine(out.lines[i], labels[i])) << out.lines[i];
    EXPECT_EQ(mobile.System->multiThread, on);
    EXPECT_EQ(mobile.Engine->merged->enabled, on);
  }
  // The cache was built whole while it was on.
  mobile.Engine->merged->enabled = true;
  // Turning the merged cache back on finds it already built by the run with it enabled.
  EXPECT_TRUE(mobile.Engine->merged->MergedReady());
}

TEST_F(ViewBenchFixture, UpdateViewSCLeavesTheScrollCacheOnAndThreadsAsTheyWere) {
  // Both settings start off. Afterwards the scroll cache is left on while the thread setting is
  // kept as it was.
  mobile.System->scrollCache = false;
  mobile.System->multiThread = false;
  TBenchLines out;
  UpdateViewSC(out.Sink(), mobile.View, nullptr);
  const std::vector<std::string> labels = {"Single Thread", "No SC: ", "SC: ", "SC: ", "SC Disabled: ", "",
                                           "Multi Thread",  "No SC: ", "SC: ", "SC: ", "SC Disabled: "};
  ASSERT_EQ(out.lines.size(), labels.size());
  for (size_t i = 0; i < labels.size(); ++i) {
    // Lines that do not end in a space are fixed headers or blank lines and must match whole.
    if (labels[i].empty() || labels[i].back() != ' ') EXPECT_EQ(out.lines[i], labels[i]);
    else EXPECT_TRUE(IsTimingLine(out.lines[i], labels[i])) << out.lines[i];
  }
  EXPECT_TRUE(mobile.System->scrollCache);
  EXPECT_FALSE(mobile.System->multiThread);
}

TEST_F(ViewBenchFixture, UpdateViewSCRefusesADocumentWithAVisibleVectorObject) {
  int index = 0;
  CMangaLayer* layer = mobile.Engine->AddLayerVector(&index, false);
  ASSERT_NE(layer, nullptr);
  // The assertion below shows the added entry makes the visible count positive, which is what
  // makes the benchmark refuse and leave the scroll cache off.
  layer->vectors.add(nullptr);
  ASSERT_GT(mobile.Engine->VisibleVectorObjectNum(), 0);
  mobile.System->scrollCache = false;
  TBenchLines out;
  UpdateViewSC(out.Sink(), mobile.View, nullptr);
  EXPECT_EQ(out.lines, std::vector<std::string>{"Bad Test Data"});
  EXPECT_FALSE(mobile.System->scrollCache);
}

// ---- the command

struct TCapturedRun {
  int code = 0;
  std::string out, err;
};

// Reads from the start to the end and then closes the file, so the FILE* must not be used after
// this.
std::string ReadAll(std::FILE* f) {
  std::string text;
  std::rewind(f);
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
  std::fclose(f);
  return text;
}

// Prepends a program name as argv[0] and captures both streams in temporary files.
TCapturedRun RunCommand(std::vector<const char*> args) {
  args.insert(args.begin(), "tavrik");
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  TCapturedRun run;
  run.code = RunDevBenchCommand(static_cast<int>(args.size()), args.data(), out, err);
  run.out = ReadAll(out);
  run.err = ReadAll(err);
  return run;
}

TEST(DevBenchCommandTest, KnowsItsBenchmarksByName) {
  for (const char* name : {"alloc", "memory", "stroke", "uv"}) {
    const TDevBenchEntry* e = FindDevBench(name);
    ASSERT_NE(e, nullptr) << name;
    EXPECT_STREQ(e->name, name);
  }
  // Names match case by case exactly, and an empty name matches nothing.
  EXPECT_EQ(FindDevBench("Alloc"), nullptr);
  EXPECT_EQ(FindDevBench(""), nullptr);
  const char* replay[] = {"tavrik", "--replay", "s.txt"};
  const char* bench[] = {"tavrik", "--dev-bench", "alloc"};
  // Only the --dev-bench form is taken as this command.
  EXPECT_FALSE(IsDevBenchCommand(3, replay));
  EXPECT_TRUE(IsDevBenchCommand(3, bench));
}

TEST(DevBenchCommandTest, AnUnknownOrMissingNameRunsNothingAndFails) {
  struct TCase {
    std::vector<const char*> args;
    const char* message;
  } cases[] = {
      {{"--dev-bench", "alloc", "fast"}, "unknown benchmark fast"},
      {{"--dev-bench"}, "needs one or more of"},
      {{"stray", "--dev-bench", "alloc"}, "unknown benchmark stray"},
  };
  // Each bad command line fails, prints nothing on the output stream, and names the problem and
  // the known benchmarks on the error stream.
  for (const TCase& c : cases) {
    const TCapturedRun run = RunCommand(c.args);
    EXPECT_NE(run.code, 0);
    EXPECT_EQ(run.out, "") << "nothing runs before the names are checked";
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("alloc, memory, stroke, uv"), std::string::npos) << run.err;
  }
}

TEST(DevBenchCommandTest, PrintsTheViewSeriesOnAHeadlessCanvas) {
  const TCapturedRun run = RunCommand({"--dev-bench", "uv"});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.err, "");
  std::vector<std::string> lines;
  size_t start = 0;
  // Splits the output at each newline; text after the last newline would be dropped.
  for (size_t end; (end = run.out.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(run.out.substr(start, end - start));
  // Five cache timings, an empty line, then the two scroll-cache series.
  ASSERT_EQ(lines.size(), 5u + 1u + 11u) << run.out;
  EXPECT_TRUE(IsTimingLine(lines[0], "merged: "));
  EXPECT_EQ(lines[5], "");
  EXPECT_EQ(lines[6], "Single Thread");
  EXPECT_TRUE(IsTimingLine(lines[16], "SC Disabled: "));
}

}  // namespace
}  // namespace sarn
