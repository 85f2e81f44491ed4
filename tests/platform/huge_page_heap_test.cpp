#include "platform/huge_page_heap.h"

#include <gtest/gtest.h>

namespace sarn {
namespace {

TEST(HugePageHeap, TunablesAddTheSettingOnlyWhereItIsMissingAndAsked) {
  constexpr std::string_view kMadvise = "always [madvise] never\n";
  struct TCase {
    const char* current;
    std::string_view thp;
    std::string expected;
  } const cases[] = {
      {nullptr, kMadvise, "glibc.malloc.hugetlb=1"},
      {"", kMadvise, "glibc.malloc.hugetlb=1"},
      {"glibc.malloc.arena_max=2", kMadvise, "glibc.malloc.arena_max=2:glibc.malloc.hugetlb=1"},
      // The user's own choice stands, off as well as on.
      {"glibc.malloc.hugetlb=0", kMadvise, ""},
      {"glibc.malloc.arena_max=2:glibc.malloc.hugetlb=2", kMadvise, ""},
      // A longer name that begins the same is another tunable.
      {"glibc.malloc.hugetlbx=1", kMadvise, "glibc.malloc.hugetlbx=1:glibc.malloc.hugetlb=1"},
      // Huge pages given unasked, not at all, or no such file.
      {nullptr, "[always] madvise never\n", ""},
      {nullptr, "always madvise [never]\n", ""},
      {nullptr, "", ""},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(TunablesWithHugePages(c.current, c.thp), c.expected)
        << (c.current ? c.current : "(unset)") << " / " << c.thp;
  }
}

}  // namespace
}  // namespace sarn
