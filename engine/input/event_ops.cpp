/*
 * Keeps the installed operations in one pointer, which falls back to the headless default on null.
 */
#include "engine/input/event_ops.h"

namespace sarn {
namespace {

CEventOpsHeadless g_headless;
IEventOps* g_ops = &g_headless;

}  // namespace

IEventOps& EventOps() { return *g_ops; }

void SetEventOps(IEventOps* ops) { g_ops = ops ? ops : &g_headless; }

}  // namespace sarn
