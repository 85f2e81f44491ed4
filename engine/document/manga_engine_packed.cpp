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

// A selection made aside from its pack: its mask whole, its kind; the levels,
// thumbnail and outline are made once it is in the document (RefreshSelect).
std::unique_ptr<CMangaSelect> UnpackSelect(const CMangaEnginePacked::TSelectPack& pack, CMangaEngine* owner) {
  auto sel = std::make_unique<CMangaSelect>();
  sel->owner = owner;
  if (!sel->mask.Resize(pack.width, pack.height)) return nullptr;
  if (pack.tiles && !pack.tiles->Deflate(sel->mask)) return nullptr;
  sel->kind = pack.kind;
  return sel;
}

void RefreshSelect(CMangaSelect* sel) {
  sel->mipmap.Resize();
  sel->mipmap.Clear();
  sel->ResizeThumb();
  sel->OnUpdate();
  sel->ants.Clear();
  sel->ants.GetRegion(&sel->mask);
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

  // Everything the document takes is made aside first, tables and properties
  // included: the document then changes by moves and swaps that cannot fail, so a
  // shortage leaves it as it was. A layer short of a tile unpacks "successfully"
  // with the tile missing; the watch tells that apart.
  const CMemoryWatch watch;
  CMangaEngine::TLayerTable table;
  for (int i = 0; i < count; ++i) {
    std::unique_ptr<CMangaLayer> layer = layers[i]->Unpacked(dst);
    if (!layer) return false;
    table.adopt(std::move(layer));
  }
  CMangaEngine::TSelectTable masks;
  for (const TSelectPack& pack : selects) {
    std::unique_ptr<CMangaSelect> sel = UnpackSelect(pack, dst);
    if (!sel) return false;
    masks.adopt(std::move(sel));
  }
  std::u16string title = engine->title;
  CMangaComicGuide guide = engine->comicGuide;
  if (watch.Short()) return false;

  dst->modified = engine->modified;
  dst->title.swap(title);
  std::swap(dst->comicGuide, guide);
  dst->createTime = engine->createTime;
  dst->rev = engine->rev;
  dst->width = engine->width;
  dst->height = engine->height;
  dst->dpi = engine->dpi;
  dst->checkerBG = engine->checkerBG;
  dst->bgColor = engine->bgColor;
  dst->layers.swap(table);
  dst->selects.swap(masks);
  if (selectActive >= 0 && selectActive < dst->selects.Count()) dst->selects.current = selectActive;
  if (active >= 0 && active < dst->layers.Count()) dst->layers.current = active;

  // What follows remakes what can be remade later: the page's work images, each
  // selection's levels and outline, the active layer's copies.
  AfterChange([&] { dst->OnResize(dst->width, dst->height); });
  for (int i = 0; i < dst->selects.Count(); ++i) AfterChange([&] { RefreshSelect(dst->selects.At(i)); });
  AfterChange([&] { dst->SetActive(active); });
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
    aside[i] = layers[i]->Unpacked(dst);
    if (!aside[i]) return false;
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
