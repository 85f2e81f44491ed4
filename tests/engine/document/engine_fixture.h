#pragma once
// A document engine with settings, in English, and helpers that lay out a layer table
// directly (ids, parents, kinds) for the table and tree tests.

#include <memory>
#include <vector>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_system.h"
#include "engine/util/manga_string.h"

namespace sarn {

class EngineFixture {
 public:
  CMangaSystem system;
  std::unique_ptr<CMangaEngine> engine = std::make_unique<CMangaEngine>(nullptr, &system);

  explicit EngineFixture(int w = 512, int h = 384, TLayerType type = kLayer32bpp) {
    previousLocale_ = SLocale();
    SetSLocale(kLocaleEnglish);
    engine->Initialize(w, h, type);
  }
  ~EngineFixture() { SetSLocale(previousLocale_); }
  EngineFixture(const EngineFixture&) = delete;
  EngineFixture& operator=(const EngineFixture&) = delete;

  CMangaEngine& E() { return *engine; }

  // Appends a canvas-sized layer on top with the given kind, id and parent.
  CMangaLayer* Push(TLayerType type, int id, int parentId = -1) {
    CMangaLayer* layer = engine->layers.add(nullptr);
    layer->core = engine.get();
    layer->Initialize(engine->width, engine->height);
    layer->type = type;
    layer->id = id;
    layer->parentId = parentId;
    if (type == kLayerFolder) layer->mode = kModeThrough;
    layer->ResizeThumb();
    return layer;
  }

  // Replaces the table by layers of the given kinds, ids and parents, bottom first.
  struct TRow {
    TLayerType type;
    int id;
    int parentId;
  };
  void Table(const std::vector<TRow>& rows) {
    engine->layers.clear();
    for (const TRow& r : rows) Push(r.type, r.id, r.parentId);
    engine->SetActive(static_cast<int>(rows.size()) - 1);
  }

  std::vector<int> Ids() const {
    std::vector<int> ids;
    for (int i = 0; i < engine->layers.Count(); ++i) ids.push_back(engine->layers.At(i)->id);
    return ids;
  }
  std::vector<int> Parents() const {
    std::vector<int> ids;
    for (int i = 0; i < engine->layers.Count(); ++i) ids.push_back(engine->layers.At(i)->parentId);
    return ids;
  }

 private:
  int previousLocale_ = kLocaleJapanese;
};

}  // namespace sarn
