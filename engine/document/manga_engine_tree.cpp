// Tree, clipping-group and content queries of the document. Folder links are by id;
// every walk up the tree goes through a CLayerTree so that loops in damaged data end
// and queries over all layers stay linear.

#include <algorithm>

#include "engine/document/layer_tree.h"
#include "engine/document/manga_engine.h"

namespace sarn {
namespace {

// Compares the whole packed word against exactly two values. A difference in any channel, alpha
// included, counts as a colour.
bool IsBlackOrWhite(TBpp32 c) { return c.Word() == 0xFF000000u || c.Word() == 0xFFFFFFFFu; }

}  // namespace

// -1 is the "no layer" id, the same value a top-level layer keeps as its parentId. With duplicate
// ids the lowest index wins.
CMangaLayer* CMangaEngine::FindLayerByID(int id) const {
  if (id == -1) return nullptr;
  for (int i = 0; i < layers.Count(); ++i) {
    if (layers.At(i)->id == id) return layers.At(i);
  }
  return nullptr;
}

// Any negative answer from the tree becomes -1. That covers a top-level layer and a parent id that
// matches no layer.
int CMangaEngine::FolderIndex(int index) const {
  if (!layers.Valid(index)) return -1;
  const int p = LayerTreeOf(layers).Parent(index);
  return p >= 0 ? p : -1;
}

// Each step compares the current layer's parentId, so a direct child matches on the first step.
// The walk stops false at a top-level layer, so a folderId of -1 never matches. It also stops
// false once the tree reports a negative parent.
bool CMangaEngine::BelongFolder(int index, int folderId) const {
  if (!layers.Valid(index)) return false;
  const CLayerTree& tree = LayerTreeOf(layers);
  for (int cur = index; cur >= 0; cur = tree.Parent(cur)) {
    const int parentId = layers.At(cur)->parentId;
    if (parentId == -1) return false;
    if (parentId == folderId) return true;
  }
  return false;
}

// Collects every descendant of the folder at index, not the folder itself, in list order. TopDown
// yields parents before their children, so inside[p] is final when a child reads it. For example,
// folder 5 with child 3 and grandchild 2 gives {2, 3}.
std::vector<int> CMangaEngine::BelongLayers(int index) const {
  std::vector<int> out;
  if (!layers.Valid(index)) return out;
  const CLayerTree& tree = LayerTreeOf(layers);
  // inside[i]: the folder is among the ancestors of layer i; filled ancestors first.
  std::vector<char> inside(static_cast<size_t>(layers.Count()), 0);
  for (int i : tree.TopDown()) {
    const int p = tree.Parent(i);
    inside[static_cast<size_t>(i)] = p >= 0 && (p == index || inside[static_cast<size_t>(p)]);
  }
  for (int i = 0; i < layers.Count(); ++i) {
    if (inside[static_cast<size_t>(i)]) out.push_back(i);
  }
  return out;
}

// *first becomes the lowest descendant index and *last the folder itself. An empty folder or a
// non-folder returns false with *first at -1 and *last untouched.
bool CMangaEngine::FolderRange(int index, int* first, int* last) const {
  if (first) *first = -1;
  const CMangaLayer* layer = layers.At(index);
  if (!layer || layer->type != kLayerFolder) return false;
  const std::vector<int> inside = BelongLayers(index);
  if (inside.empty()) return false;
  if (first) *first = inside.front();
  if (last) *last = index;
  return true;
}

int CMangaEngine::GetLevel(int index) const {
  if (!layers.Valid(index)) return 0;
  return LayerTreeOf(layers).Depth(index);
}

// Masking layers report as clipped too. The depth is the same as GetLevel's.
int CMangaEngine::LayerIndent(int index, bool* clipped) const {
  const CMangaLayer* layer = layers.At(index);
  if (!layer) return 0;
  if (clipped) *clipped = layer->clipping || layer->masking;
  return LayerTreeOf(layers).Depth(index);
}

// Returns the top-level ancestor, or the layer itself if it is top-level. A chain broken by a
// missing parent returns 0, the same as an invalid index, so 0 does not tell these apart from
// layer 0.
int CMangaEngine::LayerRoot(int index) const {
  if (!layers.Valid(index)) return 0;
  const CLayerTree& tree = LayerTreeOf(layers);
  int cur = index;
  while (true) {
    const int p = tree.Parent(cur);
    if (p == CLayerTree::kTop) return cur;
    if (p == CLayerTree::kMissing) return 0;
    cur = p;
  }
}

// The layer and every ancestor must be visible. A chain ending at a missing parent counts as
// hidden.
bool CMangaEngine::LayerVisible(int index) const {
  if (!layers.Valid(index)) return false;
  const CLayerTree& tree = LayerTreeOf(layers);
  for (int cur = index;; cur = tree.Parent(cur)) {
    if (!layers.At(cur)->visible) return false;
    if (tree.Parent(cur) == CLayerTree::kTop) return true;
    if (tree.Parent(cur) == CLayerTree::kMissing) return false;
  }
}

// A lock on any ancestor locks the layer. A chain broken by a missing parent answers from the
// layers seen so far.
bool CMangaEngine::LayerLocked(int index) const {
  if (!layers.Valid(index)) return false;
  const CLayerTree& tree = LayerTreeOf(layers);
  for (int cur = index; cur >= 0; cur = tree.Parent(cur)) {
    if (layers.At(cur)->locked) return true;
  }
  return false;
}

bool CMangaEngine::LayerDraft(int index) const {
  if (!layers.Valid(index)) return false;
  const CLayerTree& tree = LayerTreeOf(layers);
  for (int cur = index; cur >= 0; cur = tree.Parent(cur)) {
    if (layers.At(cur)->draft) return true;
  }
  return false;
}

// True when the layer or any ancestor carries this group value.
bool CMangaEngine::LayerLinked(int index, int group) const {
  if (!layers.Valid(index)) return false;
  const CLayerTree& tree = LayerTreeOf(layers);
  for (int cur = index; cur >= 0; cur = tree.Parent(cur)) {
    if (layers.At(cur)->group == group) return true;
  }
  return false;
}

// Starts at the parent, so a folder's own open state does not hide it. An invalid index counts as
// opened.
bool CMangaEngine::LayerOpened(int index) const {
  if (!layers.Valid(index)) return true;
  const CLayerTree& tree = LayerTreeOf(layers);
  for (int cur = tree.Parent(index); cur >= 0; cur = tree.Parent(cur)) {
    if (!layers.At(cur)->folderOpen) return false;
  }
  return true;
}

// Appends to both lists without clearing them. Parents are settled before children, so a closed
// folder hides its whole subtree. A layer whose parent is missing keeps its initial 1 and stays
// listed.
void CMangaEngine::UILayerList(std::vector<CMangaLayer*>& rows, std::vector<int>& indexes) const {
  const CLayerTree& tree = LayerTreeOf(layers);
  // shown[i]: every ancestor of layer i is open (a walk ending at a missing parent
  // keeps the answer so far).
  std::vector<char> shown(static_cast<size_t>(layers.Count()), 1);
  for (int i : tree.TopDown()) {
    const int p = tree.Parent(i);
    if (p >= 0) shown[static_cast<size_t>(i)] = shown[static_cast<size_t>(p)] && layers.At(p)->folderOpen;
  }
  for (int i = 0; i < layers.Count(); ++i) {
    if (!shown[static_cast<size_t>(i)]) continue;
    rows.push_back(layers.At(i));
    indexes.push_back(i);
  }
}

int CMangaEngine::LayerNumWithoutFolder() const {
  int n = 0;
  for (int i = 0; i < layers.Count(); ++i) n += layers.At(i)->type != kLayerFolder ? 1 : 0;
  return n;
}

// ---- clipping groups

bool CMangaEngine::ClipBase(int index) const {
  // Only the nearest layer above with the same parent is checked. The layer is a base when it is
  // not clipped or masked itself and that sibling is not a Base.
  const CMangaLayer* layer = layers.At(index);
  if (!layer || layer->clipping || layer->masking) return false;
  for (int i = index + 1; i < layers.Count(); ++i) {
    const CMangaLayer* above = layers.At(i);
    if (above->parentId == layer->parentId) return !above->Base();
  }
  return false;
}

// Returns a base index only for a clipped layer that is the top of its group. That is the case
// when the very next list entry is not a clipped sibling. It then searches down to the nearest
// sibling Base.
int CMangaEngine::MergeClipping(const CMangaLayer* layer, int index) const {
  if (!layer || !layers.Valid(index) || layer->Base()) return -1;
  if (const CMangaLayer* above = layers.At(index + 1)) {
    if (above->parentId == layer->parentId && !above->Base()) return -1;
  }
  for (int i = index - 1; i >= 0; --i) {
    const CMangaLayer* below = layers.At(i);
    if (below->parentId == layer->parentId && below->Base()) return i;
  }
  return -1;
}

// The search starts at index itself, so a base returns its own buffer. *dirty is written only when
// a base is found.
CImage32* CMangaEngine::ClipBuffer(int index, NRECT** dirty, int slot) const {
  const CMangaLayer* layer = layers.At(index);
  if (!layer) return nullptr;
  for (int i = index; i >= 0; --i) {
    CMangaLayer* base = layers.At(i);
    if (base->parentId != layer->parentId || !base->Base()) continue;
    if (dirty) *dirty = base->DirtyRect(slot);
    return base->ClipBuffer(slot);
  }
  return nullptr;
}

// -1 with *found left true means the layer is not clipping. *found turns false only when no Base
// exists below. Unlike the other group queries, this search ignores parentId.
int CMangaEngine::BaseLayer(int index, bool* found) const {
  if (found) *found = true;
  const CMangaLayer* layer = layers.At(index);
  if (!layer || !layer->clipping) return -1;
  for (int i = index - 1; i >= 0; --i) {
    const CMangaLayer* below = layers.At(i);
    if (!below) return -1;
    if (below->Base()) return i;
  }
  if (found) *found = false;
  return -1;
}

// True when any layer below index is not clipping. index is clamped to the count, and an index of
// 0 always gives false.
bool CMangaEngine::Clippable(int index) const {
  const int end = std::min(index, layers.Count());
  for (int i = 0; i < end; ++i) {
    if (!layers.At(i)->clipping) return true;
  }
  return false;
}

bool CMangaEngine::Maskable(int index) const { return index != 0; }

void CMangaEngine::InitFirstFolder(int slot) {
  for (int i = 0; i < layers.Count(); ++i) {
    layers.At(i)->SetFirstFolder(true, slot);
    layers.At(i)->SetFirstClip(true, slot);
  }
}

// Walks up through pass-through folders to the first ancestor with another mode, or -1 if there is
// none. The caller must seed *visible and *opacity. *visible is only ever lowered. *opacity is
// scaled by each folder's alpha: 255 with two folders at alpha 128 gives 128, then 64.
int CMangaEngine::FolderIndexThrough(int index, bool* visible, int* opacity) const {
  if (!layers.Valid(index)) return -1;
  const CLayerTree& tree = LayerTreeOf(layers);
  for (int cur = tree.Parent(index); cur >= 0; cur = tree.Parent(cur)) {
    const CMangaLayer* folder = layers.At(cur);
    if (folder->mode != kModeThrough) return cur;
    if (visible && !folder->visible) *visible = false;
    if (opacity) *opacity = folder->alpha * *opacity / 255;
  }
  return -1;
}

// ---- document content

bool CMangaEngine::IncludeClip() const {
  for (int i = 0; i < layers.Count(); ++i) {
    if (layers.At(i)->clipping) return true;
  }
  return false;
}

bool CMangaEngine::IncludeMask() const {
  for (int i = 0; i < layers.Count(); ++i) {
    if (layers.At(i)->masking) return true;
  }
  return false;
}

bool CMangaEngine::IncludeVectorLayer() const {
  for (int i = 0; i < layers.Count(); ++i) {
    if (layers.At(i)->type == kLayerVector) return true;
  }
  return false;
}

// Only 8 bpp layers carry a halftone here.
bool CMangaEngine::IncludeHalftone() const {
  for (int i = 0; i < layers.Count(); ++i) {
    const CMangaLayer* l = layers.At(i);
    if (l->type == kLayer8bpp && l->halftoneType != kHalftoneNone) return true;
  }
  return false;
}

// Only 1 and 8 bpp layers have a tint colour to test.
bool CMangaEngine::IncludeColoredLayer() const {
  for (int i = 0; i < layers.Count(); ++i) {
    const CMangaLayer* l = layers.At(i);
    if ((l->type == kLayer1bpp || l->type == kLayer8bpp) && !IsBlackOrWhite(l->color)) return true;
  }
  return false;
}

// Returns 32 as soon as any visible content needs full colour, otherwise 8. Only the layer's own
// visible flag is checked, not its folders'. A vector image object always needs 32.
int CMangaEngine::UsedColor() const {
  for (int i = 0; i < layers.Count(); ++i) {
    const CMangaLayer* l = layers.At(i);
    if (!l->visible) continue;
    if (l->type == kLayer32bpp) return 32;
    if ((l->type == kLayer1bpp || l->type == kLayer8bpp) && !IsBlackOrWhite(l->color)) return 32;
    if (l->type != kLayerVector) continue;
    for (int j = 0; j < l->vectors.Count(); ++j) {
      const TMangaVectorProp& prop = l->vectors.At(j)->prop;
      if (!prop.visible) continue;
      if (prop.type == kVectorImage || !IsBlackOrWhite(prop.color)) return 32;
    }
  }
  return 8;
}

// Appends fonts of text objects, hidden ones included. It skips any font already in the list,
// including entries the caller put there.
void CMangaEngine::UsedFonts(std::vector<std::u16string>& fonts) const {
  for (int i = 0; i < layers.Count(); ++i) {
    const CMangaLayer* l = layers.At(i);
    if (l->type != kLayerVector) continue;
    for (int j = 0; j < l->vectors.Count(); ++j) {
      const CMangaVector* v = l->vectors.At(j);
      if (v->prop.type != kVectorText) continue;
      if (std::find(fonts.begin(), fonts.end(), v->balloon.font) == fonts.end())
        fonts.push_back(v->balloon.font);
    }
  }
}

// Counts visible objects on visible vector layers only.
int CMangaEngine::VisibleVectorObjectNum() const {
  int n = 0;
  for (int i = 0; i < layers.Count(); ++i) {
    const CMangaLayer* l = layers.At(i);
    if (l->type != kLayerVector || !l->visible) continue;
    for (int j = 0; j < l->vectors.Count(); ++j) n += l->vectors.At(j)->prop.visible ? 1 : 0;
  }
  return n;
}

// Counts comic-template objects on every vector layer, visible or not.
int CMangaEngine::ComicTemplateNum() const {
  int n = 0;
  for (int i = 0; i < layers.Count(); ++i) {
    const CMangaLayer* l = layers.At(i);
    if (l->type != kLayerVector) continue;
    for (int j = 0; j < l->vectors.Count(); ++j) n += l->vectors.At(j)->prop.type == kVectorComic ? 1 : 0;
  }
  return n;
}

void CMangaEngine::InitCutState() {
  for (int i = 0; i < layers.Count(); ++i) {
    CMangaLayer* l = layers.At(i);
    if (l->type != kLayerVector) continue;
    for (int j = 0; j < l->vectors.Count(); ++j) l->vectors.At(j)->prop.cutState = false;
  }
}

}  // namespace sarn
