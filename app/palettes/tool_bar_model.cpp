/*
 * Connects the tool bar's icon grid to CMangaTool. A table of setter and query member-function
 * pointers, in icon order, links each icon index to a tool mode. ToolHitTest turns a pixel into an
 * index, ApplyToolSetter applies that index's mode, and ToolIndex and ToolNameId go the other way,
 * finding the first entry whose query matches the current tool.
 */
#include "app/palettes/tool_bar_model.h"

#include "engine/input/manga_tool.h"

namespace sarn {

namespace {

using TSetter = void (CMangaTool::*)();
using TQuery = bool (CMangaTool::*)() const;

// One icon's pair: the setter selects the mode, and the query reports whether that mode is
// current.
struct TTool {
  TSetter set;
  TQuery is;
};

// The array position is the icon index, from 0 for brush to 15 for Move and on to 25. ToolNameId's
// fallback of 15 depends on Move staying at position 15.
const TTool kTools[kToolIcons] = {
    {&CMangaTool::SetBrushNormal, &CMangaTool::IsBrushBrush},
    {&CMangaTool::SetBrushEraser, &CMangaTool::IsBrushErase},
    {&CMangaTool::SetBrushDot, &CMangaTool::IsBrushDot},
    {&CMangaTool::SetBrushStamp, &CMangaTool::IsBrushStamp},
    {&CMangaTool::SetFillRect, &CMangaTool::IsFillRect},
    {&CMangaTool::SetFillEllipse, &CMangaTool::IsFillEllipse},
    {&CMangaTool::SetFillPolygon, &CMangaTool::IsFillPolygon},
    {&CMangaTool::SetFillLine, &CMangaTool::IsFillLine},
    {&CMangaTool::SetFillFrame, &CMangaTool::IsFillFrame},
    {&CMangaTool::SetFillFrameRect, &CMangaTool::IsFillFrameRect},
    {&CMangaTool::SetPath, &CMangaTool::IsPath},
    {&CMangaTool::SetDiv, &CMangaTool::IsDiv},
    {&CMangaTool::SetFillBucket, &CMangaTool::IsFillBucket},
    {&CMangaTool::SetGrad, &CMangaTool::IsGrad},
    {&CMangaTool::SetText, &CMangaTool::IsText},
    {&CMangaTool::SetMove, &CMangaTool::IsMove},
    {&CMangaTool::SetSelectRect, &CMangaTool::IsSelectRect},
    {&CMangaTool::SetSelectEllipse, &CMangaTool::IsSelectEllipse},
    {&CMangaTool::SetSelectPolygon, &CMangaTool::IsSelectPolygon},
    {&CMangaTool::SetSelectRope, &CMangaTool::IsSelectRope},
    {&CMangaTool::SetSelectWand, &CMangaTool::IsSelectWand},
    {&CMangaTool::SetSelectPen, &CMangaTool::IsSelectPen},
    {&CMangaTool::SetViewSpoit, &CMangaTool::IsViewSpoit},
    {&CMangaTool::SetViewRuler, &CMangaTool::IsViewRuler},
    {&CMangaTool::SetViewMove, &CMangaTool::IsViewMove},
    {&CMangaTool::SetViewRot, &CMangaTool::IsViewRot},
};

}  // namespace

// Negative coordinates are rejected first because integer division truncates toward zero, so x =
// -5 would otherwise land in column 0. With 4 columns, a point in column 1 and row 2 gives 1 + 4 ×
// 2 = 9. Points right of the grid do not wrap into the next row, and empty cells past iconCount
// return -1.
int ToolHitTest(int x, int y, int columns, int iconCount) {
  if (x < 0 || y < 0) return -1;
  const int column = x / kToolIconSize;
  if (column >= columns) return -1;
  const int index = column + columns * (y / kToolIconSize);
  return index >= 0 && index < iconCount ? index : -1;
}

// An index out of range returns false and leaves the tool unchanged.
bool ApplyToolSetter(CMangaTool& tool, int index) {
  if (index < 0 || index >= kToolIcons) return false;
  (tool.*kTools[index].set)();
  return true;
}

// When no query matches, it returns 0, so the brush icon shows as active.
int ToolIndex(const CMangaTool& tool) {
  for (int i = 0; i < kToolIcons; ++i)
    if ((tool.*kTools[i].is)()) return i;
  return 0;
}

// Returns -1 when no query matches and the tool is not a Move kind.
int ToolNameId(const CMangaTool& tool) {
  for (int i = 0; i < kToolIcons; ++i)
    if ((tool.*kTools[i].is)()) return i;
  // Move shows its name whatever its sub-mode.
  if (tool.kind == CMangaTool::kMove) return 15;
  return -1;
}

}  // namespace sarn
