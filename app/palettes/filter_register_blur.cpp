// The blur, mosaic, noise and effect-line dialogs' entries by last-filter number
// (10 Gaussian, 11 motion, 12 radial, 13 mosaic, 14 noise, 15 concentration lines,
// 16 speed lines, 17 flash).

#include "app/palettes/filter_entries.h"

namespace sarn {

void RegisterBlurFilters(CFilterEntries& /*entries*/) {}

}  // namespace sarn
