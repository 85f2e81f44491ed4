// Runs the real executable's developer benchmarks with no display: every line of
// the allocation and stroke benchmarks, and an unknown name refused.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace sarn {
namespace {

namespace fs = std::filesystem;

// Exit code (-1 when the process did not exit normally), stdout split into lines, and the whole of
// stderr.
struct TBenchRun {
  int code = -1;
  std::vector<std::string> lines;
  std::string err;
};

// Runs the built executable with the display variables unset, so the benchmarks must run headless.
// Output passes through files in a folder named by the pid, which is removed afterwards.
TBenchRun RunDevBench(const std::string& names) {
  const fs::path dir = fs::temp_directory_path() / ("tavrik_dev_bench_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string outPath = (dir / "out.txt").string();
  const std::string errPath = (dir / "err.txt").string();
  const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM '" + std::string(TAVRIK_APP_BIN) +
                          "' --dev-bench " + names + " >'" + outPath + "' 2>'" + errPath + "'";
  const int status = std::system(cmd.c_str());
  TBenchRun run;
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream out(outPath);
  for (std::string line; std::getline(out, line);) run.lines.push_back(line);
  std::ifstream err(errPath);
  std::stringstream ss;
  ss << err.rdbuf();
  run.err = ss.str();
  fs::remove_all(dir);
  return run;
}

TEST(DevBenchRunTest, AllocAndStrokePrintTheirLinesWithoutADisplay) {
  const TBenchRun run = RunDevBench("alloc stroke");
  ASSERT_EQ(run.code, 0) << run.err;
  // Alloc prints 4 lines and stroke 14: 13 "Name: N ms" lines, 3 lines of three comma-separated
  // integers and 2 empty lines.
  ASSERT_EQ(run.lines.size(), 4u + 14u);
  const std::regex timing(R"(^[A-Za-z][^:]*: -?\d+ ms$)");
  const std::regex stages(R"(^-?\d+,-?\d+,-?\d+$)");
  int timings = 0, stageLines = 0, empty = 0;
  for (const std::string& line : run.lines) {
    if (line.empty()) ++empty;
    else if (std::regex_match(line, stages)) ++stageLines;
    else if (std::regex_match(line, timing)) ++timings;
    else ADD_FAILURE() << "unexpected line: " << line;
  }
  EXPECT_EQ(timings, 4 + 9);
  EXPECT_EQ(stageLines, 3);
  EXPECT_EQ(empty, 2);
  // rfind(prefix, 0) == 0 is a starts-with test.
  EXPECT_EQ(run.lines[0].rfind("Alloc T: ", 0), 0u);
  EXPECT_EQ(run.lines[4].rfind("Stroke (Pen): ", 0), 0u);
  EXPECT_EQ(run.lines.back().rfind("UI Stroke (1bpp / 33% / S): ", 0), 0u);
}

TEST(DevBenchRunTest, AnUnknownNameExitsWithAMessage) {
  const TBenchRun run = RunDevBench("alloc nosuch");
  EXPECT_NE(run.code, 0);
  // The whole name list is refused before anything runs, so there is no output even though alloc
  // is named first.
  EXPECT_TRUE(run.lines.empty());
  EXPECT_NE(run.err.find("unknown benchmark nosuch"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace sarn
