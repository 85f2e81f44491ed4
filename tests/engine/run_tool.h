#pragma once
// Runs an outside program through the shell, for the checks that read our files with
// other tools: its standard output and error together, and whether it exited with 0.

#include <cstdio>
#include <string>

namespace sarn::test {

struct RunResult {
  std::string out;
  bool ok = false;
};

inline RunResult RunTool(const std::string& command) {
  RunResult r;
  FILE* p = popen((command + " 2>&1").c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  r.ok = pclose(p) == 0;
  return r;
}

inline bool HaveTool(const std::string& name) { return RunTool("command -v " + name).ok; }

}  // namespace sarn::test
