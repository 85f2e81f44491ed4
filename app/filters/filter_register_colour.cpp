// The colour dialogs' entries by last-filter number; the dialogs are made here, at
// start-up, so that the translation pass finds them.

#include "app/filters/filter_entries.h"
#include "app/filters/form_filter_argb.h"
#include "app/filters/form_filter_balance.h"
#include "app/filters/form_filter_channel.h"
#include "app/filters/form_filter_hsv.h"
#include "app/filters/form_filter_poster.h"

namespace sarn {

void RegisterColourFilters(CFilterEntries& entries) {
  FormFilterChannel();
  FormFilterARGB();
  FormFilterHSV();
  FormFilterBalance();
  FormFilterPoster();
  entries.Set(3, FilterChannelExecute);
  entries.Set(4, FilterARGBExecute);
  entries.Set(5, FilterHSVExecute);
  entries.Set(6, FilterBalanceExecute);
  entries.Set(9, FilterPosterExecute);
}

}  // namespace sarn
