#pragma once
// What the document model asks of the canvas view, which lives above it: rebuilding
// a selection's marching-ants outline from its mask. The default is headless (no
// outline is kept); the canvas view installs its own at start-up.

namespace sarn {

class CMangaSelect;

class IViewLink {
 public:
  virtual ~IViewLink() = default;
  // Rebuilds the selection's outline from its mask (the caller has emptied it).
  virtual void GetRegion(CMangaSelect& select) = 0;
  // Makes the selection's outline that of the rectangle (after a select-all).
  virtual void GetRegionRect(CMangaSelect& select, int x, int y, int w, int h) = 0;
};

// The installed link (the headless default until SetViewLink is called).
IViewLink& ViewLink();

// Installs a link (nullptr restores the headless default). The caller keeps
// ownership and keeps it alive until it is replaced.
void SetViewLink(IViewLink* link);

}  // namespace sarn
