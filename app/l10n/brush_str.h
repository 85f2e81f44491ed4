#pragma once
// The brush palettes' message tables: the brush palette (BrushStr, ids 0 .. 40),
// the brush design dialog (BrushDesignStr, 0 .. 13) and the brush control window
// (BrushControlStr, 0 .. 5), each in the current UI language.

#include <string>

namespace sarn {

std::u16string BrushStr(int id);
std::u16string BrushDesignStr(int id);
std::u16string BrushControlStr(int id);

}  // namespace sarn
