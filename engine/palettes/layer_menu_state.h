#pragma once
// What the layer palette's Edit and Convert menus offer for the active layer, and
// the mask cycle of its Mask commands.

#include <cstdint>

namespace sarn {

class CMangaEngine;

// A document has a selection when its active mask holds at least one tile.
bool DocumentHasSelection(const CMangaEngine* doc);

struct TLayerEditMenuState {
  bool mergeDown = false;
  bool mergeFolder = false;
  bool stretch = false;
  bool rotateMenu = false;  // the Rotate submenu itself
  bool flip = false;        // Flip Horizontal and Flip Vertical
  bool rotate = false;      // Rotate..., Rotate Right, Left and 180 deg
  bool expand = false;      // Expand and Contract
  bool homogen = false;
  bool layerColor = false;  // ForeColor -> LayerColor and LayerColor -> ForeColor
};

struct TLayerConvertMenuState {
  bool to1 = false;
  bool to8 = false;
  bool to32 = false;
  bool fixHalftone = false;
  bool opaque = false;
  bool lineart = false;
};

// Everything stays off without a document, during a free transform or on a locked
// active layer.
TLayerEditMenuState LayerEditMenuState(const CMangaEngine* doc, bool transforming);
TLayerConvertMenuState LayerConvertMenuState(const CMangaEngine* doc, bool transforming);

// Mask (invert false) or Mask (Invert) (true) on a layer's masking flag and type.
void MaskCycle(bool invert, bool* masking, int32_t* maskingType);

}  // namespace sarn
