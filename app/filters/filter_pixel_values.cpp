/*
 * Turns a mosaic edit's text into a cell size, and scales a cell size down for a reduced preview
 * level.
 */
#include "app/filters/filter_pixel_values.h"

#include <QString>

#include <algorithm>

#include "app/palettes/up_down.h"

namespace sarn {

int NumberHeldToRange(const QString& text, int last, int min, int max) {
  int v = 0;
  if (!ParseWholeNumber(text, &v)) return last;
  return std::clamp(v, min, max);
}

int MosaicSizeOf(const QString& text, int last) { return NumberHeldToRange(text, last, kMosaicMin, kMosaicMax); }

// With size 10 at s 0.25 the cell is 2. Size 3 at 0.25 truncates to 0 and is raised to 1.
int MosaicCellAtLevel(int size, double s) { return std::max(1, static_cast<int>(size * s)); }

}  // namespace sarn
