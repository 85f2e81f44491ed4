/*
 * Wires the stroke to the fallback pen brush, sets up the eraser and a 30-pixel pattern brush, and
 * swaps or resets the two colours.
 */
#include "engine/brush/manga_control.h"

#include <utility>

namespace sarn {

CMangaControl::CMangaControl() : brushNormal(&normalInfo) {
  stroke.SetInfo(&normalInfo);
  eraserInfo.SetErase();
  eraserInfo.minR = 0.0;
  patternInfo.SetPattern();
  patternInfo.width = patternInfo.savedWidth = 30.0;
}

void CMangaControl::SwapColor() { std::swap(color, colorBG); }

void CMangaControl::InitColor() {
  color = Bpp32(0xFF000000);
  colorBG = Bpp32(0xFFFFFFFF);
}

}  // namespace sarn
