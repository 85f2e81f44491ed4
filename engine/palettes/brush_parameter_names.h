#pragma once
// The names the brush control window shows for the parameters of the built-in
// brush types in English and in Chinese. The presets name them in Japanese; a
// scripted brush names its own.

#include "engine/brush/brush_type.h"

namespace sarn {

class CBrushInfo;

struct TBrushParameterNames {
  const char16_t* const* names = nullptr;
  int count = 0;
};

// The names of the type's parameters in slot order at the language index (1
// English, 2 Chinese); none for Japanese, other indices, the script brush and the
// types without parameters.
TBrushParameterNames BrushParameterNames(TBrushType type, int locale);

// Writes those names into the brush's parameter names, over as many slots as the
// brush shows; a brush they do not cover keeps its names.
void WriteBrushParameterNames(CBrushInfo* brush, int locale);

}  // namespace sarn
