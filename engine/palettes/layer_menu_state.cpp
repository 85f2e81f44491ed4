/*
 * Derives the enabled state of the layer palette's Edit and Convert menu items from the active
 * layer's type, whether a selection exists, and the engine's own merge checks. MenuLayer is the
 * shared gate, and a default struct (all false) comes back when it refuses. MaskCycle is separate:
 * it toggles the masking flag and its type in place.
 */
#include "engine/palettes/layer_menu_state.h"

#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_select.h"
#include "engine/ops/region_grow.h"

namespace sarn {

namespace {

// The layer the menus judge, or none when they stay off.
const CMangaLayer* MenuLayer(const CMangaEngine* doc, bool transforming) {
  // Gives no layer when there is no document, a transform is running, there is no active layer, or
  // the layer is locked.
  if (!doc || transforming) return nullptr;
  const CMangaLayer* L = doc->ActiveLayer();
  if (!L || L->locked) return nullptr;
  return L;
}

}  // namespace

bool DocumentHasSelection(const CMangaEngine* doc) {
  const CMangaSelect* sel = doc ? doc->ActiveSelect() : nullptr;
  return sel && HasTile(sel->mask);
}

TLayerEditMenuState LayerEditMenuState(const CMangaEngine* doc, bool transforming) {
  TLayerEditMenuState s;
  const CMangaLayer* L = MenuLayer(doc, transforming);
  if (!L) return s;
  const bool selection = DocumentHasSelection(doc);
  // 1-bit and 8-bit layers count as ink layers: only they get Expand/Contract and the layer-colour
  // swaps.
  const bool inkLayer = L->type == kLayer1bpp || L->type == kLayer8bpp;
  s.mergeDown = doc->CanCombineLayer();
  s.mergeFolder = doc->CanCombineFolder();
  // Stretch is off whenever a selection exists. Rotation also needs a bitmap layer, while flip
  // works with a selection.
  s.stretch = !selection && L->type != kLayerFolder;
  s.rotateMenu = true;
  s.flip = L->TypeBitmap();
  s.rotate = !selection && L->TypeBitmap();
  s.expand = !selection && inkLayer;
  s.homogen = L->type == kLayer8bpp;
  s.layerColor = inkLayer;
  return s;
}

TLayerConvertMenuState LayerConvertMenuState(const CMangaEngine* doc, bool transforming) {
  TLayerConvertMenuState s;
  const CMangaLayer* L = MenuLayer(doc, transforming);
  if (!L) return s;
  // Vector and folder layers reach the default case and offer no conversion at all.
  switch (L->type) {
    case kLayer1bpp:
      s.to8 = s.to32 = true;
      break;
    case kLayer8bpp:
      s.to1 = s.to32 = true;
      s.fixHalftone = L->halftoneType != kHalftoneNone;
      break;
    case kLayer32bpp:
      s.to1 = s.to8 = s.opaque = s.lineart = true;
      break;
    case kLayerText:
      s.to32 = true;
      break;
    default:
      break;
  }
  return s;
}

// Pressing the same command twice turns masking off. The other command switches the type and turns
// it on: masking on with type 0, then Mask (Invert), gives masking on with type 1.
void MaskCycle(bool invert, bool* masking, int32_t* maskingType) {
  const int32_t wanted = invert ? 1 : 0;
  if (*masking && *maskingType == wanted) {
    *masking = false;  // the type stays as it was
  } else {
    *masking = true;
    *maskingType = wanted;
  }
}

}  // namespace sarn
