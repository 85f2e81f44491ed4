#include "engine/util/memory_shortage.h"

#include <malloc.h>
#include <sys/resource.h>
#include <sys/sysinfo.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>

#include "engine/util/shortage_warm_up.h"

namespace sarn {
namespace {

// Failures may be noted from the drawing workers, so the tallies are atomic; a
// short ring of the latest amounts is enough for a command to find its largest.
constexpr size_t kShortageRing = 64;
std::atomic<uint64_t> g_shortages{0};
std::array<std::atomic<uint64_t>, kShortageRing> g_shortageBytes{};
std::atomic<uint64_t> g_fixedCeiling{0};
std::atomic<uint64_t> g_shortagesShown{0};

// Pages the process maps in all (first field of statm) and in its data segment
// (sixth); 0 when they cannot be read.
void MappedBytes(uint64_t* total, uint64_t* data) {
  *total = 0;
  *data = 0;
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return;
  unsigned long long size = 0, resident = 0, shared = 0, text = 0, lib = 0, dataPages = 0;
  const int n = std::fscanf(f, "%llu %llu %llu %llu %llu %llu", &size, &resident, &shared, &text, &lib, &dataPages);
  std::fclose(f);
  if (n != 6) return;
  const auto page = static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
  *total = size * page;
  *data = dataPages * page;
}

// What is left under a soft limit, or UINT64_MAX when there is none.
uint64_t LeftUnder(int resource, uint64_t used) {
  rlimit lim{};
  if (getrlimit(resource, &lim) != 0 || lim.rlim_cur == RLIM_INFINITY) return UINT64_MAX;
  const auto cap = static_cast<uint64_t>(lim.rlim_cur);
  return cap > used ? cap - used : 0;
}

}  // namespace

void NoteMemoryShortage(uint64_t bytes) {
  const uint64_t n = g_shortages.fetch_add(1, std::memory_order_relaxed);
  g_shortageBytes[n % kShortageRing].store(bytes, std::memory_order_relaxed);
}

uint64_t MemoryShortageCount() { return g_shortages.load(std::memory_order_relaxed); }

void NoteMemoryShortageShown() { g_shortagesShown.fetch_add(1, std::memory_order_relaxed); }

bool AddressSpaceLimited() { return LeftUnder(RLIMIT_AS, 0) != UINT64_MAX; }

uint64_t MemoryCeiling() {
  uint64_t ceiling = UINT64_MAX;
  if (const uint64_t fixed = g_fixedCeiling.load(std::memory_order_relaxed)) ceiling = fixed;
  uint64_t total = 0;
  uint64_t data = 0;
  MappedBytes(&total, &data);
  // Memory the allocator has taken from the system and holds free again is mapped
  // but can be handed out once more: it does not count as used.
#if defined(__GLIBC__)
  const auto held = static_cast<uint64_t>(mallinfo2().fordblks);
  total -= std::min(total, held);
  data -= std::min(data, held);
#endif
  ceiling = std::min({ceiling, LeftUnder(RLIMIT_AS, total), LeftUnder(RLIMIT_DATA, data)});
  struct sysinfo info {};
  if (sysinfo(&info) == 0) {
    const uint64_t unit = info.mem_unit ? info.mem_unit : 1;
    const uint64_t memory = (uint64_t(info.totalram) + uint64_t(info.totalswap)) * unit;
    if (memory > 0) ceiling = std::min(ceiling, memory);
  }
  return ceiling;
}

void SetMemoryCeiling(uint64_t bytes) { g_fixedCeiling.store(bytes, std::memory_order_relaxed); }

bool MemoryFits(uint64_t bytes) {
  if (bytes <= MemoryCeiling()) return true;
  NoteMemoryShortage(bytes);
  return false;
}

std::u16string NotEnoughMemoryText(uint64_t bytes) {
  std::u16string text = u"Not enough memory";
  const uint64_t mb = bytes / 1048576;
  if (mb > 0) {
    const std::string digits = std::to_string(mb);
    text += u"\n\n" + std::u16string(digits.begin(), digits.end()) + u" MB";
  }
  return text;
}

namespace {
const std::u16string g_keptText = NotEnoughMemoryText();
// With the text, the rest of what a shortage needs: every program that can meet
// one links this file.
[[maybe_unused]] const bool g_warmedUpForShortage = (WarmUpForShortage(), true);
}  // namespace

const std::u16string& KeptNotEnoughMemoryText() { return g_keptText; }

CMemoryWatch::CMemoryWatch()
    : count_(MemoryShortageCount()), shown_(g_shortagesShown.load(std::memory_order_relaxed)) {}

bool CMemoryWatch::Short() const { return MemoryShortageCount() != count_; }

bool CMemoryWatch::Shown() const { return g_shortagesShown.load(std::memory_order_relaxed) != shown_; }

const std::u16string& CMemoryWatch::TextOrKept(std::u16string& made) const {
  const bool had = ShortageSafe([&] {
    made = Text();
    return true;
  });
  return had ? made : KeptNotEnoughMemoryText();
}

uint64_t CMemoryWatch::Bytes() const {
  const uint64_t now = MemoryShortageCount();
  // Only the latest entries are kept; older ones of this watch are not looked at.
  const uint64_t from = std::max(count_, now > kShortageRing ? now - kShortageRing : 0);
  uint64_t largest = 0;
  for (uint64_t i = from; i < now; ++i)
    largest = std::max(largest, g_shortageBytes[i % kShortageRing].load(std::memory_order_relaxed));
  return largest;
}

}  // namespace sarn
