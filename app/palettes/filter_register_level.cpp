// The levels (1) and tone curve (2) dialogs' entries by last-filter number.

#include "app/palettes/filter_entries.h"

namespace sarn {

void RegisterLevelFilters(CFilterEntries& /*entries*/) {}

}  // namespace sarn
