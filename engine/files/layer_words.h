#pragma once
// The words the document XML stores for a layer's blend mode ("mode") and a vector
// layer's anti-aliasing ("aa"). Both directions are total: every value has a word
// and every text reads as some value. Words compare exactly (case and blanks count).

#include <string>
#include <string_view>

#include "engine/document/manga_layer.h"

namespace sarn {

// "through", "normal", "mul", "add", "inverse", "overlay", "screen", "light", "dark",
// "diff", "dodge", "burn" for 0 to 11; any other value gives "normal".
std::string ModeString(TLayerMode mode);
// The mode of one of those words; any other text gives normal (1).
TLayerMode StringMode(std::string_view text);

// "each" (0), "on" (1), "off" (2); any other value gives "each".
std::string AAString(TLayerAA aa);
// 0 for "each", 1 for "on", 2 for "off", 0 for any other text.
TLayerAA StringAA(std::string_view text);

}  // namespace sarn
