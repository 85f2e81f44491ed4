// The document engine's lifecycle, active layer, before-edit copies, caches and
// previews.

#include "engine/document/manga_engine.h"

#include <algorithm>

#include "engine/document/manga_engine_animation.h"
#include "engine/document/manga_engine_merged.h"
#include "engine/document/manga_engine_overlay.h"
#include "engine/document/manga_engine_raster.h"
#include "engine/document/manga_select.h"
#include "engine/document/manga_system.h"
#include "engine/document/tile_bytes.h"
#include "engine/raster/image_heap_reserve.h"
#include "engine/raster/image_malloc.h"
#include "engine/raster/tile_blt.h"
#include "engine/util/manga_string.h"
#include "engine/util/memory_shortage.h"
#include "engine/util/size_constraint.h"
#include "engine/util/string_util.h"

namespace sarn {
namespace {

// The string id that, through S, starts the name of the layer made by the three-argument
// Initialize; the layer's id number follows it.
constexpr TMangaString kMsgLayer = TMangaString(28);

// The canvas-row buffer CacheLine hands out; null (and the raster flag set) when
// memory runs out.
CMangaEngine::TRow NewRow(int width) {
  // Asks for 4 bytes per pixel of one row, with the width raised to at least 1 so that a zero or
  // negative width still gets a one-pixel row.
  void* p = NImageMalloc(ImageByteCount(int64_t{4} * std::max(width, 1), 1));
  return CMangaEngine::TRow(static_cast<TBpp32*>(p));
}

template <class TTile>
void CopyBlt(TTile& dst, TTile& src, int x, int y, int w, int h) {
  // Copies the rectangle from src into dst at the same position, at full opacity, so the whole
  // area is replaced rather than blended.
  CBltInfo<typename TTile::PixelType> info;
  info.type = kBltCopy;
  info.opacity = 255;
  dst.Blt(&info, x, y, src, x, y, w, h);
}

template <class TTile>
bool CoversWhole(const TTile& image, int x, int y, int w, int h) {
  // True only for the exact full area: for a 640 x 480 image, (0, 0, 640, 480) counts, while (0,
  // 0, 640, 479) or any offset rectangle is partial.
  return x == 0 && y == 0 && w == image.Width() && h == image.Height();
}

// Puts a flat image into a layer image of its size with a copy blit.
template <class TTile, class TFlat>
void PutFlat(TTile& dst, const TFlat& src) {
  CBltInfo<typename TTile::PixelType> info;
  info.type = kBltCopy;
  info.opacity = 255;
  // The blit uses the source's own width and height at the origin, so it fills dst only as far as
  // the source reaches.
  BltT(&info, dst, 0, 0, &src, 0, 0, src.width, src.height);
}

// Puts a tiled image into a layer image: a copy of the tiles when the sizes agree,
// else (the canvas was clamped) a copy blit of the part that fits.
template <class TTile>
void PutTiled(TTile& dst, const TTile& src) {
  if (dst.Width() == src.Width() && dst.Height() == src.Height()) {
    dst.Copy(src);
  } else {
    // Only the overlap is copied: a 40000-wide source into a layer clamped to 32760 columns copies
    // 32760 of them.
    CopyBlt(dst, const_cast<TTile&>(src), 0, 0, std::min(dst.Width(), src.Width()),
            std::min(dst.Height(), src.Height()));
  }
}

}  // namespace

// Each sub-engine gets this engine's pointer, and they are made in the order animation, merged,
// raster, overlay, the same order the destructor resets them.
CMangaEngine::CMangaEngine(CMangaAlign* a, CMangaSystem* s)
    : CMangaCore(a, s),
      animation(std::make_unique<CMangaEngineAnimation>(this)),
      merged(std::make_unique<CMangaEngineMerged>(this)),
      raster(std::make_unique<CMangaEngineRaster>(this)),
      overlay(std::make_unique<CMangaEngineOverlay>(this)) {}

CMangaEngine::~CMangaEngine() {
  // The paste position is kept for the document copied from; a later document that
  // happens to get this address must not inherit it.
  if (system != nullptr && system->copySource == this) system->copySource = nullptr;
  // ClearCache frees the rows the slots hold, and clearing the vector then drops the empty slots
  // themselves.
  ClearCache();
  lineCache.clear();
  spareLine.reset();
  // The sub-engines go first, in the order they were made; they may still look at
  // the layers.
  animation.reset();
  merged.reset();
  raster.reset();
  overlay.reset();
  selects.clear();
  layers.clear();
}

// ---- lifecycle

// A new page whose memory could not be had is no page: each of these ends false
// when an allocation failed on the way (the document is then empty or 1 x 1, never
// half made), and std::bad_alloc does not leave the engine.
bool CMangaEngine::Initialize(int w, int h) {
  // The call fails if the watch reports a shortage at any point while it lives, even when every
  // step below returned normally.
  const CMemoryWatch watch;
  // The first large edit of the page then finds its memory mapped; laid in the
  // background while the page is made or read.
  ReserveImageHeap(ImageHeapReserveFor(w, h));
  const bool ok = ShortageSafe([&] {
    // OnResize runs first, so width and height are set before the selection mask is sized from
    // them.
    OnResize(w, h);
    layers.clear();
    selects.clear();
    // Both tables were just emptied, so the indexes are reset instead of left pointing past the
    // end.
    layers.current = 0;
    selects.current = 0;
    // When AddSelect8 gives null, the document simply has no selection, and the call still
    // succeeds unless memory ran short.
    if (CMangaSelect* select = AddSelect8(nullptr)) {
      select->mask.Resize(width, height);
      select->mipmap.Resize();
      select->ResizeThumb();
    }
    return true;
  });
  return ok && !watch.Short();
}

bool CMangaEngine::Initialize(int w, int h, TLayerType type) {
  const CMemoryWatch watch;
  // The two-argument form resets size, tables and selection first; if it fails, that failure is
  // passed straight up.
  if (!Initialize(w, h)) return false;
  const bool ok = ShortageSafe([&] {
    CMangaLayer* layer = layers.add(nullptr);
    // With no slot for the layer, the lambda still reports success, and the page is left without
    // layers.
    if (!layer) return true;
    layer->core = this;
    layer->Initialize(width, height);
    layer->type = type;
    layer->ResizeThumb();
    layer->ClearThumb();
    // NextLayerID is one more than the highest id in the table, and this new layer is already in
    // it.
    layer->name = S(kMsgLayer) + IntToStringN(NextLayerID());
    layer->UpdateHistogram();
    // SetActive also refreshes the before-edit copies and the work images for the new layer.
    SetActive(0);
    return true;
  });
  if (ok && !watch.Short()) return true;
  // On failure the table is emptied, so no half-made layer is left behind.
  layers.clear();
  return false;
}

namespace {

void FinishSetImage(CMangaEngine& engine) {
  if (CMangaLayer* layer = engine.ActiveLayer()) {
    layer->ResizeThumb();
    layer->OnUpdateWithHistogram();
  }
  // Selecting the same index again makes the before-edit copies hold the image that was just put
  // in.
  engine.SetActive(engine.ActiveIndex());
}

// One image becomes the document's one layer; false, with the document as it was,
// when the layer's pixels (about as many bytes as the image's) cannot be had. The
// layers and selections wait aside until the new layer is whole, so that a shortage
// on the way never leaves a page without its layers.
template <class TPut>
bool SetImageLayer(CMangaEngine& engine, int w, int h, TLayerType type, uint64_t bytes, TPut put) {
  // Flat images pass their byte count, so one that cannot fit is refused before anything changes;
  // tiled images pass 0.
  if (!BlockFits(bytes)) return false;
  const CMemoryWatch watch;
  CMangaEngine::TLayerTable oldLayers;
  CMangaEngine::TSelectTable oldSelects;
  const int oldWidth = engine.width;
  const int oldHeight = engine.height;
  // Swapping with empty tables sets the old layers and selections aside without copying them, to
  // be swapped back on failure.
  engine.layers.swap(oldLayers);
  engine.selects.swap(oldSelects);
  // The && means put runs only after Initialize has built the one-layer document.
  const bool ok = engine.Initialize(w, h, type) && ShortageSafe([&] {
    if (CMangaLayer* layer = engine.ActiveLayer()) put(*layer);
    FinishSetImage(engine);
    return true;
  });
  if (ok && !watch.Short()) return true;
  // What was made goes with the tables put aside.
  engine.layers.swap(oldLayers);
  engine.selects.swap(oldSelects);
  // The old size comes back only if it changed; a shortage while restoring is ignored, since the
  // call fails anyway.
  if (engine.width != oldWidth || engine.height != oldHeight) ShortageSafe([&] {
    engine.OnResize(oldWidth, oldHeight);
    return true;
  });
  // SetActive rebuilds the before-edit copies and work images for the layer that is active again.
  if (!engine.layers.Empty()) engine.SetActive(engine.ActiveIndex());
  return false;
}

}  // namespace

bool CMangaEngine::SetImage(const CImageTile32& image) {
  return SetImageLayer(*this, image.Width(), image.Height(), kLayer32bpp, 0,
                       [&](CMangaLayer& layer) { PutTiled(layer.img32, image); });
}

bool CMangaEngine::SetImage(const CImage32& image) {
  // The row bytes are 4 per pixel: a 100 x 50 image passes 400 bytes by 50 rows.
  return SetImageLayer(*this, image.width, image.height, kLayer32bpp, ImageByteCount(4 * int64_t(image.width), image.height),
                       [&](CMangaLayer& layer) { PutFlat(layer.img32, image); });
}

bool CMangaEngine::SetImage(const CImageTile8& image) {
  return SetImageLayer(*this, image.Width(), image.Height(), kLayer8bpp, 0,
                       [&](CMangaLayer& layer) { PutTiled(layer.img8, image); });
}

bool CMangaEngine::SetImage(const CImage8& image) {
  return SetImageLayer(*this, image.width, image.height, kLayer8bpp, ImageByteCount(image.width, image.height),
                       [&](CMangaLayer& layer) { PutFlat(layer.img8, image); });
}

bool CMangaEngine::SetImage(const CImageTile1& image) {
  return SetImageLayer(*this, image.Width(), image.Height(), kLayer1bpp, 0,
                       [&](CMangaLayer& layer) { PutTiled(layer.img1, image); });
}

bool CMangaEngine::SetImage(const CImage1& image) {
  // Rows are one bit per pixel rounded up to whole bytes: a width of 10 needs (10 + 7) / 8 = 2
  // bytes.
  return SetImageLayer(*this, image.width, image.height, kLayer1bpp, ImageByteCount((image.width + 7) / 8, image.height),
                       [&](CMangaLayer& layer) { PutFlat(layer.img1, image); });
}

void CMangaEngine::CopyProp(const CMangaEngine& src) {
  // Copying from itself would clear the very tables it reads, so it does nothing.
  if (&src == this) return;
  CopyPropUnsized(src);
  OnResize(src.width, src.height);
}

void CMangaEngine::CopyPropUnsized(const CMangaEngine& src) {
  if (&src == this) return;
  // Only the properties come from the source; the layers and selections are new empty ones that
  // point back at this engine.
  CMangaCore::Copy(src);
  layers.clear();
  for (int i = 0; i < src.layers.Count(); ++i) {
    // A failed add skips that slot, so the table can end up shorter than the source's.
    if (CMangaLayer* layer = layers.add(nullptr)) layer->core = this;
  }
  selects.clear();
  for (int i = 0; i < src.selects.Count(); ++i) {
    if (CMangaSelect* select = selects.add(nullptr)) select->owner = this;
  }
}

void CMangaEngine::Copy(const CMangaEngine& src) {
  if (&src == this) return;
  CopyProp(src);
  // The loop runs over this table's count, which is never above the source's, so src.layers.At(i)
  // stays in range.
  for (int i = 0; i < layers.Count(); ++i) layers.At(i)->Copy(*src.layers.At(i), this);
  for (int i = 0; i < selects.Count(); ++i) {
    selects.At(i)->Copy(src.selects.At(i));
    // The owner is set after the copy, so it names this engine whatever Copy wrote.
    selects.At(i)->owner = this;
  }
  selects.current = src.selects.current;
  overlay->ClearOverlay();
  for (int i = 0; i < src.overlay->OverlayNum(); ++i) {
    if (COverlayImage* image = overlay->AddOverlay()) image->Copy(*src.overlay->Overlay(i));
  }
  // SetActive is used instead of a plain assignment so that the copies and work images follow the
  // new active layer; an index out of range is clamped.
  SetActive(src.layers.current);
}

void CMangaEngine::OnResize(int w, int h) {
  ForceResolution(w, h);
  width = w;
  height = h;
  ClearCache();
  pixelCache.Resize(w, h);
  merged->OnResize(w, h);
  lineCache.clear();
  // One empty slot per canvas row; CacheLine fills a slot when its row is first asked for.
  lineCache.resize(static_cast<size_t>(h));
  lineCacheRows = h;
  // The spare row is sized to the new width, so it can stand in for any canvas row.
  spareLine = NewRow(w);
  density.Resize(w, h);
  innerDensity.Resize(w, h);
  paintWork.Resize(w, h);
  copy32.Resize(w, h);
  copy8.Resize(w, h);
  copy1.Resize(w, h);
  copySelect.Resize(w, h);
  // The navigator starts at a quarter of each side (1000 x 600 gives 250 x 150) until
  // ResizePreview sets its scale.
  naviImage.Resize(w / 4, h / 4);
}

void CMangaEngine::Edit() {
  modified = true;
  if (CMangaLayer* layer = ActiveLayer()) layer->Edit();
}

// ---- active layer, table access and selections

int CMangaEngine::ActiveIndex() const { return layers.Empty() ? -1 : layers.current; }

CMangaLayer* CMangaEngine::ActiveLayer() const {
  // Relies on current being a valid index whenever the table is not empty.
  return layers.Empty() ? nullptr : layers.At(layers.current);
}

CMangaSelect* CMangaEngine::ActiveSelect() const {
  return selects.Empty() ? nullptr : selects.At(selects.current);
}

int CMangaEngine::ActiveSelectIndex() const { return selects.Empty() ? -1 : selects.current; }

void CMangaEngine::SetActive(int index) {
  // The previous layer is read before the switch, so its histogram can be brought up to date
  // afterwards.
  CMangaLayer* previous = ActiveLayer();
  if (layers.Empty()) return;
  // An index of -5 becomes 0, and 2000 becomes Count() - 1.
  index = std::clamp(index, 0, layers.Count() - 1);
  // A null slot leaves the active layer unchanged and skips every refresh.
  if (!layers.At(index)) return;
  layers.current = index;
  UpdateCopy();
  UpdateCopySelect();
  ResizeWorkBuffer();
  // Only an edited previous layer gets a new histogram, and a vector layer also redraws its
  // navigator; this applies even when it is the same layer chosen again.
  if (previous && previous->IsEdited()) {
    previous->UpdateHistogram();
    if (previous->type == kLayerVector) {
      previous->UpdateNavi();
      previous->OnUpdate();
    }
  }
  if (animation->enabled) {
    // The onion skin follows the top-level root of the chosen layer, not the layer itself.
    const int root = LayerRoot(index);
    animation->SetActiveFromLayer(root);
    animation->UpdateOnion(root);
  }
}

void CMangaEngine::SetActiveByID(int id) {
  for (int i = 0; i < layers.Count(); ++i) {
    // The first layer with the id wins; an unknown id changes nothing.
    if (layers.At(i)->id == id) {
      SetActive(i);
      return;
    }
  }
}

CMangaLayer* CMangaEngine::LayerAt(int index) const { return layers.At(index); }

CMangaSelect* CMangaEngine::SelectAt(int index) const { return selects.At(index); }

std::unique_ptr<CMangaLayer> CMangaEngine::SetLayer(int index, std::unique_ptr<CMangaLayer> layer) {
  // A table slot always holds a layer: a null one is refused like a bad index.
  if (!layer || !layers.Valid(index)) return layer;
  return layers.replace(index, std::move(layer));
}

CMangaVector* CMangaEngine::VectorAt(int i, int j) const {
  const CMangaLayer* layer = layers.At(i);
  return layer ? layer->vectors.At(j) : nullptr;
}

class_array_sel<CMangaVector, CMangaLayer::kMaxVectors>* CMangaEngine::ActiveVectors() const {
  CMangaLayer* layer = ActiveLayer();
  return layer && layer->type == kLayerVector ? &layer->vectors : nullptr;
}

CMangaSelect* CMangaEngine::AddSelect8(int* index) {
  CMangaSelect* select = selects.add(index);
  if (select) select->owner = this;
  return select;
}

int CMangaEngine::NextLayerID() const { return MaxLayerID() + 1; }

int CMangaEngine::MaxLayerID() const {
  // The search starts at 0, so an empty table, or ids that are all below 1, make NextLayerID
  // return 1.
  int highest = 0;
  for (int i = 0; i < layers.Count(); ++i) highest = std::max(highest, layers.At(i)->id);
  return highest;
}

// ---- before-edit copies and work images

void CMangaEngine::UpdateCopy() {
  // All three copies are cleared, so only the active layer's kind keeps a copy; any other kind
  // leaves all three empty.
  copy32.Clear();
  copy8.Clear();
  copy1.Clear();
  CMangaLayer* layer = ActiveLayer();
  if (!layer) return;
  switch (layer->type) {
    case kLayer32bpp:
      copy32.Copy(layer->img32);
      break;
    case kLayer8bpp:
      copy8.Copy(layer->img8);
      break;
    case kLayer1bpp:
      copy1.Copy(layer->img1);
      break;
    default:
      break;
  }
  // The blur work images take the layer's size, whatever the kind.
  blurWork32.Resize(layer->Width(), layer->Height());
  blurWork8.Resize(layer->Width(), layer->Height());
}

void CMangaEngine::UpdateCopy(int x, int y, int w, int h) {
  CMangaLayer* layer = ActiveLayer();
  if (!layer) return;
  const NRECT rect(x, y, w, h);
  auto sync = [&](auto& image, auto& copy) {
    // A whole-area edit, or a copy whose size no longer matches the layer (for example after a
    // resize), falls back to the full copy; otherwise only the rectangle is synced.
    if (CoversWhole(image, x, y, w, h) || copy.Width() != image.Width() || copy.Height() != image.Height()) {
      UpdateCopy();
    } else {
      copy.Sync(image, &rect);
    }
  };
  switch (layer->type) {
    case kLayer32bpp:
      sync(layer->img32, copy32);
      break;
    case kLayer8bpp:
      sync(layer->img8, copy8);
      break;
    case kLayer1bpp:
      sync(layer->img1, copy1);
      break;
    default:
      break;
  }
  // The blur work images are freed here, even when the fallback has just sized them.
  blurWork32.Clear();
  blurWork8.Clear();
}

void CMangaEngine::UpdateCopySelect() {
  copySelect.Clear();
  if (CMangaSelect* select = ActiveSelect()) copySelect.Copy(select->mask);
}

void CMangaEngine::UpdateCopySelect(int x, int y, int w, int h) {
  CMangaSelect* select = ActiveSelect();
  if (!select) return;
  if (CoversWhole(select->mask, x, y, w, h) || copySelect.Width() != select->mask.Width() ||
      copySelect.Height() != select->mask.Height()) {
    UpdateCopySelect();
    return;
  }
  // Only the rectangle is copied from the live mask into the saved one.
  CopyBlt(copySelect, select->mask, x, y, w, h);
}

void CMangaEngine::UnsyncCopy() {
  CMangaLayer* layer = ActiveLayer();
  if (!layer) return;
  switch (layer->type) {
    case kLayer32bpp:
      layer->img32.Copy(copy32);
      break;
    case kLayer8bpp:
      layer->img8.Copy(copy8);
      break;
    case kLayer1bpp:
      layer->img1.Copy(copy1);
      break;
    default:
      // Other kinds have no before-edit copy, so they return without OnUpdate.
      return;
  }
  layer->OnUpdate();
}

void CMangaEngine::UnsyncCopy(const NRECT* rect) {
  CMangaLayer* layer = ActiveLayer();
  if (!layer || !rect) return;
  switch (layer->type) {
    case kLayer32bpp:
      CopyBlt(layer->img32, copy32, rect->x, rect->y, rect->width, rect->height);
      break;
    case kLayer8bpp:
      CopyBlt(layer->img8, copy8, rect->x, rect->y, rect->width, rect->height);
      break;
    case kLayer1bpp:
      CopyBlt(layer->img1, copy1, rect->x, rect->y, rect->width, rect->height);
      break;
    default:
      return;
  }
  // Only the restored rectangle is reported as changed.
  layer->OnUpdate(rect->x, rect->y, rect->width, rect->height);
}

void CMangaEngine::UnsyncCopySelect(const NRECT* rect) {
  CMangaSelect* select = ActiveSelect();
  if (!select || !rect) return;
  CopyBlt(select->mask, copySelect, rect->x, rect->y, rect->width, rect->height);
  // The selection's mipmap is rebuilt over the restored rectangle for all kMipLevels (7) levels.
  select->mipmap.Update(rect->x, rect->y, rect->width, rect->height, kMipLevels);
}

void CMangaEngine::ResizeWorkBuffer() {
  // The work buffers follow the canvas size, not the active layer's size.
  density.Resize(width, height);
  innerDensity.Resize(width, height);
  paintWork.Resize(width, height);
}

void CMangaEngine::OnLayerResize(CMangaLayer* layer) {
  ResizeWorkBuffer();
  if (!layer) return;
  switch (layer->type) {
    case kLayer32bpp:
      layer->mip32.Resize();
      layer->mip32.Clear();
      break;
    case kLayer8bpp:
      layer->mip8.Resize();
      layer->mip8.Clear();
      break;
    case kLayer1bpp:
      layer->mip1.Resize();
      // The 1-bit mipmap is resized but not cleared, unlike the 32- and 8-bit ones.
      break;
    default:
      break;
  }
}

// ---- caches, previews and document-wide refreshes

void CMangaEngine::ClearCache() {
  // A band's shared memory is freed once the last of its rows is reset here.
  for (auto& row : lineCache) row.reset();
  lineScratch.clear();
  pixelCache.Clear();
}

void CMangaEngine::ResizePreview(int w, int h) {
  previewImage.Resize(w, h);
  // The scale starts at 1/32 and becomes 1/16 when the preview is wider than width / 32 (integer
  // division).
  double s = 1.0 / 32.0;
  if (w > width / 32) s = 1.0 / 16.0;
  // The scale doubles at most four times while the preview is still wider, so it ends between 1/32
  // and 1. For width 3200 and w 300: 1/16, then 1/8, then it stops because 300 is not above 400.
  for (int i = 0; i < 4 && w > s * width; ++i) s *= 2.0;
  // The size is truncated: a width of 1000 at 1/16 gives 62.
  const int nw = static_cast<int>(width * s);
  const int nh = static_cast<int>(height * s);
  naviImage.Resize(nw, nh);
  naviScale = s;
  for (int i = 0; i < layers.Count(); ++i) {
    CMangaLayer* layer = layers.At(i);
    // Only vector layers keep their own navigator picture at the same scale.
    if (layer->type != kLayerVector) continue;
    layer->naviImage.Resize(nw, nh);
    layer->UpdateNavi();
  }
}

void CMangaEngine::AfterDpiChanged() {
  for (int i = 0; i < layers.Count(); ++i) {
    CMangaLayer* layer = layers.At(i);
    if (layer->type == kLayer8bpp) {
      // 8-bit layers redo their halftone settings for the new resolution.
      layer->SetHalftone();
      layer->UpdateHalftone();
    } else if (layer->type == kLayerVector) {
      for (int j = 0; j < layer->vectors.Count(); ++j) {
        CMangaVector* object = layer->vectors.At(j);
        // Text objects are laid out again within their balloons.
        if (object->prop.type == kVectorText) UpdateText(object, object->balloon);
      }
    }
  }
}

void CMangaEngine::ResizeLayerThumb() {
  for (int i = 0; i < layers.Count(); ++i) {
    layers.At(i)->ResizeThumb();
    layers.At(i)->UpdateThumb();
  }
}

void CMangaEngine::FreeLayerMipmap() {
  for (int i = 0; i < layers.Count(); ++i) {
    CMangaLayer* layer = layers.At(i);
    // All three mipmaps are cleared, whatever the layer's kind.
    layer->mip32.Clear();
    layer->mip8.Clear();
    layer->mip1.Clear();
  }
}

void CMangaEngine::RevertLayerMipmap() {
  for (int i = 0; i < layers.Count(); ++i) layers.At(i)->OnUpdate();
}

int64_t CMangaEngine::Size() const {
  int64_t bytes = FlatBytes32(previewImage) + FlatBytes32(naviImage);
  bytes += TileBytes(density) + TileBytes(innerDensity) + TileBytes(copy8);
  bytes += TileBytes(paintWork) + TileBytes(copy32) + TileBytes(pixelCache);
  bytes += TileBytes(copy1);
  for (int i = 0; i < layers.Count(); ++i) bytes += layers.At(i)->Size();
  for (int i = 0; i < selects.Count(); ++i) bytes += selects.At(i)->Size();
  bytes += merged->Size();
  return bytes;
}

TBpp32 CMangaEngine::IgnoredColor(TBpp32 color) {
  // Luma decides the colour: 127 gives opaque black, and 128 or above gives opaque white.
  return ARGB2Y(color) < 128 ? TBpp32(0xFF000000u) : TBpp32(0xFFFFFFFFu);
}

std::u16string TooManyLayersMessage() {
  // The text is built from kMaxLayers so it follows the constant; the digits are ASCII, so
  // widening each char to char16_t is exact.
  const std::string digits = std::to_string(CMangaEngine::kMaxLayers);
  return u"This file has more layers than a document can hold (" + std::u16string(digits.begin(), digits.end()) +
         u").";
}

}  // namespace sarn
