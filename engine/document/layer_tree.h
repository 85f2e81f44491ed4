#pragma once
// The folder structure of a layer table, read once: for every layer the table index
// of its parent, found by id in one pass (an id-to-index map rather than a scan per
// ancestor), and its depth. Queries over many layers build one and walk it, so they
// stay linear in the table size.
//
// A parent is the first layer with the parentId's id, as the file formats and the
// undo history expect. A parentId that names no layer ends the walk there ("missing
// parent"). A chain that comes back to a layer it has passed is cut: the link that
// closes the loop reads as a missing parent, so no walk runs forever.

#include <vector>

#include "engine/util/class_array.h"
#include "engine/document/manga_layer.h"

namespace sarn {

class CLayerTree {
 public:
  static constexpr int kTop = -1;      // top level: parentId -1
  static constexpr int kMissing = -2;  // the parent is missing (or the link was cut)

  template <int N>
  explicit CLayerTree(const class_array<CMangaLayer, N>& table) {
    std::vector<const CMangaLayer*> rows(static_cast<size_t>(table.Count()));
    for (int i = 0; i < table.Count(); ++i) rows[static_cast<size_t>(i)] = table.At(i);
    Build(rows);
  }
  explicit CLayerTree(const std::vector<const CMangaLayer*>& rows) { Build(rows); }

  int Count() const { return static_cast<int>(parent_.size()); }
  bool Valid(int i) const { return i >= 0 && i < Count(); }
  // The parent's table index, kTop or kMissing.
  int Parent(int i) const { return parent_[static_cast<size_t>(i)]; }
  // Ancestors found before the top or a missing parent.
  int Depth(int i) const { return depth_[static_cast<size_t>(i)]; }
  // Every index, each after all of its ancestors.
  const std::vector<int>& TopDown() const { return order_; }

 private:
  void Build(const std::vector<const CMangaLayer*>& rows);

  std::vector<int> parent_;
  std::vector<int> depth_;
  std::vector<int> order_;
};

// The last tree built on this thread and the ids and parent ids it was built from.
struct CLayerTreeCache {
  std::vector<int> key;  // id and parentId of every layer, bottom first
  CLayerTree tree{std::vector<const CMangaLayer*>{}};
};
CLayerTreeCache& ThreadLayerTreeCache();

// The tree of the table as it is now. The tree is a function of the ids and parent
// ids alone, so the last one built on this thread is reused while they are unchanged;
// checking that is a linear compare, much cheaper than a rebuild. The reference is
// good until the next call on this thread; hold it only while the table's ids and
// parent ids stay as they are.
template <int N>
const CLayerTree& LayerTreeOf(const class_array<CMangaLayer, N>& table) {
  CLayerTreeCache& cache = ThreadLayerTreeCache();
  const size_t n = static_cast<size_t>(table.Count());
  bool same = cache.key.size() == 2 * n;
  for (size_t i = 0; same && i < n; ++i) {
    const CMangaLayer* l = table.At(static_cast<int>(i));
    same = cache.key[2 * i] == l->id && cache.key[2 * i + 1] == l->parentId;
  }
  if (!same) {
    // Made aside and then taken: a tree that runs out of memory part way leaves the
    // cache with the last tree and its own key.
    std::vector<int> key(2 * n);
    for (size_t i = 0; i < n; ++i) {
      const CMangaLayer* l = table.At(static_cast<int>(i));
      key[2 * i] = l->id;
      key[2 * i + 1] = l->parentId;
    }
    CLayerTree tree(table);
    cache.key = std::move(key);
    cache.tree = std::move(tree);
  }
  return cache.tree;
}

// The first index whose layer has the id among rows (null rows skipped); -1 when none.
int FindLayerIndexByID(const std::vector<const CMangaLayer*>& rows, int id);

// Drops every folder link of rows (bottom first) that the table cannot hold: a
// parentId must name a folder above the layer whose block of layers, directly below
// it, reaches down to the layer without a layer of another folder or of the top level
// in between. A layer whose link fails (its parent is missing, no folder, below it or
// closed off by such a layer) goes to the top level (parentId -1), which is where the
// tree shows a missing parent anyway; a save then writes no dangling id. Ids must be
// unique among rows. Returns how many links were dropped.
int DropBrokenParents(const std::vector<CMangaLayer*>& rows);

// Whether making the layer at index a child of the layer with parentId would close a
// loop: the parent is the layer itself or one of its descendants.
template <int N>
bool ParentMakesLoop(const class_array<CMangaLayer, N>& table, int index, int parentId) {
  if (parentId == -1 || !table.Valid(index)) return false;
  const CMangaLayer* layer = table.At(index);
  if (layer->id == parentId) return true;
  const CLayerTree& tree = LayerTreeOf(table);
  int target = -1;
  for (int i = 0; i < table.Count() && target < 0; ++i) {
    if (table.At(i) && table.At(i)->id == parentId) target = i;
  }
  for (int cur = target; cur >= 0; cur = tree.Parent(cur)) {
    if (cur == index) return true;
  }
  return false;
}

}  // namespace sarn
