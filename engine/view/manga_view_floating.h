#pragma once
// The floating state of the view: a selected part of the active layer lifted for a
// move or a transform. Here is the state the compositor and the update pipeline
// read; lifting, dragging and committing come with the floating pixels themselves.

#include "engine/raster/image32.h"
#include "engine/raster/rect.h"

namespace sarn {

class CMangaView;
class CMangaLayer;

class CMangaViewFloating {
 public:
  explicit CMangaViewFloating(CMangaView* view) : owner(view) {}
  virtual ~CMangaViewFloating() = default;
  CMangaViewFloating(const CMangaViewFloating&) = delete;
  CMangaViewFloating& operator=(const CMangaViewFloating&) = delete;

  CMangaView* owner = nullptr;
  bool moveActive = false;  // a part is being moved
  int transformMode = 0;    // 1 while a transform is in progress
  bool freeTransform = false;

  bool MoveActive() const { return moveActive; }
  int TransformMode() const { return transformMode; }
  bool Transforming() const { return transformMode != 0; }

  // Draw the lifted part, or the transform preview, of the layer into work (a
  // transparent image the size of the compositor's target) for the image rectangle
  // at the level and scale. False when nothing was drawn.
  virtual bool DrawMovePart(CImage32* /*work*/, CMangaLayer* /*layer*/, const NRECT& /*rect*/, int /*level*/,
                            double /*scale*/, int /*yOffset*/, int /*slot*/) {
    return false;
  }
  virtual bool DrawTransform(CImage32* /*work*/, CMangaLayer* /*layer*/, const NRECT& /*rect*/, int /*level*/,
                             double /*scale*/, int /*yOffset*/, int /*slot*/) {
    return false;
  }
};

}  // namespace sarn
