/*
 * Decides how a layer enters a composite: LayerRole reads the layer table through the engine, and
 * RoleCode and RoleOpacity turn that role into a blend code and a 0..255 opacity.
 */
#include "engine/document/layer_role.h"

#include <algorithm>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"

namespace sarn {

int ClipBaseIndex(const CMangaEngine& engine, int index) {
  const CMangaLayer* layer = engine.LayerAt(index);
  if (layer == nullptr) return -1;
  // Layers of other folders are passed over rather than ending the walk, so at worst it runs down
  // to index 0.
  for (int j = index; j >= 0; --j) {
    const CMangaLayer* l = engine.LayerAt(j);
    if (l != nullptr && l->parentId == layer->parentId && l->Base()) return j;
  }
  return -1;
}

TLayerRole LayerRole(const CMangaEngine& engine, int index) {
  const CMangaLayer* layer = engine.LayerAt(index);
  if (layer == nullptr) return TLayerRole::Plain;
  if (layer->Base() && engine.ClipBase(index)) return TLayerRole::GroupBase;
  if (layer->masking) return TLayerRole::Mask;
  if (layer->clipping) return TLayerRole::Clipped;
  return TLayerRole::Plain;
}

TBltType RoleCode(const CMangaLayer& layer, TLayerRole role) {
  switch (role) {
    case TLayerRole::Plain:
      return layer.MergeOp();
    case TLayerRole::Clipped:
      return layer.ClipOp();
    case TLayerRole::Mask:
      // A maskingType of 1 erases inversely; any other value erases plainly.
      return layer.maskingType == 1 ? kBltInvErase : kBltErase;
    case TLayerRole::GroupBase:
      return kBltNormalDA;
  }
  return layer.MergeOp();
}

uint8_t RoleOpacity(const CMangaLayer& layer, TLayerRole role, int throughOpacity) {
  // A mask with alpha 300 draws at 255, and a throughOpacity of -5 draws at 0.
  const int opacity = role == TLayerRole::Mask ? layer.alpha : throughOpacity;
  return static_cast<uint8_t>(std::clamp(opacity, 0, 255));
}

}  // namespace sarn
