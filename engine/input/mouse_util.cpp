/*
 * Helpers that read the event's key history, engine settings and document rulers; the two engine
 * helpers return a neutral answer when the event has no engine.
 */
#include "engine/input/mouse_util.h"

#include "engine/document/manga_align.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_system.h"
#include "engine/input/manga_event.h"
#include "engine/util/key_sequence.h"

namespace sarn {

// Only the low byte of the code indexes the key-state table.
bool KeyHeld(const CMangaEvent& event, uint16_t vk) { return event.keySequence.KeyState(0)[vk & 0xFF] != 0; }

bool SelectPenOn(const CMangaEvent& event) {
  return event.engine && event.engine->system && event.engine->system->selectPen;
}

void SnapPoint(const CMangaEvent& event, double x, double y, double* sx, double* sy) {
  *sx = x;
  *sy = y;
  const CMangaEngine* e = event.engine;
  // Without an engine or rulers, the output stays the input point.
  if (!e || !e->align) return;
  MangaSnapImage(e->align, e->system ? &e->system->grid : nullptr, e->Dpi(), x, y, sx, sy);
}

}  // namespace sarn
