/*
 * Keeps the overlay images in a fixed array filled from index 0, with count as the next free slot.
 * Images are only appended or cleared all together.
 */
#include "engine/document/manga_engine_overlay.h"

#include <new>

namespace sarn {

void CMangaEngineOverlay::ClearOverlay() {
  for (auto& p : image) p.reset();
  count = 0;
}

COverlayImage* CMangaEngineOverlay::AddOverlay() {
  if (count >= kMaxOverlay) return nullptr;
  // A failed allocation returns null and leaves count unchanged.
  auto p = std::unique_ptr<COverlayImage>(new (std::nothrow) COverlayImage());
  if (!p) return nullptr;
  image[count] = std::move(p);
  return image[count++].get();
}

COverlayImage* CMangaEngineOverlay::AddOverlay(const CImage32* picture) {
  COverlayImage* p = AddOverlay();
  if (p) p->Set(picture);
  return p;
}

COverlayImage* CMangaEngineOverlay::Overlay(int i) const {
  if (i < 0 || i >= count) return nullptr;
  return image[i].get();
}

}  // namespace sarn
