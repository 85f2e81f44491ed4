/*
 * Builds small test documents and renders them two ways: with the engine's band rasterizer, and
 * point by point with ReferenceComposite. RasterDoc holds the locale at English for its lifetime
 * and appends layers straight into the engine's table. The paint helpers fill whichever image a
 * layer kind uses, and RandomPixels calls OnUpdate afterwards so layer data is current before
 * compositing. ReferenceComposite works out per-layer facts once in its constructor; Pixel then
 * walks the tree for one point and blends the document overlays over the result.
 */
#pragma once
// Documents for the compositor tests, and a per-pixel reference of the composite.
//
// The reference walks the folder tree recursively, one document point at a time,
// instead of the compositor's flat bottom-up pass with its per-slot buffers: the
// siblings of each folder in table order, clipping groups among siblings, pass-through
// folders handing their children to the enclosing target with scaled opacity, and
// every other folder composited from its children on its own. Each pixel is blended
// with the row kernels over a single pixel, so the vectorised row paths of the real
// composite are checked against the per-pixel ones as well.

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_animation.h"
#include "engine/document/manga_engine_overlay.h"
#include "engine/document/manga_engine_raster.h"
#include "engine/document/manga_system.h"
#include "engine/raster/row_kernels.h"
#include "engine/util/manga_string.h"
#include "platform/random.h"

namespace sarn {

class RasterDoc {
 public:
  CMangaSystem system;
  // Declared after system because it is built with &system; members initialise in declaration
  // order.
  std::unique_ptr<CMangaEngine> engine = std::make_unique<CMangaEngine>(nullptr, &system);

  RasterDoc(int w, int h) {
    // Saved and forced before Initialize, and restored by the destructor, so the engine sees
    // English while this document lives and later tests get the previous locale back.
    previousLocale_ = SLocale();
    SetSLocale(kLocaleEnglish);
    engine->Initialize(w, h);
  }
  ~RasterDoc() { SetSLocale(previousLocale_); }
  // Not copyable, since each copy's destructor would restore the locale again.
  RasterDoc(const RasterDoc&) = delete;
  RasterDoc& operator=(const RasterDoc&) = delete;

  CMangaEngine& E() { return *engine; }

  // Appends a layer on top: document-sized (or larger by -ofs), kind set first.
  CMangaLayer* Add(TLayerType type, int id, int parentId = -1, TLayerMode mode = kModeNormal, int ofs = 0) {
    // Initialize gets the document size minus ofs. So ofs = -8 gives a layer 8 pixels wider and
    // taller whose origin sits 8 pixels above and left of the document's.
    CMangaLayer* layer = engine->layers.add(nullptr);
    layer->core = engine.get();
    layer->type = type;
    layer->id = id;
    layer->parentId = parentId;
    layer->mode = mode;
    layer->ofsx = ofs;
    layer->ofsy = ofs;
    layer->Initialize(engine->width - ofs, engine->height - ofs);
    return layer;
  }
  // Folders default to pass-through, the mode the reference hands on to the enclosing target.
  CMangaLayer* Folder(int id, int parentId = -1, TLayerMode mode = kModeThrough) {
    return Add(kLayerFolder, id, parentId, mode);
  }

  // The whole document through the flat-image band driver.
  CImage32 Composite(const CRasterizeOption& option) {
    CImage32 out(engine->width, engine->height);
    engine->raster->Rasterize(&out, &option, nullptr);
    return out;
  }

