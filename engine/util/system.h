#pragma once
// The calling thread's view of the windowing system: key state, message pump,
// wait cursor, and the processor count.

#include <cstdint>

#include "platform/ui_services.h"

namespace sarn {

// True when the key (a Windows virtual-key number) is down as of the last message
// taken from the queue.
bool IsKeydown(uint16_t virtualKey);
// Handles every waiting message and returns when the queue is empty.
void ProcessMessages();
// The number of CPUs this process may run on (its affinity mask, cut by a cgroup
// CPU quota), at least 1.
int NProcessorNum();

// Shows the wait cursor and returns the cursor that was current before; pass it
// back to EndWaitCursor.
CursorHandle BeginWaitCursor();
void EndWaitCursor(CursorHandle previous);

}  // namespace sarn
