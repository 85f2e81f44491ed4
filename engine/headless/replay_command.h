#pragma once
// The command-line stroke replay, run without any window or display:
//
//   tavrik --replay SCRIPT (--new W H [--bpp 1|8|32] [--dpi N] | --open FILE)
//          --out FILE [--timings]
//
// The script is read whole first; any error is reported on the error stream with
// the file (and line) it concerns, the exit code is non-zero and nothing is written.
// The output's writer is chosen by its extension, as the save command chooses it.

#include <cstdio>

namespace sarn {

// Whether the arguments ask for a replay (recognised before any window starts).
bool IsReplayCommand(int argc, const char* const* argv);

// Runs the replay; the process exit code. Timings, when asked for, go to out.
int RunReplayCommand(int argc, const char* const* argv, std::FILE* out, std::FILE* err);

}  // namespace sarn
