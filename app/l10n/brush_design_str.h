#pragma once
// The brush design dialog's texts (ids 0 .. 13): the brush kinds of its style list
// and, at id 11, the note for a brush whose file is missing.

#include <string>

namespace sarn {

// The text of the id in the current UI language; empty for any other id.
std::u16string BrushDesignStr(int id);

}  // namespace sarn
