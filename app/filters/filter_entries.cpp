/*
 * Keeps the entries in an array indexed directly by number, with slot 0 unused, and builds the one
 * shared table on first call by running the three Register functions.
 */
#include "app/filters/filter_entries.h"

namespace sarn {

void CFilterEntries::Set(int number, TFilterEntry entry) {
  if (number < 1 || number > kCount) return;
  entries_[number] = std::move(entry);
}

const TFilterEntry* CFilterEntries::Get(int number) const {
  if (number < 1 || number > kCount || !entries_[number]) return nullptr;
  return &entries_[number];
}

CFilterEntries& FilterEntries() {
  static CFilterEntries entries = [] {
    CFilterEntries e;
    RegisterColourFilters(e);
    RegisterBlurFilters(e);
    RegisterLevelFilters(e);
    return e;
  }();
  return entries;
}

}  // namespace sarn
