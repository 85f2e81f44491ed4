#include "engine/input/manga_event_mouse.h"

#include "engine/brush/stroke_point.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_system.h"
#include "engine/input/event_view.h"
#include "engine/input/manga_event.h"
#include "engine/input/manga_tool.h"

namespace sarn {

bool CMangaEventMouse::BrushRoad() const {
  if (!event->tool) return false;
  if (event->tool->IsBrush()) return true;
  return event->engine && event->engine->system && event->engine->system->selectPen;
}

void CMangaEventMouse::Track(double x, double y) {
  clientX = x;
  clientY = y;
  if (event->view) event->view->ClientToImage(x, y, &imageX, &imageY);
}

TFormUpdateFlag CMangaEventMouse::OnMouseDown(int32_t btn, double x, double y, double pressure) {
  Track(x, y);
  buttonDown = true;
  button = btn;
  pressImageX = imageX;
  pressImageY = imageY;
  filteredX = filteredPrevX = x;
  filteredY = filteredPrevY = y;
  if (BrushRoad()) return event->OnMouseBrushDraw(btn, x, y, pressure, false);
  return 0;
}

TFormUpdateFlag CMangaEventMouse::OnMouseMove(int32_t btn, double x, double y, double pressure) {
  Track(x, y);
  if (buttonDown && BrushRoad()) return event->OnMouseBrushDraw(button, x, y, pressure, false);
  (void)btn;
  return 0;
}

TFormUpdateFlag CMangaEventMouse::OnMouseUp(int32_t btn, double x, double y, double pressure) {
  (void)btn;
  Track(x, y);
  if (!buttonDown) return 0;
  TStrokePoint p;
  InitStrokePoint(p);
  p.x = imageX;
  p.y = imageY;
  p.pressure = pressure;
  // A stroke is closed whatever the tool is now, so a tool change mid-stroke
  // cannot leave it open.
  const TFormUpdateFlag r = event->OnBrushClose(p);
  buttonDown = false;
  return r;
}

void CMangaEventMouse::InitStates() {
  buttonDown = false;
  button = 0;
}

void CMangaEventMouse::ClearStates() {}

}  // namespace sarn
