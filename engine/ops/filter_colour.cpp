/*
 * Wraps each colour filter's parameters in a TFilterRun and applies it through EventFilterRun
 * under a fixed label. The lambdas capture the parameters by value, so a run stays usable after
 * its maker returns. Only posterize fills run8; the others fill run32 alone, so an 8- or 1-bit
 * layer gets no record from them.
 */
#include "engine/ops/filter_colour.h"

#include "engine/filters/filter_argb.h"
#include "engine/filters/filter_table.h"

namespace sarn {

TFilterRun FilterARGBRun(int a, int r, int g, int b) {
  TFilterRun run;
  run.run32 = [=](CFilterInfo* info, CImageTile32* img) { FilterARGB(info, img, a, r, g, b); };
  return run;
}

TFilterRun FilterBalanceRun(const TColorBalance& balance) {
  TFilterRun run;
  // The balance is copied into the run, so the caller's object need not outlive it.
  run.run32 = [balance](CFilterInfo* info, CImageTile32* img) { FilterBalance(info, img, balance); };
  return run;
}

TFilterRun FilterChannelRun(int r, int g, int b) {
  TFilterRun run;
  run.run32 = [=](CFilterInfo* info, CImageTile32* img) { FilterMul(info, img, r, g, b); };
  return run;
}

TFilterRun FilterHSVRun(int hue, int saturation, int value) {
  TFilterRun run;
  run.run32 = [=](CFilterInfo* info, CImageTile32* img) {
    // Percent become fractions: saturation 150 passes 1.5, value 100 passes 1.0.
    FilterHSV(info, img, static_cast<double>(hue), saturation / 100.0, value / 100.0);
  };
  return run;
}

TFilterRun FilterPosterRun(int steps) {
  TFilterRun run;
  run.run32 = [steps](CFilterInfo* info, CImageTile32* img) { FilterPoster(info, img, steps); };
  run.run8 = [steps](CFilterInfo* info, CImageTile8* img) { FilterPoster(info, img, steps); };
  return run;
}

bool EventFilterARGB(CMangaEvent* event, int a, int r, int g, int b) {
  return EventFilterRun(event, "Filter (ARGB)", FilterARGBRun(a, r, g, b));
}

bool EventFilterBalance(CMangaEvent* event, const TColorBalance& balance) {
  return EventFilterRun(event, "Filter (Balance)", FilterBalanceRun(balance));
}

bool EventFilterChannel(CMangaEvent* event, int r, int g, int b) {
  return EventFilterRun(event, "Filter (Channel)", FilterChannelRun(r, g, b));
}

bool EventFilterHSV(CMangaEvent* event, int hue, int saturation, int value) {
  return EventFilterRun(event, "Filter (HSV)", FilterHSVRun(hue, saturation, value));
}

bool EventFilterPoster(CMangaEvent* event, int steps) {
  return EventFilterRun(event, "Filter (Poster)", FilterPosterRun(steps));
}

}  // namespace sarn
