#pragma once
// Small helpers the pointer dispatch, its gestures and the cursor choice share.

#include <cstdint>

#include "engine/util/system.h"

namespace sarn {

class CMangaEvent;

// The key is down in the canvas's key history (whatever else is down).
bool KeyHeld(const CMangaEvent& event, uint16_t vk);
// The selection pen is the current tool (the engine settings say so).
bool SelectPenOn(const CMangaEvent& event);
// The point snap of shapes with the document's rulers, grid and resolution; the
// point itself without a document.
void SnapPoint(const CMangaEvent& event, double x, double y, double* sx, double* sy);

// The wait cursor for the life of a scope.
class TWaitCursor {
 public:
  TWaitCursor() : previous_(BeginWaitCursor()) {}
  ~TWaitCursor() { EndWaitCursor(previous_); }
  TWaitCursor(const TWaitCursor&) = delete;
  TWaitCursor& operator=(const TWaitCursor&) = delete;

 private:
  CursorHandle previous_;
};

}  // namespace sarn
