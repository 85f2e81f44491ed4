/*
 * Computes a dab's box from its centre and radius, then clips it to the image with ClipFillInfo.
 */
#include "engine/draw/dab_box.h"

#include <cmath>

namespace sarn {

bool DabClipBox(int width, int height, double cx, double cy, double r, TClipFillInfo* box) {
  if (!box) return false;
  if (!(r > 0.0 && r <= kMaxDabRadius)) return false;  // NaN fails too
  if (!(std::abs(cx) <= kMaxDabPosition && std::abs(cy) <= kMaxDabPosition)) return false;
  box->x = static_cast<int>(cx - r);
  box->y = static_cast<int>(cy - r);
  // For example, r = 3.4 gives w = h = int(8.8) = 8 pixels from the truncated corner.
  box->w = box->h = static_cast<int>(2.0 * r + 2.0);
  const TClipSize size{width, height};
  return ClipFillInfo(&size, box);
}

}  // namespace sarn
