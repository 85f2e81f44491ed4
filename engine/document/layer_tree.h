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

#include "engine/document/class_array.h"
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

// The first index whose layer has the id among rows (null rows skipped); -1 when none.
int FindLayerIndexByID(const std::vector<const CMangaLayer*>& rows, int id);

// Whether making the layer at index a child of the layer with parentId would close a
// loop: the parent is the layer itself or one of its descendants.
template <int N>
bool ParentMakesLoop(const class_array<CMangaLayer, N>& table, int index, int parentId) {
  if (parentId == -1 || !table.Valid(index)) return false;
  const CMangaLayer* layer = table.At(index);
  if (layer->id == parentId) return true;
  CLayerTree tree(table);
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
