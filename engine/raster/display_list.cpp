/*
 * Keeps the monitors in two parallel vectors, entry i of each being the same monitor.
 * ListUpDisplay refills them from DisplayServices with null devices, and IsInsideDisplay tests the
 * rectangles.
 */
#include "engine/raster/display_list.h"

#include "platform/display_services.h"

namespace sarn {

void CDisplayList::ListUpDisplay() {
  rects_.clear();
  devices_.clear();
  for (const TScreenRect& s : DisplayServices().Screens()) {
    AddDisplay(NRECT(s.left, s.top, s.width, s.height), nullptr);
  }
}

bool CDisplayList::IsInsideDisplay(int x, int y) const {
  if (rects_.empty()) return true;
  for (const NRECT& r : rects_) {
    if (r.Inside(x, y)) return true;
  }
  return false;
}

void CDisplayList::AddDisplay(const NRECT& rect, TDisplayDevice device) {
  // Both vectors grow together, which keeps Rect(i) and Device(i) for the same monitor.
  rects_.push_back(rect);
  devices_.push_back(device);
}

}  // namespace sarn
