#include "engine/devtools/manga_bench.h"

#include "engine/devtools/debug_log.h"
#include "engine/util/tick.h"

namespace sarn {
namespace {

// Constant-initialised, so a stage timed from another static initialiser finds the
// table ready and no later constructor wipes what it recorded.
constinit CMangaBench g_bench;

constexpr const char* kLabels[CMangaBench::kSlotCount] = {
    "draw", "mm",        "view",     "res tmp", "res show", "vector", "draw show", "show tmp", "tmp dest",
    "post", "draw:draw", "draw:blt", "wc:get",  "wc:ext",   "wc:cpy", "wc:apl",    "wc:upd",
};

int g_recording = 0;

}  // namespace

CBenchRecording::CBenchRecording() { ++g_recording; }
CBenchRecording::~CBenchRecording() { --g_recording; }

bool CMangaBench::Profiling() { return g_recording > 0 || DebugLog().Visible(); }

void CMangaBench::Begin(int slot) {
  if (!Valid(slot)) return;
  const bool on = Profiling();
  untimed[slot] = !on;
  if (on) startTick[slot] = static_cast<int64_t>(NTick());
}

void CMangaBench::End(int slot) {
  if (!Valid(slot) || untimed[slot] || !Profiling()) return;
  // The clock is 32 bits wide: the span modulo 2^32 is the true one across a wrap.
  const uint32_t span = static_cast<uint32_t>(NTick()) - static_cast<uint32_t>(startTick[slot]);
  totalMs[slot] += span;
}

int CMangaBench::Ms(int slot) const {
  if (!Valid(slot)) return 0;
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(totalMs[slot])));
}

const char* CMangaBench::Label(int slot) { return Valid(slot) ? kLabels[slot] : ""; }

CMangaBench* MangaBench() { return &g_bench; }

}  // namespace sarn
