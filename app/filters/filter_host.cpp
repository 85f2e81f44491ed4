/*
 * Keeps one process-wide filter host, made on first use, and yields the active canvas only when it
 * has an engine.
 */
#include "app/filters/filter_host.h"

#include "app/canvas/mdi_child.h"

namespace sarn {

TFilterHost& FilterHost() {
  static TFilterHost host;
  return host;
}

TMDIChild* FilterCanvas() {
  TFilterHost& h = FilterHost();
  TMDIChild* c = h.activeCanvas ? h.activeCanvas() : nullptr;
  return c && c->Engine() ? c : nullptr;
}

}  // namespace sarn
