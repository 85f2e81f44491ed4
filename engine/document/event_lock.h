#pragma once
// The process-wide re-entry guard of long document operations: set while one runs,
// so that code reached through the message pumping of its progress window (the band
// compositor, the hub's cursor choice) leaves the document alone. A plain flag, no
// waiting; the user-interface thread is the only one that touches it.

namespace sarn {

bool EventLocked();
void SetEventLocked(bool locked);

// Holds the lock for a scope and gives back the state it found.
class CEventLockScope {
 public:
  CEventLockScope() : previous_(EventLocked()) { SetEventLocked(true); }
  ~CEventLockScope() { SetEventLocked(previous_); }
  CEventLockScope(const CEventLockScope&) = delete;
  CEventLockScope& operator=(const CEventLockScope&) = delete;

 private:
  bool previous_;
};

}  // namespace sarn