 private:
  // Overwritten in the constructor before anything reads it.
  int previousLocale_ = kLocaleJapanese;
};

// Fills layer pixels of every kind.
inline void Paint32(CMangaLayer* l, int x, int y, int w, int h, TBpp32 c) {
  CFillInfo<TBpp32> fill{kFillSet, 255, c};
  l->img32.Fill(&fill, x, y, w, h);
}
inline void Paint8(CMangaLayer* l, int x, int y, int w, int h, uint8_t v) {
  CFillInfo<TBpp8> fill{kFillSet, 255, TBpp8(v)};
  l->img8.Fill(&fill, x, y, w, h);
}
inline void Paint1(CMangaLayer* l, int x, int y, int w, int h) {
  // 1-bit layers have no colour here, so Paint1 only sets bits to 1 and never clears them.
  for (int j = y; j < y + h; ++j) {
    for (int i = x; i < x + w; ++i) l->img1.PixelSet(i, j, TBpp1(1));
  }
}

// Random content: a few rectangles with colours, alphas and values from the whole
// range (0 and 255 included), and scattered single pixels.
inline TBpp32 RandomColor() {
  // Alphas come from a fixed list so the edge values 0, 1, 254 and 255 turn up often. 255 appears
  // twice, giving opaque pixels a 1 in 4 chance.
  static const uint8_t kAlphas[] = {0, 1, 64, 128, 200, 254, 255, 255};
  const auto byte = [] { return static_cast<uint8_t>(Rand() & 255); };
  return TBpp32(byte(), byte(), byte(), kAlphas[Rand() % 8]);
}
inline void RandomPixels(CMangaLayer* l) {
  const int w = l->Width();
  const int h = l->Height();
  for (int k = 0; k < 4; ++k) {
    const int x = Rand() % w;
    const int y = Rand() % h;
    // Sizes run from 1 to half the layer and may pass the right or bottom edge. Layers must be at
    // least 2 pixels in each direction, since w / 2 and h / 2 are divisors.
    const int rw = 1 + Rand() % (w / 2);
    const int rh = 1 + Rand() % (h / 2);
    // Text layers take 32-bit paint like 32bpp layers.
    if (l->type == kLayer32bpp || l->type == kLayerText) Paint32(l, x, y, rw, rh, RandomColor());
    if (l->type == kLayer8bpp) Paint8(l, x, y, rw, rh, static_cast<uint8_t>(Rand() & 255));
    if (l->type == kLayer1bpp) Paint1(l, x, y, rw, rh);
  }
  for (int k = 0; k < 400; ++k) {
    const int x = Rand() % w;
    const int y = Rand() % h;
    if (l->type == kLayer32bpp || l->type == kLayerText) l->img32.PixelSet(x, y, RandomColor());
    if (l->type == kLayer8bpp) l->img8.PixelSet(x, y, TBpp8(static_cast<uint8_t>(Rand() & 255)));
    // Unlike Paint1, single 1-bit pixels get a random 0 or 1, so they can clear bits too.
    if (l->type == kLayer1bpp) l->img1.PixelSet(x, y, TBpp1(static_cast<uint8_t>(Rand() & 1)));
  }
  // Called after all painting and before any composite reads the layer.
  l->OnUpdate();
}

class ReferenceComposite {
 public:
  ReferenceComposite(const CMangaEngine& e, const CRasterizeOption& o) : e_(e), o_(o) {
    const int n = e.layers.Count();
    // Walking down from the top means that if two layers share an id, the lower table index is the
    // one kept.
    for (int i = n - 1; i >= 0; --i) index_[e.LayerAt(i)->id] = i;
    onion_ = o.folderId == -1 && e.animation->enabled;
    // What does not depend on the point, once.
    int frame = 0;
    // frame_ is the number of root layers below each layer in the table. Roots at 0 and 2 with a
    // child at 1 give frames 0, 1, 1.
    for (int i = 0; i < n; ++i) {
      // Each parent's children are kept in table order; key -1 holds the roots.
      children_[At(i)->parentId].push_back(i);
      inFolder_.push_back(InFolder(i, o.folderId));
      draft_.push_back(Draft(i));
      frame_.push_back(frame);
      frame += At(i)->parentId == -1 ? 1 : 0;
    }
  }

  TBpp32 Pixel(int x, int y) const {
    TBpp32 out = o_.background;
    bool started = false;
    // The tree is composited onto the background starting from the roots, with no pass-through
    // opacities and visibility on. Overlays are then blended over the result in order with a plain
    // normal blend.
    Children(-1, x, y, out, started, {}, true);
    for (int i = 0; i < e_.overlay->OverlayNum(); ++i) {
      const COverlayImage* ov = e_.overlay->Overlay(i);
      const int sx = x - ov->ofsX;
      const int sy = y - ov->ofsY;
      // Overlays sit at their offset in document coordinates; points outside one leave out
      // unchanged.
      if (sx < 0 || sy < 0 || sx >= ov->Width() || sy >= ov->Height()) continue;
      CBltInfo<TBpp32> info;
      info.type = kBltNormalDA;
      const TBpp32 s = ov->PixelGet(sx, sy);
      Blt(&info, &s, 0, &out, 0, 1);
    }
    return out;
  }

