#pragma once
// The layer palette's messages (ids 0 .. 7) and its captions.

#include <string>

namespace sarn {

constexpr int kLayerStrCount = 8;

// The text of the id in the current UI language; "%0" stands for a layer's name.
std::u16string LayerStr(int id);
// The layer palette's caption in the current UI language.
std::u16string TranslateLayerCaption();

}  // namespace sarn
