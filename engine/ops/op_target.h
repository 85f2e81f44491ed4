#pragma once
// What an edit operation reaches from the event hub: the document, its active layer
// with the index undo records carry, and the active selection.

#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_select.h"

namespace sarn {

class CMangaEvent;

struct TOpTarget {
  CMangaEngine* engine = nullptr;
  CMangaLayer* layer = nullptr;
  int layerIndex = -1;  // -1 when the table is empty
  CMangaSelect* select = nullptr;
  int selectIndex = 0;

  // The selection exists and holds a tile.
  bool HasSelection() const;
  // The active layer exists, is visible and not locked.
  bool LayerEditable() const;
};

// The layer exists and is not locked. A locked layer keeps its pixels, size, place
// and kind, shown or hidden: every command that would change one of them asks this.
bool LayerChangeable(const CMangaLayer* layer);

// False when the hub has no document.
bool ResolveTarget(CMangaEvent* event, TOpTarget* out);

}  // namespace sarn
