// The watercolour edge of a layer and the thumbnail size the application settings
// give layers.

#include "engine/devtools/manga_bench.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_system.h"
#include "engine/filters/wc_edge.h"
#include "engine/raster/tile_blt.h"

namespace sarn {
namespace {

// Edge strengths at or below this are left out of the mask.
constexpr int kWcEdgeThreshold = 16;
// Thumbnail box without settings (the settings' own default).
constexpr int kDefaultLayerThumb = 36;

// Times one stage into a slot of the developer timing table.
class CBenchStage {
 public:
  explicit CBenchStage(int slot) : slot_(slot) { MangaBench()->Begin(slot_); }
  ~CBenchStage() { MangaBench()->End(slot_); }
  CBenchStage(const CBenchStage&) = delete;
  CBenchStage& operator=(const CBenchStage&) = delete;

 private:
  int slot_;
};

}  // namespace

int CMangaLayer::ThumbBox() const {
  return (core != nullptr && core->system != nullptr) ? core->system->LayerThumb() : kDefaultLayerThumb;
}

void CMangaLayer::UpdateWcEdge(const NRECT* rect) {
  if (effect == kEffectNone) {
    if (wcHeld_) {
      wcMask.Clear();
      wcWork.Clear();
      wcImage.Clear();
      wcMip.Clear();
      wcHeld_ = false;
    }
    return;
  }
  wcHeld_ = true;
  const int variant = effect == kEffectWcEdge ? 0 : 1;
  const bool blur = wcEdgePx >= 2;

  if (rect == nullptr) {
    wcMask.Clear();
    GetWcEdge(&img32, &wcMask, nullptr, kWcEdgeThreshold);
    if (blur) ExtendBlur8(&wcMask, wcEdgePx - 1, true, nullptr);
    wcImage.Copy(img32);
    ApplyWcEdge(&wcMask, &wcImage, variant, wcEdgeAlpha, nullptr);
    wcMip.Resize();
    // Its levels are rebuilt when the view reads them.
    wcMip.MarkStaleAll();
    return;
  }

  NRECT extended = *rect;
  extended.Extend(wcEdgePx + 1, wcEdgePx + 1);
  {
    CBenchStage stage(kBenchWcGet);
    wcWork.Clear();
    GetWcEdge(&img32, &wcWork, &extended, kWcEdgeThreshold);
  }
  {
    CBenchStage stage(kBenchWcExtend);
    if (blur) ExtendBlur8(&wcWork, wcEdgePx - 1, true, &extended);
  }
  {
    CBenchStage stage(kBenchWcCopy);
    CBltInfo<TBpp8> copy8;
    copy8.type = kBltCopy;
    BltTT(&copy8, wcMask, rect->x, rect->y, wcWork, rect->x, rect->y, rect->width, rect->height);
    CBltInfo<TBpp32> copy32;
    copy32.type = kBltCopy;
    BltTT(&copy32, wcImage, rect->x, rect->y, img32, rect->x, rect->y, rect->width, rect->height);
  }
  {
    CBenchStage stage(kBenchWcApply);
    ApplyWcEdge(&wcMask, &wcImage, variant, wcEdgeAlpha, rect);
  }
  {
    CBenchStage stage(kBenchWcUpdate);
    // Over the rectangle alone, when the view reads the levels.
    wcMip.MarkStale(rect->x, rect->y, rect->width, rect->height);
  }
}

}  // namespace sarn
