#pragma once
// The brush control window's status texts (ids 0 .. 5): the size reset notice, the
// two hints over the preview square and the labels of size, minimum width and
// opacity.

#include <string>

namespace sarn {

// The text of the id in the current UI language; empty for any other id.
std::u16string BrushControlStr(int id);

}  // namespace sarn
