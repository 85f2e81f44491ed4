#pragma once
// How image pixels of the document map onto the 32-bit target of one object render:
// an image point (x, y) lands at ((x + moveX) * scaleX + ofsX, (y + moveY) * scaleY
// + ofsY). Callers start from the defaults (zero, guideVertex -1) and fill in what
// they need.

#include <cstdint>

namespace sarn {

struct CRenderVectorInfo {
  double ofsX = 0.0;
  double ofsY = 0.0;
  double scaleX = 0.0;
  double scaleY = 0.0;
  int32_t renderMode = 0;   // 0 the object's own anti-aliasing, 1 always, 2 never
  bool showPoints = false;  // collect the handle points into the object's anchors
  double moveX = 0.0;       // drag offset in image pixels
  double moveY = 0.0;
  bool skipGuides = false;  // leave out 3D scenes and the blue frames of comic guides
  bool skipText = false;    // leave out text objects
  bool frameGuide = false;  // draw the gutter guide of frames
  int32_t gutterX = 0;
  int32_t gutterY = 0;
  int32_t guideVertex = -1;
};

}  // namespace sarn
