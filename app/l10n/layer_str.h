#pragma once
// The layer palette's questions (ids 0 .. 7) before a conversion or a removal.

#include <string>

namespace sarn {

constexpr int kLayerStrCount = 8;

// The text of the id in the current UI language; empty for any other id. "%0" stands
// for the active layer's name: the caller fills it in with SParam and SReplace.
std::u16string LayerStr(int id);

}  // namespace sarn
