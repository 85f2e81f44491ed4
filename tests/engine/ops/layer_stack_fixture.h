#pragma once
// Builds a layer table from a bottom-to-top list of kinds and parents, and reads the
// order and the parents back as positions of that list, for the stack tests.

#include <string>
#include <vector>

#include "engine/document/undo_redo_act.h"
#include "tests/engine/ops/ops_fixture.h"

namespace sarn::testing {

struct TRow {
  bool folder = false;
  int parent = -1;  // position in the list, -1 top level
};

inline TRow P0() { return TRow{}; }
inline TRow In(int p) { return TRow{false, p}; }
inline const TRow F{true, -1};
inline TRow FIn(int p) { return TRow{true, p}; }

class CStackDoc : public COpsDoc {
 public:
  std::vector<int> ids;  // id of list position i

  explicit CStackDoc(const std::vector<TRow>& rows, int active) : COpsDoc(64, 64) {
    // The first layer exists; the others go on top of it.
    doc.LayerAt(0)->type = rows[0].folder ? kLayerFolder : kLayer32bpp;
    for (size_t i = 1; i < rows.size(); ++i) {
      int index = -1;
      doc.SetActive(static_cast<int>(i) - 1);
      if (rows[i].folder) doc.AddLayerFolder(&index, false);
      else doc.AddLayer32(&index, false, false);
    }
    for (size_t i = 0; i < rows.size(); ++i) ids.push_back(doc.LayerAt(static_cast<int>(i))->id);
    for (size_t i = 0; i < rows.size(); ++i)
      doc.LayerAt(static_cast<int>(i))->parentId = rows[i].parent < 0 ? -1 : ids[static_cast<size_t>(rows[i].parent)];
    doc.SetActive(active);
  }
  int Pos(int id) const {
    for (size_t i = 0; i < ids.size(); ++i)
      if (ids[i] == id) return static_cast<int>(i);
    return -9;
  }
  // The list positions of the table bottom to top.
  std::vector<int> Order() const {
    std::vector<int> out;
    for (int i = 0; i < doc.layers.Count(); ++i) out.push_back(Pos(doc.LayerAt(i)->id));
    return out;
  }
  // The parent of list position i as a list position (-1 top level).
  int ParentOf(int i) const {
    for (int k = 0; k < doc.layers.Count(); ++k)
      if (doc.LayerAt(k)->id == ids[static_cast<size_t>(i)])
        return doc.LayerAt(k)->parentId == -1 ? -1 : Pos(doc.LayerAt(k)->parentId);
    return -9;
  }
  std::vector<int> Parents() const {
    std::vector<int> out;
    for (size_t i = 0; i < ids.size(); ++i) out.push_back(ParentOf(static_cast<int>(i)));
    return out;
  }
  void Redo() {
    int kind = 0;
    UndoRedoAct(1, nullptr, &doc, &undoView, &undo, &kind);
  }
};

}  // namespace sarn::testing
