#pragma once
// What the compositor does with each layer in one composite, worked out once from
// the layer table and the options: the same for every band and strip of a pass, so
// the tree walks run once per pass instead of once per slice, and the strips of a
// threaded pass share it read-only.

#include <cstdint>
#include <vector>

#include "engine/document/layer_role.h"
#include "engine/document/rasterize_option.h"
#include "engine/raster/blt_type.h"
#include "engine/raster/pixel.h"

namespace sarn {

class CMangaEngine;
class CMangaLayer;

struct TRasterStep {
  CMangaLayer* layer = nullptr;
  // A clipping or masking layer with no base under it in its folder: left out whole.
  bool skip = true;
  // Whether its pixels are drawn at all (visibility, folders, drafts, frames, kinds).
  bool drawn = false;
  // The nearest pass-through-free ancestor folder, whose buffer is the target; -1
  // for the image itself.
  int target = -1;
  // The base whose clip buffer the layer's group uses; the layer itself for a base.
  int clipBase = -1;
  // The layer closes a group: the base to merge, else -1.
  int mergeBase = -1;
  // Where it is drawn, and with what.
  TLayerRole role = TLayerRole::Plain;
  // The kind drawn: an 8-bit layer with a halftone draws its 1-bit screen.
  int32_t drawnKind = 0;
  TBltType code = kBltNormalDA;
  uint8_t opacity = 255;
  TBpp32 color{};
};

class CRasterPlan {
 public:
  CRasterPlan(const CMangaEngine& engine, const CRasterizeOption& option);

  CRasterizeOption option;
  std::vector<TRasterStep> steps;
  // No layer drawn needs the object renderer, so strips may run on several threads.
  bool threadSafe = true;
};

}  // namespace sarn
