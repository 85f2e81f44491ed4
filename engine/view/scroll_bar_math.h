#pragma once
// The arithmetic of the canvas window's two scroll bars: page, range and position
// from the view offset, and the view offset back from the positions. Rotation and
// mirror do not enter; the bars move the unrotated offset.

#include "engine/util/scroll_bar_fit.h"

namespace sarn {

struct TViewScrollBars {
  TScrollBarState horizontal;
  TScrollBarState vertical;
};

// Page, range and steps of both bars for a canvas of w x h at the zoom in a client
// area of cw x ch, then the positions of CorrectScrollBars.
void ResizeScrollBars(TViewScrollBars* bars, int cw, int ch, int w, int h, double zoom, double viewX,
                      double viewY);
// The positions for the view offset; each written only when it differs. True when a
// position changed.
bool CorrectScrollBars(TViewScrollBars* bars, int cw, int ch, int w, int h, double zoom, double viewX,
                       double viewY);
// The view offset for the bars' positions (the inverse of CorrectScrollBars up to
// truncation).
void EffectScrollBars(const TViewScrollBars& bars, int cw, int ch, int w, int h, double zoom, double* viewX,
                      double* viewY);

}  // namespace sarn
