/*
 * Holds the snap palette's decisions as free functions over the shared CMangaAlign. The click
 * handlers change one mode and clear rulerEntry. AlignSettle then re-derives rulerEntry and the
 * set-up button's state from the new modes. AlignModeName and AlignCaption turn the modes into the
 * window title's text.
 */
#include "app/tools/align_palette_model.h"

#include "app/l10n/align_str.h"
#include "engine/document/manga_align.h"
#include "engine/input/manga_tool.h"
#include "engine/util/manga_string.h"

namespace sarn {

int AlignPageOfTool(const CMangaTool& tool) {
  if (tool.ShapeSnappable()) return kAlignPageShape;
  if (tool.BrushSnappable()) return kAlignPageBrush;
  return -1;
}

// Brush modes 1 and 3 to 7 need set-up; modes 0 and 2 do not.
bool AlignNeedsSetup(int b) { return b == 1 || (b >= 3 && b <= 7); }

bool AlignSettle(CMangaAlign& align, bool hasCanvas) {
  const int b = align.Brush();
  bool settable = AlignNeedsSetup(b);
  if (!settable) align.rulerEntry = false;
  // A set-up already in progress, or the lack of a canvas, disables the button.
  settable = hasCanvas && settable && !align.rulerEntry;
  if (b == kAlignBrushCurve && align.curvePoints.size() < 2) {
    align.rulerEntry = true;
    settable = false;
  }
  // For example, with three vanishing points set-up stays on and the button stays off.
  if (b == kAlignBrushVanish && align.vanishCount <= 3) {
    align.rulerEntry = true;
    settable = false;
  }
  return settable;
}

std::u16string AlignModeName(int page, int mode) {
  // Mode 0 returns before the tables are read, so both pages share this text and the tables' 0
  // entries are never used.
  if (mode == 0) return u"off";
  static const int kBrushIds[8] = {0, 83, 84, 89, 86, 87, 88, 85};
  static const int kShapeIds[4] = {0, 90, 91, 92};
  if (page == kAlignPageShape) {
    if (mode < 1 || mode > 3) return {};
    return S(TMangaString(kShapeIds[mode]));
  }
  if (mode < 1 || mode > 7) return {};
  return S(TMangaString(kBrushIds[mode]));
}

std::u16string AlignCaption(const CMangaAlign& align, int page) {
  const int mode = page == kAlignPageShape ? align.Shape() : align.Brush();
  return AlignStr(0) + u" " + AlignModeName(page, mode);
}

void AlignClickOff(CMangaAlign& align, int page) {
  if (page == kAlignPageShape) {
    align.SetShape(kAlignShapeNone);
  } else {
    align.SetBrush(kAlignBrushNone);
  }
  align.rulerEntry = false;
}

void AlignClickStrip(CMangaAlign& align, int page, int x) {
  if (x >= 0) {
    // For example, x 40 gives cell 2, which is brush mode 3. On the shape page, cells 3 and up
    // change nothing, yet rulerEntry is still cleared.
    const int cell = x / kAlignCell;
    if (page == kAlignPageShape) {
      if (cell < 3) align.SetShape(cell + 1);
    } else if (cell < kAlignCells) {
      align.SetBrush(cell + 1);
    }
  }
  align.rulerEntry = false;
}

void AlignBeginPoints(CMangaAlign& align) {
  align.rulerEntry = true;
  align.curveEllipse = false;
  align.rotateFixed = false;
  align.rotateCenterSet = false;
  align.InitVanish();
  align.curvePoints.clear();
}

}  // namespace sarn
