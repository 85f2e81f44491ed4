#pragma once
// Draws the engine's rubber band (the outline of a drag in client pixels) over the
// canvas: each figure with a solid 1-pixel cosmetic pen in black or white, in the
// order given, without anti-aliasing so the white twin stays one pixel off the black.

#include "engine/input/rubber_band.h"

class QImage;
class QPainter;

namespace sarn {

class CRubberBandPainter {
 public:
  // Onto a painter already set up on the canvas (over the last composed image).
  static void Paint(QPainter& painter, const TRubberBand& band);
  // Onto an image, for drawing into an off-screen copy of the canvas.
  static void Paint(QImage& image, const TRubberBand& band);
};

}  // namespace sarn
