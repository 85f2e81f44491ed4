#pragma once
// Documents for the PSD writer's tests: a layer of a kind added by name on top, and
// where a layer stands in the table.

#include <string>

#include "engine/document/manga_engine.h"

namespace sarn::test {

inline CMangaLayer* AddPsdLayer(CMangaEngine& e, TLayerType type, const std::u16string& name) {
  int index = 0;
  CMangaLayer* l = type == kLayer1bpp     ? e.AddLayer1(&index, false)
                   : type == kLayer8bpp   ? e.AddLayer8(&index, false)
                   : type == kLayerFolder ? e.AddLayerFolder(&index, false)
                                          : e.AddLayer32(&index, false, false);
  l->name = name;
  return l;
}

inline int PsdLayerIndex(const CMangaEngine& e, const CMangaLayer* l) {
  for (int i = 0; i < e.layers.Count(); ++i)
    if (e.LayerAt(i) == l) return i;
  return -1;
}

}  // namespace sarn::test
