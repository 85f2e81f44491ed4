#pragma once
// The flags of one view update; the caller builds one per call.

#include "engine/raster/rect.h"

namespace sarn {

struct CUpdateViewState {
  bool interactive = false;  // hand drags: fast path, cache, no free-angle smoothing
  bool plain = false;        // no anti-aliasing and no rotation fast path
  bool forceRender = false;  // the fast path re-renders its margin
  bool quality = false;      // anti-aliasing allowed, vector layers drawn
  bool guides = false;       // the brush snap curve guide
  bool display = false;      // put the result on the window
  NRECT updated;             // out: the client rectangle changed

  // The set of a plain redraw: quality, guides, display.
  static CUpdateViewState Default() {
    CUpdateViewState s;
    s.quality = s.guides = s.display = true;
    return s;
  }
};

}  // namespace sarn
