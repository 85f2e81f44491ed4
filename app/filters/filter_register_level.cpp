// The levels (1) and tone curve (2) dialogs' entries by last-filter number; the
// dialogs are made here, at start-up, so that the translation pass finds them.

#include "app/filters/filter_entries.h"
#include "app/filters/form_filter_level.h"
#include "app/filters/form_filter_tonecurve.h"

namespace sarn {

void RegisterLevelFilters(CFilterEntries& entries) {
  FormFilterLevel();
  FormFilterTonecurve();
  // The Filter menu keeps the last histogram choice.
  entries.Set(1, [] { FilterLevelExecute(-1); });
  entries.Set(2, FilterTonecurveExecute);
}

}  // namespace sarn
