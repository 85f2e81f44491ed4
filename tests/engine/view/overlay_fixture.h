#pragma once
// A plain white document of a given size, the ruler and snap state it points to, and
// a view on it; the tool state is restored when the fixture goes.

#include <memory>

#include "engine/document/manga_align.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_system.h"
#include "engine/input/manga_tool.h"
#include "engine/view/manga_view.h"
#include "engine/view/manga_view_aux.h"
#include "engine/view/manga_view_event.h"
#include "engine/view/manga_view_info.h"

namespace sarn {

class OverlayFixture {
 public:
  CMangaSystem system;
  CMangaAlign align;
  std::unique_ptr<CMangaEngine> doc = std::make_unique<CMangaEngine>(&align, &system);
  CMangaView view;
  CMangaTool savedTool;

  OverlayFixture(int docW, int docH, int clientW, int clientH, int dpi = 600) {
    savedTool.Copy(MangaTool());
    system.rulerShow = false;
    system.grid.gridShow = false;
    doc->Initialize(docW, docH);
    doc->checkerBG = false;
    doc->SetDpi(dpi);
    view.Initialize(doc.get());
    view.ResizeView(clientW, clientH);
  }
  ~OverlayFixture() { MangaTool().Copy(savedTool); }
  OverlayFixture(const OverlayFixture&) = delete;
  OverlayFixture& operator=(const OverlayFixture&) = delete;

  CMangaViewAux& Aux() { return *view.aux; }
  CImage32* Display() { return view.displayBuffer.get(); }
  void ClearDisplay(uint32_t colour) { view.displayBuffer->Fill(TBpp32(colour)); }

  CMangaLayer* AddLayer(TLayerType type) {
    CMangaLayer* layer = doc->layers.add(nullptr);
    layer->core = doc.get();
    layer->Initialize(doc->width, doc->height);
    layer->type = type;
    layer->id = doc->layers.Count();
    return layer;
  }
};

}  // namespace sarn
