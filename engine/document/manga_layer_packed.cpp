#include "engine/document/manga_layer_packed.h"

#include <new>

namespace sarn {

namespace {

template <class TPacker, class TImage>
bool PackTiles(std::unique_ptr<TPacker>& out, const TImage& image, int mode) {
  out.reset(new (std::nothrow) TPacker(mode));
  if (!out) return false;
  // The allocated extent; an image without tiles packs to the count 0 alone.
  const NRECT r = image.AllocatedRect();
  return out->Inflate(image, &r);
}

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
  if (ok && src->overlay.Exists()) {
    overlay.reset(new (std::nothrow) CMangaLayerOverlay());
    if (overlay) overlay->Copy(src->overlay);
    ok = overlay != nullptr;
  }
  if (!ok) {
    Clear();
    return false;
  }
  width = src->Width();
  height = src->Height();
  return true;
}

bool CMangaLayerPacked::Deflate(CMangaLayer* dst, CMangaCore* core) const {
  if (!layer) return true;
  if (!dst) return false;
  CImageTile32 aside32;
  CImageTile8 aside8;
  CImageTile1 aside1;
  const TLayerType type = layer->type;
  bool ok = true;
  if (type == kLayer1bpp)
    ok = UnpackAside(tiles1, aside1, width, height);
  else if (type == kLayer8bpp)
    ok = UnpackAside(tiles8, aside8, width, height);
  else if (type == kLayer32bpp || type == kLayerText)
    ok = UnpackAside(tiles32, aside32, width, height);
  if (!ok) return false;

  dst->CopyProp(*layer, core);
  dst->Initialize(width, height);
  if (type == kLayer1bpp) {
    dst->img1.Swap(aside1);
    dst->OnUpdate();
  } else if (type == kLayer8bpp) {
    dst->img8.Swap(aside8);
    dst->OnUpdate();
  } else if (type == kLayer32bpp || type == kLayerText) {
    dst->img32.Swap(aside32);
    dst->OnUpdate();
    dst->text.Copy(layer->text);
  }
  if (overlay)
    dst->overlay.Copy(*overlay);
  else
    dst->overlay.Clear();
  return true;
}

int64_t CMangaLayerPacked::Size() const {
  int64_t bytes = 0;
  if (tiles32) bytes += tiles32->Size();
  if (tiles8) bytes += tiles8->Size();
  if (tiles1) bytes += tiles1->Size();
  if (layer) bytes += layer->Size();
  if (overlay) bytes += overlay->Size();
  return bytes;
}

}  // namespace sarn
