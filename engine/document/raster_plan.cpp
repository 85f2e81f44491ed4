/*
 * Builds the per-layer steps of one composite. The constructor walks the layer table once; each
 * step starts skipped and not drawn, and gets its target folder, clip base, role, blend code,
 * opacity and colour from the layer and the options.
 */
#include "engine/document/raster_plan.h"

#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_animation.h"
#include "engine/document/manga_layer.h"

namespace sarn {
namespace {

TBpp32 EffectiveColor(const CMangaLayer& layer, const CRasterizeOption& option) {
  // Tested first, so forceBlack wins when forceMono is also set.
  if (option.forceBlack) return TBpp32(0xFF000000u);
  if (option.forceMono) return CMangaEngine::IgnoredColor(layer.color);
  return layer.color;
}

}  // namespace

CRasterPlan::CRasterPlan(const CMangaEngine& engine, const CRasterizeOption& opt) : option(opt) {
  const int n = engine.layers.Count();
  steps.resize(static_cast<size_t>(n));
  const CMangaEngineAnimation* animation = engine.animation.get();
  // Animation frames filter only a whole-document composite; a folder composite keeps the layers
  // of every frame.
  const bool frames = option.folderId == -1 && animation != nullptr && animation->enabled;
  std::vector<int> frameOf;
  if (frames) frameOf = animation->FrameIndexes();

  for (int i = 0; i < n; ++i) {
    TRasterStep& st = steps[static_cast<size_t>(i)];
    CMangaLayer* l = engine.LayerAt(i);
    if (l == nullptr) continue;
    st.layer = l;

    bool visible = l->visible;
    int opacity = l->alpha;
    if (option.folderId != -1 && l->type != kLayerFolder && !engine.BelongFolder(i, option.folderId)) {
      visible = false;
    }
    st.clipBase = ClipBaseIndex(engine, i);
    // Such a step, like a null layer's, keeps skip true and drawn false.
    if (st.clipBase < 0 && !l->Base()) continue;  // a clipping layer with nothing to clip to
    st.skip = false;

    // Visibility and opacity are passed by pointer, so the frame and folder tests below work on
    // the values this call leaves.
    st.target = engine.FolderIndexThrough(i, &visible, &opacity);
    st.role = LayerRole(engine, i);
    st.drawnKind = l->type;
    if (l->type == kLayer8bpp && l->halftoneType != kHalftoneNone && !option.ignoreHalftone) {
      st.drawnKind = kLayer1bpp;
    }
    bool draw = option.withDraft || !engine.LayerDraft(i);
    if (frames && frameOf[static_cast<size_t>(i)] != animation->activeFrame) visible = false;
    // A raster-only folder composite draws drafts whatever withDraft says and hides every
    // non-bitmap layer except folders.
    if (option.folderId != -1 && option.rasterOnly) {
      draw = true;
      if (!l->TypeBitmap() && l->type != kLayerFolder) visible = false;
    }
    st.drawn = visible && draw;

    st.code = RoleCode(*l, st.role);
    st.opacity = RoleOpacity(*l, st.role, opacity);
    // Erasing reads only the mask's coverage.
    st.color = st.role == TLayerRole::Mask ? TBpp32() : EffectiveColor(*l, option);
    st.mergeBase = engine.MergeClipping(l, i);

    // A single drawn vector layer makes the whole plan single-threaded.
    if (st.drawn && l->type == kLayerVector) threadSafe = false;
  }
}

}  // namespace sarn
