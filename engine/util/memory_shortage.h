#pragma once
// What a command learns when memory runs out. Allocations that fail (pixel
// buffers, and std::bad_alloc caught where a command enters the engine) are
// counted process-wide, together with the largest amount asked for, so that the
// command that was running can end with "Not enough memory" instead of a result
// that silently lacks what did not fit. Large requests are first measured against
// what the process can have at all (the address-space and data limits, memory and
// swap), because on a system that promises more memory than it has, an allocation
// that "succeeds" can still get the process killed later.

#include <cstdint>
#include <new>
#include <string>
#include <type_traits>

namespace sarn {

// Records one failed (or refused) allocation of about `bytes` bytes (0: unknown).
void NoteMemoryShortage(uint64_t bytes = 0);
// Failed allocations during this run.
uint64_t MemoryShortageCount();
// Records that the user has been told of a shortage already (a reader that shows
// its own message), so that the command does not tell it twice.
void NoteMemoryShortageShown();

// The most a single command may ask for, in bytes: the smallest of the soft
// address-space and data-segment limits less what the process already maps, and of
// memory plus swap. SetMemoryCeiling lowers it to a fixed figure (0 lifts that).
uint64_t MemoryCeiling();
// Whether the process runs under a soft address-space limit (ulimit -v).
bool AddressSpaceLimited();
void SetMemoryCeiling(uint64_t bytes);

// True when `bytes` can be asked for; otherwise false, with the shortage noted.
bool MemoryFits(uint64_t bytes);
// The same for one block about to be allocated: blocks below 16 MiB (tiles, rows,
// small records) pass unmeasured, since they are too many to measure each.
inline constexpr uint64_t kMeasuredBlockBytes = uint64_t{16} << 20;
inline bool BlockFits(uint64_t bytes) { return bytes < kMeasuredBlockBytes || MemoryFits(bytes); }

// "Not enough memory", and when the amount is known to be at least 1 MB, a blank
// line and the amount in MB.
std::u16string NotEnoughMemoryText(uint64_t bytes = 0);
// The same text, amount-less, made when the program starts: for the message of a
// shortage so deep that the text itself cannot be had.
const std::u16string& KeptNotEnoughMemoryText();

// Runs fn where a command enters the engine: std::bad_alloc never crosses that
// line; it is noted as a shortage and `failed` comes back instead.
template <class F, class R = std::invoke_result_t<F&>>
R ShortageSafe(F&& fn, R failed = R()) {
  try {
    return fn();
  } catch (const std::bad_alloc&) {
    NoteMemoryShortage();
    return failed;
  }
}

// Runs what follows a change already made, remaking what is derived from it
// (levels, thumbnails, outlines, work images and copies, all remade when next
// needed): a shortage there is noted and leaves the change whole, for taking back
// half of it would lose more than a stale thumbnail.
template <class F>
void AfterChange(F&& fn) {
  ShortageSafe([&] {
    fn();
    return true;
  }, false);
}

// Watches one command: Short() tells whether an allocation failed since the watch
// was made, Bytes() the largest amount that failed meanwhile (0 when unknown).
class CMemoryWatch {
 public:
  CMemoryWatch();
  bool Short() const;
  // A message about it has been shown since the watch was made.
  bool Shown() const;
  uint64_t Bytes() const;
  // The message for the shortage this watch saw.
  std::u16string Text() const { return NotEnoughMemoryText(Bytes()); }
  // The text to show while memory may still be short: Text() made into `made` when
  // it can be had, else the one kept from start-up (nothing is copied).
  const std::u16string& TextOrKept(std::u16string& made) const;

 private:
  uint64_t count_;
  uint64_t shown_;
};

}  // namespace sarn
