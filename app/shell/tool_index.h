#pragma once
// The Tool menu's numbering of the tools (0 brush .. 25 hand rotate) and the tool
// kind and sub-mode each number stands for.

namespace sarn {

class CMangaTool;

constexpr int kToolCount = 26;

// The menu item of each tool number.
const char* ToolItemName(int index);
// The number of the current tool, -1 for a tool the menu does not list.
int ToolIndexOf(const CMangaTool& tool);
// Makes tool `index` current; false for a number outside 0 .. 25.
bool SetToolIndex(CMangaTool& tool, int index);

}  // namespace sarn
