#pragma once
// What the grid settings dialog shows and hands back: the grid in pixels or
// centimetres with the emphasis unit, and the limits its values are kept to.

#include <string>

#include "engine/document/manga_grid.h"

namespace sarn {

struct TGridSetTexts {
  std::string widthPixel = "100";
  std::string heightPixel = "100";
  std::string widthCm = "1.0";
  std::string heightCm = "1.0";
  int page = 0;  // 0 pixels, 1 centimetres
  int zoom = 8;  // emphasis unit, 2 .. 256
};

// The dialog's fields for the current grid.
TGridSetTexts GridSetFill(const CMangaGrid& grid, int zoom);
// The fields read back after OK: the grid of the active page, clamped to 5 .. 1000
// pixels or 0.1 .. 100.0 cm; a text that is not a number leaves the grid as it was.
// False when nothing of the grid changed for that reason.
bool GridSetApply(const TGridSetTexts& texts, CMangaGrid* grid, int* zoom);
// The reset buttons of each page.
void GridSetResetPixel(TGridSetTexts* texts);
void GridSetResetCm(TGridSetTexts* texts);

}  // namespace sarn