 private:
  const CMangaLayer* At(int i) const { return e_.LayerAt(i); }
  int IndexOf(int id) const {
    const auto it = index_.find(id);
    return it == index_.end() ? -1 : it->second;
  }
  bool InFolder(int i, int folderId) const {
    // Follows parent links for at most 2048 steps, so a cycle in parentId cannot loop forever. A
    // parent id with no layer ends the walk with false.
    for (int p = At(i)->parentId, guard = 0; p != -1 && guard < 2048; ++guard) {
      if (p == folderId) return true;
      const int j = IndexOf(p);
      if (j < 0) return false;
      p = At(j)->parentId;
    }
    return false;
  }
  bool Draft(int i) const {
    // A layer counts as draft if it or any ancestor has draft set.
    for (int j = i, guard = 0; j >= 0 && guard < 2048; ++guard) {
      if (At(j)->draft) return true;
      j = At(j)->parentId == -1 ? -1 : IndexOf(At(j)->parentId);
    }
    return false;
  }
  TBpp32 Color(const CMangaLayer& l) const {
    // forceBlack takes precedence over forceMono.
    if (o_.forceBlack) return TBpp32(0xFF000000u);
    if (o_.forceMono) return CMangaEngine::IgnoredColor(l.color);
    return l.color;
  }

  // Composites the children of parentId into target at one point. through lists pass-through
  // opacities from the innermost folder outward, and throughVisible is false once any enclosing
  // pass-through folder is hidden. started is set once any layer from the first base onward is
  // reached; Draw uses it to decide whether a separate folder produced anything.
  void Children(int parentId, int x, int y, TBpp32& target, bool& started, const std::vector<int>& through,
                bool throughVisible) const {
    static const std::vector<int> kNone;
    const auto found = children_.find(parentId);
    const std::vector<int>& sib = found == children_.end() ? kNone : found->second;
    TBpp32 clip{};
    int base = -1;
    for (size_t k = 0; k < sib.size(); ++k) {
      const int i = sib[k];
      const CMangaLayer& l = *At(i);
      // A pass-through folder first sends its children into this same target, with its alpha put
      // in front of through. The folder then goes through the steps below like any other sibling.
      if (l.type == kLayerFolder && l.mode == kModeThrough) {
        std::vector<int> inner{l.alpha};
        inner.insert(inner.end(), through.begin(), through.end());
        Children(l.id, x, y, target, started, inner, throughVisible && l.visible);
      }
      if (l.Base()) {
        base = i;
      } else if (base < 0) {
        continue;
      }
      started = true;
      bool visible = l.visible && throughVisible;
      // Masks erase with their own opacity, whatever folders they are in.
      int op = l.alpha;
      if (!l.masking) {
        // Opacities multiply with integer division at each level: alpha 200 in a folder of 128
        // gives 128 × 200 / 255 = 100.
        for (int a : through) op = a * op / 255;
      }
      // A folder render hides non-folder layers outside that folder but keeps folders in play.
      if (o_.folderId != -1 && l.type != kLayerFolder && !inFolder_[i]) visible = false;
      bool draw = o_.withDraft || !draft_[i];
      if (onion_ && frame_[i] != e_.animation->activeFrame) visible = false;
      // In a folder render, rasterOnly also draws draft layers and hides anything that is neither
      // bitmap nor folder.
      if (o_.folderId != -1 && o_.rasterOnly) {
        draw = true;
        if (!l.TypeBitmap() && l.type != kLayerFolder) visible = false;
      }
      const bool hasNext = k + 1 < sib.size();
      const bool nextBase = hasNext && At(sib[k + 1])->Base();
      // A group starts at a plain base layer directly followed by a non-base layer. The base is
      // drawn into clip, the following clipping and masking layers act on clip, and clip joins
      // target when the group ends.
      const bool groupStart = l.Base() && !l.clipping && !l.masking && hasNext && !nextBase;

      CBltInfo<TBpp32> info;
      info.opacity = static_cast<uint8_t>(op);
      info.color = Color(l);
      info.type = l.MergeOp();
      TBpp32* dest = &target;
      if (l.clipping) {
        info.type = l.ClipOp();
        dest = &clip;
      }
      if (l.masking) {
        info.type = l.maskingType == 1 ? kBltInvErase : kBltErase;
        info.color = TBpp32();
        dest = &clip;
      }
      if (groupStart) {
        // clip is reset here so nothing from an earlier group carries over.
        clip = TBpp32();
        info.type = kBltNormalDA;
        info.color = Color(l);
        dest = &clip;
      }
      if (visible && draw) Draw(l, x, y, *dest, info);
      // The group ends at a non-base layer that is last or followed by a base. clip is then
      // blended into target with the base layer's merge operation, even when the layers were
      // hidden.
      if (!l.Base() && (!hasNext || nextBase)) {
        CBltInfo<TBpp32> group;
        group.type = At(base)->MergeOp();
        Blt(&group, &clip, 0, &target, 0, 1);
      }
    }
  }

