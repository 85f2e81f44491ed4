#pragma once
// The engine's built-in profiler: one process-wide table of 17 millisecond totals.
// The stroke and redraw paths bracket their stages with Begin and End; the developer
// logs print the totals and clear the group they printed. Everything runs on the
// user-interface thread, so the table has no lock.
//
// The clock is read only while profiling is on, that is while the developer log is
// shown or a benchmark or timed replay records (the only places the totals are
// read): a clock read costs tens of nanoseconds on some machines, a noticeable share
// of a small brush's step.

#include <cstdint>

namespace sarn {

// The slots by stage, grouped as the clear operations clear them.
enum TBenchSlot : int {
  // brush (ClearBrush)
  kBenchDraw = 0,    // one stroke step of the brush handler
  kBenchMipmap = 1,  // the layer update after a stroke step
  kBenchView = 2,    // the view redraw of the step's rectangle
  // view update (ClearUV)
  kBenchResTmp = 3,
  kBenchResShow = 4,
  kBenchVector = 5,
  kBenchDrawShow = 6,
  kBenchShowTmp = 7,
  kBenchTmpDest = 8,
  kBenchPost = 9,
  // brush update (ClearMB)
  kBenchBrushDraw = 10,  // the dab loop
  kBenchBrushBlt = 11,   // the rebuild of the dirty rectangle
  // watercolour edge (ClearWCE)
  kBenchWcGet = 12,
  kBenchWcExtend = 13,
  kBenchWcCopy = 14,
  kBenchWcApply = 15,
  kBenchWcUpdate = 16,
};

class CMangaBench {
 public:
  static constexpr int kSlotCount = 17;

  // Clears the brush group only, like ClearBrush; the one instance lives in static
  // storage, so everything else starts at zero.
  constexpr CMangaBench() { ClearBrush(); }

  // Slots outside 0..16 (negative ones included) are ignored, and so is every call
  // while profiling is off.
  void Begin(int slot);
  // Adds the milliseconds since the slot's last Begin (from 0 when there was none).
  // The span is taken modulo 2^32, so a stage across the wrap of the 32-bit clock
  // adds its true time. A stage whose Begin came while profiling was off adds
  // nothing.
  void End(int slot);
  // Profiling is on while the installed developer log is shown or while a
  // CBenchRecording lives.
  static bool Profiling();
  // The low 32 bits of the slot's total read as a signed value; 0 outside 0..16.
  int Ms(int slot) const;

  // Each clears the totals of one group; start ticks stay.
  constexpr void ClearBrush() { ClearRange(0, 2); }
  constexpr void ClearUV() { ClearRange(3, 9); }
  constexpr void ClearMB() { ClearRange(10, 11); }
  constexpr void ClearWCE() { ClearRange(12, 16); }

  // The name the logs print a slot under ("draw", "mm", ... "wc:upd"); empty
  // outside 0..16.
  static const char* Label(int slot);

  int64_t startTick[kSlotCount] = {};
  int64_t totalMs[kSlotCount] = {};
  // The slot's last Begin came while profiling was off: its End has no start.
  bool untimed[kSlotCount] = {};

 private:
  static constexpr bool Valid(int slot) {
    return static_cast<unsigned>(slot) < static_cast<unsigned>(kSlotCount);
  }
  constexpr void ClearRange(int first, int last) {
    for (int i = first; i <= last; ++i) totalMs[i] = 0;
  }
};

// The one table of the process.
CMangaBench* MangaBench();

// Turns profiling on for its lifetime, whether or not the log is shown: benchmarks
// and timed replays read the totals themselves. Scopes may nest.
class CBenchRecording {
 public:
  CBenchRecording();
  ~CBenchRecording();
  CBenchRecording(const CBenchRecording&) = delete;
  CBenchRecording& operator=(const CBenchRecording&) = delete;
};

}  // namespace sarn
