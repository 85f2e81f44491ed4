// The hub's tool actions that the pointer dispatch and the canvas window call: the
// colour pick, the layer pick and the text targets.

#include <vector>

#include "engine/brush/manga_control.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/input/event_view.h"
#include "engine/input/manga_event.h"
#include "engine/input/manga_event_mouse.h"
#include "engine/input/mouse_util.h"
#include "engine/raster/image32.h"
#include "engine/vector/manga_vector.h"

namespace sarn {

TFormUpdateFlag CMangaEvent::DoSpoit(int, int) {
  if (!engine || !control || (view && view->TransformMode() != 0)) return 0;
  // The pick reads the pointer, not the arguments; a pointer off the canvas picks
  // nothing rather than a pixel outside it.
  const double x = mouse->imageX;
  const double y = mouse->imageY;
  if (!(x >= 0 && y >= 0 && x < engine->Width() && y < engine->Height())) return 0;
  control->SetColor(engine->PixelGetDetail(static_cast<int>(x), static_cast<int>(y),
                                           control->spoitIgnoreLayerColor, control->spoitIgnoreDraft));
  return fuColorSpoit;
}

TFormUpdateFlag CMangaEvent::SetLayerActive() {
  return SetLayerActive(static_cast<int>(mouse->pressImageX), static_cast<int>(mouse->pressImageY));
}

TFormUpdateFlag CMangaEvent::SetLayerActive(int x, int y) {
  if (!engine) return 0;
  std::vector<int> found;
  engine->PixelGetExist(x, y, true, found);
  if (found.empty()) engine->PixelGetExist(x, y, false, found);
  if (found.empty()) return 0;
  TWaitCursor wait;
  engine->SetActive(found.front());
  CMangaLayer* layer = engine->ActiveLayer();
  if (!layer) return 0;
  if (layer->overlay.Exists()) {
    int index = -1;
    layer->overlay.GetPixel(x, y, &index);
    if (index >= 0 && index < layer->overlay.items.Count()) {
      layer->overlay.items.ClearSelection();
      layer->overlay.items.SetSelected(index, true);
      layer->overlay.items.current = index;
    }
  }
  if (layer->TypeVector() && engine->Width() > 0) {
    for (int i = layer->vectors.Count() - 1; i >= 0; --i) {
      CMangaVector* v = layer->vectors.At(i);
      CImage32 row(engine->Width(), 1);
      CRenderVectorInfo info;
      info.scaleX = info.scaleY = 1.0;
      info.ofsY = -y;
      if (!v->RenderObject(&row, &info)) continue;
      if (row.PixelGet(x, 0).a != 0) {
        layer->vectors.ClearSelection();
        layer->vectors.SetSelected(i, true);
        layer->vectors.current = i;
        break;
      }
    }
  }
  return fuLayerActiveTop | fuCanvasResize | fuObjectView;
}

bool CMangaEvent::CanEditTextVector(int* object, bool) {
  if (object) *object = -1;
  return false;
}

bool CMangaEvent::CanEditTextLayer(int* layer) {
  if (layer) *layer = -1;
  return false;
}

}  // namespace sarn
