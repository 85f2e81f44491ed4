/*
 * Wraps the layer stack's EventAddImage so that callers learn whether a layer was added, by
 * comparing the layer count before and after the call. The copy-position overloads first ask the
 * engine's system object where the last copy lay, then take the same path.
 */
#include "engine/ops/event_add_image.h"

#include "engine/document/manga_engine.h"
#include "engine/document/manga_system.h"
#include "engine/input/manga_event.h"

namespace sarn {
namespace {

template <class TFlat>
bool AddImage(CMangaEvent* event, const TFlat* image, int x, int y, const std::string& label) {
  // An empty or missing image is refused before the layer stack is called, so no record is made.
  if (!event || !event->engine || !image || image->width <= 0 || image->height <= 0) return false;
  const int before = event->engine->layers.Count();
  EventAddImage(event, image, x, y, label);
  // The count is the only signal here; a call that adds nothing leaves it unchanged.
  return event->engine->layers.Count() > before;
}

template <class TFlat>
bool AddImageAtCopy(CMangaEvent* event, const TFlat* image, const std::string& label) {
  int x = 0;
  int y = 0;
  // Without a system object the image goes to (0, 0).
  if (event && event->engine && event->engine->system) event->engine->system->GetCopyPos(&x, &y, event->engine);
  return AddImage(event, image, x, y, label);
}

}  // namespace

bool EventAddImageAt(CMangaEvent* event, const CImage32* image, int x, int y, const std::string& label) {
  return AddImage(event, image, x, y, label);
}
bool EventAddImageAt(CMangaEvent* event, const CImage8* image, int x, int y, const std::string& label) {
  return AddImage(event, image, x, y, label);
}
bool EventAddImageAt(CMangaEvent* event, const CImage1* image, int x, int y, const std::string& label) {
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
