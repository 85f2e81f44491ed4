#include "app/layers/layer_cursor.h"

#include "app/canvas/tool_cursor.h"

#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"

namespace sarn {

int LayerCursorId(const CMangaEngine* engine, int index, bool ctrl, bool shift, bool alt) {
  const CMangaLayer* L = engine ? engine->LayerAt(index) : nullptr;
  if (!L) return kCursorArrow;
  if (ctrl) {
    if (L->type == kLayerVector) return kCursorNo;
    return shift ? 22 : 21;
  }
  if (alt && !shift) {  // clipping keys
    if (L->clipping) return 61;
    if (L->masking || !engine->Clippable(index)) return kCursorNo;
    return 60;
  }
  if (alt && shift) {  // masking keys
    if (L->masking) return 63;
    if (L->clipping || !engine->Maskable(index)) return kCursorNo;
    return 62;
  }
  if (shift) {  // linking keys
    if (index == engine->ActiveIndex()) return kCursorNo;
    return L->group != -1 ? 65 : 64;
  }
  return kCursorArrow;
}

// The ids are those of the application's one cursor table, which the canvas
// cursors come from too (its pictures live with them).
QCursor LayerCursor(int id) { return ScreenCursor(id); }

}  // namespace sarn
