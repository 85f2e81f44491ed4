#pragma once
// The two roads of the effect-line dialogs: the preview draws the lines straight into
// the canvas's work copy at the view's level, and OK draws them again at full scale,
// with the same seed, into a mask painted with the foreground colour under one undo
// record. Both seed the engine-wide generator right before drawing, so they show the
// same lines.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/raster/rect.h"

namespace sarn {

class CFilterLineBase;
class TMDIChild;

// A generator the dialog filled from its controls, and its Rasterlize (with the
// centre where the figure has one).
struct TLineFigure {
  CFilterLineBase* generator = nullptr;
  std::function<void(NRECT* rect, double scale)> rasterlize;
};

// The preview; fast previews after a full one slower than 150 ms draw 1-pixel lines.
// A full preview stores its duration in *lastPreviewMs.
void PreviewLines(TMDIChild* child, const TLineFigure& figure, uint32_t seed, bool fast,
                  uint32_t* lastPreviewMs);
// OK. halftoneLpi > 0 paints a 1-bit layer through a halftone screen. False when
// nothing was painted.
bool ApplyLines(TMDIChild* child, const std::string& label, const TLineFigure& figure, uint32_t seed,
                int halftoneLpi = 0);

}  // namespace sarn
