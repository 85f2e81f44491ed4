#pragma once
// The stroke script the command-line replay reads: UTF-8 text, one command a line,
// '#' starts a comment, numbers in the C locale.
//
//   brush pen|air         the normal brush's type
//   width W               the normal brush's width in pixels (1..32760)
//   color 0xAARRGGBB      the drawing colour (the brush colour is always opaque)
//   zoom Z                the view's zoom (above 0, at most 64)
//   select all            selects the whole canvas
//   stroke                starts a stroke: lines "x y [pressure]" follow (image
//   x y [pressure]        pixels, pressure 0..1, 1 when left out), at most
//   end                   1,000,000 points, closed by "end"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sarn {

struct TScriptPoint {
  double x = 0.0;
  double y = 0.0;
  double pressure = 1.0;
};

enum class TScriptOp { BrushPen, BrushAir, Width, Color, Zoom, SelectAll, Stroke };

struct TScriptCommand {
  TScriptOp op = TScriptOp::Stroke;
  int line = 0;            // 1-based line of the command
  double value = 0.0;      // Width, Zoom
  uint32_t color = 0;      // Color, as 0xAARRGGBB
  std::vector<TScriptPoint> points;  // Stroke
};

struct TStrokeScript {
  std::vector<TScriptCommand> commands;
};

constexpr int kScriptMaxSize = 32760;
constexpr size_t kScriptMaxPoints = 1000000;
// Points farther out than this are not on any canvas and would overflow the
// brush's integer rectangles.
constexpr double kScriptMaxCoord = 1000000.0;

// Reads a whole script. On failure returns false with *errorLine the 1-based line
// and *error what is wrong with it; *script is then unspecified.
bool ReadStrokeScript(std::string_view text, TStrokeScript* script, int* errorLine, std::string* error);

// A whole number in 1..32760 in the C locale (a canvas or brush size).
bool ParseScriptSize(std::string_view token, int* value);

}  // namespace sarn
