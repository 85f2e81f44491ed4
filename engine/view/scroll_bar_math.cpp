/*
 * Converts between the view offset and the positions of the two scroll bars. ResizeScrollBars sets
 * page, steps and range, then calls CorrectScrollBars to set the positions; EffectScrollBars
 * solves the same position formula back for the offset.
 */
#include "engine/view/scroll_bar_math.h"

#include "engine/draw/trunc_int.h"

namespace sarn {

void ResizeScrollBars(TViewScrollBars* bars, int cw, int ch, int w, int h, double zoom, double viewX,
                      double viewY) {
  if (!bars) return;
  TScrollBarState& hb = bars->horizontal;
  TScrollBarState& vb = bars->vertical;
  hb.page = cw;
  vb.page = ch;
  hb.largeChange = vb.largeChange = 32;
  hb.smallChange = vb.smallChange = 16;
  // The range is two client widths plus the zoomed canvas, e.g. cw=800, w=1000, zoom=0.5 gives
  // 1600+500=2100.
  hb.max = TruncInt(2.0 * cw + w * zoom);
  vb.max = TruncInt(2.0 * ch + h * zoom);
  CorrectScrollBars(bars, cw, ch, w, h, zoom, viewX, viewY);
}

bool CorrectScrollBars(TViewScrollBars* bars, int cw, int ch, int w, int h, double zoom, double viewX,
                       double viewY) {
  if (!bars) return false;
  // With cw=800, w=1000, zoom=0.5 and viewX=0 this gives 800+250-0-400=650. The cw/2 term is
  // integer division.
  const int hp = TruncInt(cw + w * zoom * 0.5 - viewX - cw / 2);
  const int vp = TruncInt(ch + h * zoom * 0.5 - viewY - ch / 2);
  bool changed = false;
  if (bars->horizontal.position != hp) {
    bars->horizontal.position = hp;
    changed = true;
  }
  if (bars->vertical.position != vp) {
    bars->vertical.position = vp;
    changed = true;
  }
  return changed;
}

void EffectScrollBars(const TViewScrollBars& bars, int cw, int ch, int w, int h, double zoom, double* viewX,
                      double* viewY) {
  if (viewX) *viewX = w * zoom * 0.5 + cw - bars.horizontal.position - cw / 2;
  if (viewY) *viewY = h * zoom * 0.5 + ch - bars.vertical.position - ch / 2;
}

}  // namespace sarn
