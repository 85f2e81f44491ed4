#include "platform/huge_page_heap.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace sarn {
namespace {

constexpr char kTunablesEnv[] = "GLIBC_TUNABLES";
constexpr char kHugeTlb[] = "glibc.malloc.hugetlb";
// Set for the second start, so that a C library that drops the tunables (or does not
// know this one) cannot make the program start itself for ever.
constexpr char kStartedAgainEnv[] = "TAVRIK_HUGE_PAGE_HEAP";

// True when the colon-separated list names the tunable, whatever its value.
bool NamesHugeTlb(std::string_view list) {
  while (!list.empty()) {
    const size_t colon = list.find(':');
    const std::string_view item = list.substr(0, colon);
    const size_t eq = item.find('=');
    if (item.substr(0, eq) == kHugeTlb) return true;
    if (colon == std::string_view::npos) break;
    list.remove_prefix(colon + 1);
  }
  return false;
}

std::string ReadThpEnabled() {
  std::ifstream in("/sys/kernel/mm/transparent_hugepage/enabled");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

std::string TunablesWithHugePages(const char* current, std::string_view thpEnabled) {
  if (thpEnabled.find("[madvise]") == std::string_view::npos) return {};
  const std::string_view list = current ? current : "";
  if (NamesHugeTlb(list)) return {};
  std::string tunables(list);
  if (!tunables.empty()) tunables += ':';
  tunables += kHugeTlb;
  tunables += "=1";
  return tunables;
}

void StartWithHugePageHeap(char** argv) {
  if (std::getenv(kStartedAgainEnv)) return;
  const char* given = std::getenv(kTunablesEnv);
  const std::string before = given ? given : "";
  const std::string tunables = TunablesWithHugePages(given, ReadThpEnabled());
  if (tunables.empty()) return;
  char self[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return;
  self[n] = '\0';
  if (setenv(kTunablesEnv, tunables.c_str(), 1) == 0 && setenv(kStartedAgainEnv, "1", 1) == 0) execv(self, argv);
  // Not started again: run as it is, with the environment as it was given.
  unsetenv(kStartedAgainEnv);
  if (given) {
    setenv(kTunablesEnv, before.c_str(), 1);
  } else {
    unsetenv(kTunablesEnv);
  }
}

bool HeapInHugePages() {
  const char* tunables = std::getenv(kTunablesEnv);
  if (!tunables) return false;
  const std::string_view list(tunables);
  return list.find("glibc.malloc.hugetlb=1") != std::string_view::npos ||
         list.find("glibc.malloc.hugetlb=2") != std::string_view::npos;
}

}  // namespace sarn