  template <class TTile>
  static bool Source(const TTile& img, int x, int y, typename TTile::PixelType* out) {
    // Points outside the image return false, so nothing is drawn past a layer's edge.
    if (x < 0 || y < 0 || x >= img.Width() || y >= img.Height()) return false;
    *out = img.PixelGet(x, y);
    return true;
  }

  void Draw(const CMangaLayer& l, int x, int y, TBpp32& d, const CBltInfo<TBpp32>& info) const {
    const int lx = x - l.ofsx;
    const int ly = y - l.ofsy;
    int kind = l.type;
    // An 8-bit layer with halftoning is read from its 1-bit image instead, unless the option
    // ignores halftone.
    if (l.type == kLayer8bpp && l.halftoneType != kHalftoneNone && !o_.ignoreHalftone) kind = kLayer1bpp;
    TBpp32 s32;
    TBpp8 s8;
    TBpp1 s1;
    if (l.type == kLayer32bpp || (l.type == kLayerText && !o_.withoutText)) {
      // Layers with an effect are read from wcImage, and text pixels are shifted further by tofsx
      // and tofsy.
      const CImageTile32& img = l.effect != 0 ? l.wcImage : l.img32;
      const int tx = l.type == kLayerText ? lx - l.tofsx : lx;
      const int ty = l.type == kLayerText ? ly - l.tofsy : ly;
      if (Source(img, tx, ty, &s32)) Blt(&info, &s32, 0, &d, 0, 1);
    }
    if (kind == kLayer1bpp && Source(l.img1, lx, ly, &s1)) {
      const TBpp1 packed(static_cast<uint8_t>(s1.Bit()));
      Blt(&info, &packed, 0, &d, 0, 1);
    } else if (kind == kLayer8bpp && Source(l.img8, lx, ly, &s8)) {
      Blt(&info, &s8, 0, &d, 0, 1);
    }
    // A layer's own overlay render is sampled in document coordinates, without the layer offset.
    if (l.overlay.Exists() && Source(l.overlay.render, x, y, &s32)) Blt(&info, &s32, 0, &d, 0, 1);
    // Other folders composite their children into a fresh transparent buffer, then blend it with
    // the folder's own info, but only if some child was reached.
    if (l.type == kLayerFolder && l.mode != kModeThrough) {
      TBpp32 buffer{};
      bool started = false;
      Children(l.id, x, y, buffer, started, {}, true);
      if (started) Blt(&info, &buffer, 0, &d, 0, 1);
    }
  }

  // Held by reference, so the engine must outlive this object; the option below is held by value.
  const CMangaEngine& e_;
  CRasterizeOption o_;
  std::unordered_map<int, int> index_;
  std::unordered_map<int, std::vector<int>> children_;
  std::vector<bool> inFolder_;
  std::vector<bool> draft_;
  std::vector<int> frame_;
  bool onion_ = false;
};

}  // namespace sarn
