/*
 * Builds and recognises the temporary-file names of saves. TempFileName joins the folder, a cut
 * target name, the pid, a process-wide counter and eight random hex digits ahead of a fixed
 * suffix. ParseTempFileName reads such a name from its end, checks that each field has the shape
 * TempFileName writes, and returns the pid. The two must change together.
 */
#include "engine/util/temp_file_name.h"

#include <sys/random.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <climits>
#include <cstdint>

namespace sarn {

namespace {

constexpr std::string_view kTempSuffix = ".tavrik-tmp";
// Leaves room for the dots, the pid, the counter, the random part and the suffix
// within the usual 255-byte name limit.
constexpr size_t kTempTargetNameMax = 160;

// Not for secrecy: only to keep names apart between processes that cannot see each
// other's pids (two machines on one network folder, two pid namespaces).
uint32_t TempNameNoise() {
  uint32_t value = 0;
  // Falls back to the clock when getrandom fails or would block.
  if (getrandom(&value, sizeof value, GRND_NONBLOCK) == static_cast<ssize_t>(sizeof value)) return value;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<uint32_t>(now.tv_nsec) ^ static_cast<uint32_t>(now.tv_sec) * 2654435761u;
}

bool AllDigits(std::string_view s, size_t maxLength) {
  if (s.empty() || s.size() > maxLength) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

std::string TempFileName(const std::string& folder, std::string_view targetName) {
  static std::atomic<uint64_t> counter{0};
  // Takes at most 160 bytes of the target name; the loop below backs off UTF-8 continuation bytes
  // (10xxxxxx) so the cut falls before a character's lead byte.
  size_t cut = std::min(targetName.size(), kTempTargetNameMax);
  // Never end inside a UTF-8 sequence.
  while (cut > 0 && cut < targetName.size() && (static_cast<unsigned char>(targetName[cut]) & 0xC0) == 0x80)
    --cut;
  char noise[9];
  const uint32_t n = TempNameNoise();
  for (int i = 0; i < 8; ++i) noise[i] = "0123456789abcdef"[(n >> (28 - 4 * i)) & 15];
  noise[8] = '\0';
  std::string name = folder;
  name += '.';
  name += targetName.substr(0, cut);
  name += '.';
  name += std::to_string(getpid());
  name += '-';
  // Relaxed is enough, since only distinct values are needed, not ordering with other memory.
  name += std::to_string(counter.fetch_add(1, std::memory_order_relaxed));
  name += '-';
  name += noise;
  name += kTempSuffix;
  return name;
}

bool ParseTempFileName(std::string_view name, int* pid) {
  if (name.size() <= kTempSuffix.size() + 1 || name.front() != '.' ||
      name.substr(name.size() - kTempSuffix.size()) != kTempSuffix) {
    return false;
  }
  const std::string_view stem = name.substr(1, name.size() - kTempSuffix.size() - 1);
  // Uses the last dot because the target name may itself hold dots and dashes:
  // ".a.b.c.123-4-0123abcd.tavrik-tmp" gives id "123-4-0123abcd" and pid 123.
  const size_t dot = stem.rfind('.');
  if (dot == std::string_view::npos) return false;
  const std::string_view id = stem.substr(dot + 1);
  const size_t dash1 = id.find('-');
  const size_t dash2 = dash1 == std::string_view::npos ? dash1 : id.find('-', dash1 + 1);
  if (dash2 == std::string_view::npos) return false;
  const std::string_view pidText = id.substr(0, dash1);
  const std::string_view countText = id.substr(dash1 + 1, dash2 - dash1 - 1);
  const std::string_view noise = id.substr(dash2 + 1);
  // Ten and twenty digits are the lengths of the largest int and of the largest 64-bit counter.
  if (!AllDigits(pidText, 10) || !AllDigits(countText, 20) || noise.size() != 8) return false;
  for (char c : noise)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  long long value = 0;
  std::from_chars(pidText.data(), pidText.data() + pidText.size(), value);
  // Parsing into long long lets a ten-digit value above INT_MAX be seen and refused; pid 0 is
  // refused too.
  if (value <= 0 || value > INT_MAX) return false;
  if (pid) *pid = static_cast<int>(value);
  return true;
}

}  // namespace sarn
