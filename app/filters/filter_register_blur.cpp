// The blur, mosaic, noise and effect-line dialogs' entries by last-filter number
// (10 Gaussian, 11 motion, 12 radial, 13 mosaic, 14 noise, 15 concentration lines,
// 16 speed lines, 17 flash).

#include "app/filters/filter_entries.h"
#include "app/filters/form_filter_concent.h"
#include "app/filters/form_filter_gauss.h"
#include "app/filters/form_filter_mosaic.h"
#include "app/filters/form_filter_motion.h"
#include "app/filters/form_filter_noise.h"
#include "app/filters/form_filter_radial.h"
#include "app/filters/form_filter_ryusen.h"
#include "app/filters/form_filter_uni.h"

namespace sarn {

void RegisterBlurFilters(CFilterEntries& entries) {
  entries.Set(10, FilterGaussExecute);
  entries.Set(11, FilterMotionExecute);
  entries.Set(12, FilterRadialExecute);
  entries.Set(13, FilterMosaicExecute);
  entries.Set(14, FilterNoiseExecute);
  entries.Set(15, FilterConcentExecute);
  entries.Set(16, FilterRyusenExecute);
  entries.Set(17, FilterUniExecute);
}

}  // namespace sarn
