#include "engine/util/scroll_bar_fit.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace sarn {
namespace {

// A control keeps its position within 0 .. max whatever it is given.
void SetPosition(TScrollBarState* bar, int64_t position) {
  bar->position = static_cast<int>(std::clamp<int64_t>(position, 0, std::max(bar->max, 0)));
}

void Disable(TScrollBarState* bar) {
  bar->position = 0;
  bar->enabled = false;
}

}  // namespace

void FitScrollBar(TScrollBarState* bar, int count, int step, int visible) {
  if (!bar) return;
  // Held to the int range: a long list must not wrap round to a negative size.
  const int64_t total = std::min<int64_t>(static_cast<int64_t>(count) * step, INT_MAX);
  if (total > visible) {
    bar->max = static_cast<int>(total);
    bar->smallChange = step / 3;
    bar->largeChange = step;
    // One more than visible: the last position then shows the last pixel row.
    bar->page = static_cast<int>(std::min<int64_t>(static_cast<int64_t>(visible) + 1, INT_MAX));
    bar->enabled = true;
    SetPosition(bar, bar->position);
  } else {
    Disable(bar);
  }
}

void FitScrollBar(TScrollBarState* bar, int visible, int total) {
  if (!bar) return;
  if (total > visible) {
    bar->max = total;
    bar->smallChange = 16;
    bar->largeChange = 32;
    bar->page = visible;
    bar->enabled = true;
    SetPosition(bar, bar->position);
  } else {
    Disable(bar);
  }
}

int ScrollBarNPage(const TScrollBarState* bar) { return bar ? bar->page : 0; }

void ForceScrollBar(TScrollBarState* bar) {
  if (!bar || !bar->enabled) return;
  const int64_t last = static_cast<int64_t>(bar->max) - bar->page;
  if (bar->position > last) SetPosition(bar, last);
}

void ForceSetScrollBar(TScrollBarState* bar, int position) {
  if (!bar || !bar->enabled) return;
  SetPosition(bar, std::min<int64_t>(position, static_cast<int64_t>(bar->max) - bar->page));
}

}  // namespace sarn
