#pragma once
// A document engine of a given size whose layers are put into the table directly,
// for tests of operations that work on layers already in place.

#include "engine/document/manga_engine.h"
#include "engine/document/manga_select.h"
#include "engine/document/manga_system.h"

namespace sarn {

class EngineLayersFixture {
 public:
  CMangaSystem system;
  CMangaEngine engine{nullptr, &system};

  explicit EngineLayersFixture(int w = 300, int h = 200) {
    engine.width = w;
    engine.height = h;
  }

  // Appends a layer of the kind at the document's size; it becomes the active one.
  CMangaLayer* Add(TLayerType type, int32_t id = -1) {
    int index = 0;
    CMangaLayer* layer = engine.layers.add(&index);
    layer->core = &engine;
    layer->type = type;
    layer->id = id >= 0 ? id : index;
    layer->Initialize(engine.width, engine.height);
    layer->ResizeThumb();
    return layer;
  }

  // Appends a selection of the document's size.
  CMangaSelect* AddSelect() {
    int index = 0;
    CMangaSelect* s = engine.selects.add(&index);
    s->owner = &engine;
    s->mask.Resize(engine.width, engine.height);
    s->mipmap.Resize();
    s->ResizeThumb();
    return s;
  }
};

}  // namespace sarn
