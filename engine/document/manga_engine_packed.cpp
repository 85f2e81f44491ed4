#include "engine/document/manga_engine_packed.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "engine/document/manga_engine.h"
#include "engine/util/memory_shortage.h"

namespace sarn {

CMangaEnginePacked::~CMangaEnginePacked() = default;

void CMangaEnginePacked::Clear() {
  engine.reset();
  layers.clear();
  selects.clear();
  count = 0;
  active = -1;
  selectActive = -1;
  select = nullptr;
  selectWidth = 0;
  selectHeight = 0;
  selectType = kSelectNone;
  range = false;
}

bool CMangaEnginePacked::PackProps(const CMangaEngine* src) {
  engine.reset(new (std::nothrow) CMangaEngine(src->align, src->system));
  if (!engine) return false;
  // The properties and the page's size only: a live page's work images (its
  // navigator's quarter-scale picture among them) would make every whole-document
  // step, and the redo record each of its undos makes, cost in proportion to the
  // page.
  engine->CopyPropUnsized(*src);
  return true;
}

namespace {

std::unique_ptr<CMangaLayerPacked> PackLayer(const CMangaLayer* layer, CMangaCore* core, int mode) {
  std::unique_ptr<CMangaLayerPacked> p(new (std::nothrow) CMangaLayerPacked());
  if (!p) return nullptr;
  p->mode = mode;
  if (layer && !p->Inflate(layer, core)) return nullptr;
  return p;
}

// Restores one selection mask in place, with its levels, thumbnail and outline.
bool RestoreSelect(CMangaSelect* sel, const CMangaEnginePacked::TSelectPack& pack) {
  CImageTile8 aside;
  if (!aside.Resize(pack.width, pack.height)) return false;
  if (pack.tiles && !pack.tiles->Deflate(aside)) return false;
  sel->mask.Swap(aside);
  sel->mipmap.Resize();
  sel->mipmap.Clear();
  sel->ResizeThumb();
  sel->OnUpdate();
  sel->ants.Clear();
  sel->ants.GetRegion(&sel->mask);
  sel->kind = pack.kind;
  return true;
}

}  // namespace

bool CMangaEnginePacked::Inflate(const CMangaEngine* src) {
  Clear();
  if (!src || !PackProps(src)) return false;
  const int n = src->layers.Count();
  layers.reserve(n);
  for (int i = 0; i < n; ++i) {
    auto p = PackLayer(src->layers.At(i), engine.get(), mode);
    if (!p) {
      Clear();
      return false;
    }
    layers.push_back(std::move(p));
  }
  count = n;
  active = src->ActiveIndex();
  // Every mask goes in, not only the active one, so that undoing a whole-document
  // change gives back each selection where it was.
  for (int i = 0; i < src->selects.Count(); ++i) {
    const CMangaSelect* sel = src->selects.At(i);
    TSelectPack pack;
    pack.tiles.reset(new (std::nothrow) CTilePacker8(mode));
    const NRECT r = sel->mask.AllocatedRect();
    if (!pack.tiles || !pack.tiles->Inflate(sel->mask, &r)) {
      Clear();
      return false;
    }
    pack.width = sel->mask.Width();
    pack.height = sel->mask.Height();
    pack.kind = sel->kind;
    selects.push_back(std::move(pack));
  }
  selectActive = src->ActiveSelectIndex();
  if (selectActive >= 0 && selectActive < static_cast<int>(selects.size())) {
    select = selects[selectActive].tiles.get();
    selectWidth = selects[selectActive].width;
    selectHeight = selects[selectActive].height;
    selectType = selects[selectActive].kind;
  }
  return true;
}

bool CMangaEnginePacked::Deflate(CMangaEngine* dst) const {
  if (!dst || !engine || count != static_cast<int>(layers.size())) return false;
  // A range pack keeps no selections and no active layer; DeflateRange restores it.
  if (range) return false;

  // Unpack every layer aside first: a failure leaves the document as it was. A
  // layer short of a tile unpacks "successfully" with the tile missing; the watch
  // tells that apart.
  const CMemoryWatch watch;
  std::vector<std::unique_ptr<CMangaLayer>> aside;
  aside.reserve(count);
  for (int i = 0; i < count; ++i) {
    std::unique_ptr<CMangaLayer> layer(new (std::nothrow) CMangaLayer());
    if (!layer || !layers[i]->Deflate(layer.get(), dst)) return false;
    aside.push_back(std::move(layer));
  }
  if (watch.Short()) return false;

  // The document takes back its properties and size, with as many new empty layers
  // and selections as the copy holds.
  dst->CopyProp(*engine);
  for (int i = 0; i < count; ++i) {
    CMangaLayer* given = aside[i].get();
    std::unique_ptr<CMangaLayer> back = dst->SetLayer(i, std::move(aside[i]));
    // A table that refuses the exchange gets the layer unpacked in place.
    if (back.get() == given) layers[i]->Deflate(dst->layers.At(i), dst);
  }

  const int nsel = static_cast<int>(selects.size());
  for (int i = 0; i < nsel; ++i) {
    if (CMangaSelect* sel = dst->selects.At(i)) RestoreSelect(sel, selects[i]);
  }
  if (selectActive >= 0 && selectActive < dst->selects.Count()) dst->selects.current = selectActive;
  if (active >= 0 && active < dst->layers.Count()) dst->layers.current = active;
  dst->SetActive(active);
  return true;
}

bool CMangaEnginePacked::InflateRange(const CMangaEngine* src, int first, int last) {
  Clear();
  if (!src || !PackProps(src)) return false;
  if (last < first) return true;
  for (int i = first; i <= last; ++i) {
    auto p = PackLayer(src->layers.At(i), engine.get(), mode);
    if (!p) {
      Clear();
      return false;
    }
    layers.push_back(std::move(p));
  }
  count = last - first + 1;
  range = true;
  return true;
}

bool CMangaEnginePacked::DeflateRange(CMangaEngine* dst, int first) const {
  if (!dst) return false;
  const int n = std::min(count, static_cast<int>(layers.size()));
  // Unpack every layer aside first, as Deflate does: an undo that runs out of
  // memory half-way must not leave some layers put back and the others not.
  const CMemoryWatch watch;
  std::vector<std::unique_ptr<CMangaLayer>> aside(static_cast<size_t>(std::max(n, 0)));
  for (int i = 0; i < n; ++i) {
    if (!dst->layers.At(first + i)) continue;
    aside[i].reset(new (std::nothrow) CMangaLayer());
    if (!aside[i] || !layers[i]->Deflate(aside[i].get(), dst)) return false;
  }
  if (watch.Short()) return false;
  for (int i = 0; i < n; ++i) {
    if (!aside[i]) continue;
    CMangaLayer* given = aside[i].get();
    std::unique_ptr<CMangaLayer> back = dst->SetLayer(first + i, std::move(aside[i]));
    // A table that refuses the exchange gets the layer unpacked in place.
    if (back.get() == given) layers[i]->Deflate(dst->layers.At(first + i), dst);
  }
  return true;
}

int64_t CMangaEnginePacked::Size() const {
  // Range packs count as well: their layers take memory like any other.
  if (!engine) return 0;
  int64_t bytes = engine->Size();
  for (const TSelectPack& s : selects) {
    if (s.tiles) bytes += s.tiles->Size();
  }
  for (const auto& l : layers) {
    if (l) bytes += l->Size();
  }
  return bytes;
}

}  // namespace sarn
