#pragma once
// The document dialogs the layer palette's Edit menu borrows from the main window
// (the size, distance, homogenise and rotation dialogs), which live above the
// palettes. The shell implements them; tests answer them.

#include "engine/raster/pixel.h"

namespace sarn {

class CMangaEngine;

class ILayerDialogs {
 public:
  virtual ~ILayerDialogs() = default;
  // The size dialog, filled with the layer's width and height at the document's
  // dpi, its proportions kept from the layer and its dpi box disabled. True on OK,
  // with the new size in pixels as the dialog holds it.
  virtual bool LayerSize(CMangaEngine* doc, int width, int height, double* newWidth, double* newHeight) = 0;
  // The distance dialog under the engine message captionId as its caption; true on
  // OK with the pixels.
  virtual bool LayerDistance(int captionId, int* pixels) = 0;
  // The homogenise dialog, its value preset from the colour; true on OK with the
  // value clamped to 0 .. 255.
  virtual bool LayerHomogen(TBpp32 color, int* value) = 0;
  // The main window's layer rotations: a quarter turn (0 right, 1 left, 2 half), or
  // the angle dialog; each is its own undo step and refresh.
  virtual void RotateLayer(int n) = 0;
  virtual void RotateLayerRad() = 0;
};

}  // namespace sarn
