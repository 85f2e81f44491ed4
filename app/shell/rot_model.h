#pragma once
// What the layer rotation dialog computes without a window: the angle in radians
// (counter-clockwise positive) from the degrees typed and the "Clockwise" switch,
// and from drags around the preview's centre.

#include <string>

namespace sarn {

class CRotModel {
 public:
  static constexpr double kPi = 3.141592653589793;

  // The degrees text to the angle; a text that is not a number keeps the angle.
  void UpdateRad();
  // A move with the left button held from the last place to (x, y) over a preview
  // of that size turns the angle by the swept angle and rewrites the degrees text.
  void Drag(int x, int y, int previewWidth, int previewHeight, bool leftDown);
  // Sampling of the preview: smooth only for a real turn with filtering on.
  bool Smooth() const { return angle != 0.0 && filtering; }

  std::string degText = "0";
  bool clockwise = true;  // kept between showings
  bool filtering = true;
  double angle = 0.0;
  int lastX = 0;
  int lastY = 0;
};

}  // namespace sarn
