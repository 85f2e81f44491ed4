#include "app/layers/layer_cursor.h"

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

QCursor LayerCursor(int id) {
  // Stand-in shapes until the cursor pictures exist: a cross for selecting, a
  // pointing hand for switching a flag on, an open hand for switching it off.
  switch (id) {
    case 21:
    case 22:
      return QCursor(Qt::CrossCursor);
    case 60:
    case 62:
    case 64:
      return QCursor(Qt::PointingHandCursor);
    case 61:
    case 63:
    case 65:
      return QCursor(Qt::OpenHandCursor);
    case kCursorNo:
      return QCursor(Qt::ForbiddenCursor);
    default:
      return QCursor(Qt::ArrowCursor);
  }
}

}  // namespace sarn
