#pragma once
// The monitors of the desktop, with which start-up checks that the main window is
// still on a screen.

#include <vector>

#include "engine/raster/rect.h"

namespace sarn {

// A device context of the monitor enumeration; this platform reports none.
using TDisplayDevice = void*;

class CDisplayList {
 public:
  // Empties the list and asks the window system for its monitors, in its order.
  void ListUpDisplay();
  // True when no monitor is listed or (x, y) lies on one (half-open rectangles).
  bool IsInsideDisplay(int x, int y) const;

  void AddDisplay(const NRECT& rect, TDisplayDevice device);
  // Entry i; i must be in [0, Num()).
  NRECT* Rect(int i) { return &rects_[static_cast<size_t>(i)]; }
  TDisplayDevice* Device(int i) { return &devices_[static_cast<size_t>(i)]; }
  int Num() const { return static_cast<int>(rects_.size()); }

 private:
  std::vector<NRECT> rects_;
  std::vector<TDisplayDevice> devices_;
};

}  // namespace sarn
