#pragma once
// The tool bar's texts: the 26 tool names by tool number and its caption.

#include <string>

namespace sarn {

constexpr int kToolbarStrCount = 26;

// The name of tool `id` in the current UI language; empty outside 0 .. 25.
std::u16string ToolbarStr(int id);

}  // namespace sarn
