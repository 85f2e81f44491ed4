// The hub's tool actions that the pointer dispatch and the canvas window call: the
// colour pick, the layer pick and the text targets.

#include <vector>

#include "engine/brush/manga_control.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/input/event_view.h"
#include "engine/input/manga_event.h"
#include "engine/input/manga_event_mouse.h"
#include "engine/input/manga_key_state.h"
#include "engine/input/manga_tool.h"
#include "engine/input/mouse_util.h"
#include "engine/raster/image32.h"
#include "engine/vector/manga_vector.h"

namespace sarn {

// The integer arguments are ignored. Returns 0 without an engine or control, or while the view is
// in a transform mode.
TFormUpdateFlag CMangaEvent::DoSpoit(int, int) {
  if (!engine || !control || (view && view->TransformMode() != 0)) return 0;
  // The pick reads the pointer, not the arguments; a pointer off the canvas picks
  // nothing rather than a pixel outside it.
  const double x = mouse->imageX;
  const double y = mouse->imageY;
  // Half-open bounds: on a page 100 pixels wide, x=99.9 is picked and x=100 is not.
  if (!(x >= 0 && y >= 0 && x < engine->Width() && y < engine->Height())) return 0;
  // The control's two ignore flags shape the colour read; fuColorSpoit asks the caller to refresh
  // the colour display.
  control->SetColor(engine->PixelGetDetail(static_cast<int>(x), static_cast<int>(y),
                                           control->spoitIgnoreLayerColor, control->spoitIgnoreDraft));
  return fuColorSpoit;
}

TFormUpdateFlag CMangaEvent::SetLayerActive() {
  // Uses the press point truncated to whole pixels.
  return SetLayerActive(static_cast<int>(mouse->pressImageX), static_cast<int>(mouse->pressImageY));
}

// Activates the first layer index the engine reports at the pixel, trying the lookup with true and
// then with false. On the new active layer it then selects the overlay item under the pixel. On a
// vector layer it renders each object, from the last to the first, into a one-row image at row y,
// and selects the first one with nonzero alpha at x.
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
      // One row as wide as the page; ofsY = −y shifts row y of the object into it.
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
  // Returned once a layer was activated, whether or not an overlay item or vector object was hit.
  return fuLayerActiveTop | fuCanvasResize | fuObjectView;
}

namespace {

// The text tool may grab text now: no floating transform and neither the hand key
// nor the non-convert key down.
bool TextToolReady(const CMangaEvent& e) {
  return e.tool && e.tool->IsText() && e.engine && !(e.view && e.view->TransformMode() != 0) &&
         !IsKeydown(CMangaKeyState::kSpace) && !IsKeydown(CMangaKeyState::kNonConvert);
}

bool TextLayerHit(const CMangaEngine& engine, int i, double x, double y) {
  const CMangaLayer* l = engine.LayerAt(i);
  // The layer's image is placed at ofs plus tofs; the right and bottom edges are exclusive.
  if (!l || l->type != kLayerText || !engine.LayerVisible(i) || engine.LayerLocked(i)) return false;
  const double left = static_cast<double>(l->ofsx) + l->tofsx;
  const double top = static_cast<double>(l->ofsy) + l->tofsy;
  return x >= left && y >= top && x < left + l->img32.Width() && y < top + l->img32.Height();
}

}  // namespace

// Searches layers from the highest index down, and within each layer the objects in order. It
// stops at the first visible text object whose region contains the pointer, reporting its index,
// or −1. With activate, that layer is made active.
bool CMangaEvent::CanEditTextVector(int* object, bool activate) const {
  if (object) *object = -1;
  if (!TextToolReady(*this)) return false;
  const double x = mouse->imageX;
  const double y = mouse->imageY;
  for (int i = engine->layers.Count() - 1; i >= 0; --i) {
    const CMangaLayer* l = engine->LayerAt(i);
    if (!l || !l->TypeVector() || !engine->LayerVisible(i) || engine->LayerLocked(i)) continue;
    for (int j = 0; j < l->vectors.Count(); ++j) {
      const CMangaVector* v = l->vectors.At(j);
      if (!v || v->prop.type != kVectorText || !v->prop.visible) continue;
      const NRECT r = v->RegionRect();
      if (x >= r.x && y >= r.y && x < r.x + r.width && y < r.y + r.height) {
        if (object) *object = j;
        if (activate) engine->SetActive(i);
        return true;
      }
    }
  }
  return false;
}

bool CMangaEvent::CanEditTextLayer(int* layer) const {
  if (layer) *layer = -1;
  if (!TextToolReady(*this)) return false;
  const double x = mouse->imageX;
  const double y = mouse->imageY;
  int found = -1;
  // The active layer wins; otherwise the lowest-indexed text layer under the pointer is taken.
  if (TextLayerHit(*engine, engine->ActiveIndex(), x, y)) {
    found = engine->ActiveIndex();
  } else {
    for (int i = 0; i < engine->layers.Count() && found == -1; ++i)
      if (TextLayerHit(*engine, i, x, y)) found = i;
  }
  if (layer) *layer = found;
  return found != -1;
}

// Allowed only with no key down and a visible, unlocked active layer. It is refused when (x,y)
// falls inside a text object of that layer, or when a text layer lies under the pointer.
bool CMangaEvent::CanAddText(int x, int y) const {
  if (!engine || !tool || !tool->IsText() || !keySequence.NoKeydown()) return false;
  if (view && view->TransformMode() != 0) return false;
  const int active = engine->ActiveIndex();
  const CMangaLayer* l = engine->ActiveLayer();
  if (!l || !engine->LayerVisible(active) || engine->LayerLocked(active)) return false;
  if (l->TypeVector()) {
    for (int j = 0; j < l->vectors.Count(); ++j) {
      const CMangaVector* v = l->vectors.At(j);
      if (!v || v->prop.type != kVectorText || !v->prop.visible) continue;
      const NRECT r = v->RegionRect();
      if (x >= r.x && y >= r.y && x < r.x + r.width && y < r.y + r.height) return false;
    }
  }
  return !CanEditTextLayer(nullptr);
}

}  // namespace sarn
