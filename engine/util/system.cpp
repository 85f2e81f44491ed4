/*
 * Forwards each call to the UiServices object or to PlatformProcessorCount, raising a count of
 * zero or less to 1.
 */
#include "engine/util/system.h"

#include "platform/worker_pool.h"

namespace sarn {

bool IsKeydown(uint16_t virtualKey) { return UiServices().IsKeyDown(virtualKey); }

void ProcessMessages() { UiServices().ProcessMessages(); }

int NProcessorNum() {
  int n = PlatformProcessorCount();
  return n > 0 ? n : 1;
}

CursorHandle BeginWaitCursor() { return UiServices().BeginWaitCursor(); }

void EndWaitCursor(CursorHandle previous) { UiServices().EndWaitCursor(previous); }

}  // namespace sarn
