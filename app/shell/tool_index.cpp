/*
 * Maps the Tool menu's numbers to tool kinds and sub-modes through one table. ToolIndexOf reads
 * the current kind and that kind's mode field, and SetToolIndex writes them back. Kinds without a
 * mode field (path, divide, gradient, text, move) have a single entry that matches any state.
 */
#include "app/shell/tool_index.h"

#include <cstdint>

#include "engine/input/manga_tool.h"

namespace sarn {

namespace {

struct TToolEntry {
  const char* item;
  int32_t kind;
  // Besides matching any sub-mode, -1 makes SetToolIndex leave the stored sub-mode unchanged.
  int mode;  // -1: any sub-mode
};

// The order is the menu numbering, and ToolIndexOf returns the first entry that matches.
const TToolEntry kTools[kToolCount] = {
    {"ToolBrushItem", CMangaTool::kBrush, 0},         {"ToolEraserItem", CMangaTool::kBrush, 3},
    {"ToolDotItem", CMangaTool::kBrush, 1},           {"ToolStampItem", CMangaTool::kBrush, 2},
    {"ToolFillRectItem", CMangaTool::kFill, 0},       {"ToolFillEllipseItem", CMangaTool::kFill, 1},
    {"ToolFillPolygonItem", CMangaTool::kFill, 2},    {"ToolFillLineItem", CMangaTool::kFill, 3},
    {"ToolFrameItem", CMangaTool::kFill, 5},          {"ToolFrameRectItem", CMangaTool::kFill, 6},
    {"ToolObjectItem", CMangaTool::kPath, -1},        {"ToolDivideItem", CMangaTool::kDiv, -1},
    {"ToolBucketItem", CMangaTool::kFill, 4},         {"ToolGradItem", CMangaTool::kGrad, -1},
    {"ToolTextItem", CMangaTool::kText, -1},          {"ToolMoveItem", CMangaTool::kMove, -1},
    {"ToolSelectRectItem", CMangaTool::kSelect, 0},   {"ToolSelectEllipseItem", CMangaTool::kSelect, 1},
    {"ToolSelectPolygonItem", CMangaTool::kSelect, 2}, {"ToolSelectLassoItem", CMangaTool::kSelect, 3},
    {"ToolSelectMagicItem", CMangaTool::kSelect, 4},  {"ToolSelectPenItem", CMangaTool::kSelect, 5},
    {"ToolSpoitItem", CMangaTool::kView, 2},          {"ToolRulerItem", CMangaTool::kView, 5},
    {"ToolHandMoveItem", CMangaTool::kView, 0},       {"ToolHandRotItem", CMangaTool::kView, 1},
};

// The field holding a kind's sub-mode, or nullptr for kinds whose entries all use -1.
int32_t* ModeOf(CMangaTool& tool, int32_t kind) {
  switch (kind) {
    case CMangaTool::kBrush: return &tool.brushMode;
    case CMangaTool::kFill: return &tool.fillMode;
    case CMangaTool::kSelect: return &tool.selectMode;
    case CMangaTool::kView: return &tool.viewMode;
    default: return nullptr;
  }
}

}  // namespace

const char* ToolItemName(int index) { return index >= 0 && index < kToolCount ? kTools[index].item : nullptr; }

int ToolIndexOf(const CMangaTool& tool) {
  // The tool is only read through `mode` here; ModeOf is non-const so that SetToolIndex can share
  // it.
  CMangaTool& t = const_cast<CMangaTool&>(tool);
  const int32_t* mode = ModeOf(t, tool.kind);
  for (int i = 0; i < kToolCount; ++i) {
    if (kTools[i].kind != tool.kind) continue;
    // For example, kind kFill with fillMode 4 passes over entries 4 to 9 (modes 0, 1, 2, 3, 5, 6)
    // and returns 12, the bucket.
    if (kTools[i].mode < 0 || (mode && *mode == kTools[i].mode)) return i;
  }
  // Also reached when a kind with fixed modes holds a mode no entry lists, such as brushMode 4.
  return -1;
}

bool SetToolIndex(CMangaTool& tool, int index) {
  if (index < 0 || index >= kToolCount) return false;
  tool.kind = kTools[index].kind;
  if (int32_t* mode = ModeOf(tool, tool.kind); mode && kTools[index].mode >= 0) *mode = kTools[index].mode;
  return true;
}

}  // namespace sarn
