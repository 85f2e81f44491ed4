#pragma once
// The tool bar's table without a window: which tool a point of the icon grid hits,
// what each tool number sets in the tool state, and which number and name the tool
// state shows.

namespace sarn {

class CMangaTool;

constexpr int kToolIconSize = 24;
constexpr int kToolIcons = 26;
constexpr int kSelectPenTool = 21;

// The tool under (x, y) of a grid `columns` icons wide holding `iconCount` icons;
// -1 for none. The drawing's 1-pixel offset is not counted.
int ToolHitTest(int x, int y, int columns, int iconCount);
// Calls the setter of tool `index` (0 .. 25) on the tool state; false otherwise.
bool ApplyToolSetter(CMangaTool& tool, int index);
// The tool number of the state; 0 (Brush) for a state the table lacks.
int ToolIndex(const CMangaTool& tool);
// The name id of the state for the tool options' label; -1 for none.
int ToolNameId(const CMangaTool& tool);

}  // namespace sarn
