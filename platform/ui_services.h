#pragma once
// Services of the windowing system that the engine calls without knowing it: the
// wait cursor, the message pump and the key state of the user-interface thread.
// The default implementation is headless (no cursor, no queue, no key down); the
// application installs the Qt implementation at start-up.

#include <cstdint>

namespace sarn {

// An opaque cursor handle: what BeginWaitCursor returns and EndWaitCursor takes.
using CursorHandle = void*;

class IUiServices {
 public:
  virtual ~IUiServices() = default;
  // Shows the wait cursor; returns the cursor that was current before.
  virtual CursorHandle BeginWaitCursor() = 0;
  // Makes the given cursor current again.
  virtual void EndWaitCursor(CursorHandle previous) = 0;
  // Handles every pending event of the user-interface thread and returns.
  virtual void ProcessMessages() = 0;
  // True when the key (a Windows virtual-key number) is down as of the last event.
  virtual bool IsKeyDown(uint16_t virtualKey) = 0;
};

// The installed services (the headless default until SetUiServices is called).
IUiServices& UiServices();

// Installs services (nullptr restores the headless default). The caller keeps
// ownership and must keep them alive until they are replaced.
void SetUiServices(IUiServices* services);

}  // namespace sarn
