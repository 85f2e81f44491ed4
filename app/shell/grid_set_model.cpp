/*
 * Converts between a CMangaGrid and the text fields of the grid dialog, and clamps every value to
 * its limits in both directions.
 */
#include "app/shell/grid_set_model.h"

#include <algorithm>

#include "app/shell/dialog_text.h"

namespace sarn {

TGridSetTexts GridSetFill(const CMangaGrid& grid, int zoom) {
  TGridSetTexts t;
  t.widthPixel = std::to_string(grid.gridPixelX);
  t.heightPixel = std::to_string(grid.gridPixelY);
  t.widthCm = FixedStr(grid.gridCmX, 2);
  t.heightCm = FixedStr(grid.gridCmY, 2);
  // Any gridUnit other than 1 shows the pixel page.
  t.page = grid.gridUnit == 1 ? 1 : 0;
  t.zoom = std::clamp(zoom, 2, 256);
  return t;
}

bool GridSetApply(const TGridSetTexts& t, CMangaGrid* grid, int* zoom) {
  *zoom = std::clamp(t.zoom, 2, 256);
  // The zoom is already stored at this point, so it changes even when this returns false because
  // of a bad text. A centimetre value of "0.05" is clamped and stored as 0.1.
  if (t.page == 1) {
    const auto w = ParseDoubleText(t.widthCm);
    const auto h = ParseDoubleText(t.heightCm);
    if (!w || !h) return false;
    grid->gridUnit = 1;
    grid->gridCmX = std::clamp(*w, 0.1, 100.0);
    grid->gridCmY = std::clamp(*h, 0.1, 100.0);
    return true;
  }
  const auto w = ParseIntText(t.widthPixel);
  const auto h = ParseIntText(t.heightPixel);
  if (!w || !h) return false;
  grid->gridUnit = 0;
  grid->gridPixelX = std::clamp(*w, 5, 1000);
  grid->gridPixelY = std::clamp(*h, 5, 1000);
  return true;
}

void GridSetResetPixel(TGridSetTexts* t) { t->widthPixel = t->heightPixel = "100"; }
void GridSetResetCm(TGridSetTexts* t) { t->widthCm = t->heightCm = "1.0"; }

}  // namespace sarn
