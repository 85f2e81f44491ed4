#pragma once
// How one layer takes part in a composite: the part it plays in its clipping group,
// and the blend code and opacity it draws with. The document's compositor (export,
// print, the merged-image cache) and the canvas's compositor both take these from
// here, so that what is shown on the canvas is what is saved and printed.

#include <cstdint>

#include "engine/raster/blt_type.h"

namespace sarn {

class CMangaEngine;
class CMangaLayer;

enum class TLayerRole : uint8_t {
  Plain,      // onto its folder's buffer or the image, with its own mode
  Clipped,    // onto its group's clip buffer, keeping the buffer's alpha
  Mask,       // onto its group's clip buffer, erasing
  GroupBase,  // into its own clip buffer, starting the group
};

// The nearest layer at or below `index` in the same folder that can be a group's
// base (the layer itself when it is one); -1 when the folder has none down there.
int ClipBaseIndex(const CMangaEngine& engine, int index);

// The role of layer `index`: a base with clipping or mask layers right above it
// starts a group; otherwise the mask flag wins over the clipping flag.
TLayerRole LayerRole(const CMangaEngine& engine, int index);

// The blend code a layer draws with in a role.
TBltType RoleCode(const CMangaLayer& layer, TLayerRole role);

// The opacity a layer draws with in a role, given its opacity as the pass-through
// folders around it left it (CMangaEngine::FolderIndexThrough). A mask erases with
// its own opacity: the folder's opacity already fades the pixels the mask cuts from,
// and fading the mask as well would bring back part of what it hides.
uint8_t RoleOpacity(const CMangaLayer& layer, TLayerRole role, int throughOpacity);

}  // namespace sarn
