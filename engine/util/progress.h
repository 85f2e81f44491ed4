#pragma once
// Progress reports of long operations, throttled to one report per 100 ms by one
// tick shared by every operation of the process.

#include <cstdint>

namespace sarn {

// One report, passed by value. Fields a kind does not use carry no meaning.
struct CProgressCallbackInfo {
  int32_t type = 0;       // 0 percentage, 1 step of a known total, 2 running count
  double percent = 0.0;   // kind 0: share done, 0.0 to 100.0
  int32_t cur = 0;        // kind 1: steps done
  int32_t max = 0;        // kind 1: total steps (a receiver treats 0 as 1)
  int32_t count = 0;      // kind 2: units done so far
};

// Returns false when the user asked to cancel. A null callback means nobody listens.
using ProgressCallback = bool (*)(CProgressCallbackInfo info);

// Reports cur of max as a percentage (nothing is sent when max is 0).
bool CallbackPercent(ProgressCallback fn, int cur, int max);
// Reports a percentage the caller computed.
bool CallbackPercent(ProgressCallback fn, double percent);
// Reports step cur of max.
bool CallbackStep(ProgressCallback fn, int cur, int max);
// Stores the current tick in *now and says whether a report may be sent now (and,
// if so, takes the 100 ms window); for senders that build their own record.
bool ShouldCallback(uint64_t* now);

// The tick of the last report that was passed on (0 at start).
uint64_t GetLastProgressTick();
void SetLastProgressTick(uint64_t tick);

}  // namespace sarn
