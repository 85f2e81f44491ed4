#include "engine/ops/event_add_image.h"

#include "engine/document/manga_engine.h"
#include "engine/document/manga_system.h"
#include "engine/document/manga_undo.h"
#include "engine/input/manga_event.h"
#include "engine/ops/manga_after.h"

namespace sarn {
namespace {

CMangaLayer* AddLayerOf(CMangaEngine* e, const CImage32*, int* index) { return e->AddLayer32(index, false, false); }
CMangaLayer* AddLayerOf(CMangaEngine* e, const CImage8*, int* index) { return e->AddLayer8(index, false); }
CMangaLayer* AddLayerOf(CMangaEngine* e, const CImage1*, int* index) { return e->AddLayer1(index, false); }

CImageTile32& TilesOf(CMangaLayer* l, const CImage32*) { return l->img32; }
CImageTile8& TilesOf(CMangaLayer* l, const CImage8*) { return l->img8; }
CImageTile1& TilesOf(CMangaLayer* l, const CImage1*) { return l->img1; }

template <class TFlat>
bool AddImage(CMangaEvent* event, const TFlat* image, int x, int y, const std::string& label) {
  if (!event || !event->engine || !image || image->width <= 0 || image->height <= 0) return false;
  CMangaEngine* e = event->engine;
  if (!e->CanAddLayer()) return false;
  int index = -1;
  CMangaLayer* layer = AddLayerOf(e, image, &index);
  if (!layer) return false;
  auto& tiles = TilesOf(layer, image);
  // The image at (x, y) of the canvas-sized layer; zeros never make tiles.
  const int x0 = std::max(0, x);
  const int y0 = std::max(0, y);
  const int x1 = std::min(tiles.Width(), x + image->width);
  const int y1 = std::min(tiles.Height(), y + image->height);
  for (int dy = y0; dy < y1; ++dy) {
    for (int dx = x0; dx < x1; ++dx) tiles.PixelSet(dx, dy, image->PixelGet(dx - x, dy - y));
  }
  e->SetActive(index);
  if (event->undo) event->undo->PushUndoLayerAdd(index, label);
  CMangaAfter::LayerEdit(event, layer);
  return true;
}

template <class TFlat>
bool AddImageAtCopy(CMangaEvent* event, const TFlat* image, const std::string& label) {
  int x = 0;
  int y = 0;
  if (event && event->engine && event->engine->system) event->engine->system->GetCopyPos(&x, &y, event->engine);
  return AddImage(event, image, x, y, label);
}

}  // namespace

bool EventAddImage(CMangaEvent* event, const CImage32* image, int x, int y, const std::string& label) {
  return AddImage(event, image, x, y, label);
}
bool EventAddImage(CMangaEvent* event, const CImage8* image, int x, int y, const std::string& label) {
  return AddImage(event, image, x, y, label);
}
bool EventAddImage(CMangaEvent* event, const CImage1* image, int x, int y, const std::string& label) {
  return AddImage(event, image, x, y, label);
}
bool EventAddImage(CMangaEvent* event, const CImage32* image, const std::string& label) {
  return AddImageAtCopy(event, image, label);
}
bool EventAddImage(CMangaEvent* event, const CImage8* image, const std::string& label) {
  return AddImageAtCopy(event, image, label);
}
bool EventAddImage(CMangaEvent* event, const CImage1* image, const std::string& label) {
  return AddImageAtCopy(event, image, label);
}

}  // namespace sarn
