/*
 * One table, indexed by tool number, serves the grid hit test, the setter and both reverse
 * lookups. The reverse lookups return the first entry that matches the state, so entry order
 * decides the answer when states overlap.
 */
#include "app/tools/tool_bar_model.h"

#include <cstdint>

#include "engine/input/manga_tool.h"

namespace sarn {

namespace {

// Each tool as the kind and sub-mode its setter leaves, and the sub-mode that the
// tool's query asks for (-1: any).
struct TTool {
  int32_t kind;
  int32_t mode;  // -1: a kind without sub-modes
  int32_t queryMode;
};

// Index i matches icon i of the tool bar; Move sets mode 0 but matches any mode.
const TTool kTools[kToolIcons] = {
    {CMangaTool::kBrush, 0, 0},  {CMangaTool::kBrush, 3, 3},  {CMangaTool::kBrush, 1, 1},
    {CMangaTool::kBrush, 2, 2},  {CMangaTool::kFill, 0, 0},   {CMangaTool::kFill, 1, 1},
    {CMangaTool::kFill, 2, 2},   {CMangaTool::kFill, 3, 3},   {CMangaTool::kFill, 5, 5},
    {CMangaTool::kFill, 6, 6},   {CMangaTool::kPath, -1, -1}, {CMangaTool::kDiv, -1, -1},
    {CMangaTool::kFill, 4, 4},   {CMangaTool::kGrad, -1, -1}, {CMangaTool::kText, -1, -1},
    {CMangaTool::kMove, 0, -1},  {CMangaTool::kSelect, 0, 0}, {CMangaTool::kSelect, 1, 1},
    {CMangaTool::kSelect, 2, 2}, {CMangaTool::kSelect, 3, 3}, {CMangaTool::kSelect, 4, 4},
    {CMangaTool::kSelect, 5, 5}, {CMangaTool::kView, 2, 2},   {CMangaTool::kView, 5, 5},
    {CMangaTool::kView, 0, 0},   {CMangaTool::kView, 1, 1},
};

bool Is(const CMangaTool& tool, const TTool& t) {
  // A queryMode of -1 matches on kind alone.
  return tool.kind == t.kind && (t.queryMode < 0 || tool.GetMode(t.kind) == t.queryMode);
}

}  // namespace

int ToolHitTest(int x, int y, int columns, int iconCount) {
  if (x < 0 || y < 0) return -1;
  const int column = x / kToolIconSize;
  if (column >= columns) return -1;
  // Row-major: x = 30, y = 50 with 2 columns gives column 1, row 2, index 5.
  const int index = column + columns * (y / kToolIconSize);
  return index >= 0 && index < iconCount ? index : -1;
}

bool ApplyToolSetter(CMangaTool& tool, int index) {
  if (index < 0 || index >= kToolIcons) return false;
  tool.kind = kTools[index].kind;
  if (kTools[index].mode >= 0) tool.SetMode(kTools[index].mode);
  return true;
}

int ToolIndex(const CMangaTool& tool) {
  for (int i = 0; i < kToolIcons; ++i)
    if (Is(tool, kTools[i])) return i;
  // Falls back to Brush when the table lacks the state.
  return 0;
}

int ToolNameId(const CMangaTool& tool) {
  for (int i = 0; i < kToolIcons; ++i)
    if (Is(tool, kTools[i])) return i;
  // Move shows its name whatever its sub-mode.
  if (tool.kind == CMangaTool::kMove) return 15;
  return -1;
}

}  // namespace sarn
