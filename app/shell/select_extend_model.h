#pragma once
// What the selection distance and outline dialogs show without a window: the
// distance in millimetres at the document's resolution, and the 1 .. 100 pixel range.

#include <string>

namespace sarn {

constexpr int kSelectPixelMin = 1;
constexpr int kSelectPixelMax = 100;

// "( 0.42 mm )" for 10 pixels at 600 dpi.
std::u16string SelectMmCaption(int pixels, int dpi);
// The up-down's position for a typed text: clamped to the range, `current` when the
// text is not an integer.
int SelectPixelPosition(const std::string& text, int current);

}  // namespace sarn
