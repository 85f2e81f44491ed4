/*
 * Copies document properties between cores, empties the stroke work images, polls the modifier
 * keys and reads the stroke ruler from the shared align state.
 */
#include "engine/document/manga_core.h"

#include "engine/document/manga_align.h"
#include "engine/util/system.h"

namespace sarn {
namespace {

constexpr uint16_t kVkShift = 0x10;
constexpr uint16_t kVkControl = 0x11;

}  // namespace

void CMangaCore::Copy(const CMangaCore& other) {
  if (&other == this) return;
  modified = other.modified;
  title = other.title;
  comicGuide = other.comicGuide;
  createTime = other.createTime;
  rev = other.rev;
  width = other.width;
  height = other.height;
  dpi = other.dpi;
  checkerBG = other.checkerBG;
  bgColor = other.bgColor;
}

void CMangaCore::ClearBrushTmp() {
  density.Clear();
  innerDensity.Clear();
  paintWork.Clear();
  blurWork32.Clear();
  blurWork8.Clear();
}

void CMangaCore::UpdateKeyState() {
  shiftDown = IsKeydown(kVkShift);
  ctrlDown = IsKeydown(kVkControl);
}

// Without an align state the result is 0, the same as kAlignBrushNone.
int CMangaCore::StrokeSnapMode() const { return align ? align->Brush() : 0; }

}  // namespace sarn
