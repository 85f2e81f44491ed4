/*
 * Keeps the installed canvas host behind one pointer that starts at a do-nothing default. The base
 * host's control, tablet and alignment objects are function-local statics, each built on first use
 * and then shared by every caller.
 */
#include "app/canvas/canvas_host.h"

#include "engine/brush/manga_control.h"
#include "engine/document/manga_align.h"
#include "engine/input/tablet.h"

namespace sarn {
namespace {

ICanvasHost gDefaultHost;
ICanvasHost* gHost = &gDefaultHost;

}  // namespace

CMangaControl* ICanvasHost::Control() {
  static CMangaControl control;
  return &control;
}

CTablet* ICanvasHost::Tablet() {
  static CTablet tablet;
  return &tablet;
}

CMangaAlign* ICanvasHost::Align() {
  static CMangaAlign align;
  return &align;
}

ICanvasHost& CanvasHost() { return *gHost; }

// A null host falls back to the default, so CanvasHost never returns a dangling null.
void SetCanvasHost(ICanvasHost* host) { gHost = host ? host : &gDefaultHost; }

}  // namespace sarn
