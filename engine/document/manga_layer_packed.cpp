/*
 * Packs a whole layer into a property copy, a tile stream of its own depth and a copy of its
 * materials, and turns that pack back into a layer. Inflate fills the pack and empties it again on
 * any failed allocation, so it is never left half filled. Deflate is Unpack followed by Take.
 * Unpack builds every buffer aside in a TUnpacked, and a memory shortage met while it works fails
 * it. Take then hands those buffers to the layer by swaps and remakes the buffers derived from
 * them.
 */
#include "engine/document/manga_layer_packed.h"

#include <memory>
#include <new>
#include <utility>

#include "engine/util/memory_shortage.h"

namespace sarn {

namespace {

template <class TPacker, class TImage>
bool PackTiles(std::unique_ptr<TPacker>& out, const TImage& image, int mode) {
  // The packer is allocated without exceptions. When its Inflate fails, out still holds the
  // packer, and the caller's Clear drops it.
  out.reset(new (std::nothrow) TPacker(mode));
  if (!out) return false;
  // The allocated extent; an image without tiles packs to the count 0 alone.
  const NRECT r = image.AllocatedRect();
  return out->Inflate(image, &r);
}

// The image is sized first. A null packer means nothing of this depth was packed, so the sized
// empty image counts as success.
template <class TPacker, class TImage>
bool UnpackAside(const std::unique_ptr<TPacker>& packer, TImage& aside, int w, int h) {
  if (!aside.Resize(w, h)) return false;
  return !packer || packer->Deflate(aside);
}

}  // namespace

void CMangaLayerPacked::Clear() {
  layer.reset();
  tiles32.reset();
  tiles8.reset();
  tiles1.reset();
  overlay.reset();
  width = 0;
  height = 0;
}

bool CMangaLayerPacked::Inflate(const CMangaLayer* src, CMangaCore* core) {
  // Dropping any earlier pack first lets one object be inflated again.
  Clear();
  if (!src) return false;
  layer.reset(new (std::nothrow) CMangaLayer());
  if (!layer) return false;
  layer->CopyProp(*src, core);
  bool ok = true;
  switch (src->type) {
    case kLayer1bpp:
      ok = PackTiles(tiles1, src->img1, mode);
      break;
    case kLayer8bpp:
      ok = PackTiles(tiles8, src->img8, mode);
      layer->SetHalftone(src->halftoneType, src->halftoneLine, true);
      break;
    case kLayer32bpp:
    case kLayerText:
      ok = PackTiles(tiles32, src->img32, mode);
      layer->text.Copy(src->text);
      break;
    default:
      break;  // vector layers and folders: the property copy holds everything
  }
  // Materials are copied only when there are some. A failed allocation of the copy fails the whole
  // pack.
  if (ok && src->overlay.Exists()) {
    overlay.reset(new (std::nothrow) CMangaLayerOverlay());
    if (overlay) overlay->Copy(src->overlay);
    ok = overlay != nullptr;
  }
  if (!ok) {
    // An emptied pack has no property copy, so a later Deflate returns true and does nothing.
    Clear();
    return false;
  }
  width = src->Width();
  height = src->Height();
  return true;
}

bool CMangaLayerPacked::Deflate(CMangaLayer* dst, CMangaCore* core) const {
  // Without a property copy nothing was packed, and dst is left as it is.
  if (!layer) return true;
  if (!dst) return false;
  TUnpacked made;
  if (!Unpack(made, core)) return false;
  Take(dst, made);
  return true;
}

std::unique_ptr<CMangaLayer> CMangaLayerPacked::Unpacked(CMangaCore* core) const {
  const CMemoryWatch watch;
  auto made = std::make_unique<CMangaLayer>();
  made->core = core;
  if (!Deflate(made.get(), core) || watch.Short()) {
    // The shortage is noted here only when the watch saw none during the work, so it is noted
    // once.
    if (!watch.Short()) NoteMemoryShortage(sizeof(CMangaLayer));
    return nullptr;
  }
  return made;
}

bool CMangaLayerPacked::Unpack(TUnpacked& out, CMangaCore* core) const {
  if (!layer) return true;
  const CMemoryWatch watch;
  const TLayerType type = layer->type;
  bool ok = true;
  // Vector layers and folders have no pixels to unpack, so ok stays true for them.
  if (type == kLayer1bpp)
    ok = UnpackAside(tiles1, out.img1, width, height);
  else if (type == kLayer8bpp)
    ok = UnpackAside(tiles8, out.img8, width, height);
  else if (type == kLayer32bpp || type == kLayerText)
    ok = UnpackAside(tiles32, out.img32, width, height);
  if (!ok) return false;
  out.props.CopyProp(*layer, core);
  out.prop = layer->GetProp();
  if (overlay) out.materials.Copy(*overlay);
  out.core = core;
  // A shortage during any allocation fails the unpack, even when every call returned true.
  return !watch.Short();
}

void CMangaLayerPacked::Take(CMangaLayer* dst, TUnpacked& made) const {
  if (!layer || !dst) return;
  const TLayerType type = layer->type;
  // Every step up to the materials is a swap or a plain assignment. The buffers sized from width
  // and height are remade only after that.
  dst->core = made.core;
  dst->TakeProp(made.prop);
  dst->type = type;
  dst->id = layer->id;
  dst->group = layer->group;
  dst->parentId = layer->parentId;
  dst->folderOpen = layer->folderOpen;
  dst->objectScroll = layer->objectScroll;
  dst->width = width;
  dst->height = height;
  if (type == kLayerVector) dst->vectors.swap(made.props.vectors);
  if (type == kLayerText) {
    std::swap(dst->text, made.props.text);
    dst->tofsx = layer->tofsx;
    dst->tofsy = layer->tofsy;
  }
  if (type == kLayer1bpp) dst->img1.Swap(made.img1);
  if (type == kLayer8bpp) dst->img8.Swap(made.img8);
  if (type == kLayer32bpp || type == kLayerText) dst->img32.Swap(made.img32);
  dst->overlay.items.swap(made.materials.items);

  // The buffers sized to the layer, its halftone, levels, thumbnails and the
  // materials' picture are remade from what it took.
  AfterChange([&] {
    dst->ResizeAroundPixels();
    if (type == kLayer8bpp) dst->SetHalftone(dst->halftoneType, dst->halftoneLine, true);
    dst->thumb32.Copy(layer->thumb32);
    dst->thumb8.Copy(layer->thumb8);
  });
  AfterChange([&] {
    // The materials' rendered image takes the layer's size before Update redraws it from the
    // swapped-in list.
    dst->overlay.Resize(width, height);
    dst->overlay.Update();
  });
  AfterChange([&] { dst->OnUpdate(); });
}

int64_t CMangaLayerPacked::Size() const {
  // Only the parts held count, so an empty pack gives 0.
  int64_t bytes = 0;
  if (tiles32) bytes += tiles32->Size();
  if (tiles8) bytes += tiles8->Size();
  if (tiles1) bytes += tiles1->Size();
  if (layer) bytes += layer->Size();
  if (overlay) bytes += overlay->Size();
  return bytes;
}

}  // namespace sarn
