/*
 * A file-level pointer holds the installed link and starts at a headless link that does nothing.
 * Passing null puts that default back, so ViewLink never dereferences null.
 */
#include "engine/document/view_link.h"

namespace sarn {
namespace {

class CHeadlessViewLink final : public IViewLink {
 public:
  void GetRegion(CMangaSelect&) override {}
  void GetRegionRect(CMangaSelect&, int, int, int, int) override {}
};

CHeadlessViewLink g_headless;
IViewLink* g_link = &g_headless;

}  // namespace

IViewLink& ViewLink() { return *g_link; }

void SetViewLink(IViewLink* link) { g_link = link ? link : &g_headless; }

}  // namespace sarn
