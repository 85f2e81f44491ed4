#pragma once
// What the undo driver asks of the canvas window and its view, which live above the
// document model: redraws, the layer refresh after an edit, recentring, and the
// memory warning. The window installs its own; tests use a recording fake. With no
// view given the driver applies records the same way and redraws nothing.

#include <string>

#include "engine/raster/rect.h"

namespace sarn {

class CMangaLayer;

class IUndoView {
 public:
  virtual ~IUndoView() = default;
  // Drops the whole display cache.
  virtual void AddDirty() = 0;
  // Redraws the whole window.
  virtual void UpdateView() = 0;
  // Redraws one rectangle of the window, in image pixels.
  virtual void UpdateViewPart(int x, int y, int w, int h) = 0;
  // Puts the canvas centre in the middle of the window.
  virtual void SetViewCenter() = 0;
  // After a layer's pixels changed: layer refresh, undo baseline copy, view cache and
  // modified marks. rect null means the whole layer; active says whether the layer
  // is the active one (moves of several layers).
  virtual void LayerEdit(CMangaLayer* layer, const NRECT* rect, bool active) = 0;
  // Shows a message to the user (a record could not be applied).
  virtual void Message(const std::u16string& text) = 0;
};

}  // namespace sarn
