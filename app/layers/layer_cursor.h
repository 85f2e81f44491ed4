#pragma once
// Which cursor the layer list shows for the row under the pointer and the keys held:
// the cursor table's ids 21 and 22 (selection from a layer, plain and added), 60 to
// 65 (clipping, masking and linking on or off), -18 (the no-entry cursor) and 0 (the
// arrow).

#include <QCursor>

namespace sarn {

class CMangaEngine;

constexpr int kCursorArrow = 0;
constexpr int kCursorNo = -18;

// index: the layer of the row under the pointer, -1 for none.
int LayerCursorId(const CMangaEngine* engine, int index, bool ctrl, bool shift, bool alt);
// The shape shown for an id.
QCursor LayerCursor(int id);

}  // namespace sarn
