#pragma once
// A window-less canvas wired as the canvas window wires it: the program's own view
// behind the event hub and the document operations behind the hub's tools, with
// gestures given in page pixels and sent as the client pixels the view maps them to.

#include <cstdint>

#include "engine/brush/manga_control.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_select.h"
#include "engine/headless/manga_mobile.h"
#include "engine/input/manga_event.h"
#include "engine/input/manga_tool.h"
#include "engine/ops/event_ops_impl.h"
#include "engine/view/manga_view.h"
#include "engine/view/manga_view_info.h"

namespace sarn::testing {

class CMobileCanvas {
 public:
  CMangaMobile m;

  // A page of one 32-bit layer at 1:1 in an 800 x 600 client area, the view centred.
  CMobileCanvas(int width, int height) {
    savedTool_.Copy(MangaTool());
    m.OnResize(800, 600);
    m.CanvasNew(width, height);
    m.Event->ops = &DocumentEventOps();
    m.View->info->zoom = 1.0;
    m.View->info->SetView(0.0, 0.0);
  }
  ~CMobileCanvas() { MangaTool().Copy(savedTool_); }
  CMobileCanvas(const CMobileCanvas&) = delete;
  CMobileCanvas& operator=(const CMobileCanvas&) = delete;

  CMangaEngine& Doc() { return *m.Engine; }
  CMangaLayer& Layer() { return *m.Engine->ActiveLayer(); }
  CMangaSelect& Select() { return *m.Engine->ActiveSelect(); }

  // A left-button drag between two page points, through a point half way.
  void Drag(double x0, double y0, double x1, double y1) {
    double cx0, cy0, cx1, cy1;
    m.View->ImageToClient(x0, y0, &cx0, &cy0);
    m.View->ImageToClient(x1, y1, &cx1, &cy1);
    m.Event->OnMouseDown(1, cx0, cy0, 1.0);
    m.Event->OnMouseMove(1, (cx0 + cx1) * 0.5, (cy0 + cy1) * 0.5, 1.0);
    m.Event->OnMouseMove(1, cx1, cy1, 1.0);
    m.Event->OnMouseUp(1, cx1, cy1, 1.0);
  }

 private:
  CMangaTool savedTool_;
};

// One step of the hashes below (FNV-1a's multiplier).
inline uint64_t Mix(uint64_t h, uint64_t v) { return (h ^ v) * 0x100000001B3ull; }

// A tiled image's size and every pixel, mixed into h.
template <class T>
uint64_t HashTiles(uint64_t h, const T& img) {
  h = Mix(Mix(h, static_cast<uint64_t>(img.Width())), static_cast<uint64_t>(img.Height()));
  for (int y = 0; y < img.Height(); ++y)
    for (int x = 0; x < img.Width(); ++x) {
      const auto p = img.PixelGet(x, y);
      const auto* b = reinterpret_cast<const uint8_t*>(&p);
      for (size_t i = 0; i < sizeof p; ++i) h = Mix(h, b[i]);
    }
  return h;
}

// The selection's mask equals another's pixel for pixel.
inline bool SameMask(const CImageTile8& a, const CImageTile8& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (a.PixelGet(x, y).v != b.PixelGet(x, y).v) return false;
  return true;
}

// The bounds of the non-zero pixels, null when there are none.
inline NRECT InkBounds(const CImageTile8& mask) {
  NRECT r;
  for (int y = 0; y < mask.Height(); ++y)
    for (int x = 0; x < mask.Width(); ++x)
      if (mask.PixelGet(x, y).v != 0) r.Add(x, y);
  return r;
}

}  // namespace sarn::testing
