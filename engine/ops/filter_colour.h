#pragma once
// The colour filters of the filter dialogs, as the runs their previews use and as the
// OK roads that apply them to the active layer under one record: ARGB remapping,
// colour balance, channel gain and hue/saturation/value on 32-bit layers, posterize
// on 32- and 8-bit layers.

#include "engine/filters/filter_color.h"
#include "engine/ops/filter_road.h"

namespace sarn {

class CMangaEvent;

// Source codes (TArgbSource) of the four output channels.
TFilterRun FilterARGBRun(int a, int r, int g, int b);
TFilterRun FilterBalanceRun(const TColorBalance& balance);
// Gains in percent.
TFilterRun FilterChannelRun(int r, int g, int b);
// Hue shift in degrees; saturation and value in percent (100 leaves them).
TFilterRun FilterHSVRun(int hue, int saturation, int value);
// Levels per channel, 2 .. 256.
TFilterRun FilterPosterRun(int steps);

// "Filter (ARGB)", "Filter (Balance)", "Filter (Channel)", "Filter (HSV)",
// "Filter (Poster)"; false when nothing was changed (see EventFilterRun).
bool EventFilterARGB(CMangaEvent* event, int a, int r, int g, int b);
bool EventFilterBalance(CMangaEvent* event, const TColorBalance& balance);
bool EventFilterChannel(CMangaEvent* event, int r, int g, int b);
bool EventFilterHSV(CMangaEvent* event, int hue, int saturation, int value);
bool EventFilterPoster(CMangaEvent* event, int steps);

}  // namespace sarn
