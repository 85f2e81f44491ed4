#include "engine/util/progress.h"

#include "engine/util/tick.h"

namespace sarn {
namespace {

// Shared by every sender, so a new operation's first report waits for the
// previous operation's last one to be 100 ms old. User-interface thread only.
uint64_t lastProgressTick = 0;

constexpr uint64_t kProgressInterval = 100;

// Steps 2 and 3 of every sender: true when the window is open, which it then takes.
bool TakeWindow(uint64_t* now) {
  *now = NTick();
  if (*now - lastProgressTick < kProgressInterval) return false;
  lastProgressTick = *now;
  return true;
}

}  // namespace

bool CallbackPercent(ProgressCallback fn, int cur, int max) {
  if (!fn) return true;
  uint64_t now = 0;
  if (!TakeWindow(&now)) return true;
  if (max == 0) return true;
  CProgressCallbackInfo info;
  info.type = 0;
  info.percent = static_cast<double>(cur) / static_cast<double>(max) * 100.0;
  return fn(info);
}

bool CallbackPercent(ProgressCallback fn, double percent) {
  if (!fn) return true;
  uint64_t now = 0;
  if (!TakeWindow(&now)) return true;
  CProgressCallbackInfo info;
  info.type = 0;
  info.percent = percent;
  return fn(info);
}

bool CallbackStep(ProgressCallback fn, int cur, int max) {
  if (!fn) return true;
  uint64_t now = 0;
  if (!TakeWindow(&now)) return true;
  CProgressCallbackInfo info;
  info.type = 1;
  info.percent = 0.0;
  info.cur = cur;
  info.max = max;
  return fn(info);
}

bool ShouldCallback(uint64_t* now) { return TakeWindow(now); }

uint64_t GetLastProgressTick() { return lastProgressTick; }

void SetLastProgressTick(uint64_t tick) { lastProgressTick = tick; }

}  // namespace sarn
