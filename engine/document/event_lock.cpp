/*
 * Stores the re-entry flag in one file-local bool.
 */
#include "engine/document/event_lock.h"

namespace sarn {
namespace {

bool g_locked = false;

}  // namespace

bool EventLocked() { return g_locked; }

void SetEventLocked(bool locked) { g_locked = locked; }

}  // namespace sarn
