#pragma once
// How the owner-drawn lists fit their scroll bars. The scroll bar is described by
// the values the control holds, so the fitting is the same whatever toolkit shows
// it; the window applies the state to its control afterwards.

namespace sarn {

struct TScrollBarState {
  int position = 0;  // 0 .. max
  int max = 100;
  int smallChange = 1;
  int largeChange = 1;
  int page = 0;      // the visible part, in the same units as max
  bool enabled = true;
};

// count rows of step pixels seen through visible pixels.
void FitScrollBar(TScrollBarState* bar, int count, int step, int visible);
// total pixels seen through visible pixels.
void FitScrollBar(TScrollBarState* bar, int visible, int total);
int ScrollBarNPage(const TScrollBarState* bar);
// An enabled bar whose position lies beyond max - page is moved back to it.
void ForceScrollBar(TScrollBarState* bar);
// An enabled bar takes position, at most max - page; a disabled bar is left alone.
void ForceSetScrollBar(TScrollBarState* bar, int position);

}  // namespace sarn
