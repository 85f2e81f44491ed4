#pragma once
// The project-wide page-number settings.

#include <string>

namespace sarn {

struct CMangaNombreInfo {
  int pos = 0;  // 0 centre, 1 outside, 2 inside, 3 hidden
  int adjustX = 0;
  int adjustY = 0;
  double size = 14.0;
  std::u16string font;  // empty: the default face
  int edgePixel = 2;    // width of the white edge
  bool edgeEnabled = false;

  // Every setting back to its default.
  void Init() { *this = CMangaNombreInfo(); }
};

}  // namespace sarn
